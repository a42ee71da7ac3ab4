// The wheel watcher on a real physics world: a wheel under a body that follows its transform, a
// road switched off for a take-off and on again for a landing. Jumps from a ramp run in slow
// motion with the kit camera's side view; ten seconds of game time in the air end the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "level/RefereeScene.h"
#include "support/TestContent.h"
#include "vehicle/BikeControl.h"
#include "vehicle/PlayerVehicleBuilder.h"

namespace sw {
namespace {

using test::RefereeScene;

// Takes the road away instead of moving the wheel, then runs one step so the watcher has already
// reacted when the caller checks it.
void TakeOff(RefereeScene& s) {
  s.road->SetActive(false);
  s.Steps(1);
}
// The reverse of the take-off: the road comes back under the wheel, and one step is enough for the
// watcher to report contact again.
void Land(RefereeScene& s) {
  s.road->SetActive(true);
  s.Steps(1);
}

TEST(CheckWheelColliderTest, AJumpFromARampRunsInSlowMotionUntilTheLandingOrStopJump) {
  // The two ramp rows sit on either side of the 3 real second limit: at 2.0 the slow motion is
  // still on when the road returns, at 3.3 it has already ended in the air.
  const struct {
    const char* name;
    bool ramp;              // a jump ramp was entered before the take-off
    double landAfterReal;   // real seconds after the take-off; < 0: stays up
    float scaleBeforeLand;  // just before the landing
  } cases[] = {
      {"ramp, landing after 2 real seconds ends it at once", true, 2.0, 0.2f},
      {"ramp, in the air past 3 real seconds: StopJump ends it", true, 3.3, 1.0f},
      {"no ramp: no slow motion", false, 1.0, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s([](SaveStore&) {}, &RefereeScene::WithRules);
    s.Steps(2);
    // Without contact first, switching the road off would be no take-off and the checks below
    // would mean nothing.
    ASSERT_TRUE(s.watcher->Hit) << "the wheel stands on the road";
    
    // Meeting the ramp only sets the flag. The time scale stays at 1 until the wheel loses the
    // road.
    if (c.ramp) s.Meet("Jump", true);
    EXPECT_EQ(s.referee->Jump, c.ramp) << "a ramp entered on the ground waits for the take-off";
    EXPECT_EQ(s.e->time().timeScale(), 1.0f);
    TakeOff(s);
    EXPECT_FALSE(s.watcher->Hit);
    EXPECT_TRUE(s.watcher->Run);
    EXPECT_FALSE(s.referee->Jump) << "the take-off consumes the flag";
    EXPECT_FLOAT_EQ(s.store().GetFloat(keys::Pitch), 0.03f);
    EXPECT_EQ(s.e->time().timeScale(), c.ramp ? 0.2f : 1.0f);
    EXPECT_EQ(s.camera->sideView, c.ramp);
    s.Seconds(c.landAfterReal);
    EXPECT_FLOAT_EQ(s.e->time().timeScale(), c.scaleBeforeLand);
    EXPECT_EQ(s.camera->sideView, c.scaleBeforeLand == 0.2f);
    // The effect object is on without a ramp too, so the end of a slow-motion jump is what
    // switches it off: on at 2.0 s, off at 3.3 s.
    EXPECT_EQ(s.jumpEffect->activeSelf(), !c.ramp || c.scaleBeforeLand == 0.2f);
    Land(s);
    EXPECT_TRUE(s.watcher->Hit);
    EXPECT_FALSE(s.watcher->Run);
    EXPECT_EQ(s.e->time().timeScale(), 1.0f) << "normal speed from the landing step";
    EXPECT_FALSE(s.camera->sideView);
    EXPECT_EQ(s.jumpEffect->activeSelf(), !c.ramp);
    EXPECT_FLOAT_EQ(s.store().GetFloat(keys::Pitch), 0.4f);
    // The landing must also cancel the pending failure call, or it would fire later with the wheel
    // on the road.
    EXPECT_FALSE(s.watcher->IsInvoking("LevelFail"));
  }
}

// What the run meets before it leaves the ground, which decides how the timeout ends it.
enum class Before { Nothing, Finish, Checkpoint };

TEST(CheckWheelColliderTest, TenSecondsOfGameTimeInTheAirEndTheRun) {
  const struct {
    const char* name;
    Before before;
    double airReal;  // real seconds in the air before landing (or before looking, when it stays up)
    bool pauseFor20s;  // paused for 20 real seconds 5 s after the take-off
    bool lands;
    bool released;
    const char* panel;  // "fail", "checkpoint" or "" a second after the timeout
    int32_t coinsAfter;
  } cases[] = {
      {"9.9 s then a landing: no failure", Before::Nothing, 9.9, false, true, false, "", 6},
      {"10 s: the failure panel, the attempt's coins cleared", Before::Nothing, 10.1, false, false, true, "fail", 0},
      {"10 s after the checkpoint: its panel, coins kept", Before::Checkpoint, 10.1, false, false, true,
       "checkpoint", 6},
      {"10 s after the finish: released, no panel", Before::Finish, 10.1, false, false, true, "", 6},
      {"20 s of pause put the timeout off by 20 s", Before::Nothing, 10.1 + 20, true, false, true, "fail", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from 6 stored coins lets the last check tell cleared (0) from kept (6).
    RefereeScene s([](SaveStore& st) { st.SetInt(keys::CoinsCollected, 6); }, &RefereeScene::WithRules);
    GameObject* bikeObject = s.e->CreateObject("Bike");
    auto* bike = bikeObject->AddComponent<BikeControl>();
    // Non-zero controls, so that finding them at zero later proves the timeout released them.
    bike->activeControl = true;
    bike->accelFwd = 1;
    bike->steerAmount = -0.4f;
    s.Steps(2);
    if (c.before == Before::Finish) s.Meet("Complete", true);
    if (c.before == Before::Checkpoint) s.Meet("SavePoint", true);
    TakeOff(s);
    if (c.pauseFor20s) {
      s.Seconds(5);
      s.hud->Pause();
      s.Seconds(20);
      EXPECT_TRUE(s.kit->canControl) << "25 real seconds in the air, only 5 of them game time";
      s.hud->Play();
      // With the pause, 30.1 real seconds split into 5 before, 20 paused and 5.1 here, which makes
      // 10.1 s of game time.
      s.Seconds(c.airReal - 25);
    } else {
      s.Seconds(c.airReal);
    }
    if (c.lands) {
      Land(s);
      EXPECT_FLOAT_EQ(s.store().GetFloat(keys::Pitch), 0.4f);
      // 9.9 + 2 = 11.9 s since the take-off, so a countdown that survived the landing would have
      // ended the run by now.
      s.Seconds(2);
    }
    // The whole release state is compared as one value, so a row without release only needs one
    // input to differ from it.
    EXPECT_EQ(s.kit->handbrakeInput == 1 && s.kit->motorInput == 0 && s.kit->steerInput == 0, c.released);
    EXPECT_EQ(!s.kit->canControl, c.released);
    EXPECT_EQ(!bike->activeControl && bike->accelFwd == 0 && bike->steerAmount == 0, c.released)
        << "the vehicle's own controls are released with the kit's";
    if (c.released && c.before != Before::Finish) {
      EXPECT_TRUE(s.referee->Yes);
      EXPECT_FALSE(s.uiAll->activeSelf());
      EXPECT_TRUE(s.kit->audioSource()->mute);
      EXPECT_FALSE(s.levelFail->activeSelf() || s.checkPoint->activeSelf()) << "the panel waits a second";
    }
    // The timeout was about 0.1 s ago, so 1.1 s more passes the panel's one second delay.
    s.Seconds(1.1);
    EXPECT_EQ(s.levelFail->activeSelf(), std::string(c.panel) == "fail");
    EXPECT_EQ(s.checkPoint->activeSelf(), std::string(c.panel) == "checkpoint");
    EXPECT_EQ(s.store().GetInt(keys::CoinsCollected), c.coinsAfter);
    if (c.before == Before::Finish) {
      EXPECT_FALSE(s.kit->audioSource()->mute) << "a decided run is left as it is";
    }
  }
}

TEST(CheckWheelColliderTest, ThePlayersVehicleIsWatchedOnItsRearWheel) {
  test::TestEngine e;
  // Held by pointer so it can be destroyed before the engine it was built on, at the end of the
  // test.
  auto physics = std::make_unique<PhysicsWorld>(*e);
  VehicleParts car;
  std::vector<std::string> errors;
  CheckWheelCollider* watcher = nullptr;
  GameObject* levelFail = nullptr;
  e->RegisterScene("InGame", [&](Engine& en) {
    const VehicleSpec* entry = test::Content().vehicles.Find(1, 1);
    ASSERT_NE(entry, nullptr);
    VehicleBuildOptions options;
    options.position = {0, 30, 0};  // nothing under it: it falls for good
    car = BuildPlayerVehicle(en, *entry, options, errors);
    levelFail = en.CreateObject("LevelFail");
    levelFail->SetActive(false);
    // The test sets only the panel. The watcher has to find the wheel on the built vehicle by
    // itself.
    watcher = car.root->AddComponent<CheckWheelCollider>();
    watcher->LevelFailUi = levelFail;
  });
  ASSERT_TRUE(e->LoadSceneNow("InGame"));
  ASSERT_TRUE(errors.empty()) << errors[0];
  e.Frames(2);
  ASSERT_NE(watcher->wheelCollider, nullptr);
  EXPECT_EQ(watcher->wheelCollider, car.control->wheels[1].collider);
  EXPECT_TRUE(watcher->Run);
  // 9.9 s stays just short of the timeout. The next 1.2 s bring it to 11.1, past both the ten
  // seconds and the panel's extra one.
  e.Seconds(9.9);
  EXPECT_TRUE(car.control->activeControl);
  e.Seconds(1.2);
  EXPECT_FALSE(car.control->activeControl);
  EXPECT_FALSE(KitCarController::instance->canControl);
  EXPECT_TRUE(levelFail->activeSelf());
  physics.reset();
  e.engine.reset();
}

}  // namespace
}  // namespace sw
