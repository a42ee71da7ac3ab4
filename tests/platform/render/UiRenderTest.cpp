// The interface drawn offscreen over a plain background: texts inside their rects, right-to-left
// texts in visual order, fill amounts clipping images.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RenderFixture.h"
#include "support/AllocationCounter.h"
#include "platform/ui/Canvas.h"

namespace sw::test {
namespace {

constexpr int kW = 640, kH = 360;  // half the reference canvas: scale 0.5

struct UiScene : RenderScene {
  UiScene() {
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
  }
  // Centred on the canvas, `w` x `h` reference pixels.
  template <class W>
  W* Add(const char* name, float w, float h) {
    W* widget = e->CreateObject(name)->AddComponent<W>();
    widget->rect.sizeDelta = {w, h, 0};
    return widget;
  }
};

bool Lit(const Rgb& c) { return c.Luma() > 0.05f; }

PixelRect RectOf(const RectLayout& l) { return Canvas::Resolve(l, Canvas::CanvasRect(kW, kH), Canvas::ScaleFor(kW, kH)); }

bool Inside(const PixelRect& r, int x, int y, float margin) {
  return x + 0.5f >= r.x - margin && x + 0.5f <= r.x + r.w + margin && y + 0.5f >= r.y - margin &&
         y + 0.5f <= r.y + r.h + margin;
}

TEST(UiRender, ATextDrawsInsideItsRectAndNowhereElse) {
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  UiScene s;
  Text* text = s.Add<Text>("Title", 600, 120);
  text->text = "Stuntway";
  text->fontSize = 72;
  text->rect.anchoredPosition = {-200, 100, 0};  // off centre, so a misplaced origin shows
  Image img = s.Render(*renderer);
  const PixelRect r = RectOf(text->rect);

  int inside = 0, outside = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (Lit(img.At(x, y))) ++(Inside(r, x, y, 0.5f) ? inside : outside);
  EXPECT_GT(inside, 300) << "the text should show";
  EXPECT_EQ(outside, 0);
}

TEST(UiRender, AnArabicTextsFirstWordLandsOnTheRight) {
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  UiScene s;
  Text* text = s.Add<Text>("Arabic", 1200, 200);
  // A long first word and a short second one: read right to left, the gap between them is left
  // of the middle of the ink.
  text->text = "السيارات هنا";
  text->fontSize = 80;
  Image img = s.Render(*renderer);

  std::vector<bool> column(static_cast<size_t>(img.width), false);
  for (int x = 0; x < img.width; ++x)
    for (int y = 0; y < img.height; ++y)
      if (Lit(img.At(x, y))) column[static_cast<size_t>(x)] = true;
  int left = 0, right = img.width - 1;
  while (left < img.width && !column[static_cast<size_t>(left)]) ++left;
  while (right >= 0 && !column[static_cast<size_t>(right)]) --right;
  ASSERT_LT(left, right) << "nothing was drawn";
  // The widest run of empty columns within the ink is the space between the words.
  int bestStart = -1, bestLength = 0;
  for (int x = left; x <= right;) {
    if (column[static_cast<size_t>(x)]) {
      ++x;
      continue;
    }
    int start = x;
    while (x <= right && !column[static_cast<size_t>(x)]) ++x;
    if (x - start > bestLength) bestStart = start, bestLength = x - start;
  }
  ASSERT_GT(bestLength, 2) << "no gap between the words";
  const float gap = bestStart + bestLength * 0.5f, middle = (left + right) * 0.5f;
  EXPECT_LT(gap, middle - (right - left) * 0.1f) << "ink " << left << ".." << right << ", gap at " << gap;
}

struct FillCase {
  const char* what;
  bool filled;
  FillMethod method;
  float amount;
  // Whether a point of the rect (u right, v down, both 0..1) is covered.
  std::function<bool(float u, float v)> covered;
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, TheFillAmountClipsTheImage) {
  const FillCase& c = GetParam();
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  UiScene s;
  ::sw::Image* image = s.Add<::sw::Image>("Bar", 400, 200);
  image->color = {1, 0, 0, 1};
  image->filled = c.filled;
  image->fillMethod = c.method;
  image->fillAmount = c.amount;
  Image img = s.Render(*renderer);
  const PixelRect r = RectOf(image->rect);

  int red = 0, wrong = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const float u = (x + 0.5f - r.x) / r.w, v = (y + 0.5f - r.y) / r.h;
      const bool inRect = u >= 0 && u <= 1 && v >= 0 && v <= 1;
      const bool want = inRect && c.covered(u, v);
      const bool isRed = img.At(x, y).r > 0.5f;
      red += isRed;
      // Pixels within 1.5 px of an edge of the covered region may go either way.
      const float mu = 1.5f / r.w, mv = 1.5f / r.h;
      bool sure = true;
      for (float du : {-mu, mu})
        for (float dv : {-mv, mv}) {
          const float uu = u + du, vv = v + dv;
          const bool in = uu >= 0 && uu <= 1 && vv >= 0 && vv <= 1 && c.covered(uu, vv);
          if (in != want) sure = false;
        }
      if (sure && isRed != want) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << c.what;
  EXPECT_GT(red, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Methods, FillTest,
    ::testing::Values(
        FillCase{"not filled", false, FillMethod::Horizontal, 0.3f, [](float, float) { return true; }},
        FillCase{"horizontal half", true, FillMethod::Horizontal, 0.5f, [](float u, float) { return u <= 0.5f; }},
        FillCase{"vertical quarter, from the bottom", true, FillMethod::Vertical, 0.25f,
                 [](float, float v) { return v >= 0.75f; }},
        FillCase{"radial half: bottom, left, top", true, FillMethod::Radial360, 0.5f,
                 [](float u, float) { return u <= 0.5f; }},
        FillCase{"radial quarter: the lower-left quadrant", true, FillMethod::Radial360, 0.25f,
                 [](float u, float v) { return u <= 0.5f && v >= 0.5f; }}));

TEST(UiRender, AHeldButtonIsDarkerThanAReleasedOne) {
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  UiScene s;
  Button* button = s.Add<Button>("Pedal", 200, 200);
  Image released = s.Render(*renderer);
  button->SetHeld(true);
  Image held = s.Render(*renderer);
  const Rgb a = released.At(kW / 2, kH / 2), b = held.At(kW / 2, kH / 2);
  EXPECT_GT(a.Luma(), 0.5f);
  EXPECT_LT(b.Luma(), a.Luma() - 0.1f);
}

TEST(UiRender, ASliderFillsItsTrackUpToItsValue) {
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  UiScene s;
  Slider* slider = s.Add<Slider>("Volume", 600, 60);
  slider->SetValueWithoutNotify(0.25f);
  Image img = s.Render(*renderer);
  const PixelRect r = RectOf(slider->rect);
  const int y = static_cast<int>(r.y + r.h * 0.5f);
  // Filled (orange) before the quarter mark, bare track after the handle, handle light.
  const Rgb filled = img.At(static_cast<int>(r.x + r.w * 0.1f), y);
  const Rgb bare = img.At(static_cast<int>(r.x + r.w * 0.7f), y);
  const Rgb knob = img.At(static_cast<int>(r.x + r.w * 0.25f), static_cast<int>(r.y + 2));
  EXPECT_GT(filled.r, bare.r + 0.3f);
  EXPECT_GT(filled.r, filled.b + 0.3f);
  EXPECT_GT(knob.Luma(), 0.8f);
}

// Texts are shaped once and their pages uploaded once: after that an interface frame, like a
// scene frame, allocates nothing.
TEST(UiRender, AnInterfaceFrameInSteadyStateAllocatesNothing) {
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  UiScene s;
  s.Add<Text>("Label", 600, 100)->text = "Дорога открыта — الطريق مفتوح";
  ::sw::Image* pie = s.Add<::sw::Image>("Timer", 100, 100);
  pie->filled = true;
  pie->fillMethod = FillMethod::Radial360;
  pie->fillAmount = 0.7f;
  s.Add<Button>("Pedal", 100, 100)->rect.anchoredPosition = {300, -200, 0};
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(renderer->RenderFrame(*s.e)) << renderer->lastError();
  long allocations = 0;
  for (int i = 0; i < 10; ++i) {
    s.e.Frames(1);
    long at = AllocationCount();
    bool drawn = renderer->RenderFrame(*s.e);
    allocations += AllocationCount() - at;
    ASSERT_TRUE(drawn) << renderer->lastError();
  }
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace sw::test
