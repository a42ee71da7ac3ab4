// The racing kit's chase camera: stays `distance` behind and `height` above its target as it is
// drawn (Engine::RenderPose), easing its heading and height towards the target's, and looks at
// it. While `sideView` is set it swings round to watch the target from its left side (wanted
// heading = target heading - 90).
//
// It also carries the five drive-button operations a scene may bind on it; the kit does not know
// what they drive, so it forwards them to `driveHook`, which the game sets (nothing happens
// while the hook is empty). Booleans arrive as 1 or 0.
#pragma once

#include <functional>

#include "platform/scene/Engine.h"

namespace sw {

enum class KitDriveButton : uint8_t { AccelForward, AccelBack, Steer, HandBrake, Shift };

class KitCamera : public Component {
  SW_COMPONENT(KitCamera)
 public:
  static inline KitCamera* instance = nullptr;

  Transform* target = nullptr;
  float distance = 6.0f;         // horizontal, metres
  float height = 2.5f;           // above the target, metres
  float rotationDamping = 3.0f;  // per second; with frame time t a frame closes damping * t of the gap
  float heightDamping = 2.0f;
  bool sideView = false;

  std::function<void(KitDriveButton, float)> driveHook;

  static void DeclareOperations(OperationTable<KitCamera>& t) {
    t.Add("BikeAccelForward", &KitCamera::BikeAccelForward);
    t.Add("BikeAccelBack", &KitCamera::BikeAccelBack);
    t.Add("BikeSteer", &KitCamera::BikeSteer);
    t.Add("BikeHandBrake", &KitCamera::BikeHandBrake);
    t.Add("BikeShift", &KitCamera::BikeShift);
  }
  void BikeAccelForward(float amount) { Forward(KitDriveButton::AccelForward, amount); }
  void BikeAccelBack(float amount) { Forward(KitDriveButton::AccelBack, amount); }
  void BikeSteer(float amount) { Forward(KitDriveButton::Steer, amount); }
  void BikeHandBrake(bool on) { Forward(KitDriveButton::HandBrake, on ? 1.0f : 0.0f); }
  void BikeShift(bool on) { Forward(KitDriveButton::Shift, on ? 1.0f : 0.0f); }

  // The heading the camera eases towards, in degrees (of the target as drawn).
  float WantedHeading() const;

  void Awake() override;
  void LateUpdate() override;
  void OnCloned(const CloneMap& map) override;
  void OnDestroy() override;

 private:
  float WantedHeading(const Quat& targetRotation) const;
  void Forward(KitDriveButton button, float value) {
    if (driveHook) driveHook(button, value);
  }
};

}  // namespace sw
