// The results three seconds after the finish, on the referee's scene with the results view: the
// badges and figures in turn, everything stored at once, the showcase car, the doubled reward,
// buying the showcase car, the end of a trial and what the panel offers after the last course.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "level/RefereeScene.h"
#include "support/TestContent.h"

namespace sw {
namespace {

using test::RefereeScene;

// Runs frames until the results open; false if they never do.
bool UntilResults(RefereeScene& s) {
  // At 60 frames a second, 400 frames are about 6.7 seconds, more than twice the 3 second wait.
  // The loop stops on the first frame that shows the panel, so callers can time what follows from
  // that moment.
  for (int i = 0; i < 400 && !s.levelComplete->activeSelf(); ++i) s.Frames(1);
  return s.levelComplete->activeSelf();
}

TEST(CheckColliderResultsTest, BadgesPopAndFiguresCountUpInTurnWhileEverythingIsStoredAtOnce) {
  RefereeScene s(
      [](SaveStore& st) {
        st.SetInt(keys::LevelToBeOpen, 4);
        st.SetInt(keys::UnloackedLevelsCount, 4);
        st.SetInt(keys::CoinsToBeCollected, 25);
        st.SetInt(keys::BonusValue, 200);
        st.SetInt(keys::totalCoins, 1000);
      },
      &RefereeScene::WithRules);
  // Twelve coins at 10 each raise the balance from 1000 to 1120. The finish adds only the bonus of
  // 200, giving 1320, because the coins are already paid. The earnings of the run are 120 + 200 =
  // 320.
  for (int i = 0; i < 12; ++i) s.Meet("Coins", true);
  EXPECT_EQ(s.store().GetInt(keys::totalCoins), 1120) << "the coins were paid one by one";
  s.Meet("Complete", true);
  ASSERT_TRUE(UntilResults(s));
  const RefereeScene::Results& r = s.results;
  // Stored before anything has counted.
  EXPECT_EQ(s.store().GetInt(keys::TotalEarned), 320);
  EXPECT_EQ(s.store().GetInt(keys::totalCoins), 1320);
  EXPECT_EQ(s.store().GetInt(keys::LevelToBeOpen), 5);
  EXPECT_EQ(s.store().GetInt(keys::UnloackedLevelsCount), 5);
  EXPECT_TRUE(r.dirLight->activeSelf() && r.cam3D->activeSelf() && r.car->activeSelf());
  // The figures are still blank while the store is already complete, so the count-up is display
  // only and leaving the panel early loses no reward.
  EXPECT_TRUE(r.coins->text.empty() && r.bonus->text.empty() && r.total->text.empty());

  struct Row {
    // Exactly one of badge and figure is set in a row, and the sampling loop picks its way of
    // measuring by testing the badge pointer.
    const char* name;
    GameObject* badge;  // or a figure:
    Text* figure;
    float starts, lasts;  // seconds after the results open
    std::string last;
    // Both times stay at -1 until the event is observed, which keeps the first occurrence and
    // makes a missing one fail the lower bounds below.
    double seen = -1, done = -1;
    float peak = 1;
  };
  // Steps may overlap: the coins figure starts at 1.8 while the coin badge runs until 1.5 + 0.4 =
  // 1.9. The last step, the total, ends at 3.1 + 0.5 = 3.6, well inside the five seconds sampled.
  std::vector<Row> rows = {
      {"time badge", r.timeImg, nullptr, 1.2f, 0.4f, ""},
      {"coin badge", r.coinImg, nullptr, 1.5f, 0.4f, ""},
      {"coins", nullptr, r.coins, 1.8f, 0.2f, "12/25"},
      {"bonus badge", r.medalImg, nullptr, 2.0f, 0.4f, ""},
      {"bonus", nullptr, r.bonus, 2.3f, 0.5f, "200"},
      {"total badge", r.totalImg, nullptr, 2.7f, 0.4f, ""},
      {"total", nullptr, r.total, 3.1f, 0.5f, "320"},
  };
  double twoAt = -1, tickAt = -1;
  for (int frame = 1; frame <= 60 * 5; ++frame) {
    s.Frames(1);
    const double t = frame / 60.0;
    for (Row& row : rows) {
      if (row.badge) {
        const float scale = row.badge->transform.localScale.x;
        row.peak = std::max(row.peak, scale);
        // A badge rests at scale 1 before and after its pop, so the start is the first frame
        // clearly above 1. The end counts only once a start was seen; otherwise the resting badge
        // would be finished on the first frame.
        if (row.seen < 0 && scale > 1.01f) row.seen = t;
        if (row.seen >= 0 && row.done < 0 && std::abs(scale - 1) < 1e-4f) row.done = t;
      } else {
        if (row.seen < 0 && !row.figure->text.empty()) row.seen = t;
        if (row.done < 0 && row.figure->text == row.last) row.done = t;
      }
    }
    if (tickAt < 0 && s.hud->source()->volume == 0.2f) tickAt = t;
    if (twoAt < 0 && r.x3Coins->GetComponent<Animator>()->enabled()) twoAt = t;
  }
  const double frame = 1 / 60.0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A step may not begin early, apart from a millisecond for rounding, and may be up to two
    // frames late, about 0.033 seconds. The end may also fall one frame early, since it is sampled
    // only once per frame.
    EXPECT_GE(row.seen, row.starts - 0.001);
    EXPECT_LE(row.seen, row.starts + 2 * frame);
    EXPECT_GE(row.done, row.starts + row.lasts - frame);
    EXPECT_LE(row.done, row.starts + row.lasts + 2 * frame);
    if (row.badge) {
      EXPECT_GT(row.peak, 1.4f) << "grows to about 1.5";
      EXPECT_FLOAT_EQ(row.badge->transform.localScale.x, 1.0f);
    } else {
      EXPECT_EQ(row.figure->text, row.last) << "ends on the whole figure";
    }
  }
  EXPECT_NEAR(tickAt, 1.8, 2 * frame) << "the ticking starts with the coins";
  EXPECT_NEAR(twoAt, 4.2, 2 * frame) << "the doubled reward comes with \"two\"";
}

TEST(CheckColliderResultsTest, AfterTheLastCourseTheResultsOfferNoNextLevel) {
  const struct {
    const char* name;
    int32_t level, unlocked;
    // The answer depends on the level after the unlock is limited to 29: playing 28 leaves 29 to
    // offer, while 29 has nothing after it. A stored 30 is treated like 29.
    bool next;
  } cases[] = {
      {"highest open level 4", 4, 4, true},
      {"an older level", 2, 7, true},
      {"level 28: the last one is next", 28, 28, true},
      {"the last level as the highest open", 29, 29, false},
      {"the last level replayed", 29, 29, false},
      {"a store past the levels", 30, 30, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s(
        [&](SaveStore& st) {
          st.SetInt(keys::LevelToBeOpen, c.level);
          st.SetInt(keys::UnloackedLevelsCount, c.unlocked);
        },
        &RefereeScene::WithRules);
    s.Meet("Complete", true);
    ASSERT_TRUE(UntilResults(s));
    EXPECT_EQ(s.referee->NextLevelOffered, c.next);
    EXPECT_EQ(s.results.nextBtn->activeSelf(), c.next);
    EXPECT_LE(s.store().GetInt(keys::LevelToBeOpen), 29);
  }
}

TEST(CheckColliderResultsTest, TheDoubledRewardPaysTheEarningsAgainOnEveryPressWithAVideo) {
  const struct {
    const char* name;
    bool video;
    int presses;
    // The base is 1000 + 120 for the coins + 200 bonus = 1320. Each press with a video pays the
    // run's 320 again, so two presses give 1960, and the figure shows 320 × 3 = 960. Without a
    // video neither changes.
    int32_t balance;  // after the presses
    const char* figure;
  } cases[] = {
      {"one press", true, 1, 1320 + 320, "640"},
      {"two presses", true, 2, 1320 + 640, "960"},
      {"no video", false, 2, 1320, "320"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s(
        [](SaveStore& st) {
          st.SetInt(keys::BonusValue, 200);
          st.SetInt(keys::totalCoins, 1000);
        },
        &RefereeScene::WithRules);
    s.Ads(c.video);
    for (int i = 0; i < 12; ++i) s.Meet("Coins", true);
    s.Meet("Complete", true);
    ASSERT_TRUE(UntilResults(s));
    // By now the total has finished counting at 3.6 seconds and the doubled reward has appeared at
    // 4.2, so the presses act on a settled figure.
    s.Seconds(4.5);
    EXPECT_EQ(s.results.total->text, "320");
    for (int i = 0; i < c.presses; ++i) {
      s.referee->GET3XCoins();
      s.Frames(1);
    }
    // The flag goes up on a press even when no video was available, so it does not prove that a
    // reward was paid. The balance and the number of shown ads do.
    EXPECT_TRUE(s.referee->isTripleCoin);
    EXPECT_EQ(s.store().GetInt(keys::totalCoins), c.balance);
    EXPECT_EQ(s.results.total->text, c.figure) << "what the run has paid in all";
    EXPECT_EQ(s.results.glow->activeSelf(), c.video);
    EXPECT_EQ(s.e.services.ads.shown(), c.video ? c.presses : 0);
    s.Seconds(1.3);
    EXPECT_FALSE(s.results.glow->activeSelf()) << "the glow goes after 1.2 s";
  }
}

TEST(CheckColliderResultsTest, TheShowcaseCarIsBoughtWithStrictlyMoreCoinsThanItsPrice) {
  // Sports car 5 ("CarSel2" 4) costs what the catalogue says.
  const VehicleSpec* car = test::Content().vehicles.Find(2, 5);
  ASSERT_NE(car, nullptr);
  // Taking the price from the catalogue keeps the boundary cases valid when prices change. With
  // the exact price the purchase is refused; with one coin more it succeeds and leaves a balance
  // of 1.
  const int32_t price = car->price;
  const struct {
    const char* name;
    // Counted from 0, while the ownership and selection keys count from 1, so pick 4 buys car 5.
    // Pick 12 lies beyond the ten prices and must leave the balance, ownership and selection as
    // they were.
    int32_t carSel;
    int32_t coins;
    bool bought;
  } cases[] = {
      {"exactly the price", 4, price, false},
      {"one coin more", 4, price + 1, true},
      {"a stored pick past the prices", 12, 100000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s(
        [&](SaveStore& st) {
          st.SetInt(keys::CarTy, 2);
          st.SetInt(keys::CarSel(2), c.carSel);
          st.SetInt(keys::totalCoins, c.coins);
          // The run starts on another category and on car 1, so the switch to category 2 and car 5
          // after a purchase can be told from no change at all.
          st.SetInt(keys::CarType, 1);
          st.SetInt(keys::CarSelected(2), 1);
        },
        &RefereeScene::WithRules);
    s.referee->SetPrices(test::Content().vehicles);
    ASSERT_EQ(s.referee->Price2.size(), 10u);
    EXPECT_EQ(s.referee->Price2[4], price);
    s.referee->WatchVidForTry();
    EXPECT_EQ(s.store().GetInt(keys::totalCoins), c.bought ? 1 : c.coins);
    EXPECT_EQ(s.store().GetInt(keys::Ownership(2, c.carSel + 1)), c.bought ? 1 : 0);
    EXPECT_EQ(s.store().GetInt(keys::CarSelected(2)), c.bought ? 5 : 1);
    EXPECT_EQ(s.store().GetInt(keys::CarType), c.bought ? 2 : 1);
    EXPECT_EQ(s.results.videoBtn->activeSelf(), !c.bought);
    EXPECT_EQ(s.results.playBtn->activeSelf(), c.bought);
  }
}

TEST(CheckColliderResultsTest, TheShowcaseRotatesTheCategoriesAndPicksCarsTwoToNine) {
  const struct {
    const char* name;
    int32_t carTy;  // stored before the first completion; -1: missing
    int firstCategory;
    bool sedansOwned;
  } cases[] = {
      {"the first completion ever", -1, 1, false},
      {"after sports cars come sedans", 2, 3, false},
      {"sedans all owned: no showcase", 2, 3, true},
      {"a stored category out of range starts again at 1", 7, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s(
        [&](SaveStore& st) {
          if (c.carTy >= 0) st.SetInt(keys::CarTy, c.carTy);
          if (c.sedansOwned)
            for (int n = 1; n <= 10; ++n) st.SetInt(keys::Ownership(3, n), 1);
        },
        &RefereeScene::WithRules);
    // The fixed seed makes the 60 picks repeatable, so the check that all eight values come up
    // cannot fail by chance.
    s.e->random().Seed(7);
    std::set<int32_t> picks;
    bool showcaseWhenUnowned = true;
    for (int i = 0; i < 60; ++i) {
      // Switched off before each completion, so its state afterwards comes from this completion
      // and not from an earlier one.
      s.showcase->SetActive(false);
      // Called directly, without a finish or the three second wait, so sixty completions run back
      // to back on one scene and the rotation carries on through the store.
      s.referee->DelayComplete();
      const int32_t category = s.store().GetInt(keys::CarTy);
      // With a first category of 3 the sequence is 3, 1, 2, 3: for i = 1 the formula gives (3 - 1
      // + 1) % 3 + 1 = 1.
      EXPECT_EQ(category, (c.firstCategory - 1 + i) % 3 + 1);
      const int32_t pick = s.store().GetInt(keys::CarSel(category));
      EXPECT_GE(pick, 1);
      // Picks count from 0, so 1 to 8 are cars 2 to 9, and neither the first nor the tenth car is
      // ever offered.
      EXPECT_LE(pick, 8);
      picks.insert(pick);
      // When every sedan is owned this stays false in all sixty rounds, so the showcase must never
      // appear in that case.
      const bool unownedSedan = category == 3 && s.store().GetInt(keys::Ownership(3, pick + 1)) == 0;
      if (s.showcase->activeSelf() != unownedSedan) showcaseWhenUnowned = false;
    }
    EXPECT_EQ(picks.size(), 8u) << "every car from 2 to 9 comes up";
    EXPECT_TRUE(showcaseWhenUnowned) << "the showcase shows for an unowned sedan only";
  }
}

TEST(CheckColliderResultsTest, ATrialEndsFromTheResultsWithNoThanksOrOk) {
  const struct {
    const char* name;
    const char* button;
    int32_t current;  // the garage's current car of the trial's category
    // after
    int32_t carType;
    int32_t selectedKey, selected;  // category of the selection key and its value
    // Declining takes ownership from the garage's current car of the category, except car 1, which
    // stays owned. Accepting takes it from the stored trial car, number 6.
    int32_t lentOwned;              // ownership of the lent car afterwards
    bool reloads;
  } cases[] = {
      {"not now: the previous car comes back", "NoThanks", 6, 1, 1, 3, 0, false},
      {"not now with car 1 current: car 1 stays owned", "NoThanks", 1, 1, 1, 3, 1, false},
      {"ok: back to the car to return to, in its own category", "OkBtn", 6, 3, 3, 4, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameEnums::ResetForLaunch();
    // The current car is static state apart from the store. With car 1 current it differs from the
    // stored trial car 6, which shows which of the two a button acts on.
    GameEnums::SetCurrentVehicle(2, c.current);
    RefereeScene s(
        [&](SaveStore& st) {
          st.SetInt(keys::CarType, 2);
          st.SetInt(keys::CarSelected(2), 6);
          st.SetInt(keys::TrialCar(2), 1);
          st.SetInt(keys::TrialCarNo(2), 6);
          st.SetInt(keys::Ownership(2, 6), 1);
          st.SetInt(keys::Ownership(2, 1), 1);
          // Two different return targets are stored so that the buttons can be told apart:
          // declining goes back to category 1, car 3, and accepting to category 3, car 4.
          st.SetInt(keys::PrevCarType, 1);
          st.SetInt(keys::PrevCar, 3);
          st.SetInt(keys::CarTypeForTryIt, 3);
          st.SetInt(keys::CarSelectedForTryIt, 4);
        },
        &RefereeScene::WithRules);
    s.Meet("Complete", true);
    ASSERT_TRUE(UntilResults(s));
    // Just past the 4.2 seconds at which the doubled reward would appear. During a trial the
    // prompt takes the place of the main panel.
    s.Seconds(4.3);
    EXPECT_TRUE(s.results.tip->activeSelf()) << "the trial's prompt";
    EXPECT_FALSE(s.results.mainObj->activeSelf());
    ASSERT_TRUE(RefereeScene::CallByName(*s.e, "CheckCollider", c.button));
    s.Frames(1);
    const int32_t lent = std::string(c.button) == "NoThanks" ? c.current : 6;
    EXPECT_EQ(s.store().GetInt(keys::TrialCar(2)), 0);
    EXPECT_EQ(s.store().GetInt(keys::Ownership(2, lent)), c.lentOwned);
    EXPECT_EQ(s.store().GetInt(keys::CarType), c.carType);
    EXPECT_EQ(s.store().GetInt(keys::CarSelected(c.selectedKey)), c.selected);
    // Loading the scene at the start counts as the first load, so 2 means that the button started
    // the level again.
    EXPECT_EQ(s.loads, c.reloads ? 2 : 1);
    if (!c.reloads) {
      // Declining also rewrites the trial number to the current car: with car 1 current, the
      // stored 6 becomes 1.
      EXPECT_EQ(s.store().GetInt(keys::TrialCarNo(2)), c.current);
      EXPECT_FALSE(s.results.tip->activeSelf());
      EXPECT_TRUE(s.results.mainObj->activeSelf());
    }
  }
  // The cases changed static state that later tests in the same program would otherwise inherit.
  GameEnums::ResetForLaunch();
}

}  // namespace
}  // namespace sw
