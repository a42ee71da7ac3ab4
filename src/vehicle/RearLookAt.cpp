/*
 * Turns the object away from its target: with `position` zero, itself at z -2 and the target at z
 * 0, it faces -z.
 */
#include "vehicle/RearLookAt.h"

namespace sw {

void RearLookAt::Update() {
  if (!target) return;
  Transform& self = transform();
  self.localRotation = Quat::LookRotation(position + (self.localPosition - target->localPosition));
}

}  // namespace sw
