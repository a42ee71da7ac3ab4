// Pops an interface element in when it is shown: each time its object becomes active it grows by
// a scale-from tween of the tweening service, from nothing (`StoB`) or from `myVectorBS`
// (`BtoS`) to its full size. Its animator, if any, is held still while it grows and started in
// `TweenComplete`: at the end of the growth from nothing, at the start of the one from
// `myVectorBS` (which also switches the object's image on then).
#pragma once

#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"

namespace sw {

class ScaleEffectHandler : public Component {
  SW_COMPONENT(ScaleEffectHandler)
 public:
  Animator* myAnimator = nullptr;
  float scaleTime = 0.35f;  // seconds of game time
  float scaleDelay = 0;
  Vec3 myVectorBS{1.2f, 1.2f, 1.2f};  // where the growth of BtoS starts
  bool StoB = true;
  bool BtoS = false;

  static void DeclareOperations(OperationTable<ScaleEffectHandler>& t) {
    t.Add("TweenComplete", &ScaleEffectHandler::TweenComplete);
  }

  void TweenComplete();

  void OnEnable() override;
  void OnCloned(const CloneMap& map) override;
};

}  // namespace sw
