// A visible wheel of a procedural vehicle (tyre and rim, on the axle beside the centre-line wheel
// that the drive controller turns): after every frame's updates it takes the wheel's spin from
// that wheel object and, at the front, the steer angle of the controller's front wheel collider,
// so the tyre rolls and steers as the vehicle drives. In a wheelie it goes up with the body,
// which pitches about the rear axle, so it stays in its arch.
#pragma once

#include "platform/scene/Engine.h"

namespace sw {

class BikeControl;

class ModelWheel : public Component {
  SW_COMPONENT(ModelWheel)
 public:
  Transform* spin = nullptr;       // the controller's wheel object; its local turn is the spin
  BikeControl* control = nullptr;  // its front wheel collider's steer angle, its wheelie
  bool steers = false;
  Vec3 rest;   // the wheel's place on its axle
  Vec3 pivot;  // what the body pitches about, in the vehicle root's frame (the axle's parent)

  void LateUpdate() override;
  void OnCloned(const CloneMap& map) override;
};

}  // namespace sw
