/*
 * Adds up frame time and, past the delay, subtracts from the light each frame, clamped at zero.
 */
#include "vehicle/csLightIntancityControl.h"

namespace sw {

void csLightIntancityControl::Update() {
  float dt = engine().time().deltaTime();
  _time += dt;
  if (_time <= Delay || !_light) return;
  if (_light->intensity > 0) {
    _light->intensity -= dt * Down;
    if (_light->intensity <= 0) _light->intensity = 0;
  }
}

}  // namespace sw
