#include "vehicle/ModelWheel.h"

#include "platform/physics/Physics.h"
#include "vehicle/BikeControl.h"

namespace sw {

void ModelWheel::LateUpdate() {
  float steerAngle = 0;
  if (steers && control && !control->destroyed())
    if (const WheelCollider* c = control->wheels[0].collider) steerAngle = c->steerAngle;
  // Steering turns the wheel about the vehicle's up axis, the spin about its own axle after it.
  const Quat spinTurn = spin ? spin->localRotation : Quat::Identity();
  transform().localRotation = Quat::AngleAxis(steerAngle, Vec3::Up()) * spinTurn;
}

void ModelWheel::OnCloned(const CloneMap& map) {
  if (spin) spin = &map.Map(&spin->gameObject())->transform;
  control = map.Map(control);
}

}  // namespace sw
