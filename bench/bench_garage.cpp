// The garage "Upgrade" as the program builds it from the store: a returning player's visit on
// hill car 1, with the workshop, the turntable and its 35 display models (only the shown one
// built), the camera, CarSelection and the whole interface, drawn 1280x720 offscreen on llvmpipe
// without multisampling as the program's offscreen frames are. Heap allocations are counted with
// the replaced operator new.
//
//   bench_garage [benchmark flags]
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/EngineServices.h"

#include <memory>
#include <optional>
#include <string>

#include "core/GameSprites.h"
#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "platform/physics/Physics.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"

namespace sw {
namespace {

struct GarageRun {
  std::unique_ptr<SaveStore> store = SaveStore::OpenInMemory();
  test::EngineServices services;
  std::optional<GameContent> content;  // before the engine: its scenes read it
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Renderer> renderer;

  bool Make(std::string& error) {
    RegisterGameSprites();
    engine = services.MakeEngine(*store);
    engine->AdoptFixedStepSystem(std::make_unique<PhysicsWorld>(*engine));
    content = LoadGameContent(error);
    if (!content) return false;
    RegisterScenes(*engine, *content);
    store->SetInt(keys::Langauge, 1);
    store->SetInt(keys::totalCoins, 12500);
    store->SetInt(keys::CarType, 1);
    store->SetInt(keys::CarSelected(1), 1);
    EglOptions o;  // as Game.cpp sets it for --offscreen
    o.width = 1280;
    o.height = 720;
    renderer = CreateOffscreenRenderer(o, error);
    if (!renderer) {
      error = "no offscreen GL: " + error;
      return false;
    }
    return Load(error);
  }
  bool Load(std::string& error) {
    std::vector<std::string> errors;
    if (!engine->LoadSceneNow(SceneNames::Upgrade, &errors)) {
      error = "the Upgrade scene does not load";
      for (auto& m : errors) error += "; " + m;
      return false;
    }
    return true;
  }
  bool Draw(std::string& error) {
    if (renderer->RenderFrame(*engine)) return true;
    error = renderer->lastError();
    return false;
  }
};

// From loading "Upgrade" to its first frame drawn: the old scene destroyed, the room, the
// turntable with its 35 models (the shown one's meshes built), the interface, one engine frame,
// and the first frame with its meshes sent to the GPU (the shaders are built with the renderer,
// as at start-up). One load per repetition; the median of the repetitions is the figure.
void BM_GarageToFirstFrame(benchmark::State& state) {
  std::string error;
  GarageRun run;
  if (!run.Make(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine& e = *run.engine;
  e.Frame(1.0 / 60.0);
  run.Draw(error);
  run.renderer->Finish();
  for (auto _ : state) {
    if (!run.Load(error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    e.Frame(1.0 / 60.0);
    if (!run.Draw(error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    run.renderer->Finish();
  }
  state.counters["objects"] = static_cast<double>(e.objects().size());
  state.SetLabel("hill car 1, returning player");
}
BENCHMARK(BM_GarageToFirstFrame)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Browsing to a vehicle not shown before in this visit: the Next button's operations (the next
// model switched on builds its meshes, then its size, paint, locks and wheels) and the frame
// that draws it with its meshes sent to the GPU. Each repetition loads the garage anew (not
// timed) so that hill car 2 has not been built yet.
void BM_GarageFirstShowOfAModel(benchmark::State& state) {
  std::string error;
  GarageRun run;
  if (!run.Make(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine& e = *run.engine;
  for (auto _ : state) {
    state.PauseTiming();
    if (!run.Load(error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    for (int i = 0; i < 3; ++i) {
      e.Frame(1.0 / 60.0);
      run.Draw(error);
    }
    run.renderer->Finish();
    GameObject* next = e.FindIncludingInactive("Next");
    auto* button = next ? next->GetComponent<Button>() : nullptr;
    if (!button) {
      state.SkipWithError("no Next button");
      break;
    }
    state.ResumeTiming();
    button->Press();
    e.Frame(1.0 / 60.0);
    if (!run.Draw(error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    run.renderer->Finish();
  }
  state.SetLabel("hill car 1 to hill car 2");
}
BENCHMARK(BM_GarageFirstShowOfAModel)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One frame of the program in the garage: the engine's frame (the turntable turning, the
// interface's helpers, CarSelection's steps) and its drawing with the interface, waiting for the
// image as the program's frames do. 600 iterations (10 s) after 2 s that build the shaders and
// send the meshes (not timed); repetitions give the median.
void BM_GarageFrame(benchmark::State& state) {
  std::string error;
  GarageRun run;
  if (!run.Make(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine& e = *run.engine;
  for (int i = 0; i < 120; ++i) {
    e.Frame(1.0 / 60.0);
    if (!run.Draw(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  run.renderer->Finish();
  long stepping = 0, drawing = 0;
  for (auto _ : state) {
    long at = test::AllocationCount();
    e.Frame(1.0 / 60.0);
    long drawn = test::AllocationCount();
    if (!run.Draw(error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    run.renderer->Finish();
    stepping += drawn - at;
    drawing += test::AllocationCount() - drawn;
  }
  RenderStats st = run.renderer->stats();
  const double frames = static_cast<double>(state.iterations());
  state.counters["step_allocs_per_frame"] = benchmark::Counter(static_cast<double>(stepping) / frames);
  state.counters["draw_allocs_per_frame"] = benchmark::Counter(static_cast<double>(drawing) / frames);
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["point_lights"] = st.pointLights;
  state.SetLabel("hill car 1 turning");
}
BENCHMARK(BM_GarageFrame)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace sw

BENCHMARK_MAIN();
