// The interface drawn offscreen over a plain background: texts inside their rects, right-to-left
// texts in visual order, fill amounts clipping images, sprites (their shapes, nine-slicing,
// turns, the steering wheel) and how few draw calls they take.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "RenderFixture.h"
#include "support/AllocationCounter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Sprites.h"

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

// A translation wider than its rect at its size: drawn at it, it spills over; with best fit it
// is drawn smaller, inside.
TEST(UiRender, ABestFitTextShrinksIntoItsRect) {
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  for (bool bestFit : {false, true}) {
    SCOPED_TRACE(bestFit);
    UiScene s;
    Text* text = s.Add<Text>("Label", 300, 60);
    text->text = "VEUILLEZ D'ABORD ACHETER LA VOITURE";
    text->fontSize = 40;
    text->bestFit = bestFit;
    Image img = s.Render(*renderer);
    const PixelRect r = RectOf(text->rect);
    int inside = 0, outside = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (Lit(img.At(x, y))) ++(Inside(r, x, y, 0.5f) ? inside : outside);
    EXPECT_GT(inside, 200);
    if (bestFit) EXPECT_EQ(outside, 0);
    else EXPECT_GT(outside, 200);
  }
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
  const char* sprite;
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
  image->sprite = c.sprite;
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

// The sprite's disc stretched over the 400 x 200 rect (radius 60 of 128 texels).
bool InDisc(float u, float v) { return std::hypot(u - 0.5f, v - 0.5f) <= 60.0f / 128; }
// The panel nine-sliced over the rect's 200 x 100 target pixels: corners of 13 px (26 texels at
// scale 0.5).
bool InPanel(float u, float v) {
  const float x = u * 200, y = v * 100, r = 13;
  const float cx = std::clamp(x, r, 200 - r), cy = std::clamp(y, r, 100 - r);
  return std::hypot(x - cx, y - cy) <= r;
}

INSTANTIATE_TEST_SUITE_P(
    Methods, FillTest,
    ::testing::Values(
        FillCase{"not filled", "", false, FillMethod::Horizontal, 0.3f, [](float, float) { return true; }},
        FillCase{"horizontal half", "", true, FillMethod::Horizontal, 0.5f, [](float u, float) { return u <= 0.5f; }},
        FillCase{"vertical quarter, from the bottom", "", true, FillMethod::Vertical, 0.25f,
                 [](float, float v) { return v >= 0.75f; }},
        FillCase{"radial half: bottom, left, top", "", true, FillMethod::Radial360, 0.5f,
                 [](float u, float) { return u <= 0.5f; }},
        FillCase{"radial quarter: the lower-left quadrant", "", true, FillMethod::Radial360, 0.25f,
                 [](float u, float v) { return u <= 0.5f && v >= 0.5f; }},
        FillCase{"a disc, whole", "Circle", false, FillMethod::Horizontal, 0.3f, InDisc},
        FillCase{"a disc, horizontal third", "Circle", true, FillMethod::Horizontal, 0.3f,
                 [](float u, float v) { return InDisc(u, v) && u <= 0.3f; }},
        FillCase{"a disc, vertical half", "Circle", true, FillMethod::Vertical, 0.5f,
                 [](float u, float v) { return InDisc(u, v) && v >= 0.5f; }},
        FillCase{"a disc, radial three quarters", "Circle", true, FillMethod::Radial360, 0.75f,
                 [](float u, float v) { return InDisc(u, v) && !(u > 0.5f && v > 0.5f); }},
        FillCase{"a panel, horizontal 0.6: round on the left, cut straight", "RoundedRect", true,
                 FillMethod::Horizontal, 0.6f, [](float u, float v) { return InPanel(u, v) && u <= 0.6f; }},
        FillCase{"a panel, radial half", "RoundedRect", true, FillMethod::Radial360, 0.5f,
                 [](float u, float v) { return InPanel(u, v) && u <= 0.5f; }}));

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
  slider->trackSprite = "RoundedRect";
  slider->knobSprite = "Circle";
  slider->SetValueWithoutNotify(0.25f);
  Image img = s.Render(*renderer);
  const PixelRect r = RectOf(slider->rect);
  const int y = static_cast<int>(r.y + r.h * 0.5f), aboveTrack = static_cast<int>(r.y + r.h * 0.2f);
  // Filled (orange) before the quarter mark, bare track after the knob; the round knob stands
  // above the track at the value and nowhere else.
  const Rgb filled = img.At(static_cast<int>(r.x + r.w * 0.1f), y);
  const Rgb bare = img.At(static_cast<int>(r.x + r.w * 0.7f), y);
  const Rgb knob = img.At(static_cast<int>(r.x + r.w * 0.25f), aboveTrack);
  EXPECT_GT(filled.r, bare.r + 0.3f);
  EXPECT_GT(filled.r, filled.b + 0.3f);
  EXPECT_GT(knob.Luma(), 0.8f);
  EXPECT_GT(knob.b, 0.8f) << "the knob is white, not the fill";
  EXPECT_LT(img.At(static_cast<int>(r.x + r.w * 0.7f), aboveTrack).Luma(), 0.05f);
  // Its corners are round: the knob's bounding square's corner is background.
  EXPECT_LT(img.At(static_cast<int>(r.x + r.w * 0.25f - r.h * 0.45f), static_cast<int>(r.y + 1)).Luma(), 0.05f);
}

// Texts are shaped once and their pages uploaded once: after that an interface frame, like a
// scene frame, allocates nothing.
TEST(UiRender, AnInterfaceFrameInSteadyStateAllocatesNothing) {
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  UiScene s;
  s.Add<Text>("Label", 600, 100)->text = "Дорога открыта — الطريق مفتوح";
  Text* fitted = s.Add<Text>("Fitted", 120, 40);  // shrunk to fit: a lookup too, once laid out
  fitted->text = "VEUILLEZ D'ABORD ACHETER LA VOITURE";
  fitted->bestFit = true;
  fitted->rect.anchoredPosition = {-300, 200, 0};
  ::sw::Image* pie = s.Add<::sw::Image>("Timer", 100, 100);
  pie->filled = true;
  pie->fillMethod = FillMethod::Radial360;
  pie->fillAmount = 0.7f;
  s.Add<Button>("Pedal", 100, 100)->rect.anchoredPosition = {300, -200, 0};
  ::sw::Image* panel = s.Add<::sw::Image>("Panel", 300, 80);
  panel->sprite = "RoundedRect";
  panel->gameObject().transform.localRotation = Quat::Euler(0, 0, 20);
  s.Add<::sw::Image>("Nope", 50, 50)->sprite = "NoSuchSprite";  // warned of once, in the first frame
  Slider* wheel = s.Add<Slider>("Wheel", 200, 200);
  wheel->drag = SliderDrag::Rotary;
  wheel->sprite = "SteeringWheel";
  wheel->SetValueWithoutNotify(0.8f);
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


// ---- sprites

// Where the lit pixels of `img` lie in `r`: luma-weighted sums either side of its centre lines.
struct Mass {
  double above = 0, below = 0, left = 0, right = 0;
  double total() const { return above + below; }
};

Mass MassIn(const Image& img, const PixelRect& r) {
  Mass m;
  const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(img.height, static_cast<int>(r.y + r.h) + 1); ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(img.width, static_cast<int>(r.x + r.w) + 1); ++x) {
      const double l = img.At(x, y).Luma();
      (y + 0.5f < cy ? m.above : m.below) += l;
      (x + 0.5f < cx ? m.left : m.right) += l;
    }
  return m;
}

// Mean absolute difference of two frames' red channels, 0..1.
double MeanDiff(const Image& a, const Image& b) {
  double d = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) d += std::abs(a.rgba[i] - b.rgba[i]);
  return d / (static_cast<double>(a.rgba.size()) / 4) / 255.0;
}

struct ShapeCase {
  const char* sprite;
  std::vector<std::pair<float, float>> lit, dark;  // points of the rect, u right and v down
};

class SpriteShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SpriteShapeTest, ASpriteImageDrawsItsShape) {
  const ShapeCase& c = GetParam();
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  UiScene s;
  ::sw::Image* image = s.Add<::sw::Image>("Icon", 240, 240);
  image->sprite = c.sprite;
  Image img = s.Render(*renderer);
  const PixelRect r = RectOf(image->rect);
  auto at = [&](std::pair<float, float> p) {
    return img.At(static_cast<int>(r.x + r.w * p.first), static_cast<int>(r.y + r.h * p.second)).Luma();
  };
  for (auto p : c.lit) EXPECT_GT(at(p), 0.9f) << c.sprite << " at " << p.first << ", " << p.second;
  for (auto p : c.dark) EXPECT_LT(at(p), 0.05f) << c.sprite << " at " << p.first << ", " << p.second;
}

INSTANTIATE_TEST_SUITE_P(
    Sprites, SpriteShapeTest,
    ::testing::Values(ShapeCase{"Circle", {{0.5f, 0.5f}, {0.5f, 0.1f}, {0.1f, 0.5f}}, {{0.03f, 0.03f}, {0.97f, 0.97f}}},
                      ShapeCase{"Ring", {{0.5f, 0.11f}, {0.89f, 0.5f}}, {{0.5f, 0.5f}, {0.03f, 0.03f}}},
                      ShapeCase{"Pause", {{0.34f, 0.5f}, {0.66f, 0.5f}}, {{0.5f, 0.5f}, {0.34f, 0.1f}}},
                      ShapeCase{"Gear", {{0.5f, 0.2f}, {0.5f, 0.06f}}, {{0.5f, 0.5f}, {0.05f, 0.05f}}},
                      // No sprite, or one that does not exist: a plain rect, corners and all.
                      ShapeCase{"", {{0.5f, 0.5f}, {0.02f, 0.02f}, {0.98f, 0.98f}}, {}},
                      ShapeCase{"NoSuchSprite", {{0.5f, 0.5f}, {0.02f, 0.02f}, {0.98f, 0.98f}}, {}}),
    [](const auto& info) { return *info.param.sprite ? std::string(info.param.sprite) : std::string("None"); });

TEST(UiRender, AnUnknownSpriteIsWarnedOfOnceAndTheFrameGoesOn) {
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  UiScene s;
  s.Add<::sw::Image>("Oops", 100, 100)->sprite = "Weel";
  s.Add<::sw::Image>("Oops2", 100, 100)->sprite = "Weel";
  s.Add<::sw::Image>("Fine", 100, 100)->sprite = "Star";
  for (int i = 0; i < 3; ++i) s.Render(*renderer);
  int warnings = 0;
  for (const std::string& e : s.e.events)
    if (e.find("warning") != std::string::npos && e.find("Weel") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

// Every sprite drawn at its own size (one texel a pixel) shows exactly its coverage: the atlas
// places, reads and filters each one right. With SW_SPRITES_PNG=path the frame is saved, for
// looking at.
TEST(UiRender, EverySpriteDrawsItsCoverageAtItsOwnSize) {
  constexpr int kGalleryW = 1280, kGalleryH = 720;
  SW_RENDERER_OR_SKIP(renderer, kGalleryW, kGalleryH);
  UiScene s;
  constexpr Color kBack{0.1f, 0.12f, 0.16f, 1};
  s.camera->backgroundColor = kBack;
  auto topLeft = [](float x, float y, float w, float h) {
    RectLayout l;
    l.anchorMin = l.anchorMax = l.pivot = {0, 1, 0};
    l.anchoredPosition = {x, -y, 0};
    l.sizeDelta = {w, h, 0};
    return l;
  };
  struct Cell {
    const SpriteImage* sprite;
    PixelRect rect;
  };
  // Sprites in rows of eight from the top, each over its name; those drawn at their own size
  // are checked texel for texel.
  auto gallery = [&](UiScene& scene, size_t from, size_t to) {
    std::vector<Cell> cells;
    const auto names = SpriteNames();
    for (size_t i = from; i < to; ++i) {
      const size_t at = i - from;
      const SpriteImage* sprite = FindSprite(names[i]);
      EXPECT_NE(sprite, nullptr) << names[i];
      if (!sprite) continue;
      const float x = 44 + static_cast<float>(at % 8) * 152, y = 16 + static_cast<float>(at / 8) * 176;
      // Drawn at 128 at most (the wheel is smaller than its own size: left out of the check).
      const float w = std::min(sprite->width, 128) * 1.0f, h = std::min(sprite->height, 128) * 1.0f;
      GameObject* go = scene.e->CreateObject(std::string(names[i]));
      auto* image = go->AddComponent<::sw::Image>();
      image->sprite = std::string(names[i]);
      image->rect = topLeft(x + (128 - w) / 2, y, w, h);
      auto* label = scene.e->CreateObject(std::string(names[i]) + "Label")->AddComponent<Text>();
      label->text = std::string(names[i]);
      label->fontSize = 18;
      label->color = {0.7f, 0.75f, 0.8f, 1};
      label->rect = topLeft(x - 12, y + 132, 152, 26);
      if (sprite->width <= 128 && sprite->height <= 128)
        cells.push_back({sprite, Canvas::Resolve(image->rect, {0, 0, kGalleryW, kGalleryH}, 1)});
    }
    return cells;
  };
  auto check = [&](const std::vector<Cell>& cells, const Image& img) {
    for (const Cell& c : cells) {
      double sum = 0, worst = 0;
      for (int y = 0; y < c.sprite->height; ++y)
        for (int x = 0; x < c.sprite->width; ++x) {
          const float want = c.sprite->At(x, y) / 255.0f;
          const float seen =
              (img.At(static_cast<int>(c.rect.x) + x, static_cast<int>(c.rect.y) + y).r - kBack.r) /
              (1 - kBack.r);
          sum += std::abs(seen - want);
          worst = std::max(worst, static_cast<double>(std::abs(seen - want)));
        }
      EXPECT_LT(sum / (c.sprite->width * c.sprite->height), 0.005) << c.sprite->name;
      EXPECT_LT(worst, 0.03) << c.sprite->name;
    }
  };
  // The interface's first sixteen with the ways the game uses them (the picture in the docs);
  // the garage's pictures after them on a page of their own.
  constexpr size_t kFirstPage = 16;
  const size_t spriteCount = SpriteNames().size();
  ASSERT_GE(spriteCount, kFirstPage);
  std::vector<Cell> cells = gallery(s, 0, kFirstPage);

  // The ways the game uses them, along the bottom: a panel nine-sliced wide, a star bar two and
  // a half stars full, a loading bar, a radial timer, turned arrows, a glow under a coin, the
  // steering wheel turned, a slider.
  auto image = [&](const char* name, const char* sprite, RectLayout rect, Color color) {
    auto* i = s.e->CreateObject(name)->AddComponent<::sw::Image>();
    i->sprite = sprite;
    i->rect = rect;
    i->color = color;
    return i;
  };
  image("Panel", "RoundedRect", topLeft(44, 380, 300, 130), {0.2f, 0.35f, 0.6f, 0.9f});
  auto* caption = s.e->CreateObject("Caption")->AddComponent<Text>();
  caption->text = "Nine-sliced panel";
  caption->fontSize = 24;
  caption->rect = topLeft(44, 380, 300, 130);
  for (int k = 0; k < 3; ++k) {
    image("StarBack", "Star", topLeft(44 + k * 100.0f, 540, 90, 90), {0.3f, 0.3f, 0.35f, 1});
    auto* star = image("Star", "Star", topLeft(44 + k * 100.0f, 540, 90, 90), {1, 0.8f, 0.2f, 1});
    star->filled = true;
    star->fillAmount = std::clamp(2.5f - k, 0.0f, 1.0f);
  }
  image("BarBack", "RoundedRect", topLeft(44, 650, 300, 40), {0.25f, 0.27f, 0.32f, 1});
  auto* bar = image("Bar", "RoundedRect", topLeft(44, 650, 300, 40), {0.3f, 0.8f, 0.4f, 1});
  bar->filled = true;
  bar->fillAmount = 0.6f;
  image("TimerBack", "Ring", topLeft(390, 380, 130, 130), {0.3f, 0.3f, 0.35f, 1});
  auto* timer = image("Timer", "Ring", topLeft(390, 380, 130, 130), {1, 0.5f, 0.2f, 1});
  timer->filled = true;
  timer->fillMethod = FillMethod::Radial360;
  timer->fillAmount = 0.7f;
  // Turned about their centres: a quarter anticlockwise (up), an eighth clockwise, a half.
  const char* turned[3] = {"Turned90", "TurnedMinus45", "Turned180"};
  const float turns[3] = {90, -45, 180};
  for (int k = 0; k < 3; ++k) {
    auto* arrow = image(turned[k], "ArrowRight", topLeft(385 + k * 55.0f, 560, 50, 50), {1, 1, 1, 1});
    arrow->rect.pivot = {0.5f, 0.5f, 0};
    arrow->rect.anchoredPosition += Vec3{25, -25, 0};
    arrow->gameObject().transform.localRotation = Quat::Euler(0, 0, turns[k]);
  }
  image("Glow", "Soft", topLeft(560, 370, 180, 180), {1, 0.85f, 0.3f, 0.8f});
  image("Coin", "Coin", topLeft(600, 410, 100, 100), {1, 0.8f, 0.2f, 1});
  auto* pad = image("Pad", "RoundedRect", topLeft(580, 560, 140, 140), {0.15f, 0.55f, 0.25f, 0.7f});
  auto* padIcon = s.e->CreateObject("PadIcon", &pad->gameObject().transform)->AddComponent<::sw::Image>();
  padIcon->sprite = "Pedal";
  padIcon->rect.anchorMin = {0.2f, 0.2f, 0};
  padIcon->rect.anchorMax = {0.8f, 0.8f, 0};
  padIcon->rect.sizeDelta = {};
  auto* wheel = s.e->CreateObject("Wheel")->AddComponent<Slider>();
  wheel->drag = SliderDrag::Rotary;
  wheel->sprite = "SteeringWheel";
  wheel->minValue = -1;
  wheel->maxValue = 1;
  wheel->maxAngle = 120;
  wheel->SetValueWithoutNotify(0.3f);
  wheel->rect = topLeft(770, 390, 290, 290);
  auto* slider = s.e->CreateObject("Slider")->AddComponent<Slider>();
  slider->rect = topLeft(1080, 500, 170, 40);
  slider->trackSprite = "RoundedRect";
  slider->knobSprite = "Circle";
  slider->SetValueWithoutNotify(0.6f);
  auto* held = s.e->CreateObject("HeldWheel")->AddComponent<Slider>();
  held->drag = SliderDrag::Rotary;
  held->sprite = "SteeringWheel";
  held->SetDragging(true);
  held->SetValueWithoutNotify(0.2f);
  held->rect = topLeft(1110, 380, 110, 110);
  image("Check", "Check", topLeft(1090, 580, 70, 70), {0.3f, 0.85f, 0.4f, 1});
  image("Cross", "Cross", topLeft(1170, 580, 70, 70), {0.9f, 0.3f, 0.25f, 1});

  Image img = s.Render(*renderer);
  if (const char* path = std::getenv("SW_SPRITES_PNG")) {
    EXPECT_TRUE(renderer->SavePng(path)) << renderer->lastError();
  }

  ASSERT_EQ(cells.size(), kFirstPage - 1);
  check(cells, img);

  UiScene more;
  more.camera->backgroundColor = kBack;
  const std::vector<Cell> garage = gallery(more, kFirstPage, spriteCount);
  ASSERT_EQ(garage.size(), spriteCount - kFirstPage);
  check(garage, more.Render(*renderer));
}

// Stretched wide, the panel's corners keep their radius in pixels instead of stretching.
TEST(UiRender, ANineSlicedPanelKeepsItsCornersWhenStretched) {
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  UiScene s;
  ::sw::Image* square = s.Add<::sw::Image>("Square", 120, 120);
  square->sprite = "RoundedRect";
  square->rect.anchoredPosition = {-400, 0, 0};
  ::sw::Image* wide = s.Add<::sw::Image>("Wide", 600, 120);
  wide->sprite = "RoundedRect";
  wide->rect.anchoredPosition = {180, 0, 0};
  Image img = s.Render(*renderer);
  const PixelRect a = RectOf(square->rect), b = RectOf(wide->rect);
  // The four corners (13 px at this scale) pixel for pixel alike.
  int differ = 0, lit = 0, dark = 0;
  for (int corner = 0; corner < 4; ++corner)
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 13; ++x) {
        const int dx = corner % 2 ? static_cast<int>(a.w) - 1 - x : x,
                  dy = corner / 2 ? static_cast<int>(a.h) - 1 - y : y;
        const int ex = corner % 2 ? static_cast<int>(b.w) - 1 - x : x;
        const float pa = img.At(static_cast<int>(a.x) + dx, static_cast<int>(a.y) + dy).r;
        const float pb = img.At(static_cast<int>(b.x) + ex, static_cast<int>(b.y) + dy).r;
        differ += std::abs(pa - pb) > 0.02f;
        lit += pa > 0.9f;
        dark += pa < 0.05f;
      }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(lit, 400) << "the corners are mostly inside";
  EXPECT_GT(dark, 20) << "and round: their tips are outside";
  // The long edges are straight, full to the rect's edge, all along.
  for (float u : {0.2f, 0.5f, 0.8f})
    EXPECT_GT(img.At(static_cast<int>(b.x + b.w * u), static_cast<int>(b.y + 1)).r, 0.9f);
}

struct TurnCase {
  float z;                  // degrees of the object's localRotation about z
  const char* looksLike;    // the arrow sprite it should look like
  const char* where;        // the tip: up, down, left
};

class ArrowTurnTest : public ::testing::TestWithParam<TurnCase> {};

// A right arrow turned looks like the arrow it now points as. The bold triangle's broad base
// holds most of its light, so the tip's side of the centre is the darker one.
TEST_P(ArrowTurnTest, ATurnedArrowPointsTheNewWay) {
  const TurnCase& c = GetParam();
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  UiScene s;
  ::sw::Image* arrow = s.Add<::sw::Image>("Arrow", 300, 300);
  arrow->sprite = "ArrowRight";
  arrow->rect.pivot = {0.5f, 0.5f, 0};
  arrow->gameObject().transform.localRotation = Quat::Euler(0, 0, c.z);
  Image turned = s.Render(*renderer);
  arrow->sprite = c.looksLike;
  arrow->gameObject().transform.localRotation = Quat::Identity();
  Image reference = s.Render(*renderer);
  const PixelRect r = RectOf(arrow->rect);

  const Mass m = MassIn(turned, r);
  ASSERT_GT(m.total(), 1000) << "nothing was drawn";
  const std::string where = c.where;
  if (where == "up") {
    EXPECT_LT(m.above, m.below * 0.8) << "z " << c.z;
  } else if (where == "down") {
    EXPECT_LT(m.below, m.above * 0.8) << "z " << c.z;
  } else {
    EXPECT_LT(m.left, m.right * 0.8) << "z " << c.z;
  }
  if (where != "left") {
    EXPECT_NEAR(m.left, m.right, m.total() * 0.02) << "z " << c.z;
  }
  EXPECT_LT(MeanDiff(turned, reference), 0.003) << "z " << c.z << " should look like " << c.looksLike;
}

INSTANTIATE_TEST_SUITE_P(Turns, ArrowTurnTest,
                         ::testing::Values(TurnCase{90, "ArrowUp", "up"}, TurnCase{-90, "ArrowDown", "down"},
                                           TurnCase{270, "ArrowDown", "down"}, TurnCase{180, "ArrowLeft", "left"}));

// A child goes round with its turned parent: an icon at the right end of a bar turned a quarter
// anticlockwise ends up above the bar's pivot.
TEST(UiRender, AChildTurnsWithItsParent) {
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  UiScene s;
  ::sw::Image* bar = s.Add<::sw::Image>("Bar", 300, 60);
  bar->color = {0, 0, 1, 1};
  bar->gameObject().transform.localRotation = Quat::Euler(0, 0, 90);
  auto* dot = s.e->CreateObject("Dot", &bar->gameObject().transform)->AddComponent<::sw::Image>();
  dot->sprite = "Circle";
  dot->color = {1, 0, 0, 1};
  dot->rect.anchorMin = dot->rect.anchorMax = {1, 0.5f, 0};
  dot->rect.pivot = {1, 0.5f, 0};
  dot->rect.sizeDelta = {60, 60, 0};
  Image img = s.Render(*renderer);
  // The bar stands upright, 150 px tall on this half-size target; the dot sits at its top.
  const int cx = kW / 2, cy = kH / 2;
  EXPECT_GT(img.At(cx, cy + 40).b, 0.9f);
  EXPECT_LT(img.At(cx + 60, cy).Luma(), 0.05f) << "the bar no longer lies across";
  EXPECT_GT(img.At(cx, cy - 60).r, 0.9f) << "the dot is at the top";
  EXPECT_LT(img.At(cx, cy + 60).r, 0.05f);
}

// The wheel turns by the value: at the ends of its range its down spoke points to one side or the
// other, upright at the middle; held, it is lit.
TEST(UiRender, ARotarySliderDrawsItsWheelTurnedByTheValue) {
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  UiScene s;
  Slider* wheel = s.Add<Slider>("Wheel", 500, 400);  // drawn in the centred 400 x 400 square
  wheel->drag = SliderDrag::Rotary;
  wheel->sprite = "SteeringWheel";
  wheel->minValue = -1;
  wheel->maxValue = 1;
  wheel->maxAngle = 90;
  const PixelRect r = RectOf(wheel->rect);
  const PixelRect square{r.x + (r.w - r.h) / 2, r.y, r.h, r.h};
  // Inside the rim only, where the spokes are.
  const PixelRect inner{square.x + square.w * 0.15f, square.y + square.h * 0.15f, square.w * 0.7f, square.h * 0.7f};
  auto render = [&](float value) {
    wheel->SetValueWithoutNotify(value);
    return s.Render(*renderer);
  };
  const Image atMax = render(1), atMin = render(-1), atMiddle = render(0);
  const Mass max = MassIn(atMax, inner), min = MassIn(atMin, inner), mid = MassIn(atMiddle, inner);
  ASSERT_GT(mid.total(), 1000) << "no wheel drawn";
  // Upright: the down spoke below, balanced left and right.
  EXPECT_GT(mid.below, mid.above * 1.3);
  EXPECT_NEAR(mid.left, mid.right, mid.total() * 0.03);
  // A quarter clockwise at the maximum: the down spoke points left; anticlockwise at the minimum.
  EXPECT_GT(max.left, max.right * 1.3);
  EXPECT_GT(min.right, min.left * 1.3);
  EXPECT_NEAR(max.above, max.below, max.total() * 0.05);
  EXPECT_GT(MeanDiff(atMax, atMin), 0.01);

  wheel->SetDragging(true);
  const Image held = render(0);
  const int cx = static_cast<int>(square.x + square.w / 2);
  const Rgb rimIdle = atMiddle.At(cx, static_cast<int>(square.y + square.h * 0.06f));
  const Rgb rimHeld = held.At(cx, static_cast<int>(square.y + square.h * 0.06f));
  EXPECT_GT(rimIdle.Luma(), 0.5f);
  EXPECT_GT(rimHeld.r - rimHeld.b, rimIdle.r - rimIdle.b + 0.1f) << "held, the wheel is tinted";
}

// Sprites, plain quads, a turned panel and sliders share the sprite page: one draw call. A text
// between them is another, and the sprites after it a third.
TEST(UiRender, SpritesAndPlainQuadsBatchIntoOneDrawCall) {
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  UiScene s;
  s.Add<::sw::Image>("Plain", 100, 100)->rect.anchoredPosition = {-300, 0, 0};
  s.Add<::sw::Image>("Star", 100, 100)->sprite = "Star";
  ::sw::Image* panel = s.Add<::sw::Image>("Panel", 300, 80);
  panel->sprite = "RoundedRect";
  panel->gameObject().transform.localRotation = Quat::Euler(0, 0, 15);
  s.Add<Button>("Button", 80, 80)->rect.anchoredPosition = {300, 0, 0};
  s.Add<Slider>("Slider", 300, 40)->rect.anchoredPosition = {0, -200, 0};
  s.Add<Slider>("Wheel", 150, 150)->drag = SliderDrag::Rotary;
  ASSERT_TRUE(renderer->RenderFrame(*s.e)) << renderer->lastError();
  EXPECT_EQ(renderer->stats().drawCalls, 1);

  s.Add<Text>("Label", 300, 60)->text = "Go";
  s.Add<::sw::Image>("After", 100, 100)->sprite = "Coin";
  ASSERT_TRUE(renderer->RenderFrame(*s.e)) << renderer->lastError();
  EXPECT_EQ(renderer->stats().drawCalls, 3);
}

TEST(UiRender, SpritesLookTheSameOnOpenGlEs) {
  SW_RENDERER_OR_SKIP(core, kW, kH);
  SW_RENDERER_OR_SKIP(es, kW, kH, 0, GlApi::Gles30);
  UiScene s;
  ::sw::Image* wheel = s.Add<::sw::Image>("Wheel", 300, 300);
  wheel->sprite = "SteeringWheel";
  wheel->gameObject().transform.localRotation = Quat::Euler(0, 0, 30);
  ::sw::Image* panel = s.Add<::sw::Image>("Panel", 500, 80);
  panel->sprite = "RoundedRect";
  panel->rect.anchoredPosition = {0, -250, 0};
  panel->color = {0.2f, 0.5f, 0.9f, 0.8f};
  Image a = s.Render(*core), b = s.Render(*es);
  ASSERT_EQ(a.rgba.size(), b.rgba.size());
  EXPECT_GT(a.MeanLuma(), 0.02f);
  EXPECT_LT(MeanDiff(a, b), 0.002);
}

}  // namespace
}  // namespace sw::test
