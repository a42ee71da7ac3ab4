#include "platform/kit/KitCamera.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {
// The platform layer sits below core's easing helpers, so the two it needs live here, in float.
float LerpAngle(float a, float b, float t) {
  float delta = (b - a) - std::floor((b - a) / 360.0f) * 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * std::clamp(t, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void KitCamera::Awake() { instance = this; }

float KitCamera::WantedHeading() const {
  if (!target) return transform().eulerAngles().y;
  Vec3 position;
  Quat rotation;
  engine().RenderPose(*target, position, rotation);
  return WantedHeading(rotation);
}

float KitCamera::WantedHeading(const Quat& targetRotation) const {
  float heading = targetRotation.EulerAngles().y;
  return sideView ? heading - 90.0f : heading;
}

void KitCamera::LateUpdate() {
  if (!target) return;
  float dt = engine().time().deltaTime();
  Transform& self = transform();
  // The target as it is drawn this frame (between its last two physics states), so the camera
  // moves evenly with it.
  Vec3 targetPos;
  Quat targetRot;
  engine().RenderPose(*target, targetPos, targetRot);
  float heading = LerpAngle(self.eulerAngles().y, WantedHeading(targetRot), rotationDamping * dt);
  float y = Lerp(self.position().y, targetPos.y + height, heightDamping * dt);
  Vec3 back = Quat::Euler(0, heading, 0) * Vec3::Forward() * distance;
  Vec3 p = targetPos - back;
  self.SetPosition({p.x, y, p.z});
  self.LookAt(targetPos);
}

void KitCamera::OnCloned(const CloneMap& map) {
  if (target) target = &map.Map(&target->gameObject())->transform;
}

void KitCamera::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace sw
