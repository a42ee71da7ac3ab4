#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/EngineFixture.h"
#include "platform/kit/KitCarController.h"
#include "core/SaveKeys.h"
#include "level/DriveControls.h"

namespace sw {
namespace {

// The driving controls built into a scene, with the stored layout set before it loads.
struct Controls {
  test::TestEngine e;
  DriveControls* controls = nullptr;

  explicit Controls(int stored) {
    e.store->SetInt(keys::Stearing, stored);
    e->RegisterScene("InGame", [this](Engine& en) { controls = BuildDriveControls(en); });
    EXPECT_TRUE(e->LoadSceneNow("InGame"));
    e.Frames(1);
  }
  bool Shown(const char* name) const {
    GameObject* go = e.engine->FindIncludingInactive(name);
    EXPECT_NE(go, nullptr) << name;
    return go && go->activeInHierarchy();
  }
  // Which of the six control groups are shown, as letters: A B (steering), C D (arrows),
  // 1 2 (pedal sets).
  std::string Groups() const {
    std::string s;
    for (auto [name, letter] : {std::pair{"SteeringA", 'A'}, {"SteeringB", 'B'}, {"ArrowsC", 'C'}, {"ArrowsD", 'D'},
                                {"PedalsFirst", '1'}, {"PedalsSecond", '2'}})
      if (Shown(name)) s += letter;
    return s;
  }
  // The buttons in the drive input's slots, by object name.
  std::string Slots() const {
    const MobileDriveInput::Slots& sl = controls->input->slots;
    std::string s;
    for (Button* b : {sl.accelerate, sl.brake, sl.handbrake, sl.steerLeft, sl.steerRight}) {
      if (!s.empty()) s += ' ';
      s += b ? b->gameObject().name : "-";
    }
    return s;
  }
};

const char* const kFirstSetArrowsC = "Accelerate1 Back1 Brake1 SteerLeftC SteerRightC";
const char* const kSecondSetArrowsC = "Accelerate2 Back2 Brake2 SteerLeftC SteerRightC";
const char* const kSecondSetArrowsD = "Accelerate2 Back2 Brake2 SteerLeftD SteerRightD";

struct LayoutCase {
  int stored;
  const char* groups;
  const char* slots;
};

TEST(DriveControlsTest, TheStoredLayoutSwitchesOnItsControlsAtLevelStart) {
  // Only B and D move slots off the defaults at start; a value out of range counts as D.
  const LayoutCase cases[] = {{0, "A1", kFirstSetArrowsC},
                              {1, "B2", kSecondSetArrowsC},
                              {2, "C1", kFirstSetArrowsC},
                              {3, "D2", kSecondSetArrowsD},
                              {7, "D2", kSecondSetArrowsD}};
  for (const LayoutCase& c : cases) {
    Controls s(c.stored);
    EXPECT_EQ(s.Groups(), c.groups) << "stored " << c.stored;
    EXPECT_EQ(s.Slots(), c.slots) << "stored " << c.stored;
    EXPECT_FALSE(s.Shown("ControlsChooser"));
  }
}

TEST(DriveControlsTest, AConfirmedLayoutShowsOnlyItsControlsAndTakesItsSlots) {
  // From D (second set, arrows D) through every layout: C takes arrows C back, A and B keep
  // the arrows they had.
  Controls s(3);
  const LayoutCase steps[] = {{2, "C1", kFirstSetArrowsC},
                              {1, "B2", kSecondSetArrowsC},
                              {3, "D2", kSecondSetArrowsD},
                              {0, "A1", "Accelerate1 Back1 Brake1 SteerLeftD SteerRightD"}};
  for (const LayoutCase& c : steps) {
    s.controls->ApplyLayout(c.stored);
    EXPECT_EQ(s.Groups(), c.groups) << "layout " << c.stored;
    EXPECT_EQ(s.Slots(), c.slots) << "layout " << c.stored;
  }
  EXPECT_EQ(s.e.store->GetInt(keys::Stearing), 3);  // applying is not choosing: nothing stored
}

TEST(DriveControlsTest, TheQuickChooserSwapsTheWheelAndTheArrowsAndStoresTheChoice) {
  Controls s(1);  // B: the slider and the second set
  s.e->Find("ChooserOpen")->GetComponent<Button>()->Press();
  EXPECT_TRUE(s.Shown("ControlsChooser"));
  s.e->Find("ChooseArrows")->GetComponent<Button>()->Press();
  EXPECT_FALSE(s.Shown("ControlsChooser"));
  EXPECT_EQ(s.e.store->GetInt(keys::Stearing), 2);
  EXPECT_EQ(s.Groups(), "BC2");  // the chooser neither hides B nor changes pedals or slots
  EXPECT_EQ(s.Slots(), kSecondSetArrowsC);

  s.controls->OpenChooser();
  s.e->Find("ChooseWheel")->GetComponent<Button>()->Press();
  EXPECT_EQ(s.e.store->GetInt(keys::Stearing), 0);
  EXPECT_EQ(s.Groups(), "AB2");

  s.controls->OpenChooser();
  s.e->Find("ChooserClose")->GetComponent<Button>()->Press();
  EXPECT_FALSE(s.Shown("ControlsChooser"));
  EXPECT_EQ(s.e.store->GetInt(keys::Stearing), 0);
}

TEST(DriveControlsTest, TheShownControlsDriveTheKitCar) {
  Controls s(0);
  auto* car = s.e->CreateObject("Car")->AddComponent<KitCarController>();
  Slider* wheel = s.e->Find("SteeringA")->GetComponent<Slider>();
  wheel->SetDragging(true);
  wheel->SetValue(-0.5f);
  s.e->FindIncludingInactive("Accelerate2")->GetComponent<Button>()->SetHeld(true);  // hidden: not held
  s.e.Frames(1);
  EXPECT_FLOAT_EQ(car->steerInput, -0.5f);
  EXPECT_FLOAT_EQ(car->motorInput, 0.0f);
  s.e->Find("Accelerate1")->GetComponent<Button>()->SetHeld(true);
  s.e.Frames(1);
  EXPECT_FLOAT_EQ(car->motorInput, 1.0f);

  // Layout D: the wheel is hidden, so the arrows steer; the second set drives.
  s.controls->ApplyLayout(3);
  for (const char* name : {"SteerRightD", "Back2", "Accelerate2"})
    s.e->Find(name)->GetComponent<Button>()->SetHeld(true);
  s.e.Frames(1);
  EXPECT_FLOAT_EQ(car->steerInput, 1.0f);
  EXPECT_FLOAT_EQ(car->motorInput, 1.0f);
  EXPECT_FLOAT_EQ(car->brakeInput, 1.0f);
  EXPECT_FLOAT_EQ(wheel->value(), 0.0f);  // hidden, it let go and came back to straight
}

}  // namespace
}  // namespace sw
