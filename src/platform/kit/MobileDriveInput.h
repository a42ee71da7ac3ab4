// The kit's input manager for touch screens: two steering controls (a wheel or a slider, value
// -1..1), two pairs of steering arrows, two pedal sets of three buttons, and the drive input's
// five slots, each bound to one of those buttons. Which controls are shown is the scene's
// business; the slots decide which buttons drive.
//
// Every frame, while KitCarController::instance can be controlled, it writes to it:
//   motorInput     = 1 while the accelerate slot's button is held, else 0
//   brakeInput     = 1 while the brake slot's button ("back") is held, else 0
//   handbrakeInput = 1 while the handbrake slot's button ("brake") is held, else 0
//   steerInput     = the value of the first visible steering control; with none visible,
//                    +1 for the steer-right arrow held, -1 for steer-left, 0 for both or neither.
// A hidden button never reads as held, so slots left on hidden controls do nothing.
#pragma once

#include <array>

#include "platform/ui/Widgets.h"

namespace sw {

class MobileDriveInput : public Component {
  SW_COMPONENT(MobileDriveInput)
 public:
  static inline MobileDriveInput* instance = nullptr;

  // Set numbers as the layouts name them: pedal sets 1 and 2, arrow pairs C and D.
  static constexpr int kFirstPedalSet = 1;
  static constexpr int kSecondPedalSet = 2;
  static constexpr int kArrowsC = 1;
  static constexpr int kArrowsD = 2;

  struct PedalSet {
    Button* accelerate = nullptr;
    Button* back = nullptr;
    Button* brake = nullptr;
  };
  struct ArrowPair {
    Button* left = nullptr;
    Button* right = nullptr;
  };
  struct Slots {
    Button* accelerate = nullptr;
    Button* brake = nullptr;
    Button* handbrake = nullptr;
    Button* steerLeft = nullptr;
    Button* steerRight = nullptr;
  };

  std::array<Slider*, 2> steeringControls{};  // layouts A and B
  std::array<ArrowPair, 2> arrowPairs{};      // C and D
  std::array<PedalSet, 2> pedalSets{};        // first and second
  Slots slots;                                // the scene's defaults until assigned

  static void DeclareOperations(OperationTable<MobileDriveInput>& t) {
    t.Add("AssignPedalSet", &MobileDriveInput::AssignPedalSet);
    t.Add("AssignSteerArrows", &MobileDriveInput::AssignSteerArrows);
  }
  // Accelerate, brake and handbrake slots take the set's accelerate, back and brake buttons.
  // A set number other than 1 or 2 is logged and changes nothing.
  void AssignPedalSet(int set);
  // Steer-left and steer-right slots take the pair's arrows (kArrowsC or kArrowsD).
  void AssignSteerArrows(int pair);

  // The steering value the controls give now (see the top of the file).
  float SteerValue() const;

  void Awake() override;
  void Update() override;
  void OnCloned(const CloneMap& map) override;
  void OnDestroy() override;
};

}  // namespace sw
