#include <gtest/gtest.h>

#include "EngineFixture.h"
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

}  // namespace
}  // namespace sw
