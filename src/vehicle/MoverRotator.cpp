/*
 * Spins a prop about a local axis and swings it along a line, each motion switched on by its own
 * flag. Start must record the starting point before Update swings from it.
 */
#include "vehicle/MoverRotator.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "core/Mathf.h"

namespace sw {

void MoverRotator::Start() { startPos = transform().position(); }

void MoverRotator::Update() {
  float dt = engine().time().deltaTime();
  if (isRotate) {
    Vec3 d = Vec3::Forward();
    // Scales rotateSpeed to degrees a second: a speed of 9 turns 90 degrees each second.
    float factor = 10;
    switch (RotationDir) {
      case rotDirection::BackWard:
        factor = -10;
        break;
      case rotDirection::Forward:
        break;
      case rotDirection::Left:
        d = -Vec3::Right();
        break;
      case rotDirection::Right:
        d = Vec3::Right();
        break;
      case rotDirection::Up:
        d = Vec3::Up();
        break;
    }
    // As Transform::Rotate in its own space, the quaternion kept while the turn is the same.
    const Vec3 turn = d * (dt * factor * rotateSpeed);
    // The NaN that `turn_` starts with differs bytewise from a finite turn, so the first frame
    // computes the quaternion.
    if (std::memcmp(&turn, &turn_, sizeof turn) != 0) {
      turn_ = turn;
      turnQuat_ = Quat::Euler(turn);
    }
    Transform& t = transform();
    t.localRotation = (t.localRotation * turnQuat_).Normalized();
  }
  if (isMovable && endPos) {
    startTime += 2 * dt;
    // The clock runs at double time. With moveSpeed 1, f is 1 at the start, 0 after about 1.57 s
    // and 1 again after 3.14 s.
    float f = Mathf::Clamp01((std::sin(startTime * moveSpeed + std::numbers::pi_v<float> / 2) + 1) * 0.5f);
    transform().SetPosition(startPos + (endPos->position() - startPos) * f);
  }
}

void MoverRotator::OnCloned(const CloneMap& map) {
  if (endPos) endPos = &map.Map(&endPos->gameObject())->transform;
}

}  // namespace sw
