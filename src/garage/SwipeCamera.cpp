/*
 * Turns a pointer drag into a target position and moves this object towards it by a limited step
 * each frame.
 */
#include "garage/SwipeCamera.h"

#include "platform/render/Camera.h"

namespace sw {

void swipeCamera::Update() {
  const Input& in = engine().input();
  Transform& t = transform();
  if (in.GetMouseButtonDown(0)) {
    hitPosition_ = in.mousePosition();
    cameraPosition_ = t.position();
  }
  if (in.GetMouseButton(0)) {
    if (Camera* main = Camera::Main(engine())) {
      Vec3 current = in.mousePosition();
      Vec3 hit = hitPosition_;
      // Both screen points at the depth of the camera's height when the drag began.
      current.z = hit.z = cameraPosition_.y;
      // Both points go through the camera as it stands this frame, so its own travel since the
      // press cancels out in their difference.
      const Vec3 currentWorld = main->ScreenToWorldPoint(current);
      const Vec3 hitWorld = main->ScreenToWorldPoint(hit);
      targetPosition_ = cameraPosition_ - (currentWorld - hitWorld);
      moving_ = true;
    }
  }
  if (!moving_) return;
  const Vec3 position = t.position();
  const Vec3 way = targetPosition_ - position;
  const float step = engine().time().deltaTime() * speed;
  const float length = way.Length();
  // Within one step it lands on the target instead of overshooting: speed 2 and a 0.02 s frame
  // give a step of 0.04.
  if (length <= step || length == 0) {
    t.SetPosition(targetPosition_);
    moving_ = false;
  } else {
    t.SetPosition(position + way / length * step);
  }
}

}  // namespace sw
