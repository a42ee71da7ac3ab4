// The referee on a real physics world: stars from the seconds part of the clock, one outcome per
// run whatever comes second, coins paying 10 each with the counter stopping at target plus one,
// the failure panel or the checkpoint panel, the operations the panels call by name, and the
// unlock that never names a level past the last one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/CarTiersOn.h"
#include "level/OnOffCar.h"
#include "level/RefereeScene.h"

namespace sw {
namespace {

using test::RefereeScene;

// A case sets the clock at the finish and gives the stored star value with the number of star
// images it lights: 1.0 lights three, 0.7 two and 0.3 one.
struct StarCase {
  const char* name;
  int32_t minutes;
  float seconds;
  float star;
  int shown;
};

TEST(CheckColliderTest, TheSecondsPartOfTheClockDecidesTheStars) {
  // The seconds part alone is compared, with 10 and 5 as inclusive lower limits. So 2:03 earns one
  // star although it is the longer time, while 1:12 earns three.
  const StarCase cases[] = {
      {"ten seconds is exactly the top threshold", 0, 10.0f, 1.0f, 3},
      {"just under ten", 0, 9.99f, 0.7f, 2},
      {"five seconds", 0, 5.0f, 0.7f, 2},
      {"just under five", 0, 4.99f, 0.3f, 1},
      {"1:12 counts its 12 seconds", 1, 12.0f, 1.0f, 3},
      {"2:03 counts its 3 seconds", 2, 3.0f, 0.3f, 1},
  };
  for (const StarCase& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s([](SaveStore& st) { st.SetInt(keys::LevelToBeOpen, 7); });
    // The clock held where the finish is crossed.
    s.hud->SetEnabled(false);
    s.hud->minuteCount = c.minutes;
    s.hud->secondsCount = c.seconds;
    // The finish records this text as the level's time, so it is set to agree with the counts
    // given by hand.
    s.hud->timerText->text = UIData::ClockText(c.minutes, c.seconds, 120);
    // Set beforehand so that the check further down proves the finish clears the checkpoint,
    // rather than finding it never set.
    s.store().SetInt(keys::SavePoint, 1);
    s.Meet("Complete", true);
    EXPECT_TRUE(s.referee->Yes);
    EXPECT_FLOAT_EQ(s.store().GetFloat(keys::Star(7)), c.star);
    EXPECT_EQ(s.store().GetString(keys::LevelTime(7)), s.hud->timerText->text);
    EXPECT_EQ(s.time1->text, s.hud->timerText->text);
    // The minutes are left out here as well: 1:12 gives 0.12, the same as 0:12 would.
    EXPECT_FLOAT_EQ(s.referee->Value, c.seconds / 100);
    EXPECT_EQ(s.StarsShown(), c.shown);
    EXPECT_FLOAT_EQ(s.starFill->fillAmount, c.star);
    EXPECT_EQ(s.store().GetInt(keys::SavePoint), 0);
    EXPECT_FALSE(s.uiAll->activeSelf());
    EXPECT_TRUE(s.MusicMuted());
    EXPECT_FALSE(s.levelComplete->activeSelf());
    s.Seconds(3.1);
    EXPECT_TRUE(s.levelComplete->activeSelf()) << "results 3 s after the finish";
  }
}

// Ground appears twice because the referee is told about it in two ways, and the outcomes differ:
// both fail the run, but only the hit sets off the explosion.
enum class Event { FinishLine, GroundVolume, GroundHit, ObstacleHit };

// The flag passed to Meet is what separates the two ground events, which share one tag. The finish
// line is met as a volume and the obstacle as a hit.
void Cause(RefereeScene& s, Event ev) {
  switch (ev) {
    case Event::FinishLine: s.Meet("Complete", true); break;
    case Event::GroundVolume: s.Meet("Ground", true); break;
    case Event::GroundHit: s.Meet("Ground", false); break;
    case Event::ObstacleHit: s.Meet("Obstacle", false); break;
  }
}

struct OutcomeCase {
  const char* name;
  Event first;
  Event second;
  // Covers everything a finish leaves behind: the star and time records, the results panel, the
  // lit stars and the unlocked level. If false, the failure panel must be up instead.
  bool finished;   // the finish counted: records and results
  bool explosion;  // the ground was hit first
};

TEST(CheckColliderTest, OnlyTheFirstOutcomeOfARunTakesEffect) {
  const OutcomeCase cases[] = {
      {"finish, then the ground volume", Event::FinishLine, Event::GroundVolume, true, false},
      {"finish, then the ground hit", Event::FinishLine, Event::GroundHit, true, false},
      {"finish, then an obstacle", Event::FinishLine, Event::ObstacleHit, true, false},
      {"ground volume, then the finish", Event::GroundVolume, Event::FinishLine, false, false},
      {"ground hit, then the finish", Event::GroundHit, Event::FinishLine, false, true},
      {"obstacle, then the finish", Event::ObstacleHit, Event::FinishLine, false, false},
      {"ground hit, then the ground volume", Event::GroundHit, Event::GroundVolume, false, true},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s([](SaveStore& st) {
      st.SetInt(keys::LevelToBeOpen, 3);
      st.SetInt(keys::UnloackedLevelsCount, 3);
      // A count other than zero makes the difference visible: a finish leaves the 4 in place,
      // while a failure before the checkpoint resets it to 0.
      st.SetInt(keys::CoinsCollected, 4);
    });
    Cause(s, c.first);
    // The flag must be up as soon as the first event returns, because the second follows without a
    // frame in between and is ignored on its account.
    EXPECT_TRUE(s.referee->Yes);
    Cause(s, c.second);
    // Long enough for both the failure panel after 1 second and the results after 3, so a second
    // outcome that was wrongly accepted would have shown its panel by now.
    s.Seconds(4);
    // Testing for the key rather than its value catches any write at all, even of a zero, by a
    // finish that came too late.
    EXPECT_EQ(s.store().HasKey(keys::Star(3)), c.finished);
    EXPECT_EQ(s.store().HasKey(keys::LevelTime(3)), c.finished);
    EXPECT_EQ(s.levelComplete->activeSelf(), c.finished);
    EXPECT_EQ(s.levelFail->activeSelf(), !c.finished);
    EXPECT_EQ(s.explosion->activeSelf(), c.explosion);
    EXPECT_EQ(s.StarsShown() > 0, c.finished);
    // Only a finish opens the next level; a failure before the checkpoint clears the attempt.
    EXPECT_EQ(s.store().GetInt(keys::UnloackedLevelsCount), c.finished ? 4 : 3);
    EXPECT_EQ(s.store().GetInt(keys::CoinsCollected), c.finished ? 4 : 0);
    EXPECT_FALSE(s.checkPoint->activeSelf());
  }
}

TEST(CheckColliderTest, AFailureAfterTheCheckpointOpensTheCheckpointPanel) {
  const struct {
    const char* name;
    bool passedCheckpoint;
  } cases[] = {{"before the checkpoint", false}, {"after the checkpoint", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s([](SaveStore& st) { st.SetInt(keys::CoinsCollected, 6); });
    // Passing the checkpoint only stores a mark. The failure reads it later to choose the panel
    // and to decide whether the collected coins are kept.
    if (c.passedCheckpoint) s.Meet("SavePoint", true);
    EXPECT_EQ(s.store().GetInt(keys::SavePoint), c.passedCheckpoint ? 1 : 0);
    s.Meet("Ground", true);
    // Together with the 0.2 seconds below this brackets the delay: nothing at 0.9, one panel at
    // 1.1.
    s.Seconds(0.9);
    EXPECT_FALSE(s.levelFail->activeSelf() || s.checkPoint->activeSelf()) << "panels wait 1 s";
    s.Seconds(0.2);
    EXPECT_EQ(s.checkPoint->activeSelf(), c.passedCheckpoint);
    EXPECT_EQ(s.levelFail->activeSelf(), !c.passedCheckpoint);
    // The coins survive for a restart from the checkpoint; without one the attempt begins again
    // from zero.
    EXPECT_EQ(s.store().GetInt(keys::CoinsCollected), c.passedCheckpoint ? 6 : 0);
  }
}

struct CoinCase {
  const char* name;
  int32_t target;
  // The counter carries on from this value, but the pay does not include it: with 10 kept and 2
  // new coins it reads "12/25" and the balance grows by 20.
  int32_t collectedBefore;  // kept from before a checkpoint restart
  int coins;
  bool afterFailure;  // the run was already decided
  // The count stops one past the target: thirty coins on 25 read "26/25", and two coins on a
  // target of 0 read "1/0". Payment has no such limit.
  const char* counter;
};

TEST(CheckColliderTest, EachCoinPaysTenAtOnceAndTheCounterStopsAtTargetPlusOne) {
  const CoinCase cases[] = {
      {"three of twenty-five", 25, 0, 3, false, "3/25"},
      {"thirty coins on a target of twenty-five", 25, 0, 30, false, "26/25"},
      {"counted on from a checkpoint restart", 25, 10, 2, false, "12/25"},
      {"a level with no target", 0, 0, 2, false, "1/0"},
      {"coins still count after a failure", 25, 0, 2, true, "2/25"},
  };
  for (const CoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s([&](SaveStore& st) {
      st.SetInt(keys::totalCoins, 1000);
      st.SetInt(keys::CoinsToBeCollected, c.target);
      st.SetInt(keys::CoinsCollected, c.collectedBefore);
    });
    EXPECT_EQ(s.hud->Coins->text, std::to_string(c.collectedBefore) + "/" + std::to_string(c.target))
        << "the counter is written when the run starts";
    // Decides the run before the coins are met, to show that an outcome blocks further outcomes
    // but not pick-ups.
    if (c.afterFailure) s.Meet("Obstacle", false);
    for (int i = 0; i < c.coins; ++i) {
      GameObject* coin = s.Meet("Coins", true);
      EXPECT_FALSE(coin->activeSelf());
      EXPECT_EQ(s.store().GetInt(keys::totalCoins), 1000 + 10 * (i + 1)) << "paid at once";
      // The pick-up image shows until the first pick-up's "offstar", a second later.
      if (i == 0) {
        EXPECT_TRUE(s.hud->MiddleCoin->enabled());
      }
    }
    // This is money, not a number of coins, and it is not capped: thirty coins make 300 while the
    // counter stands at 26. Coins kept from before a restart are left out.
    EXPECT_EQ(s.referee->LevelCoins, 10 * c.coins);
    EXPECT_EQ(s.hud->Coins->text, c.counter);
    // Counted from the last coin, so the one second delay has run out for every pick-up and none
    // of the three images may still be on.
    s.Seconds(1.1);
    EXPECT_FALSE(s.hud->MiddleCoin->enabled() || s.hud->CorrnerCoin->enabled() || s.hud->CorrnerFlair->enabled());
  }
}

TEST(CheckColliderTest, AJumpRampRaisesTheJumpFlag) {
  RefereeScene s;
  EXPECT_FALSE(s.referee->Jump);
  s.Meet("Jump", true);
  EXPECT_TRUE(s.referee->Jump);
  // A ramp is not an outcome, so the run must still be open to a finish or a failure afterwards.
  EXPECT_FALSE(s.referee->Yes);
}

// The console's `call CLASS.OPERATION` finds the class's instance (or only live component) and
// the operation by its literal name, as the panels' buttons and delayed calls do.
bool CallByName(Engine& e, const std::string& cls, const std::string& op) {
  std::vector<Component*> found;
  e.FindComponentsByClass(cls, found);
  if (found.empty()) return false;
  // A class that publishes an instance is addressed through it, which may differ from the first
  // component found. Without one, the first found is used. A published instance that is currently
  // null makes the call fail rather than fall back.
  Component* target = found[0]->Type().instance ? found[0]->Type().instance() : found[0];
  if (!target) return false;
  const OperationInfo* info = target->Type().Find(op);
  // Operations that take an argument are refused, because none can be supplied here. An unknown
  // name also returns false, so a caller's assertion catches a misspelt operation.
  if (!info || info->argType != ArgType::None) return false;
  info->call(*target, {});
  return true;
}

TEST(CheckColliderTest, EveryOperationCalledByNameIsDeclared) {
  const struct {
    const char* cls;
    std::vector<const char*> ops;
  } tables[] = {
      {"CheckCollider",
       {"DelayComplete", "DelayFail", "DelayFail2", "Explosion1", "FalseDoll", "One", "onflashstar", "offstar",
        "RetryFail", "Home", "NextComp", "RetryComp", "BreackBtn", "rvrsBtn", "BreackLightOff", "rvrsLightOff"}},
      {"UIData", {"Pause", "Play", "Retry", "Home", "SetTimeScale"}},
  };
  for (const auto& t : tables) {
    // Only two classes are in the table, so any name other than UIData selects CheckCollider. A
    // row for a third class needs this choice extended.
    const TypeInfo& type = std::string(t.cls) == "UIData" ? UIData::StaticType() : CheckCollider::StaticType();
    EXPECT_TRUE(type.instance) << t.cls << " publishes an instance";
    for (const char* op : t.ops) {
      // Names are looked up as text at run time, so renaming an operation still compiles and would
      // break only when its button or delayed call fires. This check brings that forward.
      const OperationInfo* info = type.Find(op);
      ASSERT_NE(info, nullptr) << t.cls << "." << op;
      EXPECT_EQ(info->argType, ArgType::None) << t.cls << "." << op;
    }
  }
}

TEST(CheckColliderTest, TheRulesOperationsAreDeclaredByTheirNamesAndArguments) {
  const struct {
    const TypeInfo& type;
    const char* op;
    // Coin, Medals and TotalC take an integer and the others nothing. The kind matters to callers:
    // a call by name without an argument refuses an operation that declares one.
    ArgType arg;
  } ops[] = {
      {CheckCollider::StaticType(), "two", ArgType::None},
      {CheckCollider::StaticType(), "OffGlowImg", ArgType::None},
      {CheckCollider::StaticType(), "CoinStartSound", ArgType::None},
      {CheckCollider::StaticType(), "Coin", ArgType::Int},
      {CheckCollider::StaticType(), "Medals", ArgType::Int},
      {CheckCollider::StaticType(), "TotalC", ArgType::Int},
      {CheckCollider::StaticType(), "CoinStopSound", ArgType::None},
      {CheckCollider::StaticType(), "GET3XCoins", ArgType::None},
      {CheckCollider::StaticType(), "RewardSuccess", ArgType::None},
      {CheckCollider::StaticType(), "WatchVidForTry", ArgType::None},
      {CheckCollider::StaticType(), "NoThanks", ArgType::None},
      {CheckCollider::StaticType(), "OkBtn", ArgType::None},
      {CheckCollider::StaticType(), "OnBg", ArgType::None},
      {CheckCollider::StaticType(), "OnBg2", ArgType::None},
      {CheckWheelCollider::StaticType(), "StopJump", ArgType::None},
      {CheckWheelCollider::StaticType(), "LevelFail", ArgType::None},
      {CheckWheelCollider::StaticType(), "DelayFail", ArgType::None},
      {UIData::StaticType(), "FreeOnVideoReplay", ArgType::None},
      {UIData::StaticType(), "FreeOn100CoinsReplay", ArgType::None},
      {OnOffCar::StaticType(), "CheckColorFuncMain", ArgType::None},
      {OnOffCar::StaticType(), "Scaling", ArgType::None},
      {CarTiersOn::StaticType(), "Run", ArgType::None},
  };
  for (const auto& o : ops) {
    const OperationInfo* info = o.type.Find(o.op);
    ASSERT_NE(info, nullptr) << o.op;
    EXPECT_EQ(info->argType, o.arg) << o.op;
  }
  EXPECT_TRUE(CheckWheelCollider::StaticType().instance);
  EXPECT_TRUE(CarTiersOn::StaticType().instance);
}

TEST(CheckColliderTest, ThePanelsLeaveTheLevelByName) {
  const struct {
    const char* name;
    const char* cls;
    const char* op;
    std::string_view scene;
  } cases[] = {
      {"failure panel: retry", "CheckCollider", "RetryFail", SceneNames::InGame},
      {"failure panel: home", "CheckCollider", "Home", SceneNames::Upgrade},
      {"pause menu: retry", "UIData", "Retry", SceneNames::InGame},
      {"pause menu: home", "UIData", "Home", SceneNames::Upgrade},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s([](SaveStore& st) { st.SetInt(keys::CoinsCollected, 9); });
    const bool fromPause = std::string(c.cls) == "UIData";
    if (fromPause) {
      // Pausing sets the time scale to 0, so the case can show that leaving the menu restores it.
      // The failure panel runs at normal speed from the start.
      ASSERT_TRUE(CallByName(*s.e, "UIData", "Pause"));
    }
    EXPECT_EQ(s.e->time().timeScale(), fromPause ? 0.0f : 1.0f);
    ASSERT_TRUE(CallByName(*s.e, c.cls, c.op));
    EXPECT_EQ(s.store().GetInt(keys::CoinsCollected), 0);
    // The operation clears the coins at once, but the new scene is checked only after a frame has
    // run.
    s.Frames(1);
    EXPECT_EQ(s.e->activeSceneName(), c.scene);
    if (c.scene == SceneNames::InGame) {
      // A retry stays in the same scene, so the name alone could not show a restart. The second
      // load does.
      EXPECT_EQ(s.loads, 2) << "the level starts over";
    }
    // Leaving from the pause menu never starts the next scene frozen.
    EXPECT_EQ(s.e->time().timeScale(), 1.0f);
  }
}

struct UnlockCase {
  const char* name;
  int32_t level, unlocked;        // before the finish
  // Finishing the highest open level moves both values up, 4 and 4 to 5 and 5. An older level
  // leaves them, 2 and 7. Both are limited to 29, so a stored 30 comes back down.
  int32_t afterLevel, afterOpen;  // after the results have stored
  // The level stored after each button. From level 4, Next keeps the 5 already stored and Retry
  // puts back 4. From older level 2, Next has to move on to 3 itself.
  int32_t nextPlays, retryPlays;
};

TEST(CheckColliderTest, TheUnlockNeverNamesALevelPastTheLast) {
  // After the last course both keys stay on it: Next and Retry play it again.
  const UnlockCase cases[] = {
      {"highest open level 4", 4, 4, 5, 5, 5, 4},
      {"an older level", 2, 7, 2, 7, 3, 2},
      {"level 28 opens the last", 28, 28, 29, 29, 29, 28},
      {"the last level as the highest open", 29, 29, 29, 29, 29, 29},
      {"the last level with a store that opened past it", 29, 30, 29, 29, 29, 29},
      {"a store already past the levels", 30, 30, 29, 29, 29, 29},
  };
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A button reloads the level and changes the store, so each gets a fresh scene with the same
    // starting values.
    for (const char* button : {"NextComp", "RetryComp"}) {
      SCOPED_TRACE(button);
      RefereeScene s([&](SaveStore& st) {
        st.SetInt(keys::LevelToBeOpen, c.level);
        st.SetInt(keys::UnloackedLevelsCount, c.unlocked);
        st.SetInt(keys::BonusValue, 200);
        st.SetInt(keys::totalCoins, 1000);
      });
      s.Meet("Coins", true);
      s.Meet("Complete", true);
      // A stored level of 30 is played as 29, so the records must appear under 29, and no key for
      // 30 may be created.
      const int32_t played = std::min(c.level, 29);
      EXPECT_TRUE(s.store().HasKey(keys::Star(played)));
      EXPECT_FALSE(s.store().HasKey(keys::Star(30)));
      EXPECT_FALSE(s.store().HasKey(keys::LevelTime(30)));
      s.Seconds(3.1);
      EXPECT_EQ(s.store().GetInt(keys::LevelToBeOpen), c.afterLevel);
      EXPECT_EQ(s.store().GetInt(keys::UnloackedLevelsCount), c.afterOpen);
      // One coin of 10 and the bonus of 200 make 210, which takes the balance from 1000 to 1210.
      // Replaying an older level or the last one pays just the same.
      EXPECT_EQ(s.store().GetInt(keys::TotalEarned), 210);
      EXPECT_EQ(s.store().GetInt(keys::totalCoins), 1210);
      ASSERT_TRUE(CallByName(*s.e, "CheckCollider", button));
      s.Frames(1);
      EXPECT_EQ(s.loads, 2);
      EXPECT_EQ(s.store().GetInt(keys::LevelToBeOpen), std::string(button) == "NextComp" ? c.nextPlays : c.retryPlays);
      // Checked again after the reload, so neither the button nor the restarted level may raise
      // the limit once more.
      EXPECT_LE(s.store().GetInt(keys::UnloackedLevelsCount), 29);
    }
  }
}

}  // namespace
}  // namespace sw
