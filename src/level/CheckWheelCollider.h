// Watches one wheel of the player's vehicle every physics step and turns its contact with the
// ground into two course events:
//   - a take-off from a jump ramp (CheckCollider::Jump set) slows the game to kJumpTimeScale with
//     the kit camera in its side view until the wheel lands or "StopJump" runs 0.6 s of game
//     time later;
//   - 10 s of game time in the air ("LevelFail") ends the run: the driving is released (the kit
//     car controller and BikeControl both, so the vehicle never drives on), the HUD goes and,
//     a second later ("DelayFail"), the checkpoint panel or the failure panel opens. Landing
//     first cancels it. The referee's latch `Yes` keeps it from ending a decided run.
// Both timers are delayed calls on game time, so a pause holds them.
//
// The watched wheel: `wheelCollider` when the scene sets it, else a wheel collider on the
// component's own object, else the rear wheel of the BikeControl on its object (the player's
// vehicle builds its wheel colliders when it wakes, so a scene cannot name them beforehand).
#pragma once

#include "platform/physics/Physics.h"

namespace sw {

class CheckWheelCollider : public Component {
  SW_COMPONENT(CheckWheelCollider)
 public:
  static inline CheckWheelCollider* instance = nullptr;

  static constexpr float kJumpTimeScale = 0.2f;
  static constexpr float kJumpSeconds = 0.6f;     // game time: 3 s of real time at 0.2
  static constexpr float kAirborneSeconds = 10;   // game time in the air that ends the run
  static constexpr float kFailPanelSeconds = 1;
  static constexpr float kPitchLanded = 0.4f;
  static constexpr float kPitchAirborne = 0.03f;

  WheelCollider* wheelCollider = nullptr;
  WheelHit wheelHit;
  bool Hit = false;         // the wheel touched ground in the last step
  bool Run = false;         // airborne: "LevelFail" is pending
  bool OnPartical = true;   // on the ground; nothing reads it
  GameObject* UIAll = nullptr;        // root of the HUD, hidden on failure
  GameObject* LevelFailUi = nullptr;  // failure panel

  static void DeclareOperations(OperationTable<CheckWheelCollider>& t);

  void StopJump();
  void LevelFail();
  void DelayFail();

  // The rear wheel collider of the BikeControl on `vehicle` (built when the controller wakes), or
  // null.
  static WheelCollider* RearWheelOf(const GameObject& vehicle);

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;
};

}  // namespace sw
