// Course prop that spins about one of its own axes and swings between its start point and
// `endPos` (starting at `endPos`, back there every pi / moveSpeed seconds of game time).
#pragma once

#include <cstdint>
#include <limits>

#include "platform/scene/Engine.h"

namespace sw {

enum class rotDirection : int32_t { BackWard = 0, Forward = 1, Left = 2, Right = 3, Up = 4 };

class MoverRotator : public Component {
  SW_COMPONENT(MoverRotator)
 public:
  bool isRotate = false;
  bool isMovable = false;
  float rotateSpeed = 0;
  float moveSpeed = 0;
  Transform* endPos = nullptr;
  rotDirection RotationDir = rotDirection::Forward;

  // Read by whoever must time a pass (the autopilot): where it swings from, and its swing's clock.
  Vec3 StartPosition() const { return startPos; }
  float MoveTime() const { return startTime; }

  void Start() override;
  void Update() override;
  void OnCloned(const CloneMap& map) override;

 private:
  float startTime = 0;
  Vec3 startPos;
  // The turn of the last frame and its quaternion: frames of one length turn it by the same.
  Vec3 turn_{std::numeric_limits<float>::quiet_NaN(), 0, 0};
  Quat turnQuat_;
};

}  // namespace sw
