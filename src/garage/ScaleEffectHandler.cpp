/*
 * Restarts a scale tween whenever the object is enabled and gives control back to the animator
 * through a callback the tween makes by name, which must match the name DeclareOperations
 * registers.
 */
#include "garage/ScaleEffectHandler.h"

#include "platform/tween/Tween.h"
#include "platform/ui/Widgets.h"

namespace sw {

void ScaleEffectHandler::OnEnable() {
  if (myAnimator) myAnimator->SetEnabled(false);
  GameObject& self = gameObject();
  // A pop still running from the last time it was shown would fight the new one.
  Tween::Stop(self);
  if (StoB) {
    // A from-tween ends at the scale the object has when it starts, so the half-grown scale of a
    // stopped pop must be reset first.
    transform().localScale = Vec3::One();
    Tween::ScaleFrom(self, {{"Scale", Vec3::Zero()},
                            {"time", scaleTime},
                            {"delay", scaleDelay},
                            {"oncomplete", "TweenComplete"},
                            {"oncompletetarget", &self}});
  }
  if (BtoS) {
    transform().localScale = Vec3::One();
    Tween::ScaleFrom(self, {{"Scale", myVectorBS},
                            {"time", scaleTime},
                            {"delay", scaleDelay},
                            {"onstart", "TweenComplete"},
                            {"onstarttarget", &self}});
  }
}

void ScaleEffectHandler::TweenComplete() {
  if (myAnimator) myAnimator->SetEnabled(true);
  if (BtoS)
    if (Image* image = GetComponent<Image>()) image->SetEnabled(true);
}

// Without the remapping a clone could drive its source's animator.
void ScaleEffectHandler::OnCloned(const CloneMap& map) { myAnimator = map.Map(myAnimator); }

}  // namespace sw
