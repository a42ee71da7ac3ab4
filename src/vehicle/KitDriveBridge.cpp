/*
 * Feeds the racing kit's inputs to BikeControl by two paths. The camera hook writes whichever
 * BikeControl is the current instance when a button reports, while FixedUpdate polls the kit
 * controller and writes the one on its own object.
 */
#include "vehicle/KitDriveBridge.h"

#include "platform/kit/KitCarController.h"
#include "vehicle/BikeControl.h"

namespace sw {

void KitDriveBridge::Awake() { bike_ = GetComponent<BikeControl>(); }

// Every Awake of the scene has run by now, so the kit camera has published itself.
void KitDriveBridge::Start() {
  if (KitCamera::instance) HookCameraButtons(*KitCamera::instance);
}

void KitDriveBridge::HookCameraButtons(KitCamera& camera) {
  camera.driveHook = [](KitDriveButton button, float value) {
    BikeControl* bike = BikeControl::instance;
    if (!bike) return;
    switch (button) {
      case KitDriveButton::AccelForward:
        bike->accelFwd = value;
        break;
      case KitDriveButton::AccelBack:
        bike->accelBack = value;
        break;
      case KitDriveButton::Steer:
        bike->steerAmount = value;
        break;
      case KitDriveButton::HandBrake:
        bike->brake = value != 0;
        break;
      case KitDriveButton::Shift:
        bike->shift = value != 0;
        break;
    }
  };
}

void KitDriveBridge::FixedUpdate() {
  const KitCarController* kit = KitCarController::instance;
  if (!bike_) bike_ = GetComponent<BikeControl>();  // added at run time before BikeControl
  if (!bike_ || !kit) return;
  // Tested before the mode, so a release reaches every mode; nothing here sets activeControl back
  // to true.
  if (!kit->canControl) {
    bike_->activeControl = false;
    return;
  }
  if (bike_->controlMode != ControlMode::touch) return;
  bike_->accelFwd = kit->motorInput;
  // Negated because BikeControl takes reverse as a negative value: a brake input of 0.6 arrives as
  // -0.6.
  bike_->accelBack = -kit->brakeInput;
  bike_->steerAmount = kit->steerInput;
  bike_->brake = kit->handbrakeInput > 0.5f;
}

}  // namespace sw
