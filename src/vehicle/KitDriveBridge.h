// How the racing kit's on-screen controls drive the player's vehicle. The kit's input manager
// writes KitCarController::instance every frame; this component, on the vehicle's root next to
// BikeControl, copies those inputs into BikeControl every physics step:
//
//   while the kit controller can be controlled, and only in ControlMode::touch:
//     accelFwd    = motorInput
//     accelBack   = -brakeInput          (BikeControl takes accelFwd when it is not 0, else this)
//     steerAmount = steerInput
//     brake       = handbrakeInput > 0.5
//   once it cannot (the airborne failure released it): activeControl = false, in every mode, so
//   the vehicle coasts whatever drives it.
//
// Order: components run in creation order within a physics step. Added before BikeControl, the
// copy lands in the same step; added after, it lands one step (0.02 s) later, which is harmless.
// The vehicle builder adds it first. While a kit controller exists, touch mode takes its inputs
// over whatever the drive-button operations wrote: a scene drives through one or the other.
//
// It also points the kit camera's drive buttons at the same BikeControl fields the chase
// camera's buttons write (SmoothFollow), so a scene may bind the buttons on either camera.
#pragma once

#include "platform/kit/KitCamera.h"
#include "platform/scene/Engine.h"

namespace sw {

class BikeControl;

class KitDriveBridge : public Component {
  SW_COMPONENT(KitDriveBridge)
 public:
  // The BikeControl it writes: the one on its own object.
  BikeControl* bike() const { return bike_; }

  // Makes `camera`'s drive buttons write BikeControl::instance as SmoothFollow's do.
  static void HookCameraButtons(KitCamera& camera);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  BikeControl* bike_ = nullptr;
};

}  // namespace sw
