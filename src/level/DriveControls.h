// The on-screen driving controls of a level and the four steering layouts:
//
//   "Stearing"  layout  steering shown            pedals shown  slots assigned when confirmed
//   0           A       the wheel (steering A)    first set     pedals: first set
//   1           B       the slider (steering B)   second set    pedals: second set
//   2           C       arrows C                  first set     pedals: first set, steer: arrows C
//   3           D       arrows D                  second set    pedals: second set, steer: arrows D
//
// Everything starts hidden. At level start the stored layout is switched on once (nothing is
// hidden then), and only B and D move slots off the scene's defaults (first set, arrows C). A
// confirmed choice (ApplyLayout) shows its controls, hides the others and assigns the slots.
// A quick chooser popup offers the wheel (layout A) or the arrows (layout C) without touching
// the pedals or the slots.
#pragma once

#include <array>

#include "platform/kit/MobileDriveInput.h"

namespace sw {

class DriveControls : public Component {
  SW_COMPONENT(DriveControls)
 public:
  static constexpr int kLayoutA = 0, kLayoutB = 1, kLayoutC = 2, kLayoutD = 3;

  MobileDriveInput* input = nullptr;
  std::array<GameObject*, 2> steering{};  // A, B
  std::array<GameObject*, 2> arrows{};    // C, D: each the parent of a pair
  std::array<GameObject*, 2> pedals{};    // first, second: each the parent of a set
  GameObject* chooser = nullptr;          // the quick chooser popup

  static void DeclareOperations(OperationTable<DriveControls>& t) {
    t.Add("ApplyLayout", &DriveControls::ApplyLayout);
    t.Add("OpenChooser", &DriveControls::OpenChooser);
    t.Add("CloseChooser", &DriveControls::CloseChooser);
    t.Add("ChooseSteering", &DriveControls::ChooseSteering);
    t.Add("ChooseArrows", &DriveControls::ChooseArrows);
  }

  // A stored layout outside 0..3 counts as D, as the settings' chooser names it.
  static int LayoutOf(int stored) { return stored >= 0 && stored <= 3 ? stored : kLayoutD; }

  void ApplyLayout(int layout);
  void OpenChooser();
  void CloseChooser();
  void ChooseSteering();
  void ChooseArrows();

  void Start() override;
  void OnCloned(const CloneMap& map) override;
};

// Builds the controls of every layout (hidden), the drive input with its default slots, and the
// quick chooser with the button that opens it, under a root object named "DriveControls".
DriveControls* BuildDriveControls(Engine& engine);

}  // namespace sw
