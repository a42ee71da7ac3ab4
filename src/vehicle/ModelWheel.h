// A visible wheel of a procedural vehicle (tyre and rim, on the axle beside the centre-line wheel
// that the drive controller turns): after every frame's updates it takes the wheel's spin from
// that wheel object and, at the front, the steer angle of the controller's front wheel collider,
// so the tyre rolls and steers as the vehicle drives.
#pragma once

#include "platform/scene/Engine.h"

namespace sw {

class BikeControl;

class ModelWheel : public Component {
  SW_COMPONENT(ModelWheel)
 public:
  Transform* spin = nullptr;        // the controller's wheel object; its local turn is the spin
  BikeControl* control = nullptr;   // whose front wheel collider gives the steer angle
  bool steers = false;

  void LateUpdate() override;
  void OnCloned(const CloneMap& map) override;
};

}  // namespace sw
