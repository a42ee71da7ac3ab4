// Pans, turns and zooms an orthographic camera by touch: one finger drags the view, two fingers
// drag it by their middle, turn it about its own z by the turn of the line between them, and
// zoom by how far apart they are. The view under the fingers stays under the fingers.
// Nothing is remembered across a lift: a new touch starts a new drag.
#pragma once

#include <optional>

#include "platform/render/Camera.h"

namespace sw {

class TouchCamera : public Component {
  SW_COMPONENT(TouchCamera)
 public:
  void Update() override;

 private:
  // Screen positions of the fingers last frame (touch 0 and touch 1), the vector between them
  // and its length.
  std::optional<Vec3> oldTouchPositions_[2];
  Vec3 oldTouchVector_;
  float oldTouchDistance_ = 0;
};

}  // namespace sw
