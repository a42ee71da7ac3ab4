// The canvas's layout maths, headless: anchors, pivots and offsets to target pixels, the fit to
// other target sizes, parent-relative rects, the draw order and turns.
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/EngineFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Pointers.h"

namespace sw::test {
namespace {

struct P {
  float x = 0, y = 0;
  Vec3 v() const { return {x, y, 0}; }
};

RectLayout Layout(P anchorMin, P anchorMax, P pivot, P position, P size) {
  RectLayout l;
  l.anchorMin = anchorMin.v();
  l.anchorMax = anchorMax.v();
  l.pivot = pivot.v();
  l.anchoredPosition = position.v();
  l.sizeDelta = size.v();
  return l;
}

struct ResolveCase {
  const char* what;
  RectLayout layout;
  PixelRect expected;  // on the 1280x720 reference target, y down
};

class ResolveTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveTest, LandsWhereItsAnchorsAndPivotPutIt) {
  const ResolveCase& c = GetParam();
  PixelRect r = Canvas::Resolve(c.layout, Canvas::CanvasRect(1280, 720), 1.0f);
  EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.what;
  EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.what;
  EXPECT_FLOAT_EQ(r.w, c.expected.w) << c.what;
  EXPECT_FLOAT_EQ(r.h, c.expected.h) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResolveTest,
    ::testing::Values(
        ResolveCase{"centre", Layout({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {100, 30}), {590, 345, 100, 30}},
        ResolveCase{"centre, moved right and up", Layout({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {40, 100}, {100, 30}),
                    {630, 245, 100, 30}},
        ResolveCase{"lower-left corner, pivot lower-left", Layout({0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}),
                    {10, 650, 200, 50}},
        ResolveCase{"upper-right corner, pivot upper-right", Layout({1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 50}),
                    {1070, 20, 200, 50}},
        ResolveCase{"upper-left anchor, centre pivot", Layout({0, 1}, {0, 1}, {.5f, .5f}, {100, -50}, {80, 40}),
                    {60, 30, 80, 40}},
        ResolveCase{"stretched over the whole canvas", Layout({0, 0}, {1, 1}, {.5f, .5f}, {}, {}), {0, 0, 1280, 720}},
        ResolveCase{"stretched with a margin of 20", Layout({0, 0}, {1, 1}, {.5f, .5f}, {}, {-40, -40}),
                    {20, 20, 1240, 680}},
        ResolveCase{"bottom strip, stretched across", Layout({0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {0, 60}),
                    {0, 650, 1280, 60}},
        ResolveCase{"right half, pivot at the left", Layout({.5f, 0}, {1, 1}, {0, .5f}, {}, {}), {640, 0, 640, 720}},
        ResolveCase{"a negative size is no size", Layout({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {-10, -10}),
                    {640, 360, 0, 0}}));

struct FitCase {
  int width, height;
  float scale;
  PixelRect canvas;
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, TheWholeCanvasIsSeenCentred) {
  const FitCase& c = GetParam();
  EXPECT_FLOAT_EQ(Canvas::ScaleFor(c.width, c.height), c.scale);
  PixelRect r = Canvas::CanvasRect(c.width, c.height);
  EXPECT_EQ(r, c.canvas);
  // A centred 100x30 widget scales with the canvas and stays centred on the target.
  PixelRect w = Canvas::Resolve(RectLayout{}, r, c.scale);
  EXPECT_FLOAT_EQ(w.w, 100 * c.scale);
  EXPECT_FLOAT_EQ(w.x + w.w / 2, c.width / 2.0f);
  EXPECT_FLOAT_EQ(w.y + w.h / 2, c.height / 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Targets, FitTest,
                         ::testing::Values(FitCase{1280, 720, 1, {0, 0, 1280, 720}},
                                           FitCase{640, 360, 0.5f, {0, 0, 640, 360}},
                                           FitCase{1920, 720, 1, {320, 0, 1280, 720}},     // wide: bars at the sides
                                           FitCase{1280, 1024, 1, {0, 152, 1280, 720}},    // tall: bars above and below
                                           FitCase{2560, 1080, 1.5f, {320, 0, 1920, 1080}}));

TEST(Canvas, ChildrenAreRelativeToTheNearestWidgetAndDrawnAfterTheirParents) {
  TestEngine e;
  GameObject* panel = e->CreateObject("Panel");
  auto* panelImage = panel->AddComponent<Image>();
  panelImage->rect = Layout({0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});  // x 100..500, y (up) 100..300
  GameObject* group = e->CreateObject("Group", &panel->transform);             // no widget: passes the panel on
  GameObject* label = e->CreateObject("Label", &group->transform);
  auto* text = label->AddComponent<Text>();
  text->rect = Layout({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40});
  GameObject* later = e->CreateObject("Later");  // a root made after the panel's children
  auto* laterImage = later->AddComponent<Image>();
  GameObject* hidden = e->CreateObject("Hidden", &panel->transform);
  hidden->AddComponent<Image>();
  hidden->SetActive(false);
  GameObject* off = e->CreateObject("Off");
  off->AddComponent<Text>()->SetEnabled(false);

  Canvas canvas;
  canvas.Layout(*e, 640, 360);
  ASSERT_EQ(canvas.items().size(), 3u);
  EXPECT_EQ(canvas.items()[0].widget, panelImage);
  EXPECT_EQ(canvas.items()[1].widget, text);
  EXPECT_EQ(canvas.items()[2].widget, laterImage);
  EXPECT_EQ(canvas.items()[0].rect, (PixelRect{50, 210, 200, 100}));
  // The panel's upper-right corner is (250, 210) on the half-size target; 5 px in from it.
  EXPECT_EQ(canvas.items()[1].rect, (PixelRect{195, 215, 50, 20}));
}

TEST(Canvas, AButtonShowsAsItsImageOrElseAsItsOwnQuad) {
  TestEngine e;
  GameObject* withImage = e->CreateObject("WithImage");
  auto* button = withImage->AddComponent<Button>();
  auto* image = withImage->AddComponent<Image>();
  auto* bare = e->CreateObject("Bare")->AddComponent<Button>();
  bare->interactable = false;

  Canvas canvas;
  canvas.Layout(*e, 1280, 720);
  ASSERT_EQ(canvas.items().size(), 2u);
  EXPECT_EQ(canvas.items()[0].kind, CanvasItemKind::Image);
  EXPECT_EQ(canvas.items()[0].widget, image);
  EXPECT_EQ(canvas.items()[0].button, button);
  EXPECT_EQ(canvas.items()[1].kind, CanvasItemKind::Button);
  EXPECT_EQ(canvas.items()[1].widget, bare);

  EXPECT_EQ(Canvas::ButtonTint(*button), (Color{1, 1, 1, 1}));
  button->SetHeld(true);
  EXPECT_LT(Canvas::ButtonTint(*button).r, 1.0f);
  EXPECT_LT(Canvas::ButtonTint(*bare).a, 1.0f);
}


struct TurnCase {
  float z;         // the object's z Euler angle
  float expected;  // degrees clockwise as seen
};

class TurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnTest, APositiveZTurnsAnticlockwiseAsSeen) {
  TestEngine e;
  GameObject* go = e->CreateObject("Icon");
  go->AddComponent<Image>();
  go->transform.localRotation = Quat::Euler(0, 0, GetParam().z);
  EXPECT_NEAR(Canvas::TurnOf(*go), GetParam().expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Angles, TurnTest,
                         ::testing::Values(TurnCase{0, 0}, TurnCase{90, -90}, TurnCase{-30, 30}, TurnCase{270, 90},
                                           TurnCase{180, 180}, TurnCase{-200, -160}));

// A bar turned a quarter anticlockwise carries its children round its pivot: an icon at its right
// end ends up above it, turned by both turns; an object without a widget neither turns nor is a
// pivot, it passes the bar's frame on.
TEST(Canvas, TurnsAddUpAndCarryChildrenRoundTheirParentsPivot) {
  TestEngine e;
  GameObject* bar = e->CreateObject("Bar");
  bar->AddComponent<Image>()->rect = Layout({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {200, 100});
  bar->transform.localRotation = Quat::Euler(0, 0, 90);
  GameObject* tip = e->CreateObject("Tip", &bar->transform);
  tip->AddComponent<Image>()->rect = Layout({1, .5f}, {1, .5f}, {.5f, .5f}, {}, {20, 20});
  tip->transform.localRotation = Quat::Euler(0, 0, 30);
  GameObject* group = e->CreateObject("Group", &bar->transform);
  group->transform.localRotation = Quat::Euler(0, 0, 45);
  GameObject* corner = e->CreateObject("Corner", &group->transform);
  // Pivot at its own lower-left, which sits at the bar's lower-left corner.
  corner->AddComponent<Text>()->rect = Layout({0, 0}, {0, 0}, {0, 0}, {}, {40, 10});

  Canvas canvas;
  canvas.Layout(*e, 1280, 720);
  ASSERT_EQ(canvas.items().size(), 3u);
  const CanvasItem &b = canvas.items()[0], &t = canvas.items()[1], &c = canvas.items()[2];
  EXPECT_FLOAT_EQ(b.rotation, -90);
  EXPECT_EQ(b.rect, (PixelRect{540, 310, 200, 100}));  // the unturned rect
  EXPECT_FLOAT_EQ(b.pivotX, 640);
  EXPECT_FLOAT_EQ(b.pivotY, 360);

  EXPECT_NEAR(t.rotation, -120, 1e-3f);
  // Unturned its centre would be at (740, 360); a quarter anticlockwise about (640, 360) puts it
  // 100 px above.
  EXPECT_NEAR(t.pivotX, 640, 1e-3f);
  EXPECT_NEAR(t.pivotY, 260, 1e-3f);
  EXPECT_NEAR(t.rect.x, 630, 1e-3f);
  EXPECT_NEAR(t.rect.y, 250, 1e-3f);

  EXPECT_FLOAT_EQ(c.rotation, -90);
  // The bar's lower-left corner (540, 410) goes round to its lower-right as seen: (690, 460).
  EXPECT_NEAR(c.pivotX, 690, 1e-3f);
  EXPECT_NEAR(c.pivotY, 460, 1e-3f);
  EXPECT_NEAR(c.rect.x, 690, 1e-3f);
  EXPECT_NEAR(c.rect.y, 450, 1e-3f);
}


// A widget object's local position and scale, and those of its widget parent, on a 400x200
// panel centred on the reference target with a 100x40 button at (100, 50) from its centre.
struct TransformCase {
  const char* what;
  Vec3 panelPosition, panelScale, buttonPosition, buttonScale;
  PixelRect expected;  // the button, y down; no size: not laid out
};

class TransformTest : public ::testing::TestWithParam<TransformCase> {};

class Taps : public Component {
  SW_COMPONENT(Taps)
 public:
  int count = 0;
  static void DeclareOperations(OperationTable<Taps>& t) { t.Add("Tap", &Taps::Tap); }
  void Tap() { ++count; }
};

TEST_P(TransformTest, MovesAndScalesTheDrawnRectAndWhereItIsHit) {
  const TransformCase& c = GetParam();
  TestEngine e;
  Taps* taps = nullptr;
  Button* button = nullptr;
  e->RegisterScene("S", [&](Engine& en) {
    GameObject* panel = en.CreateObject("Panel");
    panel->AddComponent<Image>()->rect = Layout({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {400, 200});
    panel->transform.localPosition = c.panelPosition;
    panel->transform.localScale = c.panelScale;
    GameObject* b = en.CreateObject("Button", &panel->transform);
    button = b->AddComponent<Button>();
    button->rect = Layout({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {100, 40});
    b->transform.localPosition = c.buttonPosition;
    b->transform.localScale = c.buttonScale;
    taps = b->AddComponent<Taps>();
    button->onClick.emplace_back(b, "Taps", "Tap");
  });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  Canvas canvas;
  canvas.Layout(*e, 1280, 720);
  const CanvasItem* item = nullptr;
  for (const CanvasItem& i : canvas.items())
    if (i.widget == button) item = &i;
  if (c.expected.w == 0) {
    EXPECT_EQ(item, nullptr) << c.what;
    return;
  }
  ASSERT_NE(item, nullptr) << c.what;
  EXPECT_NEAR(item->rect.x, c.expected.x, 1e-3f) << c.what;
  EXPECT_NEAR(item->rect.y, c.expected.y, 1e-3f) << c.what;
  EXPECT_NEAR(item->rect.w, c.expected.w, 1e-3f) << c.what;
  EXPECT_NEAR(item->rect.h, c.expected.h, 1e-3f) << c.what;
  EXPECT_NEAR(item->scale, std::min(c.panelScale.x * c.buttonScale.x, c.panelScale.y * c.buttonScale.y), 1e-5f)
      << c.what;

  // Pointers hit the moved and scaled rect: a click just outside it misses, one inside taps.
  UiPointers pointers;
  auto click = [&](float x, float yDown) {
    for (bool down : {true, false}) {
      e->input().SetMousePosition({x, 720 - yDown, 0});
      e->input().SetKey("mouse 0", down);
      e.Frames(1);
      pointers.Update(*e, 1280, 720);
    }
  };
  const PixelRect& r = c.expected;
  click(r.x + r.w + 2, r.y + r.h * 0.5f);
  EXPECT_EQ(taps->count, 0) << c.what;
  click(r.x + r.w - 2, r.y + r.h - 2);
  EXPECT_EQ(taps->count, 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TransformTest,
    ::testing::Values(
        TransformCase{"identity", {}, Vec3::One(), {}, Vec3::One(), {690, 290, 100, 40}},
        TransformCase{"moved right and up", {}, Vec3::One(), {20, 10, 0}, Vec3::One(), {710, 280, 100, 40}},
        TransformCase{"doubled about its pivot", {}, Vec3::One(), {}, {2, 2, 1}, {640, 270, 200, 80}},
        TransformCase{"wider only", {}, Vec3::One(), {}, {1.5f, 1, 1}, {665, 290, 150, 40}},
        TransformCase{"in a panel at half size", {}, {.5f, .5f, 1}, {}, Vec3::One(), {665, 325, 50, 20}},
        TransformCase{"moved in a half-size panel: half the pixels", {}, {.5f, .5f, 1}, {20, 10, 0}, Vec3::One(),
                      {675, 320, 50, 20}},
        TransformCase{"halved in a panel moved left", {-100, 0, 0}, Vec3::One(), {}, {.5f, .5f, 1},
                      {615, 300, 50, 20}},
        TransformCase{"both doubled", {}, {2, 2, 1}, {}, {2, 2, 1}, {640, 180, 400, 160}},
        TransformCase{"scaled to nothing", {}, Vec3::One(), {}, {0, 0, 1}, {}},
        TransformCase{"in a panel scaled to nothing", {}, {0, 0, 1}, {}, Vec3::One(), {}}));

TEST(Canvas, OffsetToPutsOneWidgetsCentreOnAnothers) {
  TestEngine e;
  GameObject* root = e->CreateObject("Root");  // no widget
  GameObject* coin = e->CreateObject("Coin", &root->transform);
  coin->AddComponent<Image>()->rect = Layout({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 190}, {84, 84});
  GameObject* panel = e->CreateObject("Panel", &root->transform);
  panel->AddComponent<Image>()->rect = Layout({0, 1}, {0, 1}, {0, 1}, {186, -16}, {210, 56});
  GameObject* flair = e->CreateObject("Flair", &panel->transform);
  flair->AddComponent<Image>()->rect = Layout({0, .5f}, {0, .5f}, {0, .5f}, {-10, 0}, {80, 80});
  coin->transform.localPosition = {5, 5, 0};  // where it is now does not matter
  const Vec3 to = Canvas::OffsetTo(*coin, *flair);
  // The flair's centre: x 186 - 10 + 40 = 216, y down 16 + 28 = 44; the coin's: (640, 170).
  EXPECT_NEAR(to.x, 216 - 640, 1e-3f);
  EXPECT_NEAR(to.y, 170 - 44, 1e-3f);
  coin->transform.localPosition = to;
  Canvas canvas;
  canvas.Layout(*e, 1280, 720);
  ASSERT_EQ(canvas.items().size(), 3u);
  const PixelRect& c = canvas.items()[0].rect;
  const PixelRect& f = canvas.items()[2].rect;
  EXPECT_NEAR(c.x + c.w / 2, f.x + f.w / 2, 1e-3f);
  EXPECT_NEAR(c.y + c.h / 2, f.y + f.h / 2, 1e-3f);
  EXPECT_EQ(Canvas::OffsetTo(*root, *flair), Vec3{});  // no widget of its own
}

}  // namespace
}  // namespace sw::test
