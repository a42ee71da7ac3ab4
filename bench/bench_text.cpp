// Shaping one 40-character interface line in four scripts: every time (itemising, bidi, HarfBuzz,
// atlas look-ups; glyphs already rasterised) and through the layout cache, as a text drawn every
// frame is. The cached figure must stay well under 50 µs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

#include "platform/text/TextShaper.h"

namespace {

// 40 code points each.
constexpr std::string_view kLines[] = {
    "LEVEL COMPLETE: 3X COINS, BEST TIME 1:24",
    "لقد ربحت 150 عملة معدنية، أحسنت يا بطل!!",
    "আপনি 150 কয়েন উপার্জন করেছেন, অভিনন্দন!",
    "您已赚取 150 枚硬币，恭喜你完成了这一关卡的所有挑战和任务吧朋友们大家好呀！",
};
constexpr const char* kNames[] = {"latin", "arabic", "bengali", "cjk"};

struct Text {
  sw::FontLibrary fonts;
  sw::GlyphAtlas atlas{fonts};
  sw::TextShaper shaper{fonts, atlas};
  sw::TextStyle style;
  Text() {
    style.pixelSize = 32;
    style.boxWidth = 1000;
    style.boxHeight = 60;
    if (!fonts.error().empty()) std::fprintf(stderr, "bench_text: %s\n", fonts.error().c_str());
  }
};

Text& Shared() {
  static Text text;
  return text;
}

void BM_ShapeUncached(benchmark::State& state) {
  Text& t = Shared();
  const std::string_view line = kLines[state.range(0)];
  t.shaper.Shape(line, t.style);  // rasterise once; this measures shaping and layout
  for (auto _ : state) benchmark::DoNotOptimize(t.shaper.Shape(line, t.style));
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_ShapeUncached)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_ShapeCached(benchmark::State& state) {
  Text& t = Shared();
  const std::string_view line = kLines[state.range(0)];
  t.shaper.Layout(line, t.style);
  for (auto _ : state) benchmark::DoNotOptimize(t.shaper.Layout(line, t.style));
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_ShapeCached)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The first time a line is drawn at all: shaping plus rasterising every glyph into a fresh atlas.
void BM_ShapeColdAtlas(benchmark::State& state) {
  Text& t = Shared();
  const std::string_view line = kLines[state.range(0)];
  for (auto _ : state) {
    t.atlas.Clear();
    benchmark::DoNotOptimize(t.shaper.Shape(line, t.style));
  }
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_ShapeColdAtlas)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
