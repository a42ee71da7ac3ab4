/*
 * Stops the object's own animator on trigger contact with a "Base" collider; nothing here restarts
 * it.
 */
#include "vehicle/CollideOfObj.h"

#include "platform/anim/Animator.h"

namespace sw {

void CollideOfObj::OnTriggerEnter(Collider& other) {
  if (other.tag() != "Base") return;
  if (Animator* a = GetComponent<Animator>()) a->SetEnabled(false);
}

}  // namespace sw
