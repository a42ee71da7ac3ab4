// Tuning of one vehicle as plain data: the catalogue fills it from content/vehicles.json and the
// drive controller's BikeSetting derives from BikeTuning, adding its scene references. The names
// are the controller's field names letter for letter (and the keys of the file); the defaults are
// what a vehicle gets when the file says nothing.
#pragma once

#include <vector>

#include "platform/math/Vector.h"

namespace sw {

struct WheelSetting {
  float Radius = 0.3f;    // wheel-collider radius; also the radius of the visible wheels
  float Weight = 1000;    // wheel-collider mass
  float Distance = 0.2f;  // suspension travel
};

struct BikeTuning {
  float maxWheelie = 40;    // degrees
  float speedWheelie = 30;  // wheelie rate
  float slipBrake = 3;      // grip divisor approached under handbrake with throttle
  float springs = 35000;
  float dampers = 4000;
  float bikePower = 120;   // base engine torque
  float shiftPower = 150;  // engine torque while the boost acts
  float brakePower = 8000;
  Vec3 shiftCentre{0, -0.6f, 0};  // centre of mass while not crashed
  float maxSteerAngle = 30;       // degrees; also the speed divisor of the steering limit
  float maxTurn = 1.5f;           // lean per degree of visual steering
  float shiftDownRPM = 1500;
  float shiftUpRPM = 4000;
  float idleRPM = 700;
  float stiffness = 1;  // tyre friction stiffness
  bool automaticGear = true;
  std::vector<float> gears{-10, 9, 6, 4.5f, 3, 2.5f};  // index 0 reverse, then forward
  float LimitBackwardSpeed = 60;                       // in the speed unit (5 x m/s)
  float LimitForwardSpeed = 220;
};

}  // namespace sw
