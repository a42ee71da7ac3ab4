// A marker drawn only by a scene editor: a line half a unit along the object's forward
// direction and a cube at its pose. Play draws nothing; Describe tells a viewer what to draw.
#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Engine.h"

namespace sw {

struct GizmoDrawing {
  Vec3 lineFrom;
  Vec3 lineTo;
  Vec3 cubeCentre;
  Quat cubeRotation;
  float cubeSize = 1;
  Color color;
};

class GizmoObject : public Component {
  SW_COMPONENT(GizmoObject)
 public:
  Color GColor;
  float GSize = 1;

  GizmoDrawing Describe() const;
};

}  // namespace sw
