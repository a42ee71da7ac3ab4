// A text that changes every frame (the HUD clock) must not allocate, from the first frames on and
// when the layout cache turns over, and a layout built in reused storage must match one shaped
// from scratch.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TextFixture.h"
#include "support/AllocationCounter.h"

namespace sw {
namespace {

std::string Clock(int frame) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%d:%03d", frame / 60000 % 100, frame / 1000 % 10, frame % 1000);
  return text;
}

void ExpectSameLayout(const TextLayout& a, const TextLayout& b, const std::string& text) {
  EXPECT_EQ(a.width, b.width) << text;
  EXPECT_EQ(a.height, b.height) << text;
  EXPECT_EQ(a.missingGlyphs, b.missingGlyphs) << text;
  ASSERT_EQ(a.lines.size(), b.lines.size()) << text;
  for (size_t i = 0; i < a.lines.size(); ++i) {
    EXPECT_EQ(a.lines[i].x, b.lines[i].x) << text;
    EXPECT_EQ(a.lines[i].baseline, b.lines[i].baseline) << text;
    EXPECT_EQ(a.lines[i].glyphCount, b.lines[i].glyphCount) << text;
  }
  ASSERT_EQ(a.glyphs.size(), b.glyphs.size()) << text;
  for (size_t i = 0; i < a.glyphs.size(); ++i) {
    const auto &g = a.glyphs[i], &h = b.glyphs[i];
    EXPECT_EQ(g.glyph, h.glyph) << text << " glyph " << i;
    EXPECT_EQ(g.font, h.font) << text;
    EXPECT_EQ(g.cluster, h.cluster) << text;
    EXPECT_EQ(g.page, h.page) << text;
    EXPECT_EQ(g.x, h.x) << text;
    EXPECT_EQ(g.y, h.y) << text;
    EXPECT_EQ(g.penX, h.penX) << text;
    EXPECT_EQ(g.advance, h.advance) << text;
  }
}

TEST_F(TextTest, ChangingShortTextsAllocateNothingAfterWarmUp) {
  TextStyle style;
  style.pixelSize = 30;
  style.boxWidth = 200;
  style.boxHeight = 40;
  TextStyle label = style;
  label.alignment = TextAlign::MiddleLeft;
  // A label shrunk to fit its box is a lookup too once laid out.
  TextStyle fitted = style;
  fitted.boxWidth = 60;
  fitted.minPixelSize = 8;
  // Warm-up: the digits' bitmaps and the shaper's buffers; then texts enough to fill the cache
  // and turn it over twice.
  int frame = 0;
  for (; frame < 20; ++frame) {
    shaper.Layout(Clock(frame), style);
    shaper.Layout("LAP 1/3", label);
    shaper.Layout("BEST LAP", fitted);
  }
  long allocations = 0;
  std::vector<std::string> texts;
  const int count = 3 * static_cast<int>(TextShaper::kCacheCapacity);
  texts.reserve(count);
  for (int i = 0; i < count; ++i) texts.push_back(Clock(frame + i * 7));
  for (const std::string& text : texts) {
    const long at = test::AllocationCount();
    const auto clock = shaper.Layout(text, style);
    const auto lap = shaper.Layout("LAP 1/3", label);
    const auto best = shaper.Layout("BEST LAP", fitted);
    allocations += test::AllocationCount() - at;
    ASSERT_LT(best->pixelSize, fitted.pixelSize);
    ASSERT_EQ(clock->glyphs.size(), text.size());
    ASSERT_EQ(lap->glyphs.size(), 7u);
  }
  EXPECT_EQ(allocations, 0);

  // Recycled storage gives what shaping afresh gives, for the clock and for texts of other
  // lengths, lines and directions that land in the same storage.
  for (const std::string& text : {Clock(frame + 3), std::string("00:1"), std::string("A LONGER LINE OF TEXT\nTWO"),
                                 std::string("عربى 12"), std::string("")}) {
    const auto kept = shaper.Layout(text, style);
    ExpectSameLayout(*kept, shaper.Shape(text, style), text);
  }
}

}  // namespace
}  // namespace sw
