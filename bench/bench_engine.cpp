// A frame of the loop with 1,000 active objects, each with one idle component; counts heap
// allocations per frame with a replaced global operator new. Run bare, and with the hooks the
// program installs (the console with its pointers over the interface), as a run has them.
#include <benchmark/benchmark.h>

#include <optional>

#include "support/AllocationCounter.h"
#include "support/EngineServices.h"


#include "app/Console.h"
#include "app/PointerConsole.h"
#include "platform/scene/Engine.h"
#include "platform/store/SaveStore.h"

namespace sw {
namespace {

class Idle : public Component {
  SW_COMPONENT(Idle)
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

void BM_FrameThousandIdleObjects(benchmark::State& state) {
  auto store = SaveStore::OpenInMemory();
  test::EngineServices services;
  const std::unique_ptr<Engine> owned = services.MakeEngine(*store);
  Engine& engine = *owned;
  engine.RegisterScene("Bench", [](Engine& e) {
    for (int i = 0; i < 1000; ++i) e.CreateObject("Object" + std::to_string(i))->AddComponent<Idle>();
  });
  engine.LoadSceneNow("Bench");
  std::optional<Console> console;
  if (state.range(0)) {
    console.emplace(engine, [](std::string_view) {});
    AddPointerConsole(*console, 1280, 720);
  }
  for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60.0);  // warm up: starts, first fixed steps

  long before = test::AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.Frame(1.0 / 60.0);
    ++frames;
  }
  long allocs = test::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameThousandIdleObjects)->ArgName("program_hooks")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sw

BENCHMARK_MAIN();
