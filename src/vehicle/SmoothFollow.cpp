#include "vehicle/SmoothFollow.h"

#include "core/Mathf.h"
#include "vehicle/BikeControl.h"

namespace sw {

void SmoothFollow::DeclareOperations(OperationTable<SmoothFollow>& t) {
  t.Add("find_target", &SmoothFollow::find_target);
  t.Add("BikeAccelForward", &SmoothFollow::BikeAccelForward);
  t.Add("BikeAccelBack", &SmoothFollow::BikeAccelBack);
  t.Add("BikeSteer", &SmoothFollow::BikeSteer);
  t.Add("BikeHandBrake", &SmoothFollow::BikeHandBrake);
  t.Add("BikeShift", &SmoothFollow::BikeShift);
}

// The vehicle is switched on while the scene starts; half a second later it is in place.
void SmoothFollow::Start() { Invoke("find_target", 0.5f); }

void SmoothFollow::find_target() {
  GameObject* player = engine().FindWithTag("Player");
  target = player ? &player->transform : nullptr;
}

void SmoothFollow::LateUpdate() {
  if (!target) return;
  float dt = engine().time().deltaTime();
  Transform& self = transform();
  // The vehicle as it is drawn this frame: following its physics pose would shake the picture
  // against it, the steps being 50 a second and the frames 60 or more.
  Vec3 targetPos;
  Quat targetRot;
  engine().RenderPose(*target, targetPos, targetRot);
  float wantedHeading = targetRot.EulerAngles().y;
  float wantedHeight = targetPos.y + height;
  float heading = Mathf::LerpAngle(self.eulerAngles().y, wantedHeading, rotationDamping * dt);
  float y = Mathf::Lerp(self.position().y, wantedHeight, heightDamping * dt);
  Vec3 p = targetPos - Quat::Euler(0, heading, 0) * Vec3::Forward() * distance;
  self.SetPosition({p.x, y, p.z});
  self.LookAt(targetPos);
}

void SmoothFollow::OnCloned(const CloneMap& map) {
  if (target) target = &map.Map(&target->gameObject())->transform;
}

void SmoothFollow::BikeAccelForward(float amount) {
  if (BikeControl* bike = BikeControl::instance) bike->accelFwd = amount;
}

void SmoothFollow::BikeAccelBack(float amount) {
  if (BikeControl* bike = BikeControl::instance) bike->accelBack = amount;
}

void SmoothFollow::BikeSteer(float amount) {
  if (BikeControl* bike = BikeControl::instance) bike->steerAmount = amount;
}

void SmoothFollow::BikeHandBrake(bool HBrakeing) {
  if (BikeControl* bike = BikeControl::instance) bike->brake = HBrakeing;
}

void SmoothFollow::BikeShift(bool Shifting) {
  if (BikeControl* bike = BikeControl::instance) bike->shift = Shifting;
}

}  // namespace sw
