#include <gtest/gtest.h>

#include <limits>

#include <cmath>

#include "EngineFixture.h"
#include "platform/input/TouchTracker.h"
#include "platform/ui/Pointers.h"

namespace sw {
namespace {

class Counter : public Component {
  SW_COMPONENT(Counter)
 public:
  int taps = 0;
  static void DeclareOperations(OperationTable<Counter>& t) { t.Add("Tap", &Counter::Tap); }
  void Tap() { ++taps; }
};

// A 200x100 button centred on a 1280x720 target, and a second one on top of its right half.
struct PointerScene {
  test::TestEngine e;
  Button* under = nullptr;
  Button* over = nullptr;
  Counter* counter = nullptr;
  UiPointers pointers;

  PointerScene() {
    e->RegisterScene("S", [this](Engine& en) {
      GameObject* target = en.CreateObject("Target");
      counter = target->AddComponent<Counter>();
      under = en.CreateObject("Under")->AddComponent<Button>();
      under->rect.sizeDelta = {200, 100, 0};
      under->onClick.emplace_back(target, "Counter", "Tap");
      over = en.CreateObject("Over")->AddComponent<Button>();
      over->rect.anchoredPosition = {75, 0, 0};
      over->rect.sizeDelta = {50, 100, 0};
    });
    EXPECT_TRUE(e->LoadSceneNow("S"));
  }
  // One frame with the mouse at (x, y) (origin lower-left), its left button as given.
  void Frame(float x, float y, bool down) {
    e->input().SetMousePosition({x, y, 0});
    e->input().SetKey("mouse 0", down);
    e.Frames(1);
    pointers.Update(*e, 1280, 720);
  }
};

TEST(UiPointersTest, DownHoldsUpOverTheSameButtonTaps) {
  PointerScene s;
  s.Frame(600, 360, true);
  EXPECT_TRUE(s.under->held());
  EXPECT_EQ(s.counter->taps, 0);
  s.Frame(600, 360, false);
  EXPECT_FALSE(s.under->held());
  EXPECT_EQ(s.counter->taps, 1);
}

TEST(UiPointersTest, SlidingOffLetsGoAndReleasingElsewhereDoesNotTap) {
  PointerScene s;
  s.Frame(600, 360, true);
  s.Frame(100, 100, true);
  EXPECT_FALSE(s.under->held());
  s.Frame(100, 100, false);
  EXPECT_EQ(s.counter->taps, 0);
}

// A value that is no number (a damaged setting read into it) never sticks: the slider takes its
// low end, so what it writes back is a number again.
TEST(UiPointersTest, ASliderGivenNoNumberTakesItsLowEnd) {
  PointerScene s;
  Slider* volume = nullptr;
  s.e->RegisterScene("V", [&](Engine& en) { volume = en.CreateObject("Volume")->AddComponent<Slider>(); });
  ASSERT_TRUE(s.e->LoadSceneNow("V"));
  volume->SetValue(0.6f);
  volume->SetValueWithoutNotify(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(volume->value(), 0.0f);
  volume->SetValue(0.6f);
  volume->SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(volume->value(), 0.0f);
  volume->SetValue(std::numeric_limits<float>::infinity());
  EXPECT_EQ(volume->value(), 1.0f);
}

TEST(UiPointersTest, DraggingASliderSetsItsValueAndTheMouseHoversButtons) {
  PointerScene s;
  Slider* volume = nullptr;
  s.e->RegisterScene("V", [&](Engine& en) {
    volume = en.CreateObject("Volume")->AddComponent<Slider>();
    volume->rect.sizeDelta = {400, 40, 0};  // x 440..840 on the 1280 canvas
    en.CreateObject("Button")->AddComponent<Button>()->rect.anchoredPosition = {0, 200, 0};
  });
  ASSERT_TRUE(s.e->LoadSceneNow("V"));
  s.Frame(540, 360, true);  // a quarter along
  EXPECT_NEAR(volume->value(), 0.25f, 0.01f);
  s.Frame(2000, 360, true);  // dragged past the end
  EXPECT_FLOAT_EQ(volume->value(), 1.0f);
  s.Frame(2000, 360, false);
  s.Frame(640, 560, false);  // over the button: it hovers, nothing is held
  Button* b = s.e->Find("Button")->GetComponent<Button>();
  EXPECT_TRUE(b->hovered());
  EXPECT_FALSE(b->held());
  s.Frame(100, 100, false);
  EXPECT_FALSE(b->hovered());
}

TEST(UiPointersTest, TheTopmostButtonTakesThePointerAndTouchesWorkToo) {
  PointerScene s;
  s.Frame(710, 360, true);  // inside both: the later one is drawn on top
  EXPECT_TRUE(s.over->held());
  EXPECT_FALSE(s.under->held());
  s.Frame(710, 360, false);
  EXPECT_EQ(s.counter->taps, 0);

  Touch t;
  t.fingerId = 3;
  t.position = {590, 350, 0};
  t.phase = TouchPhase::Began;
  s.e->input().SetTouches({t});
  s.e.Frames(1);
  s.pointers.Update(*s.e, 1280, 720);
  EXPECT_TRUE(s.under->held());
  t.phase = TouchPhase::Ended;
  s.e->input().SetTouches({t});
  s.e.Frames(1);
  s.pointers.Update(*s.e, 1280, 720);
  EXPECT_EQ(s.counter->taps, 1);
}


// A steering wheel 200 px across at the centre of the canvas (x 540..740, y 260..460).
struct WheelScene : PointerScene {
  Slider* wheel = nullptr;
  WheelScene() {
    e->RegisterScene("W", [this](Engine& en) {
      wheel = en.CreateObject("Wheel")->AddComponent<Slider>();
      wheel->rect.sizeDelta = {200, 200, 0};
      wheel->minValue = -1;
      wheel->maxValue = 1;
      wheel->drag = SliderDrag::Rotary;
      wheel->maxAngle = 90;
      wheel->returnToMiddle = true;
      wheel->returnSpeed = 2;  // from full lock to straight in half a second
    });
    EXPECT_TRUE(e->LoadSceneNow("W"));
  }
};

TEST(UiPointersTest, AWheelTurnsWithThePointerRoundItsCentreAndSpringsBack) {
  WheelScene s;
  s.Frame(640, 450, true);   // grabbed at the top: nothing turns yet
  EXPECT_FLOAT_EQ(s.wheel->value(), 0.0f);
  EXPECT_TRUE(s.wheel->dragging());
  s.Frame(710, 430, true);   // round to the right, clockwise as seen...
  s.Frame(730, 360, true);   // ...a quarter turn: full lock at 90 degrees
  EXPECT_NEAR(s.wheel->value(), 1.0f, 1e-4f);
  s.Frame(640, 450, true);   // back to the top
  s.Frame(570, 430, true);
  s.Frame(550, 360, true);   // a quarter turn the other way
  EXPECT_NEAR(s.wheel->value(), -1.0f, 1e-4f);
  s.Frame(640, 362, true);   // over the centre: no direction, the wheel stays
  EXPECT_NEAR(s.wheel->value(), -1.0f, 1e-4f);
  s.Frame(640, 362, false);
  EXPECT_FALSE(s.wheel->dragging());
  s.e.Seconds(0.25);  // half way back
  EXPECT_NEAR(s.wheel->value(), -0.5f, 0.05f);
  s.e.Seconds(0.5);
  EXPECT_FLOAT_EQ(s.wheel->value(), 0.0f);
}

TEST(UiPointersTest, AWheelTurnedPastHalfARoundGoesTheShortWayEachStep) {
  WheelScene s;
  // Small steps anticlockwise from the right side over the top to the left side: -180 degrees
  // in all, which a naive difference of angles would read as a turn of +180.
  s.Frame(730, 360, true);
  for (int deg = 10; deg <= 180; deg += 10) {
    const float a = static_cast<float>(deg) * 3.14159265f / 180.0f;
    s.Frame(640 + 90 * std::cos(a), 360 + 90 * std::sin(a), true);
  }
  EXPECT_FLOAT_EQ(s.wheel->value(), -1.0f);  // clamped at full lock, not flung to the other side
}

TEST(UiPointersTest, ACancelledTouchLetsGoWithoutTapping) {
  PointerScene s;
  TouchTracker fingers;
  auto frame = [&] {
    fingers.Publish(s.e->input());
    s.e.Frames(1);
    s.pointers.Update(*s.e, 1280, 720);
  };
  fingers.Down(1, {590, 350, 0});
  frame();
  EXPECT_TRUE(s.under->held());
  fingers.CancelAll();
  frame();
  EXPECT_FALSE(s.under->held());
  EXPECT_EQ(s.counter->taps, 0);
}

TEST(UiPointersTest, AButtonHeldAcrossASceneLoadIsForgottenSafely) {
  PointerScene s;
  s.Frame(600, 360, true);
  ASSERT_TRUE(s.under->held());
  ASSERT_TRUE(s.e->LoadSceneNow("S"));  // the held button is freed; a new one stands there
  s.Frame(600, 360, true);
  s.Frame(600, 360, false);
  EXPECT_EQ(s.counter->taps, 0);  // the press began on the old button
  EXPECT_FALSE(s.under->held());
}

TEST(TouchTrackerTest, AQuickTapBetweenFramesIsSeenDownThenUp) {
  test::TestEngine e;
  TouchTracker fingers;
  std::vector<TouchPhase> seen;
  auto frame = [&] {
    fingers.Publish(e->input());
    e.Frames(1);
    for (const Touch& t : e->input().touches()) seen.push_back(t.phase);
  };
  fingers.Down(4, {10, 10, 0});
  fingers.Up(4, {12, 10, 0});
  frame();
  frame();
  frame();
  EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));

  seen.clear();
  fingers.Down(5, {0, 0, 0});
  frame();
  fingers.Move(5, {3, 4, 0});
  frame();
  EXPECT_FLOAT_EQ(e->input().GetTouch(0).deltaPosition.x, 3.0f);
  frame();
  fingers.Move(9, {1, 1, 0});  // never went down: ignored
  fingers.Up(5, {3, 4, 0});
  frame();
  frame();
  EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                           TouchPhase::Ended}));
}

// The canvas is laid out from the widgets alone: objects without one are never visited, and a
// widget hidden, shown again or destroyed leaves and joins the list.
TEST(UiWidgetsTest, TheCanvasListsOnlyLiveWidgetsInHierarchyOrder) {
  test::TestEngine e;
  GameObject* panel = nullptr;
  Text* late = nullptr;
  Image* first = nullptr;
  e->RegisterScene("S", [&](Engine& en) {
    for (int i = 0; i < 200; ++i) en.CreateObject("Plain")->AddComponent<Counter>();
    panel = en.CreateObject("Panel");
    first = panel->AddComponent<Image>();
    late = en.CreateObject("Late")->AddComponent<Text>();   // made after the panel's child below
    en.CreateObject("Child", &panel->transform)->AddComponent<Button>();
  });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  Canvas canvas;
  auto names = [&] {
    canvas.Layout(*e, 1280, 720);
    std::vector<std::string> out;
    for (const CanvasItem& item : canvas.items()) out.push_back(item.widget->gameObject().name);
    return out;
  };
  EXPECT_EQ(UiWidgets::Of(*e).widgets().size(), 3u);
  EXPECT_EQ(names(), (std::vector<std::string>{"Panel", "Child", "Late"}));  // parents first, roots by creation
  panel->SetActive(false);
  EXPECT_EQ(UiWidgets::Of(*e).widgets().size(), 1u);
  EXPECT_EQ(names(), (std::vector<std::string>{"Late"}));
  panel->SetActive(true);
  first->SetEnabled(false);  // the panel's rect still frames its child
  EXPECT_EQ(names(), (std::vector<std::string>{"Child", "Late"}));
  e->Destroy(&late->gameObject());
  EXPECT_EQ(names(), (std::vector<std::string>{"Child"}));  // destroyed: gone before it is freed
  e.Frames(1);
  EXPECT_EQ(UiWidgets::Of(*e).widgets().size(), 1u);
}

// Pointers and drawing share one layout a frame: pointers use the canvas last drawn while no
// widget has joined or left since, and lay it out again when one has.
TEST(UiWidgetsTest, PointersUseTheLastDrawnCanvasUntilAWidgetJoinsOrLeaves) {
  PointerScene s;
  UiWidgets& widgets = UiWidgets::Of(*s.e);
  const uint64_t before = widgets.layoutCount();
  widgets.LayoutForDrawing(1280, 720);
  s.Frame(600, 360, true);
  EXPECT_EQ(widgets.layoutCount(), before + 1);  // the drawn canvas served the pointers
  EXPECT_TRUE(s.under->held());
  s.Frame(600, 360, true);
  EXPECT_EQ(widgets.layoutCount(), before + 2);  // nothing drawn since: laid out for the pointers

  widgets.LayoutForDrawing(1280, 720);
  s.over->gameObject().SetActive(false);  // left after the drawing
  s.Frame(600, 360, false);
  EXPECT_EQ(widgets.layoutCount(), before + 4);
  EXPECT_EQ(s.counter->taps, 1);

  // A button destroyed since the canvas was drawn is not pressed, though it is not freed until
  // the frame ends.
  s.Frame(600, 360, true);
  ASSERT_TRUE(s.under->held());
  widgets.LayoutForDrawing(1280, 720);
  s.e->input().SetKey("mouse 0", false);
  s.e.Frames(1);
  s.e->Destroy(&s.under->gameObject());
  s.pointers.Update(*s.e, 1280, 720);
  EXPECT_EQ(s.counter->taps, 1);
}

}  // namespace
}  // namespace sw
