// The autopilot through the real driving scene: its run of a level writes the level's time
// record, its star, the balance and the unlock exactly as a player's run of the same input does
// (the input it wrote, replayed with it switched off), and as the referee and the results reckon
// them from the clock, the coins and the level's values.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "level/Autopilot.h"
#include "level/AutopilotInputs.h"
#include "level/CheckCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/EngineFixture.h"
#include "platform/store/SaveStore.h"
#include "scenes/Scenes.h"
#include "support/TestContent.h"

namespace sw {
namespace {

constexpr int kStartBalance = 1000;
constexpr double kResultsAfter = 4.5;  // s of game time after the finish: the results pay at 3 s

// What a finished run leaves in the store.
struct Records {
  std::string time;
  float star = 0;
  int balance = 0, unlocked = 0, levelCoins = 0;
  bool operator==(const Records&) const = default;
};

struct RunCase {
  int level;     // from 0
  int unlocked;  // "UnloackedLevelsCount" before the run
};

// The driving scene as the level map leaves it: level `c.level` with hill car 1.
struct InGameRun {
  test::TestEngine e;
  std::vector<std::string> errors;
  bool loaded = false;

  explicit InGameRun(const RunCase& c) {
    e->AdoptFixedStepSystem(std::make_unique<PhysicsWorld>(*e));
    RegisterScenes(*e, test::Content());
    SaveStore& s = e->store();
    s.SetInt(keys::LevelToBeOpen, c.level);
    s.SetInt(keys::UnloackedLevelsCount, c.unlocked);
    s.SetInt(keys::totalCoins, kStartBalance);
    s.SetInt(keys::CarType, 1);
    s.SetInt(keys::CarSelected(1), 1);
    loaded = e->LoadSceneNow(SceneNames::InGame, &errors);
    e.Frames(1);
  }
  bool Finished() const { return CheckCollider::instance && CheckCollider::instance->Yes; }
  Records Read(int level) {
    SaveStore& s = e->store();
    return {s.GetString(keys::LevelTime(level)), s.GetFloat(keys::Star(level)), s.GetInt(keys::totalCoins),
            s.GetInt(keys::UnloackedLevelsCount), CheckCollider::instance ? CheckCollider::instance->LevelCoins : -1};
  }
};

class AutopilotInGameTest : public testing::TestWithParam<RunCase> {};

TEST_P(AutopilotInGameTest, ItsRunWritesTheRecordsAPlayersRunWrites) {
  const RunCase c = GetParam();
  const Course* course = test::Content().courses.Level(c.level);
  ASSERT_TRUE(course && course->level);
  const int limit = static_cast<int>(3 * course->level->BestTimeValue * 60) * 5;  // slow motion on jumps

  std::vector<test::Written> inputs;
  int finishedAfter = -1;
  Records driven;
  {
    InGameRun run(c);
    ASSERT_TRUE(run.loaded) << (run.errors.empty() ? "" : run.errors[0]);
    std::string error;
    ASSERT_TRUE(Autopilot::Switch(*run.e, true, error)) << error;
    Autopilot* pilot = Autopilot::Find(*run.e);
    for (int f = 0; f < limit && !run.Finished(); ++f) {
      run.e.Frames(1);
      inputs.push_back(test::Written::Of(*pilot));
    }
    ASSERT_TRUE(run.Finished()) << "no outcome after " << limit << " frames";
    ASSERT_TRUE(run.e->FindIncludingInactive("LevelFail") && !run.e->FindIncludingInactive("LevelFail")->activeSelf());
    finishedAfter = static_cast<int>(inputs.size());
    // Over the line it lets go, as a player would, and the results come.
    ASSERT_TRUE(Autopilot::Switch(*run.e, false, error));
    run.e.Seconds(kResultsAfter);
    driven = run.Read(c.level);
  }

  // The referee's and the results' reckoning: the clock's text, the star of its seconds part,
  // the run's coins and the bonus paid, the next level opened from the highest one only.
  ASSERT_FALSE(driven.time.empty());
  const size_t colon = driven.time.find(':');
  ASSERT_NE(colon, std::string::npos) << driven.time;
  const int minutes = std::stoi(driven.time.substr(0, colon));
  const int seconds = std::stoi(driven.time.substr(colon + 1));
  EXPECT_LE(minutes * 60 + seconds, 3 * course->level->BestTimeValue) << driven.time;
  EXPECT_EQ(driven.star, seconds >= 10 ? 1.0f : seconds >= 5 ? 0.7f : 0.3f) << driven.time;
  EXPECT_GE(driven.levelCoins, 10 * course->level->CoinsValue);
  EXPECT_EQ(driven.balance, kStartBalance + driven.levelCoins + course->level->BonusValue);
  EXPECT_EQ(driven.unlocked, c.level == c.unlocked ? c.unlocked + 1 : c.unlocked);

  // A player giving the same input, frame by frame, with the autopilot nowhere.
  InGameRun replay(c);
  ASSERT_TRUE(replay.loaded);
  Input& in = replay.e->input();
  for (int f = 0; f < finishedAfter; ++f) {
    // What the autopilot wrote during frame f-1 is what the vehicle read in frame f.
    if (f > 0) {
      inputs[static_cast<size_t>(f - 1)].ApplyTo(in);
    }
    replay.e.Frames(1);
  }
  EXPECT_TRUE(replay.Finished());
  in.SetAxis("Vertical", 0);
  in.SetAxis("Horizontal", 0);
  in.SetButton("Jump", false);
  in.SetKey("right shift", false);
  replay.e.Seconds(kResultsAfter);
  const Records played = replay.Read(c.level);
  EXPECT_EQ(played.time, driven.time);
  EXPECT_EQ(played.star, driven.star);
  EXPECT_EQ(played.balance, driven.balance);
  EXPECT_EQ(played.unlocked, driven.unlocked);
  EXPECT_EQ(played.levelCoins, driven.levelCoins);
  std::printf("[ autopilot ] InGame %s: time \"%s\", star %.1f, coins %d, balance %d, unlocked %d\n", course->id.c_str(),
              driven.time.c_str(), static_cast<double>(driven.star), driven.levelCoins / 10, driven.balance,
              driven.unlocked);
}

// The first level opening the second; a middle level with its jumps replayed while later ones are
// open (nothing unlocks); a late level with sweepers to wait for, the highest open.
INSTANTIATE_TEST_SUITE_P(Levels, AutopilotInGameTest,
                         testing::Values(RunCase{0, 0}, RunCase{11, 20}, RunCase{22, 22}),
                         [](const testing::TestParamInfo<RunCase>& info) {
                           return "level_" + std::to_string(info.param.level + 1);
                         });

}  // namespace
}  // namespace sw
