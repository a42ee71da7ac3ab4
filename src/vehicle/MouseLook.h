// A free-look view turned by the mouse axes within limits set around the angles it starts with
// (heading 50 degrees either way; the pitch input 50 below to 20 above). It turns only while
// "Fire1" is held; the frame the button goes down it faces (0, 90, 0) instead.
#pragma once

#include <cstdint>

#include "platform/scene/Engine.h"

namespace sw {

enum class RotationAxes : int32_t { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

class MouseLook : public Component {
  SW_COMPONENT(MouseLook)
 public:
  static inline MouseLook* instance = nullptr;

  RotationAxes axes = RotationAxes::MouseXAndY;  // scene data; every mode turns both ways
  float sensitivityX = 15;
  float sensitivityY = 15;
  // Replaced at start by limits around the starting angles.
  float minimumX = -360;
  float maximumX = 360;
  float minimumY = -60;
  float maximumY = 60;

  static void DeclareOperations(OperationTable<MouseLook>& t) {
    t.Add("Late", &MouseLook::Late);
    t.Add("Late2", &MouseLook::Late2);
  }
  // Switch on / off the great-grandchild reached through the child at the index stored under
  // "Bow", then first children.
  void Late();
  void Late2();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  GameObject* BowTarget() const;

  bool yes = false;
  float rotationY = 0;
  Vec3 initAngle;
};

}  // namespace sw
