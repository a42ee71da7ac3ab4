// An animated course object that freezes (its animator stops) once it touches the base.
#pragma once

#include "platform/physics/Physics.h"

namespace sw {

class CollideOfObj : public Component {
  SW_COMPONENT(CollideOfObj)
 public:
  GameObject* Particle = nullptr;  // scene reference; nothing here uses it

  void OnTriggerEnter(Collider& other) override;
  void OnCloned(const CloneMap& map) override { Particle = map.Map(Particle); }
};

}  // namespace sw
