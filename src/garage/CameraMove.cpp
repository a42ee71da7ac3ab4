/*
 * Turns pointer, wheel and pinch input into a yaw, a pitch and a distance, and places the camera
 * from them. While TouchArea is true, Update reads the angles back from the transform, adds the
 * remaining coast, applies input, limits the pitch and finally sets position and rotation. Without
 * canDrag, a target or a Camera, it stops after the coasting part.
 */
#include "garage/CameraMove.h"

#include <cmath>

#include "core/Mathf.h"
#include "core/SaveKeys.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/store/SaveStore.h"

namespace sw {

namespace {

// Where the orbit's goal sits against the point orbited: beside and behind the turntable, so the
// vehicle stands in the middle of the view.
constexpr Vec3 kGoalOffset{1.9f, -0.02f, 0.74f};

float Length(const Vec3& v) { return std::sqrt(Vec3::Dot(v, v)); }

}  // namespace

void CameraMove::DeclareOperations(OperationTable<CameraMove>& t) {
  t.Add("checkBowTouchArea", &CameraMove::checkBowTouchArea);
  t.Add("CheckForDrag", &CameraMove::CheckForDrag);
}

void CameraMove::checkBowTouchArea(bool isbowtoucharea) {
  TouchArea = isbowtoucharea;
  engine().log().Debug(std::string("Touch Area : ") + (isbowtoucharea ? "true" : "false"));
}

void CameraMove::CheckForDrag(bool flag) { isOnDownStrip = flag; }

void CameraMove::Start() {
  const Vec3 angles = transform().eulerAngles();
  x = angles.y;
  y = angles.x;
  // Keeps physics from turning the camera, whose angles Update reads back as its starting point.
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetConstraints(RigidbodyConstraints::FreezeRotation);
  distance = maxDistance;
  x = newXValue;
}

void CameraMove::Update() {
  if (!TouchArea) return;
  Engine& en = engine();
  const Input& in = en.input();
  const float sdt = en.time().smoothDeltaTime();
  const float dt = en.time().deltaTime();
  Transform& t = transform();

  // Coasting: a released drag carries on and dies away.
  const Vec3 angles = t.localEulerAngles();
  // The share of the coast left out this frame: at a step of 0.02 s k is 0.34, so 0.66 of
  // distanceRunX is taken off the yaw.
  const float k = Mathf::Clamp01(17 * sdt);
  x = Mathf::Lerp(angles.y - distanceRunX, angles.y, k);
  y = Mathf::Lerp(angles.x + distanceRunY, angles.x, k);
  distanceRunX = Mathf::Lerp(distanceRunX, 0, dt);
  distanceRunY = Mathf::Lerp(distanceRunY, 0, dt);

  if (in.GetButton("Fire1")) {
    yes = true;
    t.SetLocalEulerAngles({x, y, 0});
  }
  if (in.GetButtonUp("Fire1")) yes = false;
  if (yes && !in.GetButtonDown("Fire1")) t.SetLocalEulerAngles({y, x, 0});

  if (!canDrag || !target || !GetComponent<Camera>()) return;

  // The wheel step grows with the radius: 0.1 at distance 8 gives 8.8.
  distance = Mathf::Clamp(distance + in.GetAxis("Mouse ScrollWheel") * distance, minDistance, maxDistance);

  const int touches = in.touchCount();
  if (touches == 1 && in.GetTouch(0).phase == TouchPhase::Moved) {
    const Vec3 d = in.GetTouch(0).deltaPosition;
    // A 10-unit move at a step of 0.02 s and xSpeed 175 turns the yaw by 0.7 degrees.
    x += sdt * d.x * xSpeed * 0.02f;
    y -= sdt * d.y * ySpeed * 0.02f;
  }
  if (touches >= 2 && (in.GetTouch(0).phase == TouchPhase::Moved || in.GetTouch(1).phase == TouchPhase::Moved)) {
    const Touch& a = in.GetTouch(0);
    const Touch& b = in.GetTouch(1);
    curDist = Length(a.position - b.position);
    const float step = sdt * Length(a.deltaPosition - b.deltaPosition) * pinchSpeed / 10;
    // Fingers spreading bring the camera nearer.
    distance += curDist > lastDist ? -step : step;
    lastDist = curDist;
  }
  if (touches == 2) {
    x += in.GetAxis("Mouse X") * xSpeed * 0.02f;
    y -= in.GetAxis("Mouse Y") * ySpeed * 0.02f;
    if (in.GetButtonDown("Fire1")) {
      en.log().Debug("in Down");
      touchX = in.GetAxis("Mouse X");
      touchY = in.GetAxis("Mouse Y");
    }
  }
  if (in.GetButtonUp("Fire1")) {
    en.log().Debug("in Up");
    distanceRunX = touchX - in.GetAxis("Mouse X");
    distanceRunY = touchY - in.GetAxis("Mouse Y");
  }
  // The stored key makes this run once, not on each frame the button is held.
  if (in.GetButton("Fire1") && !en.store().HasKey(keys::CamHelp2)) {
    en.store().SetInt(keys::CamHelp2, 1);
    if (HandMove) HandMove->SetActive(false);
  }

  // Takes off one full turn before the clamp, so 370 becomes 10 instead of being cut to yMaxLimit.
  if (y < -360) y += 360;
  if (y > 360) y -= 360;
  y = Mathf::Clamp(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));

  const Quat r = Quat::Euler(y, x, 0);
  // Only the distance is rotated; both offsets stay on the world axes whatever the yaw.
  const Vec3 goal = target->position() + r * Vec3{0, 0, -distance} + kGoalOffset + Vec3{0, yOffset, 0};
  // cameraSpeed is a whole number, so follow is either 0 or 1: the default 5 gives 1 and reaches
  // the goal in one frame, while 0 holds the position and still lets the rotation change.
  const float follow = Mathf::Clamp01(static_cast<float>(cameraSpeed));
  const Vec3 p = t.position();
  t.SetPosition(p + (goal - p) * follow);
  t.SetRotation(r);
}

}  // namespace sw
