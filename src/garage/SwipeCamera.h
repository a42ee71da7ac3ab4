// Pans a camera by dragging with the primary pointer (mouse button 0): the world point under the
// pointer where the drag began follows the pointer, on the plane at the camera's height in front
// of the main camera. The camera goes there at `speed` world units a second and carries on after
// the button is let go until it arrives.
#pragma once

#include "platform/scene/Engine.h"

namespace sw {

class swipeCamera : public Component {
  SW_COMPONENT(swipeCamera)
 public:
  float speed = 2;

  bool moving() const { return moving_; }
  const Vec3& targetPosition() const { return targetPosition_; }

  void Update() override;

 private:
  Vec3 hitPosition_;     // the pointer where the drag began (screen pixels)
  Vec3 cameraPosition_;  // the camera's position then
  Vec3 targetPosition_;
  bool moving_ = false;
};

}  // namespace sw
