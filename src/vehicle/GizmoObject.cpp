/*
 * Derives the marker from the object's current world pose at each call, keeping no copy.
 */
#include "vehicle/GizmoObject.h"

namespace sw {

GizmoDrawing GizmoObject::Describe() const {
  const Transform& t = transform();
  Vec3 p = t.position();
  return {p, p + t.forward() * 0.5f, p, t.rotation(), GSize, GColor};
}

}  // namespace sw
