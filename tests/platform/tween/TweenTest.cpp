/*
 * Runs tweens in a small test engine and checks where the object ends up, which callbacks arrive
 * and what is still running afterwards. Each tween test builds a TweenWorld, starts tweens from a
 * list of named arguments, steps time with Seconds or Frames, then reads the transform or what the
 * Listener recorded. Callbacks are given by name and reach the Listener through the operations it
 * declares. The last test needs no engine and samples the easing curves directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/EngineFixture.h"
#include "platform/tween/Tween.h"

namespace sw {
namespace {

// Records the callbacks a tween makes, with the game time they came at.
class Listener : public Component {
  SW_COMPONENT(Listener)
 public:
  std::vector<std::string> calls;
  std::vector<int> counts;
  std::vector<float> values;
  // These strings are what "onstart", "onupdate" and "oncomplete" refer to. Count takes an int and
  // Value a float, so between them they show that an update arrives in the type its callback asks
  // for.
  static void DeclareOperations(OperationTable<Listener>& t) {
    t.Add("Started", &Listener::Started);
    t.Add("Done", &Listener::Done);
    t.Add("Count", &Listener::Count);
    t.Add("Value", &Listener::Value);
  }
  void Started() { calls.push_back("start@" + Now()); }
  void Done() { calls.push_back("done@" + Now()); }
  void Count(int n) { counts.push_back(n); }
  void Value(float v) { values.push_back(v); }

 private:
  // Two decimals, so a call at 1.5 s of game time is recorded as "1.50". The tests compare only
  // the leading characters, because a callback comes on a frame and not on the exact instant.
  std::string Now() const {
    char b[16];
    std::snprintf(b, sizeof b, "%.2f", engine().time().time());
    return b;
  }
};

struct TweenWorld {
  // Must stay the first member: members are initialised in declaration order, and box and listener
  // are created through it.
  test::TestEngine e;
  GameObject* box = e->CreateObject("Box");
  Listener* listener = e->CreateObject("Listener")->AddComponent<Listener>();
  TweenWorld() { e.Frames(1); }  // time starts moving
  bool Warned(const std::string& part) const {
    for (const std::string& line : e.events)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST(TweenTest, MoveToWaitsItsDelayMovesTheGivenAxesAndCallsBack) {
  TweenWorld w;
  w.box->transform.localPosition = {4, 2, 7};
  GameObject* target = &w.listener->gameObject();
  // Only x is given, so y and z must keep their 2 and 7. The listener is on another object than
  // the box, hence the explicit targets.
  Tween::MoveTo(*w.box, {{"x", 0}, {"islocal", true}, {"time", 0.5f}, {"delay", 1.0f}, {"easetype", "linear"},
                         {"onstart", "Started"}, {"onstarttarget", target}, {"oncomplete", "Done"},
                         {"oncompletetarget", target}});
  // Just short of the 1 s delay, so the box must still be at its start.
  w.e.Seconds(0.99);
  EXPECT_FLOAT_EQ(w.box->transform.localPosition.x, 4);
  w.e.Seconds(0.26);  // 0.25 s into the move: half way
  // x runs from 4 to 0, which puts the middle at 2; the tolerance allows for time advancing in
  // whole frames.
  EXPECT_NEAR(w.box->transform.localPosition.x, 2, 0.1f);
  EXPECT_FLOAT_EQ(w.box->transform.localPosition.y, 2);
  EXPECT_FLOAT_EQ(w.box->transform.localPosition.z, 7);
  w.e.Seconds(0.3);
  // Compared exactly: the tween has to finish on the end value itself, not on the last step before
  // it.
  EXPECT_EQ(w.box->transform.localPosition, (Vec3{0, 2, 7}));
  ASSERT_EQ(w.listener->calls.size(), 2u);
  EXPECT_EQ(w.listener->calls[0].substr(0, 7), "start@1");
  EXPECT_EQ(w.listener->calls[1].substr(0, 7), "done@1.");
  EXPECT_EQ(Tween::Count(*w.box), 0);  // gone when done
}

TEST(TweenTest, WorldMovesCountTheParentAndSpeedSetsTheTime) {
  TweenWorld w;
  GameObject* parent = w.e->CreateObject("Parent");
  parent->transform.localPosition = {10, 0, 0};
  w.box->transform.SetParent(&parent->transform, false);
  // Without "islocal" the position is in world space. The box stands at world (10, 0, 0) under its
  // parent, so the target is 5 m up and the local end value is (0, 5, 0).
  Tween::MoveTo(*w.box, {{"position", Vec3{10, 5, 0}}, {"speed", 10}, {"easetype", EaseType::Linear}});
  w.e.Seconds(0.25);  // 5 m at 10 m/s: half way
  EXPECT_NEAR(w.box->transform.position().y, 2.5f, 0.2f);
  w.e.Seconds(0.3);
  EXPECT_EQ(w.box->transform.position(), (Vec3{10, 5, 0}));
  EXPECT_EQ(w.box->transform.localPosition, (Vec3{0, 5, 0}));
}

TEST(TweenTest, ScaleFromJumpsAtOnceAndGrowsBackWhatEverTheArgumentsCase) {
  TweenWorld w;
  w.box->transform.localScale = {2, 2, 2};
  // ScaleFrom starts at the given scale and ends on the one the object had, here 2. The odd
  // capitals in "Scale" and "LINEAR" are deliberate, and the last check makes sure they raised no
  // warning.
  Tween::ScaleFrom(*w.box, {{"Scale", Vec3{}}, {"time", 0.4f}, {"delay", 0.5f}, {"easetype", "LINEAR"}});
  EXPECT_EQ(w.box->transform.localScale, Vec3{});  // hidden through the delay
  w.e.Seconds(0.5);
  EXPECT_LT(w.box->transform.localScale.x, 0.2f);
  w.e.Seconds(0.2);
  // 0.2 s into a 0.4 s growth from 0 to 2 gives about 1.
  EXPECT_NEAR(w.box->transform.localScale.x, 1, 0.15f);
  w.e.Seconds(0.3);
  EXPECT_EQ(w.box->transform.localScale, (Vec3{2, 2, 2}));
  EXPECT_FALSE(w.Warned("tween"));
}

TEST(TweenTest, APopOfTwoScaleTweensEndsOnTheLaterOnesValue) {
  // Pop to 1.5 with a spring, then back to 1 straight after: the second takes over when it
  // starts, and the spring's overshoot never fights it.
  TweenWorld w;
  Tween::ScaleTo(*w.box, {{"scale", Vec3{1.5f, 1.5f, 1.5f}}, {"time", 0.2f}, {"delay", 1.2f}, {"easetype", "spring"}});
  Tween::ScaleTo(*w.box, {{"scale", Vec3{1, 1, 1}}, {"time", 0.2f}, {"delay", 1.4f}, {"easetype", "linear"}});
  // The peak is tracked frame by frame, since the overshoot is gone again by the time the final
  // scale is checked.
  float highest = 0;
  for (int i = 0; i < 120; ++i) {
    w.e.Frames(1);
    highest = std::max(highest, w.box->transform.localScale.x);
  }
  EXPECT_GT(highest, 1.5f);  // the spring overshot
  EXPECT_EQ(w.box->transform.localScale, (Vec3{1, 1, 1}));
  EXPECT_EQ(Tween::Count(*w.box), 0);
}

TEST(TweenTest, ValueToCountsUpToItsEndAndWholeNumberCallbacksGetWholeNumbers) {
  TweenWorld w;
  GameObject* target = &w.listener->gameObject();
  Tween::ValueTo(*w.box, {{"from", 0}, {"to", 250}, {"time", 0.5f}, {"onupdate", "Count"}, {"onupdatetarget", target},
                          {"easetype", EaseType::EaseOutQuad}});
  // No "onupdatetarget" here: the tween runs on the listener's own object, which then receives the
  // callback itself.
  Tween::ValueTo(*target, {{"from", 1}, {"to", 0}, {"time", 0.5f}, {"onupdate", "Value"}});
  w.e.Seconds(0.6);
  const auto& counts = w.listener->counts;
  // This many calls in half a second show that updates come all through the run and not only at
  // its end.
  ASSERT_GT(counts.size(), 20u);
  EXPECT_EQ(counts.back(), 250);
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
  // The middle call falls near half time, where a quadratic ease-out has covered about 0.75 of the
  // way, so roughly 187 of 250.
  EXPECT_GT(counts[counts.size() / 2], 125);  // easing out: past half way at half time
  EXPECT_FLOAT_EQ(w.listener->values.back(), 0.0f);
}

TEST(TweenTest, GameTimeHoldsItAnInactiveObjectWaitsAndADestroyedOneTakesItAlong) {
  TweenWorld w;
  Tween::MoveTo(*w.box, {{"x", 10}, {"time", 1}, {"easetype", "linear"}});
  w.e->time().SetTimeScale(0);
  // Twice the length of the move, yet with a time scale of 0 none of it counts.
  w.e.Seconds(2);
  EXPECT_FLOAT_EQ(w.box->transform.position().x, 0);
  w.e->time().SetTimeScale(1);
  w.e.Seconds(0.5);
  const float halfway = w.box->transform.position().x;
  EXPECT_NEAR(halfway, 5, 0.3f);
  w.box->SetActive(false);
  // Longer than the half second the move has left: if this time counted, the box would be at 10
  // once active again.
  w.e.Seconds(3);
  w.box->SetActive(true);
  w.e.Frames(1);
  EXPECT_NEAR(w.box->transform.position().x, halfway, 0.3f);  // the time away did not count
  w.e->Destroy(w.box);
  w.e.Seconds(1);  // nothing left to move, nothing touched
  EXPECT_EQ(w.e->Find("Box"), nullptr);
}

TEST(TweenTest, StopLeavesItWhereItIs) {
  TweenWorld w;
  Tween::MoveTo(*w.box, {{"x", 10}, {"time", 1}, {"easetype", "linear"}, {"oncomplete", "Done"}});
  w.e.Seconds(0.5);
  Tween::Stop(*w.box);
  const float at = w.box->transform.position().x;
  // Twice the time that was left, enough to reach 10 if the tween were still alive.
  w.e.Seconds(1);
  EXPECT_FLOAT_EQ(w.box->transform.position().x, at);
  EXPECT_EQ(Tween::Count(*w.box), 0);
}

TEST(TweenTest, BadArgumentsAreToldOnceAndIgnored) {
  TweenWorld w;
  // The same call twice, so that a warning repeated per call would double the count below. Only
  // "x" and "time" are usable; a bad delay or ease must not keep the move from finishing.
  for (int i = 0; i < 2; ++i)
    Tween::MoveTo(*w.box, {{"x", 1}, {"tiem", 2}, {"delay", "soon"}, {"easetype", "wobbly"}, {"time", 0.1f},
                           {"oncomplete", "NoSuchOperation"}});
  w.e.Seconds(0.3);
  EXPECT_FLOAT_EQ(w.box->transform.position().x, 1);  // still done, with the defaults
  int warnings = 0;
  for (const std::string& line : w.e.events) warnings += line.find("\"warning\"") != std::string::npos;
  EXPECT_EQ(warnings, 4);  // "tiem", "delay", "easetype" and the missing operation, once each
  EXPECT_TRUE(w.Warned("tiem"));
  EXPECT_TRUE(w.Warned("NoSuchOperation"));
}

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndTheNamesAreFound) {
  const EaseType all[] = {EaseType::Linear,       EaseType::Spring,        EaseType::EaseInQuad,
                          EaseType::EaseOutQuad,  EaseType::EaseInOutQuad, EaseType::EaseInCubic,
                          EaseType::EaseOutCubic, EaseType::EaseInOutCubic, EaseType::EaseInSine,
                          EaseType::EaseOutSine,  EaseType::EaseInOutSine, EaseType::EaseInExpo,
                          EaseType::EaseOutExpo,  EaseType::EaseInOutExpo, EaseType::EaseOutBack,
                          EaseType::EaseOutBounce};
  for (EaseType e : all) {
    EXPECT_EQ(Ease(e, 0), 0) << static_cast<int>(e);
    EXPECT_EQ(Ease(e, 1), 1) << static_cast<int>(e);
    // Input outside 0 to 1 is held at the ends of the curve.
    EXPECT_EQ(Ease(e, -1), 0);
    EXPECT_EQ(Ease(e, 2), 1);
    const bool overshoots = e == EaseType::Spring || e == EaseType::EaseOutBack;
    float last = 0, top = 0;
    for (int i = 1; i < 100; ++i) {
      const float v = Ease(e, i / 100.0f);
      // A bounce drops back between its hits, so it is excused from rising steadily, but unlike
      // the two overshooting curves it must still stay at or below 1.
      if (!overshoots && e != EaseType::EaseOutBounce) {
        EXPECT_GE(v, last) << static_cast<int>(e) << " at " << i;
      }
      last = v;
      top = std::max(top, v);
    }
    // The small margin keeps float rounding near 1 from counting as an overshoot.
    EXPECT_EQ(top > 1.001f, overshoots) << static_cast<int>(e);
  }
  EXPECT_LT(Ease(EaseType::EaseInQuad, 0.5f), 0.5f);
  EXPECT_GT(Ease(EaseType::EaseOutQuad, 0.5f), 0.5f);
  EaseType found = EaseType::Linear;
  EXPECT_TRUE(EaseFromName("EASEOUTQUAD", found));
  EXPECT_EQ(found, EaseType::EaseOutQuad);
  // The whole name has to match; one extra letter is enough to fail.
  EXPECT_FALSE(EaseFromName("easeOutQuadx", found));
}

}  // namespace
}  // namespace sw
