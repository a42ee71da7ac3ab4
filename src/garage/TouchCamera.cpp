/*
 * Turns the change in touch positions since the last frame into camera movement. Update branches
 * on the finger count, and going between one and two fingers spends a frame only recording
 * positions, so the view doesn't jump. Further fingers are ignored.
 */
#include "garage/TouchCamera.h"

#include <cmath>

#include "core/Mathf.h"

namespace sw {

namespace {

Vec3 Flat(const Vec3& p) { return {p.x, p.y, 0}; }

}  // namespace

void TouchCamera::Update() {
  const Input& in = engine().input();
  Camera* camera = GetComponent<Camera>();
  if (!camera) return;
  Transform& t = transform();
  const int count = in.touchCount();
  if (count == 0) {
    engine().log().Debug("ingame");
    oldTouchPositions_[0].reset();
    oldTouchPositions_[1].reset();
    return;
  }
  const float height = static_cast<float>(camera->pixelHeight > 0 ? camera->pixelHeight : 1);
  if (count == 1) {
    engine().log().Debug("ingame2");
    const Vec3 now = Flat(in.GetTouch(0).position);
    // With size 5 and height 1000, a 100 pixel drag moves the camera 1 unit.
    if (oldTouchPositions_[0] && !oldTouchPositions_[1]) {
      engine().log().Debug("ingame3");
      // Twice the size over the height: the orthographic size is half the view's height.
      t.SetPosition(t.position() + t.TransformDirection((*oldTouchPositions_[0] - now) * camera->orthographicSize / height * 2.0f));
    }
    oldTouchPositions_[0] = now;
    oldTouchPositions_[1].reset();
    return;
  }
  const Vec3 p0 = Flat(in.GetTouch(0).position), p1 = Flat(in.GetTouch(1).position);
  if (!oldTouchPositions_[0] || !oldTouchPositions_[1]) {
    oldTouchPositions_[0] = p0;
    oldTouchPositions_[1] = p1;
    oldTouchVector_ = p0 - p1;
    oldTouchDistance_ = oldTouchVector_.Length();
    return;
  }
  const Vec3 screen{static_cast<float>(camera->pixelWidth), height, 0};
  const Vec3 v = p0 - p1;
  const float length = v.Length();
  // Fingers on one spot give no line to turn or zoom by: the view only follows their middle.
  const bool spread = length > 0 && oldTouchDistance_ > 0;
  // Shifts to the old middle with the old size and rotation; the shift back below uses the new
  // ones, so this must come before both change. The sum of two points less the screen is already
  // twice the middle's offset from the centre.
  t.SetPosition(t.position() +
                t.TransformDirection((*oldTouchPositions_[0] + *oldTouchPositions_[1] - screen) * camera->orthographicSize / height));
  if (spread) {
    // Rounding can push the quotient just past 1, where asin gives NaN.
    const float sine = Mathf::Clamp((oldTouchVector_.y * v.x - oldTouchVector_.x * v.y) / oldTouchDistance_ / length, -1, 1);
    t.localRotation = t.localRotation * Quat::Euler(0, 0, std::asin(sine) / 0.017453292f);
    // Fingers spreading from 200 to 400 pixels halve the size, which zooms in.
    camera->orthographicSize *= oldTouchDistance_ / length;
  }
  t.SetPosition(t.position() - t.TransformDirection((p0 + p1 - screen) * camera->orthographicSize / height));
  oldTouchPositions_[0] = p0;
  oldTouchPositions_[1] = p1;
  oldTouchVector_ = v;
  oldTouchDistance_ = length;
}

}  // namespace sw
