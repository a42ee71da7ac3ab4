// Keeps an object facing along `position` plus its offset from `target` (both in the parent's
// space), e.g. a mirror or a rear marker that turns away from what it watches.
#pragma once

#include "platform/scene/Engine.h"

namespace sw {

class RearLookAt : public Component {
  SW_COMPONENT(RearLookAt)
 public:
  Transform* target = nullptr;
  Vec3 position;

  void Update() override;
  void OnCloned(const CloneMap& map) override {
    if (target) target = &map.Map(&target->gameObject())->transform;
  }
};

}  // namespace sw
