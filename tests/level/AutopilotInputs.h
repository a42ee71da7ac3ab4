// What the autopilot wrote in a frame, kept so that a test can give the same input again with no
// autopilot: a player's run.
#pragma once

#include "level/Autopilot.h"
#include "platform/input/Input.h"

namespace sw::test {

struct Written {
  float throttle, steering;
  bool handbrake, boost;

  static Written Of(const Autopilot& pilot) { return {pilot.throttle, pilot.steering, pilot.handbrake, pilot.boost}; }
  // Through the same axes, button and key the autopilot uses.
  void ApplyTo(Input& in) const {
    in.SetAxis("Vertical", throttle);
    in.SetAxis("Horizontal", steering);
    in.SetButton("Jump", handbrake);
    in.SetKey("right shift", boost);
  }
};

}  // namespace sw::test
