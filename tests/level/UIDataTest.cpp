// The level clock: its text form, each field wrapping on its own after showing 60 (or 1000) for
// one step, game time only (nothing while paused, a fifth during slow motion), and the pause
// menu's Pause and Play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/RefereeScene.h"

namespace sw {
namespace {

using test::RefereeScene;

TEST(UIDataTest, ClockTextHasNoPadding) {
  const struct {
    int32_t minutes;
    float seconds, milli;
    const char* text;
  } cases[] = {
      {0, 0, 0, "00:0:0"},
      {1, 5.3f, 250.7f, "01:5:250"},
      {12, 59.99f, 999.9f, "012:59:999"},
      {0, 60.01f, 1010, "00:60:1010"},
  };
  for (const auto& c : cases) EXPECT_EQ(UIData::ClockText(c.minutes, c.seconds, c.milli), c.text);
}

struct RollCase {
  const char* name;
  int32_t minutes;
  float seconds, milli;
  std::vector<std::string> texts;  // one per physics step
  int32_t endMinutes, endHours;
};

TEST(UIDataTest, TheClockShowsSixtyForOneStepThenRollsOver) {
  const RollCase cases[] = {
      {"59.99 s into the first minute", 0, 59.99f, 500, {"00:60:520", "01:0:540", "01:0:560"}, 1, 0},
      {"the milliseconds wrap on their own", 0, 30.5f, 990, {"00:30:1010", "00:30:20"}, 0, 0},
      {"the sixtieth minute becomes an hour", 59, 59.99f, 0, {"059:60:20", "060:0:40", "00:0:60"}, 0, 1},
  };
  for (const RollCase& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s;
    s.hud->minuteCount = c.minutes;
    s.hud->secondsCount = c.seconds;
    s.hud->Milli = c.milli;
    for (const std::string& text : c.texts) {
      s.Steps(1);
      EXPECT_EQ(s.hud->timerText->text, text);
    }
    EXPECT_EQ(s.hud->minuteCount, c.endMinutes);
    EXPECT_EQ(s.hud->hourCount, c.endHours);
    EXPECT_LT(s.hud->secondsCount, 60);
    EXPECT_LT(s.hud->Milli, 1000);
  }
}

TEST(UIDataTest, TheClockCountsGameTimeOnly) {
  const struct {
    const char* name;
    float timeScale;
    double gained;  // over 20 real seconds
  } cases[] = {
      {"running", 1, 20},
      {"slow motion of a jump", 0.2f, 4},
      {"paused", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s;
    s.Seconds(2);
    const float before = s.hud->secondsCount;
    const std::string text = s.hud->timerText->text;
    s.e->time().SetTimeScale(c.timeScale);
    s.Seconds(20);
    EXPECT_NEAR(s.hud->secondsCount - before, c.gained, 0.05);
    if (c.timeScale == 0) {
      EXPECT_EQ(s.hud->timerText->text, text);
    }
    EXPECT_EQ(s.hud->minuteCount, 0);
  }
}

TEST(UIDataTest, PausingForAMinuteAddsNothingToTheClock) {
  RefereeScene s;
  s.Seconds(3);
  const float seconds = s.hud->secondsCount;
  const float milli = s.hud->Milli;
  const std::string text = s.hud->timerText->text;
  ASSERT_TRUE(s.hud->CallOperation("Pause"));
  EXPECT_EQ(s.e->time().timeScale(), 0);
  EXPECT_TRUE(s.pausePopUp->activeSelf());
  EXPECT_FALSE(s.uiAll->activeSelf());
  s.Seconds(60);
  EXPECT_EQ(s.hud->secondsCount, seconds);
  EXPECT_EQ(s.hud->Milli, milli);
  EXPECT_EQ(s.hud->minuteCount, 0);
  EXPECT_EQ(s.hud->timerText->text, text);
  ASSERT_TRUE(s.hud->CallOperation("Play"));
  EXPECT_EQ(s.e->time().timeScale(), 1);
  EXPECT_FALSE(s.pausePopUp->activeSelf());
  EXPECT_TRUE(s.uiAll->activeSelf());
  s.Seconds(1);
  EXPECT_NEAR(s.hud->secondsCount, seconds + 1, 0.05);
}

TEST(UIDataTest, EscapePausesAndResumesARunningLevelOnly) {
  const struct {
    const char* name;
    bool hudShown;  // false: a results or failure screen took it away
    float afterFirst, afterSecond;
  } cases[] = {{"while driving", true, 0, 1}, {"after the outcome", false, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s;
    s.uiAll->SetActive(c.hudShown);
    for (float expected : {c.afterFirst, c.afterSecond}) {
      s.e->input().SetKey("escape", true);
      s.Frames(1);
      s.e->input().SetKey("escape", false);
      s.Frames(1);
      EXPECT_EQ(s.e->time().timeScale(), expected);
      EXPECT_EQ(s.pausePopUp->activeSelf(), expected == 0);
    }
  }
}

TEST(UIDataTest, TheHudPublishesItselfBeforeTheSceneStarts) {
  RefereeScene s;
  EXPECT_EQ(UIData::instance, s.hud);
  EXPECT_EQ(CheckCollider::instance, s.referee);
  EXPECT_EQ(s.hud->source(), s.hud->gameObject().GetComponent<AudioSource>());
}

}  // namespace
}  // namespace sw
