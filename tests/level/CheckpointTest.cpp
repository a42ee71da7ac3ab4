// Checkpoint restarts: a failure after the checkpoint opens its panel; a restart from it (after a
// video, or for a balance of 100 coins) reloads the level with the attempt's coins less 2, and
// the new attempt starts on the level's marker, turned as the marker, no longer past the
// checkpoint.
#include <gtest/gtest.h>

#include <string>

#include "level/RefereeScene.h"

namespace sw {
namespace {

using test::RefereeScene;

TEST(CheckpointTest, ARestartFromTheCheckpointPanelStartsOnTheLevelsMarker) {
  const struct {
    const char* name;
    const char* button;
    bool video;
    int32_t coins, balance;
    bool restarts;
    int32_t coinsAfter;
  } cases[] = {
      {"video, 7 coins counted: 5", "FreeOnVideoReplay", true, 7, 500, true, 5},
      {"video, 1 coin counted stays 1", "FreeOnVideoReplay", true, 1, 500, true, 1},
      {"no video ready: restarts all the same", "FreeOnVideoReplay", false, 7, 500, true, 5},
      {"coin holders' restart with 99 coins: nothing", "FreeOn100CoinsReplay", true, 7, 99, false, 7},
      {"coin holders' restart with 100 coins, nothing charged", "FreeOn100CoinsReplay", true, 7, 100, true, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s(
        [&](SaveStore& st) {
          st.SetInt(keys::LevelToBeOpen, 7);
          st.SetInt(keys::CoinsToBeCollected, 25);
          st.SetInt(keys::CoinsCollected, c.coins);
          st.SetInt(keys::totalCoins, c.balance);
        },
        &RefereeScene::WithRules);
    s.Ads(c.video);
    const Vec3 start = s.body->position();
    s.Meet("SavePoint", true);
    s.Meet("Ground", true);
    s.Seconds(1.1);
    ASSERT_TRUE(s.checkPoint->activeSelf());
    ASSERT_TRUE(RefereeScene::CallByName(*s.e, "UIData", c.button));
    EXPECT_EQ(s.e.services.ads.shown(), c.video && c.restarts && std::string(c.button) == "FreeOnVideoReplay" ? 1 : 0);
    s.Frames(2);
    EXPECT_EQ(s.loads, c.restarts ? 2 : 1);
    EXPECT_EQ(s.store().GetInt(keys::totalCoins), c.balance) << "the restart charges nothing";
    EXPECT_EQ(s.store().GetInt(keys::CoinsCollected), c.coinsAfter);
    if (!c.restarts) {
      EXPECT_EQ(s.store().GetInt(keys::GivenMoneyForReplay), 0);
      EXPECT_EQ(s.store().GetInt(keys::SavePoint), 1);
      continue;
    }
    // The new attempt: on marker 7, turned as it, the counter going on from the kept coins.
    const Vec3 at = s.body->gameObject().transform.position();
    const Vec3 marker = RefereeScene::MarkerPosition(7);
    EXPECT_NEAR(at.x, marker.x, 1e-4f);
    EXPECT_NEAR(at.y, marker.y, 1e-4f);
    EXPECT_NEAR(at.z, marker.z, 1e-4f);
    EXPECT_GT((at - start).Length(), 10.0f);
    EXPECT_NEAR(s.body->gameObject().transform.eulerAngles().y, RefereeScene::MarkerAngles(7).y, 1e-3f);
    EXPECT_EQ(s.hud->Coins->text, std::to_string(c.coinsAfter) + "/25");
    EXPECT_EQ(s.store().GetInt(keys::SavePoint), 0);
    EXPECT_EQ(s.store().GetInt(keys::GivenMoneyForReplay), 0);
    EXPECT_FALSE(s.checkPoint->activeSelf());
    // A second failure before the checkpoint is driven through again: the plain failure panel.
    s.Meet("Ground", true);
    s.Seconds(1.1);
    EXPECT_TRUE(s.levelFail->activeSelf());
    EXPECT_FALSE(s.checkPoint->activeSelf());
    EXPECT_EQ(s.store().GetInt(keys::CoinsCollected), 0);
  }
}

TEST(CheckpointTest, TheStartIsLeftAloneUnlessARestartFromTheCheckpointWasTaken) {
  const struct {
    const char* name;
    int32_t savePoint, given, level;
    bool placed;
    int markerLevel;
  } cases[] = {
      {"a fresh attempt", 0, 0, 7, false, 0},
      {"past the checkpoint, no restart taken", 1, 0, 7, false, 0},
      {"a restart pending", 1, 1, 3, true, 3},
      {"a stored level past the markers uses the last one", 1, 1, 31, true, 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s(
        [&](SaveStore& st) {
          st.SetInt(keys::SavePoint, c.savePoint);
          st.SetInt(keys::GivenMoneyForReplay, c.given);
          st.SetInt(keys::LevelToBeOpen, c.level);
        },
        &RefereeScene::WithRules);
    const Vec3 at = s.body->gameObject().transform.position();
    const Vec3 marker = RefereeScene::MarkerPosition(c.markerLevel);
    EXPECT_EQ((at - marker).Length() < 1e-3f, c.placed);
    EXPECT_EQ(s.store().GetInt(keys::SavePoint), c.placed ? 0 : c.savePoint);
    EXPECT_EQ(s.store().GetInt(keys::GivenMoneyForReplay), 0);
  }
}

}  // namespace
}  // namespace sw
