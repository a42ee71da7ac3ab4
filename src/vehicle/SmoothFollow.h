// Chase camera of the driving scene and the five operations the on-screen drive buttons call.
// Half a second after it starts it looks up the vehicle tagged "Player" once; from then on, after
// every frame's updates, it stays `distance` behind the vehicle as it is drawn this frame
// (Engine::RenderPose), eases its heading and height towards the vehicle's and looks at it. The drive buttons write BikeControl's touch inputs.
#pragma once

#include "platform/scene/Engine.h"

namespace sw {

class SmoothFollow : public Component {
  SW_COMPONENT(SmoothFollow)
 public:
  Transform* target = nullptr;  // found by tag; scenes leave it unset
  float distance = 10.0f;
  float height = 5.0f;
  float rotationDamping = 0.0f;  // 0 keeps the starting heading
  float heightDamping = 0.0f;    // 0 keeps the starting height

  static void DeclareOperations(OperationTable<SmoothFollow>& t);

  void find_target();
  void BikeAccelForward(float amount);
  void BikeAccelBack(float amount);
  void BikeSteer(float amount);
  void BikeHandBrake(bool HBrakeing);
  void BikeShift(bool Shifting);

  void Start() override;
  void LateUpdate() override;
  void OnCloned(const CloneMap& map) override;
};

}  // namespace sw
