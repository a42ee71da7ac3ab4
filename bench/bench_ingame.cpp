// The driving scene "InGame" as the program builds it from the store, on level 30 (the longest
// and busiest course) by night, hill car 1, with its HUD, panels, referee, music and lighting,
// drawn 1280x720 offscreen on llvmpipe without multisampling as the program's offscreen frames
// are. Heap allocations are counted with the replaced operator new.
//
//   bench_ingame [benchmark flags]
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/EngineServices.h"

#include <memory>
#include <optional>
#include <string>

#include "core/GameSprites.h"
#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "level/Autopilot.h"
#include "platform/physics/Physics.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/store/SaveStore.h"
#include "scenes/Scenes.h"

namespace sw {
namespace {

constexpr int kLevel30 = 29;  // "LevelToBeOpen" counts from 0

struct InGameRun {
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
    store->SetInt(keys::LevelToBeOpen, kLevel30);
    store->SetInt(keys::CarType, 1);
    store->SetInt(keys::CarSelected(1), 1);
    store->SetInt(keys::NightMode, 1);
    store->SetInt(keys::DayMode, 0);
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
    if (!engine->LoadSceneNow(SceneNames::InGame, &errors)) {
      error = "the InGame scene does not load";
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

// From loading "InGame" on level 30 to its first frame drawn: the old scene destroyed, the
// course, vehicle, HUD and lighting built, one engine frame, and the first frame with its meshes
// sent to the GPU (the shaders are built with the renderer, as at start-up). One load per
// repetition; the median of the repetitions is the figure.
void BM_InGameToFirstFrame(benchmark::State& state) {
  std::string error;
  InGameRun run;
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
  state.SetLabel("level-30, night");
}
BENCHMARK(BM_InGameToFirstFrame)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One frame of the program on level 30 by night with the autopilot driving: the engine's frame
// (physics steps, the HUD's clock and coins, the referee, the autopilot) and its drawing with
// the HUD, waiting for the image as the program's frames do. `driving` 0: the vehicle standing
// at the start, the drawing alone. 600 iterations (10 s) after 2 s of driving that build the
// shaders and send the meshes (not timed); repetitions give the median.
void BM_InGameNightFrame(benchmark::State& state) {
  std::string error;
  InGameRun run;
  if (!run.Make(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine& e = *run.engine;
  const bool driving = state.range(0) != 0;
  if (driving && !Autopilot::Switch(e, true, error)) {
    state.SkipWithError(("no autopilot: " + error).c_str());
    return;
  }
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
    if (driving) e.Frame(1.0 / 60.0);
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
  state.SetLabel(driving ? "level-30, night, the autopilot driving" : "level-30, night, standing");
}
BENCHMARK(BM_InGameNightFrame)
    ->ArgNames({"driving"})
    ->Arg(1)
    ->Arg(0)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace sw

BENCHMARK_MAIN();
