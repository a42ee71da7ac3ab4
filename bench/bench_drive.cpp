// 60 s of driving in the drive-test scene, simulated headless: full throttle with some steering,
// on the real frame loop at 60 frames per simulated second, with the console and its pointer
// hook installed as the program installs them.
#include <benchmark/benchmark.h>

#include "app/Console.h"
#include "app/PointerConsole.h"
#include "platform/physics/Physics.h"
#include "platform/store/SaveStore.h"
#include "scenes/Scenes.h"
#include "support/EngineServices.h"
#include "vehicle/BikeControl.h"

namespace sw {
namespace {

void BM_DriveSixtySeconds(benchmark::State& state) {
  SceneOptions options;
  options.vehicleCategory = static_cast<int>(state.range(0));
  options.vehicleNumber = 1;
  std::string error;
  const auto content = LoadGameContent(error);
  if (!content) {
    state.SkipWithError(error.c_str());
    return;
  }
  float distance = 0;
  float lowest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto store = SaveStore::OpenInMemory();
    test::EngineServices services;
    auto engine = services.MakeEngine(*store);
    engine->AdoptFixedStepSystem(std::make_unique<PhysicsWorld>(*engine));
    auto console = std::make_unique<Console>(*engine, [](std::string_view) {});
    AddPointerConsole(*console, 1280, 720);
    RegisterScenes(*engine, *content, options);
    if (!engine->LoadSceneNow("DriveTest")) {
      state.SkipWithError("the drive-test scene did not build");
      return;
    }
    engine->input().SetAxis("Vertical", 1);
    // Steering held to one side keeps the vehicle circling on the open ground.
    engine->input().SetAxis("Horizontal", 0.6f);
    Transform& body = BikeControl::instance->transform();
    Vec3 last = body.position();
    distance = 0;
    state.ResumeTiming();
    for (int frame = 0; frame < 60 * 60; ++frame) {
      engine->Frame(1.0 / 60.0);
      Vec3 now = body.position();
      distance += (now - last).Length();
      last = now;
    }
    state.PauseTiming();
    lowest = body.position().y;
    console.reset();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["metres_driven"] = distance;
  state.counters["final_height"] = lowest;  // near 1 while it stays on the ground
  state.counters["realtime_factor"] =
      benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DriveSixtySeconds)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace sw

BENCHMARK_MAIN();
