// The garage's orbit camera, on the main camera: one finger (or the held primary button) turns
// it round `target`, the scroll wheel and a two-finger pinch move it nearer or further, and a
// released drag coasts to a stop. It acts only while `TouchArea` is true: the garage switches
// that on in its camera view and off again when the player leaves it.
#pragma once

#include <cstdint>

#include "platform/scene/Engine.h"

namespace sw {

class CameraMove : public Component {
  SW_COMPONENT(CameraMove)
 public:
  Transform* target = nullptr;  // the point orbited
  float distance = 5;           // orbit radius
  int32_t cameraSpeed = 5;      // follow factor, used held to 0..1 (1 or more snaps to the goal)
  float xSpeed = 175;           // yaw and pitch speeds
  float ySpeed = 75;
  float pinchSpeed = 1;         // zoom speed of a two-finger pinch
  int32_t yMinLimit = 10;       // pitch limits, degrees
  int32_t yMaxLimit = 80;
  float minDistance = 5;
  float maxDistance = 10;
  float newXValue = -15;  // yaw when the camera starts
  float yOffset = 0;      // extra height of the goal point
  bool canDrag = true;    // orbit and zoom enabled
  bool TouchArea = false;  // the whole component acts only while true
  GameObject* HandMove = nullptr;  // the drag hint, hidden at the first drag
  bool isOnDownStrip = false;      // set by CheckForDrag; nothing reads it

  static void DeclareOperations(OperationTable<CameraMove>& t);

  // Scene controls: switch the orbit on or off (logged), and mark a drag strip.
  void checkBowTouchArea(bool isbowtoucharea);
  void CheckForDrag(bool flag);

  // The orbit's yaw and pitch, degrees.
  float yaw() const { return x; }
  float pitch() const { return y; }

  void Start() override;
  void Update() override;

 private:
  float x = 0, y = 0;
  float lastDist = 0, curDist = 0;
  float distanceRunX = 0, distanceRunY = 0;
  float touchX = 0, touchY = 0;
  bool yes = false;
};

}  // namespace sw
