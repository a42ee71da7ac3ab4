#include "vehicle/ModelWheel.h"

#include "platform/physics/Physics.h"
#include "vehicle/BikeControl.h"

namespace sw {

void ModelWheel::LateUpdate() {
  float steerAngle = 0, wheelie = 0;
  if (control && !control->destroyed()) {
    if (steers)
      if (const WheelCollider* c = control->wheels[0].collider) steerAngle = c->steerAngle;
    wheelie = control->Wheelie;
  }
  // The body's wheelie pitch, as the controller turns MainBody.
  const Quat pitch = Quat::AngleAxis(-wheelie, Vec3::Right());
  Transform& t = transform();
  if (const Transform* axle = t.parent()) {
    const Vec3 onAxle = axle->localPosition + rest;
    t.localPosition = pivot + pitch * (onAxle - pivot) - axle->localPosition;
  }
  // Steering turns the wheel about the body's up axis, the spin about its own axle after it.
  const Quat spinTurn = spin ? spin->localRotation : Quat::Identity();
  t.localRotation = pitch * Quat::AngleAxis(steerAngle, Vec3::Up()) * spinTurn;
}

void ModelWheel::OnCloned(const CloneMap& map) {
  if (spin) spin = &map.Map(&spin->gameObject())->transform;
  control = map.Map(control);
}

}  // namespace sw
