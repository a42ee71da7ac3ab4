// The checked JSON reader on large objects: a content file of many keys must be read (or
// rejected for a duplicate key) in time that grows with its size, not with its square.
//   build/release/bench/bench_json
#include <benchmark/benchmark.h>

#include <string>

#include "platform/content/JsonReader.h"

namespace {

// {"k0": 0, "k1": 1, ...}, with the first key repeated at the end when `duplicate`.
std::string ManyKeys(int64_t n, bool duplicate) {
  std::string text = "{";
  for (int64_t i = 0; i < n; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  if (duplicate) text += ",\"k0\":0";
  text += "}";
  return text;
}

void BM_ReadObjectOfManyKeys(benchmark::State& state) {
  const std::string text = ManyKeys(state.range(0), false);
  for (auto _ : state) {
    sw::JsonReader reader = sw::JsonReader::FromString(text, "many.json");
    if (!reader.Ok()) state.SkipWithError(reader.Error().c_str());
    benchmark::DoNotOptimize(reader);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadObjectOfManyKeys)->RangeMultiplier(8)->Range(1000, 80000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_RejectDuplicateAfterManyKeys(benchmark::State& state) {
  const std::string text = ManyKeys(state.range(0), true);
  for (auto _ : state) {
    sw::JsonReader reader = sw::JsonReader::FromString(text, "many.json");
    if (reader.Ok()) state.SkipWithError("the duplicate was not found");
    benchmark::DoNotOptimize(reader);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RejectDuplicateAfterManyKeys)->RangeMultiplier(8)->Range(1000, 80000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
