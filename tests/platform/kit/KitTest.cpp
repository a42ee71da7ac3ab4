// The racing kit: slots and layouts of the on-screen controls, held buttons to car inputs, the
// release, and the chase camera's side view.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Mathf.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitCarController.h"
#include "platform/kit/MobileDriveInput.h"
#include "platform/scene/EngineFixture.h"

namespace sw {
namespace {

// The scene the driving HUD would build: every control, all shown, slots on the first set and
// set C's arrows.
class KitTest : public ::testing::Test {
 protected:
  // Builds the scene and loads it. `car` and `input` are filled by the scene's builder, so they
  // can be used once the load has gone through.
  void SetUp() override {
    e->RegisterScene("S", [this](Engine& en) {
      car = en.CreateObject("Car")->AddComponent<KitCarController>();
      input = en.CreateObject("Controls")->AddComponent<MobileDriveInput>();
      for (int i = 0; i < 2; ++i) {
        // Index 0 gives the names ending in 1, such as "Left1" and "Accel1". Find looks the
        // buttons up by these names.
        std::string n = std::to_string(i + 1);
        Slider* s = en.CreateObject("Steering" + n)->AddComponent<Slider>();
        // Lets the control take negative values, which steer left; one case below sets -0.4.
        s->minValue = -1;
        input->steeringControls[static_cast<size_t>(i)] = s;
        input->arrowPairs[static_cast<size_t>(i)] = {MakeButton(en, "Left" + n), MakeButton(en, "Right" + n)};
        // The order inside a set matters: the second button feeds the brake slot and the third,
        // named "Brake", feeds the handbrake slot.
        input->pedalSets[static_cast<size_t>(i)] = {MakeButton(en, "Accel" + n), MakeButton(en, "Back" + n),
                                                    MakeButton(en, "Brake" + n)};
      }
      input->AssignPedalSet(MobileDriveInput::kFirstPedalSet);
      input->AssignSteerArrows(MobileDriveInput::kArrowsC);
    });
    // A fatal failure in SetUp makes GoogleTest skip the test body, so tests never run with null
    // pointers after a failed load.
    ASSERT_TRUE(e->LoadSceneNow("S"));
  }
  static Button* MakeButton(Engine& en, const std::string& name) {
    return en.CreateObject(name)->AddComponent<Button>();
  }
  // The name must belong to an object made in SetUp, as the result is used without a null check.
  Button* Find(const char* name) { return e->Find(name)->GetComponent<Button>(); }
  // Both steering controls start out shown, and a shown one overrides the arrows, so a test about
  // arrows has to hide them first.
  void ShowSteering(bool a, bool b) {
    input->steeringControls[0]->gameObject().SetActive(a);
    input->steeringControls[1]->gameObject().SetActive(b);
  }

  test::TestEngine e;
  KitCarController* car = nullptr;
  MobileDriveInput* input = nullptr;
};

TEST_F(KitTest, LayoutAssignmentsFillTheSlots) {
  input->AssignPedalSet(MobileDriveInput::kSecondPedalSet);
  input->AssignSteerArrows(MobileDriveInput::kArrowsD);
  // A reference, so the checks after the second pair of calls see the current slots and not a copy
  // taken earlier.
  const MobileDriveInput::Slots& s = input->slots;
  EXPECT_EQ(s.accelerate, Find("Accel2"));
  EXPECT_EQ(s.brake, Find("Back2"));
  EXPECT_EQ(s.handbrake, Find("Brake2"));
  EXPECT_EQ(s.steerLeft, Find("Left2"));
  EXPECT_EQ(s.steerRight, Find("Right2"));

  input->AssignPedalSet(0);  // no such set: logged, nothing changes
  input->AssignSteerArrows(3);
  EXPECT_EQ(s.accelerate, Find("Accel2"));
  EXPECT_EQ(s.steerLeft, Find("Left2"));
}

// Buttons held together and the four car inputs expected one frame later. Steer runs from -1 for
// left to 1 for right.
struct HeldCase {
  const char* name;
  std::vector<const char*> held;
  float steering;  // value of the shown steering control; NAN: no steering control shown
  float motor, brake, handbrake, steer;
};

class KitHeldTest : public KitTest, public ::testing::WithParamInterface<HeldCase> {};

// Sets up the controls, runs one frame and compares the car's inputs. The comparison is exact
// because the inputs are 0, 1, -1 or the control's own value passed through unchanged.
TEST_P(KitHeldTest, HeldSlotButtonsBecomeTheCarInputs) {
  const HeldCase& c = GetParam();
  // NAN equals nothing, itself included, so the marker has to be tested with isnan.
  bool wheel = !std::isnan(c.steering);
  ShowSteering(wheel, false);
  if (wheel) input->steeringControls[0]->SetValue(c.steering);
  for (const char* b : c.held) Find(b)->SetHeld(true);
  e.Frames(1);
  EXPECT_EQ(car->motorInput, c.motor);
  EXPECT_EQ(car->brakeInput, c.brake);
  EXPECT_EQ(car->handbrakeInput, c.handbrake);
  EXPECT_EQ(car->steerInput, c.steer);
}

// In the second held case "Back1" gives brake 1, "Brake1" gives handbrake 1 and "Left1" gives
// steer -1. With both arrows held, -1 and 1 add up to 0.
INSTANTIATE_TEST_SUITE_P(
    Buttons, KitHeldTest,
    ::testing::Values(HeldCase{"Nothing", {}, NAN, 0, 0, 0, 0},
                      HeldCase{"AccelerateAndRightArrow", {"Accel1", "Right1"}, NAN, 1, 0, 0, 1},
                      HeldCase{"BackAndBrakeLeftArrow", {"Back1", "Brake1", "Left1"}, NAN, 0, 1, 1, -1},
                      HeldCase{"BothArrowsCancel", {"Left1", "Right1"}, NAN, 0, 0, 0, 0},
                      // buttons outside the slots drive nothing
                      HeldCase{"OtherSetIgnored", {"Accel2", "Back2", "Right2"}, NAN, 0, 0, 0, 0},
                      // a shown steering control wins over the arrows
                      HeldCase{"SteeringControl", {"Right1"}, -0.4f, 0, 0, 0, -0.4f}),
    [](const auto& info) { return std::string(info.param.name); });

// No frame runs between hiding and showing, so the hold has to be dropped by the switch itself.
// Otherwise a button hidden while pressed would come back still driving the car.
TEST_F(KitTest, HiddenButtonsLetGo) {
  Button* accel = Find("Accel1");
  accel->SetHeld(true);
  accel->gameObject().SetActive(false);
  accel->gameObject().SetActive(true);
  e.Frames(1);
  EXPECT_FALSE(accel->held());
  EXPECT_EQ(car->motorInput, 0.0f);
}

TEST_F(KitTest, ReleaseStopsTheControlsWriting) {
  ShowSteering(false, false);
  Find("Accel1")->SetHeld(true);
  Find("Right1")->SetHeld(true);
  e.Frames(1);
  // Proves that the held buttons reach the car. Without this the zeros below could come from
  // controls that never worked.
  ASSERT_EQ(car->motorInput, 1.0f);
  car->ReleaseControls();
  // The buttons stay held through these frames, so a control that kept writing would bring the
  // motor back to 1.
  e.Frames(5);
  EXPECT_FALSE(car->canControl);
  // No handbrake button is held, so this value comes from the release.
  EXPECT_EQ(car->handbrakeInput, 1.0f);
  EXPECT_EQ(car->motorInput, 0.0f);
  EXPECT_EQ(car->brakeInput, 0.0f);
  EXPECT_EQ(car->steerInput, 0.0f);
}

// SetUp adds no AudioSource by hand, so the controller must have provided the one found on its own
// object.
TEST_F(KitTest, CarControllerHasAnAudioSource) {
  ASSERT_NE(car->audioSource(), nullptr);
  EXPECT_EQ(car->audioSource(), car->GetComponent<AudioSource>());
  EXPECT_EQ(KitCarController::instance, car);
}

// A camera that snaps (damping * frame time >= 1) shows where it wants to be.
class KitCameraTest : public ::testing::TestWithParam<std::tuple<float, bool>> {};

// Runs for three headings with the side view off and on, six cases in all. The target stands away
// from the origin, so a camera that ignored its position would fail.
TEST_P(KitCameraTest, SideViewWatchesFromTheTargetsLeft) {
  auto [heading, side] = GetParam();
  test::TestEngine e;
  KitCamera* cam = nullptr;
  Transform* target = nullptr;
  e->RegisterScene("S", [&](Engine& en) {
    target = &en.CreateObject("Target")->transform;
    cam = en.CreateObject("Camera")->AddComponent<KitCamera>();
    cam->target = target;
    // At 1000, a frame of 1 ms or longer already brings the product to 1, so the camera arrives
    // without easing and the checks need no settling time.
    cam->rotationDamping = cam->heightDamping = 1000;
  });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  target->localPosition = {3, 1, -2};
  target->SetLocalEulerAngles({0, heading, 0});
  cam->sideView = side;
  e.Frames(2);
  // The side view turns the camera a quarter turn from the target's heading: 30 becomes -60.
  float wanted = side ? heading - 90 : heading;
  // The camera may report -60 as 300; DeltaAngle treats the two as the same angle.
  EXPECT_NEAR(Mathf::DeltaAngle(cam->transform().eulerAngles().y, wanted), 0.0f, 1e-2f);
  // behind the target along the wanted heading, `height` above it, looking at it
  Vec3 expect = target->position() - Quat::Euler(0, wanted, 0) * Vec3::Forward() * cam->distance;
  Vec3 p = cam->transform().position();
  EXPECT_NEAR(p.x, expect.x, 1e-3f);
  EXPECT_NEAR(p.z, expect.z, 1e-3f);
  // The 1 is the target's own height, set above.
  EXPECT_NEAR(p.y, 1 + cam->height, 1e-3f);
  Vec3 look = (target->position() - p).Normalized();
  // The dot product of two unit vectors is 1 when they point the same way. The tolerance lets the
  // view be off by about 0.8 degrees.
  EXPECT_NEAR(Vec3::Dot(look, cam->transform().forward()), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Headings, KitCameraTest,
                         ::testing::Combine(::testing::Values(0.0f, 30.0f, 200.0f), ::testing::Bool()));

TEST(KitCameraButtons, DriveButtonsGoThroughTheHook) {
  test::TestEngine e;
  KitCamera* cam = e->CreateObject("Camera")->AddComponent<KitCamera>();
  std::vector<std::pair<KitDriveButton, float>> got;
  // The result is true even though nobody listens, so it does not tell whether a button had an
  // effect.
  EXPECT_TRUE(cam->CallOperation("BikeSteer", 0.5f));  // no hook yet: nothing happens
  cam->driveHook = [&](KitDriveButton b, float v) { got.emplace_back(b, v); };
  EXPECT_TRUE(cam->CallOperation("BikeAccelForward", 1.0f));
  EXPECT_TRUE(cam->CallOperation("BikeAccelBack", -1.0f));
  EXPECT_TRUE(cam->CallOperation("BikeSteer", -0.5f));
  // Booleans reach the hook as numbers: true as 1, false as 0.
  EXPECT_TRUE(cam->CallOperation("BikeHandBrake", true));
  EXPECT_TRUE(cam->CallOperation("BikeShift", false));
  using P = std::pair<KitDriveButton, float>;
  // Comparing the full list also checks the order, and that the steer of 0.5 sent before the hook
  // was set is not delivered late.
  EXPECT_EQ(got, (std::vector<P>{P{KitDriveButton::AccelForward, 1.0f}, P{KitDriveButton::AccelBack, -1.0f},
                                 P{KitDriveButton::Steer, -0.5f}, P{KitDriveButton::HandBrake, 1.0f},
                                 P{KitDriveButton::Shift, 0.0f}}));
}

}  // namespace
}  // namespace sw
