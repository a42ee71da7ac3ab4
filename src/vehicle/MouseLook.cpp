#include "vehicle/MouseLook.h"

#include "core/Mathf.h"
#include "core/SaveKeys.h"
#include "platform/physics/Physics.h"

namespace sw {

void MouseLook::Start() {
  instance = this;
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetConstraints(RigidbodyConstraints::FreezeRotation);
  initAngle = transform().localEulerAngles();
  // Angles read back in [0, 360); limits are taken around the signed ones, so a view that starts
  // tilted up (x = 350) gets -60..10, not 300..370.
  float x = Mathf::DeltaAngle(0, initAngle.x);
  float y = Mathf::DeltaAngle(0, initAngle.y);
  minimumX = y - 50;
  maximumX = y + 50;
  minimumY = x - 50;
  maximumY = x + 20;
}

void MouseLook::Update() {
  const Input& in = engine().input();
  // The heading is read as the turn nearest the limits' middle: a view turned a little left of
  // 0 reads -1, not 359, so it stops at the limit instead of jumping to the far side.
  float middle = (minimumX + maximumX) * 0.5f;
  float heading = middle + Mathf::DeltaAngle(middle, transform().localEulerAngles().y);
  float rx = Mathf::Clamp(heading + in.GetAxis("Mouse X") * sensitivityX, minimumX, maximumX);
  rotationY = Mathf::Clamp(rotationY + in.GetAxis("Mouse Y") * sensitivityY, minimumY, maximumY);
  if (in.GetButton("Fire1")) {
    yes = true;
    transform().SetLocalEulerAngles({0, 90, 0});
  }
  if (!in.GetButtonDown("Fire1") && yes) transform().SetLocalEulerAngles({-rotationY, rx, 0});
  if (in.GetButtonUp("Fire1")) yes = false;
}

GameObject* MouseLook::BowTarget() const {
  int index = engine().store().GetInt(keys::Bow);
  const Transform& t = transform();
  if (index < 0 || index >= t.childCount()) return nullptr;
  Transform* child = t.GetChild(index);
  for (int depth = 0; depth < 2; ++depth) {
    if (child->childCount() == 0) return nullptr;
    child = child->GetChild(0);
  }
  return &child->gameObject();
}

void MouseLook::Late() {
  if (GameObject* go = BowTarget()) go->SetActive(true);
}

void MouseLook::Late2() {
  if (GameObject* go = BowTarget()) go->SetActive(false);
}

void MouseLook::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace sw
