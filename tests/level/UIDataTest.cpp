// The level clock: its text form, each field wrapping on its own after showing 60 (or 1000) for
// one step, game time only (nothing while paused, a fifth during slow motion), the pause
// menu's Pause and Play, and the settings panel: the volume and the steering-layout chooser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/RefereeScene.h"

namespace sw {
namespace {

using test::RefereeScene;

// Checks the HUD object of a driving level by changing its state and reading back what it shows
// and stores. Except for the plain text test, a new RefereeScene is built for each case, so clock
// values, time scale and settings don't carry over. A callback given to the constructor writes the
// store first, because the HUD reads its settings while starting. Time then advances by Steps,
// Frames or Seconds, and the HUD is driven through its fields, named operations, keys or the
// slider. In the chooser, ControllersBtn opens it, the Next and Prev names move only the cursor,
// and OkSelectStearing commits the choice.
TEST(UIDataTest, ClockTextHasNoPadding) {
  // The minutes get a 0 in front whatever their size, so 12 gives 012. Seconds and milliseconds
  // are cut, not rounded: 59.99 gives 59 and 999.9 gives 999.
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
  // A step adds 0.02 s and 20 ms before the text is written, so 59.99 becomes 60.01 and shows as
  // 60. A wrap restarts the field at zero and drops the excess: 990 goes to 1010, then to 20
  // rather than 30. Minutes behave the same way, with 60 visible for one step before the hour
  // counts.
  const RollCase cases[] = {
      {"59.99 s into the first minute", 0, 59.99f, 500, {"00:60:520", "01:0:540", "01:0:560"}, 1, 0},
      {"the milliseconds wrap on their own", 0, 30.5f, 990, {"00:30:1010", "00:30:20"}, 0, 0},
      {"the sixtieth minute becomes an hour", 59, 59.99f, 0, {"059:60:20", "060:0:40", "00:0:60"}, 0, 1},
  };
  for (const RollCase& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s;
    // Written straight into the running totals, so the roll is reached in a step or two instead of
    // a simulated minute or hour.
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
    // Game seconds expected, which is 20 times the time scale: 20 * 0.2 = 4.
    double gained;  // over 20 real seconds
  } cases[] = {
      {"running", 1, 20},
      {"slow motion of a jump", 0.2f, 4},
      {"paused", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s;
    // Two seconds plus at most twenty stays below 60, so the seconds never wrap and a plain
    // difference measures the gain.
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
  // Exact comparison on purpose: even one physics step of 0.02 s during the pause must fail here.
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
  // The Pause operation hides uiAll as well, so a hidden uiAll alone doesn't tell a finished level
  // from a paused one. The second press in the first case must still resume, while in the second
  // case both presses must leave the time scale at 1.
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
      // Down for one frame and up for the next, so the second pass counts as a new press rather
      // than a held key.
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
  // No frame is run here, so these pointers must already be set once the scene is constructed;
  // other objects may use them as they start.
  EXPECT_EQ(UIData::instance, s.hud);
  EXPECT_EQ(CheckCollider::instance, s.referee);
  EXPECT_EQ(s.hud->source(), s.hud->gameObject().GetComponent<AudioSource>());
}

// ---- settings

// Which previews of the chooser are shown, as letters.
std::string PreviewsShown(const RefereeScene& s) {
  // Reads each preview's own flag, so the answer doesn't depend on whether the panel around it is
  // open. Several shown at once would give several letters, such as AD.
  std::string shown;
  for (int i = 0; i < 4; ++i)
    if (s.settings.previews[i]->activeSelf()) shown += static_cast<char>('A' + i);
  return shown;
}

TEST(UIDataTest, StartUpShowsTheStoredLayoutAndTheVolumeAsItsComplement) {
  const struct {
    int32_t stored;
    float volume;
    int32_t cursor;
    const char* name;
    // One minus the volume: 0.25 stored puts the slider at 0.75.
    float slider;
  } cases[] = {
      {0, 1.0f, 0, "STEERING A", 0},
      {2, 0.25f, 2, "STEERING C", 0.75f},
      {3, 0, 3, "STEERING D", 1},
      {7, 1.0f, 3, "STEERING D", 0},   // out of range: D, as the controls take it
      {-1, 1.0f, 3, "STEERING D", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    RefereeScene s([&](SaveStore& st) {
      st.SetInt(keys::Stearing, c.stored);
      st.SetFloat(keys::Volume, c.volume);
    });
    EXPECT_EQ(s.hud->StearingCount, c.cursor);
    EXPECT_EQ(s.settings.layoutName->text, c.name);
    EXPECT_FLOAT_EQ(s.settings.volume->value(), c.slider);
    EXPECT_EQ(PreviewsShown(s), "");  // the chooser's previews are not touched at start
    // An out-of-range value is only read as D and not corrected in the store: 7 gives cursor 3 and
    // stays 7.
    EXPECT_EQ(s.store().GetInt(keys::Stearing), c.stored);
    EXPECT_EQ(s.store().GetFloat(keys::Volume), c.volume);  // showing it stores nothing
  }
}

TEST(UIDataTest, TheChooserStepsRoundTheFourLayoutsWithoutStoringThem) {
  const struct {
    const char* name;
    int32_t stored;
    std::vector<const char*> presses;
    int32_t cursor;
    const char* previews;
  } cases[] = {
      {"Prev at A shows D", 0, {"StearingPrev"}, 3, "D"},
      {"Next at D shows A", 3, {"StearingNext"}, 0, "A"},
      {"Next twice from B", 1, {"StearingNext", "StearingNext"}, 3, "D"},
      {"Prev then Next", 2, {"StearingPrev", "StearingNext"}, 2, "C"},
      {"another name does nothing", 1, {"Stearing", "okselectstearing"}, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s([&](SaveStore& st) { st.SetInt(keys::Stearing, c.stored); });
    ASSERT_TRUE(s.hud->CallOperation("SettingsBtns", std::string("ControllersBtn")));
    EXPECT_TRUE(s.settings.chooser->activeSelf());
    // A true result means the operation was called, not that it knew the name passed to it; the
    // unknown names in the last case return true too.
    for (const char* p : c.presses) ASSERT_TRUE(s.hud->CallOperation("SettingsBtns", std::string(p)));
    EXPECT_EQ(s.hud->StearingCount, c.cursor);
    EXPECT_EQ(PreviewsShown(s), c.previews);
    if (*c.previews) {
      EXPECT_EQ(s.settings.layoutName->text, std::string("STEERING ") + c.previews);
    }
    EXPECT_EQ(s.store().GetInt(keys::Stearing), c.stored);
    EXPECT_TRUE(s.settings.chooser->activeSelf());  // only OK closes it
  }
}

TEST(UIDataTest, OkStoresTheLayoutAppliesItToTheControlsAndClosesTheChooser) {
  const struct {
    // The cursor starts at the stored layout and wraps after 3, so from 3 one Next commits 0.
    int32_t from, nexts;
    int32_t stored;
    // Layouts 0 and 2 use the first pedal set, 1 and 3 the second.
    const char* shown;  // steering control and pedal set
    const char* accelerate;
    const char* steerLeft;
  } cases[] = {
      {0, 0, 0, "SteeringA PedalsFirst", "Accelerate1", "SteerLeftC"},
      {0, 1, 1, "SteeringB PedalsSecond", "Accelerate2", "SteerLeftC"},
      {0, 2, 2, "ArrowsC PedalsFirst", "Accelerate1", "SteerLeftC"},
      {1, 2, 3, "ArrowsD PedalsSecond", "Accelerate2", "SteerLeftD"},
      {3, 1, 0, "SteeringA PedalsFirst", "Accelerate1", "SteerLeftD"},  // A keeps the arrows' slots
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << ", " << c.nexts << " x Next");
    RefereeScene s([&](SaveStore& st) { st.SetInt(keys::Stearing, c.from); });
    s.hud->SettingsBtns("ControllersBtn");
    for (int i = 0; i < c.nexts; ++i) s.hud->SettingsBtns("StearingNext");
    s.hud->SettingsBtns("OkSelectStearing");
    EXPECT_EQ(s.store().GetInt(keys::Stearing), c.stored);
    EXPECT_FALSE(s.settings.chooser->activeSelf());
    // With no Next pressed, opening the chooser and OK must be enough to show the preview.
    EXPECT_EQ(PreviewsShown(s), std::string(1, static_cast<char>('A' + c.stored)));
    std::string shown;
    // The list order fixes the order of names in the joined string, and the lookup must include
    // inactive objects because the unused controls are hidden.
    for (const char* name : {"SteeringA", "SteeringB", "ArrowsC", "ArrowsD", "PedalsFirst", "PedalsSecond"})
      if (s.e->FindIncludingInactive(name)->activeSelf()) {
        if (!shown.empty()) shown += ' ';
        shown += name;
      }
    EXPECT_EQ(shown, c.shown);
    // Visibility alone isn't enough: the slots decide which buttons the driving input reads.
    const MobileDriveInput::Slots& slots = s.settings.controls->input->slots;
    EXPECT_EQ(slots.accelerate->gameObject().name, c.accelerate);
    EXPECT_EQ(slots.steerLeft->gameObject().name, c.steerLeft);
  }
}

TEST(UIDataTest, TheVolumeSliderStoresTheComplementAndSetsTheFourSources) {
  const struct {
    float slider, volume;
  } cases[] = {{1, 0}, {0.25f, 0.75f}, {0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slider);
    // Starts at 0.5, which no case expects, so a slider change that failed to reach the store
    // would be noticed.
    RefereeScene s([](SaveStore& st) { st.SetFloat(keys::Volume, 0.5f); });
    s.hud->SettingsBtn();
    EXPECT_TRUE(s.settings.popUpBg->activeSelf());
    EXPECT_TRUE(s.settings.settingsBg->activeSelf());
    s.settings.volume->SetValue(c.slider);  // as a drag does: through its binding
    EXPECT_FLOAT_EQ(s.store().GetFloat(keys::Volume), c.volume);
    for (AudioSource* source : s.settings.sources) EXPECT_FLOAT_EQ(source->volume, c.volume);
    EXPECT_FLOAT_EQ(s.hud->source()->volume, c.volume);
    s.hud->SettingsBtnClose();
    EXPECT_FALSE(s.settings.popUpBg->activeSelf());
    EXPECT_FALSE(s.settings.settingsBg->activeSelf());
  }
}

}  // namespace
}  // namespace sw
