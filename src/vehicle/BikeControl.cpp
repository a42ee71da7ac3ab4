/*
 * Drives a two-wheeled vehicle on physics wheel colliders and plays its sounds, lights and
 * particles. Awake builds one collider per wheel and sets drivable_; while that is false, Update
 * and FixedUpdate return at once. Each FixedUpdate turns input into accel, brake, steer and shift,
 * picks the gear, goes over the front and then the rear wheel, and from the resulting motorRPM
 * sets the torque for the next physics step. Update only poses: it holds the root's roll level and
 * shows lean and wheelie on MainBody. The placement methods at the end clear speed, gear and
 * motion and freeze the body for a few frames.
 */
#include "vehicle/BikeControl.h"

#include <algorithm>
#include <cmath>

#include "core/Mathf.h"

namespace sw {

namespace {

constexpr float kEngineBrakeTorque = 3000;  // coasting with no throttle
constexpr float kOverLimitBrakeTorque = 2000;
constexpr float kAirPush = -10000;  // newtons, once per wheel pass while both wheels fly
// Full throttle asks for wheel speeds up to this value. motorRPM is capped by it too, but falls
// back to kOverRevRPM, so a held over-rev swings between 5200 and 5500.
constexpr float kMaxRPM = 5500;
constexpr float kOverRevRPM = 5200;
constexpr float kBrakeLightOn = 8;
constexpr int kFrozenFrames = 8;  // a placement holds the body this many frames

}  // namespace

void BikeControl::DeclareOperations(OperationTable<BikeControl>& t) {
  t.Add("ShiftUp", &BikeControl::ShiftUp);
  t.Add("ShiftDown", &BikeControl::ShiftDown);
  t.Add("resetCarPosition", &BikeControl::resetCarPosition);
  t.Add("resetCar_at_CheckPoint", &BikeControl::resetCar_at_CheckPoint);
  t.Add("ResetCar", &BikeControl::ResetCar);
}

// ---------------------------------------------------------------- set-up

void BikeControl::MissingReferences(const GameObject& root, std::vector<std::string>& missing) const {
  // Looked up on the given root, because the myRigidbody member is only filled in Awake.
  if (!root.GetComponent<Rigidbody>())
    missing.emplace_back("myRigidbody (a Rigidbody on the vehicle's root)");
  if (!bikeSetting.MainBody) missing.emplace_back("bikeSetting.MainBody");
  const ConnectWheel& cw = bikeWheels.wheels;
  if (!cw.wheelFront) missing.emplace_back("bikeWheels.wheels.wheelFront");
  if (!cw.wheelBack) missing.emplace_back("bikeWheels.wheels.wheelBack");
  if (!cw.AxleFront) missing.emplace_back("bikeWheels.wheels.AxleFront");
  if (!cw.AxleBack) missing.emplace_back("bikeWheels.wheels.AxleBack");
  if (bikeSetting.gears.size() < 2) missing.emplace_back("bikeSetting.gears (at least two ratios)");
  const BikeSounds& s = bikeSounds;
  const std::pair<const AudioSource*, const char*> sounds[] = {
      {s.IdleEngine, "IdleEngine"}, {s.LowEngine, "LowEngine"}, {s.HighEngine, "HighEngine"},
      {s.lowCrash, "lowCrash"},     {s.nitro, "nitro"},         {s.switchGear, "switchGear"}};
  for (const auto& [src, name] : sounds)
    if (!src) missing.push_back(std::string("bikeSounds.") + name);
  for (size_t i = 0; i < bikeLights.brakeLights.size(); ++i)
    if (!bikeLights.brakeLights[i]) missing.push_back("bikeLights.brakeLights[" + std::to_string(i) + "]");
  if (!bikeParticles.shiftParticle1) missing.emplace_back("bikeParticles.shiftParticle1");
  if (!bikeParticles.shiftParticle2) missing.emplace_back("bikeParticles.shiftParticle2");
}

void BikeControl::Awake() {
  // A controller left from an unloaded scene is already destroyed; it does not hold the place.
  if (!instance || instance->destroyed()) instance = this;
  // NeutralGear cuts the motor torque, and the automatic branches of ShiftUp and ShiftDown never
  // clear it, so an automatic vehicle has to start without it.
  if (bikeSetting.automaticGear) NeutralGear = false;
  myRigidbody = GetComponent<Rigidbody>();
  // The rest pose of the handlebar; Update multiplies the steer angle onto it each frame instead
  // of adding up turns.
  if (bikeSetting.bikeSteer) SteerRotation = bikeSetting.bikeSteer->localRotation;

  // Without these there is nothing to drive; the rest is checked where it is used. The builder
  // names every missing reference; here one line says why the vehicle stands still.
  const ConnectWheel& cw = bikeWheels.wheels;
  drivable_ = myRigidbody && cw.wheelFront && cw.wheelBack && bikeSetting.gears.size() >= 2;
  if (!drivable_) {
    engine().log().WarnOnce("BikeControl:" + gameObject().Path(),
                            "vehicle " + gameObject().Path() +
                                " cannot drive: a rigid body, both wheels and two gears are needed");
    return;
  }

  // Index 0 is the front wheel, which steers, and index 1 the rear, which drives. FixedUpdate
  // relies on this order.
  wheels[0] = SetWheelComponent(cw.wheelFront, cw.AxleFront, false, bikeSetting.maxSteerAngle);
  wheels[1] = SetWheelComponent(cw.wheelBack, cw.AxleBack, true, 0);
  for (WheelComponent& w : wheels) {
    Transform& t = w.collider->transform();
    t.localPosition.x = 0;
  }
  const WheelSetting& ws = bikeWheels.setting;
  for (WheelComponent& w : wheels) {
    WheelCollider& c = *w.collider;
    c.suspensionDistance = ws.Distance;
    c.suspensionSpring.spring = bikeSetting.springs;
    c.suspensionSpring.damper = bikeSetting.dampers;
    c.radius = ws.Radius;
    c.mass = ws.Weight;
    c.forwardFriction.asymptoteValue = 0.5f;
    c.forwardFriction.extremumSlip = 0.4f;
    c.forwardFriction.asymptoteSlip = 0.8f;
    c.forwardFriction.stiffness = bikeSetting.stiffness;
    c.sidewaysFriction.asymptoteValue = 0.75f;
    c.sidewaysFriction.extremumSlip = 0.2f;
    c.sidewaysFriction.asymptoteSlip = 0.5f;
    // The front wheel keeps this stiffness; the rear one's is overwritten in every FixedUpdate
    // from `slip`.
    c.sidewaysFriction.stiffness = bikeSetting.stiffness;
  }
}

// Finds or makes the collider object for one visible wheel, as a direct child of the vehicle root
// named after the wheel, and records the rest values. `axle` may be null; then the wheel only
// spins and has no suspension travel to show.
WheelComponent BikeControl::SetWheelComponent(Transform* wheel, Transform* axle, bool drive, float maxSteer) {
  Transform& root = transform();
  std::string name = wheel->gameObject().name + "WheelCollider";
  // A copy of a vehicle that was already set up brings its wheel objects along; reuse them.
  WheelCollider* collider = nullptr;
  if (Transform* existing = root.Find(name)) collider = existing->gameObject().GetComponent<WheelCollider>();
  if (!collider) {
    GameObject* go = engine().CreateObject(name, &root);
    go->transform.SetPosition(wheel->position());
    go->transform.SetEulerAngles(root.eulerAngles());
    collider = go->AddComponent<WheelCollider>();
  }
  WheelComponent w;
  w.wheel = wheel;
  w.axle = axle;
  w.drive = drive;
  w.maxSteer = maxSteer;
  w.collider = collider;
  w.pos_y = collider->transform().localPosition.y;
  // The axle's rest height, around which UpdateWheelEffects clamps the visible travel.
  if (axle) w.startPos = axle->localPosition;
  // Null when the visible wheel has no collider. It is switched on only while crashed.
  w.wheelBodyCollider = wheel->gameObject().GetComponent<Collider>();
  return w;
}

// With several controllers only the registered one clears `instance`, so destroying another leaves
// it valid.
void BikeControl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// The copied pointers still lead to the source vehicle; each is replaced by what the map gives for
// it. A new pointer member to an object of the vehicle needs a line here, or the copy would act on
// the source's object.
void BikeControl::OnCloned(const CloneMap& map) {
  auto mapT = [&](Transform*& t) {
    if (t) t = &map.Map(&t->gameObject())->transform;
  };
  mapT(spawn_point);
  mapT(reposition_point);
  mapT(bikeSetting.bikerMan);
  mapT(bikeSetting.MainBody);
  mapT(bikeSetting.bikeSteer);
  for (Transform*& t : bikeSetting.cameraSwitchView) mapT(t);
  ConnectWheel& cw = bikeWheels.wheels;
  for (Transform** t : {&cw.wheelFront, &cw.wheelBack, &cw.AxleFront, &cw.AxleBack}) mapT(*t);
  for (Light*& l : bikeLights.brakeLights) l = map.Map(l);
  BikeSounds& s = bikeSounds;
  for (AudioSource** a : {&s.IdleEngine, &s.LowEngine, &s.HighEngine, &s.lowCrash, &s.nitro, &s.switchGear})
    *a = map.Map(*a);
  bikeParticles.brakeParticlePrefab = map.Map(bikeParticles.brakeParticlePrefab);
  bikeParticles.shiftParticle1 = map.Map(bikeParticles.shiftParticle1);
  bikeParticles.shiftParticle2 = map.Map(bikeParticles.shiftParticle2);
  for (GameObject*& p : Particle) p = map.Map(p);
  for (auto& p : skidParticles_) p = map.Map(p);
  for (auto& a : skidSounds_) a = map.Map(a);
  for (WheelComponent& w : wheels) {
    mapT(w.wheel);
    mapT(w.axle);
    w.collider = map.Map(w.collider);
    w.wheelBodyCollider = map.Map(w.wheelBodyCollider);
  }
  myRigidbody = map.Map(myRigidbody);
}

// ---------------------------------------------------------------- gearbox

float BikeControl::GearRatio() const {
  // Needs a non-empty gear list, since std::clamp with an upper bound of -1 is undefined;
  // drivable_ guarantees at least two ratios.
  const auto& g = bikeSetting.gears;
  int last = static_cast<int>(g.size()) - 1;
  return g[static_cast<size_t>(std::clamp(currentGear, 0, last))];
}

// In the manual box, gear 0 stands for both reverse and neutral, told apart by NeutralGear.
// Shifting up from reverse goes gear 0, then gear 0 with NeutralGear, then gear 1, so leaving
// reverse takes two shifts.
void BikeControl::ShiftUp() {
  float t = engine().time().timeSinceLevelLoad();
  if (t < shiftDelay || currentGear >= static_cast<int32_t>(bikeSetting.gears.size()) - 1) return;
  if (bikeSounds.switchGear) bikeSounds.switchGear->Play();
  if (bikeSetting.automaticGear || currentGear != 0) {
    currentGear += 1;
  } else if (NeutralGear) {
    currentGear = 1;
    NeutralGear = false;
  } else {
    NeutralGear = true;
  }
  // An absolute time, not a duration: a shift up at 12 s blocks both directions until 13 s, while
  // a shift down blocks them for only 0.1 s.
  shiftDelay = t + 1.0f;
  // Counts down by 0.1 per step in UpdateEngineSound and holds the high-rev sound back for about
  // ten steps; a shift down sets 2 and holds it about twenty.
  shiftTime = 1;
}

// The mirror of ShiftUp: gear 1, neutral, reverse. The guard stops at gear 0 without NeutralGear,
// which is the lowest state.
void BikeControl::ShiftDown() {
  float t = engine().time().timeSinceLevelLoad();
  if (t < shiftDelay || (currentGear <= 0 && !NeutralGear)) return;
  if (bikeSounds.switchGear) bikeSounds.switchGear->Play();
  if (bikeSetting.automaticGear) {
    // Neutral has no meaning in the automatic box; never step below reverse.
    if (currentGear > 0) currentGear -= 1;
  } else if (currentGear == 0) {
    NeutralGear = false;
  } else if (currentGear == 1) {
    if (!NeutralGear) {
      currentGear = 0;
      NeutralGear = true;
    }
  } else {
    currentGear -= 1;
  }
  shiftTime = 2;
  shiftDelay = t + 0.1f;
}

// Runs before FixedUpdate swaps the pedals, so accel is still the raw input: positive always means
// the forward pedal. Reverse is left below speed 5 and entered below speed 1. The delays set by
// the shift methods keep it from running through several gears at once.
void BikeControl::AutomaticGearbox() {
  const BikeSetting& b = bikeSetting;
  if (currentGear == 0 && accel > 0) {
    if (speed < 5) ShiftUp();
  } else if (currentGear == 1 && accel < 0) {
    if (speed < 1) ShiftDown();
  } else if (motorRPM > b.shiftUpRPM && accel > 0 && speed > 10 && !brake) {
    ShiftUp();
  } else if (motorRPM < b.shiftDownRPM && currentGear >= 2) {
    ShiftDown();
  }
}

// ---------------------------------------------------------------- frame update

void BikeControl::Update() {
  if (!drivable_) return;
  const float dt = engine().time().deltaTime();
  const BikeSetting& b = bikeSetting;
  // Only the manual box listens to these keys. A press that falls inside shiftDelay is dropped,
  // not queued.
  if (activeControl && !b.automaticGear) {
    const Input& in = engine().input();
    if (in.GetKeyDown("page up")) ShiftUp();
    if (in.GetKeyDown("page down")) ShiftDown();
  }
  // steer2 trails the steering input with the opposite sign, and the lean trails steer2 in turn.
  // The lean target grows with speed: half of steer2 * maxTurn at speed 50, all of it from 100 up.
  steer2 = Mathf::LerpAngle(steer2, -(steer * b.maxSteerAngle), dt * 10);
  MotorRotation =
      Mathf::LerpAngle(MotorRotation, steer2 * b.maxTurn * Mathf::Clamp(speed / 100, 0, 1), dt * 5);
  if (b.bikeSteer)
    b.bikeSteer->localRotation = SteerRotation * Quat::Euler(0, wheels[0].collider->steerAngle, 0);

  // Returns before the roll hold below, which would otherwise fight the free tumbling that
  // FixedUpdate allows during a crash.
  if (crash) {
    if (b.MainBody) b.MainBody->localRotation = Quat::Identity();
    Wheelie = 0;
    return;
  }
  float worldZ = transform().eulerAngles().z;
  // Past 90 degrees of roll the body is held upside down instead of being snapped upright: at 170
  // the correction is +10, at 20 it is -20.
  flipRotate = (worldZ > 90 && worldZ < 270) ? 180.0f : 0.0f;

  Wheelie = Mathf::Clamp(Wheelie, 0, b.maxWheelie);
  if (shifting) {
    // The boost only acts above speed 50, but a placement zeroes the speed while `shifting`
    // still holds; the rise is undefined at rest.
    if (speed > 0) Wheelie += b.speedWheelie * dt / (speed / 50);
  } else {
    // The front comes down at 2.6 times speedWheelie per second. While boosting, the rise is
    // speedWheelie per second at speed 50 and half that at 100.
    Wheelie = Mathf::MoveTowards(Wheelie, 0, b.speedWheelie * 2 * dt * 1.3f);
  }

  // The correction is applied twice: deltaRotation2 levels the root through the physics, and
  // deltaRotation1 adds lean and wheelie on MainBody alone, so neither tilts the wheel colliders.
  float z = transform().localEulerAngles().z;
  deltaRotation1 = Quat::Euler(-Wheelie, 0, MotorRotation + (flipRotate - z));
  deltaRotation2 = Quat::Euler(0, 0, flipRotate - z);
  myRigidbody->MoveRotation(myRigidbody->rotation() * deltaRotation2);
  if (b.MainBody) b.MainBody->localRotation = deltaRotation1;
}

// ---------------------------------------------------------------- drive step

void BikeControl::ReadInput() {
  if (!activeControl) {
    accel = 0;
    steer = 0;
    shift = false;
    brake = false;
  } else if (controlMode == ControlMode::touch) {
    // Forward wins when both touch pedals are held. This mode does not write shift or brake; they
    // keep their values.
    accel = accelFwd != 0 ? accelFwd : accelBack;
    steer = Mathf::MoveTowards(steer, steerAmount, 0.07f);
  } else if (controlMode == ControlMode::simple) {
    accel = 0;
    shift = false;
    brake = false;
    if (crash) {
      steer = 0;
    } else {
      const Input& in = engine().input();
      // A fixed amount per step, not scaled by dt: full lock from centre takes ten steps here and
      // fifteen in touch mode.
      steer = Mathf::MoveTowards(steer, in.GetAxis("Horizontal"), 0.1f);
      accel = in.GetAxis("Vertical");
      brake = in.GetButton("Jump");
      shift = in.GetKey("left shift") || in.GetKey("right shift");
    }
  }
}

void BikeControl::FixedUpdate() {
  if (!drivable_) return;
  const float dt = engine().time().deltaTime();
  const BikeSetting& b = bikeSetting;
  Rigidbody& body = *myRigidbody;

  // Taken from the velocity's length, so it is never negative: 10 units per second read as 50.
  // Direction has to come from currentGear and Backward.
  speed = body.velocity().Length() * 5;
  if (crash) {
    body.SetConstraints(RigidbodyConstraints::None);
    body.SetCenterOfMass(Vec3::Zero());
  } else {
    // Physics may not roll the body; Update alone sets its roll. Constraints and centre of mass
    // are set again every step because a crash or a flight changes them.
    body.SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    body.SetCenterOfMass(b.shiftCentre);
  }

  ReadInput();
  UpdateBrakeLights();
  if (b.automaticGear) AutomaticGearbox();

  // In reverse gear the pedals swap: "back" drives backwards and "forward" brakes.
  if (speed < 1) Backward = true;
  // The swap relies on a negative gears[0], which also turns the motor torque backwards. With -8
  // it holds below speed 80; above that accel keeps its sign, so the back pedal brakes.
  if (currentGear != 0)
    Backward = false;
  else if (Backward && speed < b.gears[0] * -10)
    accel = -accel;

  // A moving average towards accel * 5500: full throttle from rest gives 550, then 1045, and so
  // on. The drive wheel gets torque only while it turns no faster than this.
  wantedRPM = accel * kMaxRPM * 0.1f + wantedRPM * 0.9f;

  float rpmSum = 0;
  int driveWheels = 0;
  for (int i = 0; i < 2; ++i) {
    WheelComponent& w = wheels[static_cast<size_t>(i)];
    WheelCollider& c = *w.collider;
    const bool rear = i == 1;

    // In neutral the throttle alone revs the engine. When braking in a low gear the throttle also
    // stands in for the wheel's speed, which the brake holds down.
    if (w.drive) {
      float r;
      if (NeutralGear)
        r = b.idleRPM * 2 * accel;
      else if (brake && currentGear < 2)
        r = accel * b.idleRPM;
      else
        r = c.rpm();
      rpmSum += r;
      ++driveWheels;
    }

    // Crashed, the vehicle rests on its visible wheels' solid colliders instead of the suspension.
    c.SetEnabled(!crash);
    if (w.wheelBodyCollider) w.wheelBodyCollider->SetEnabled(crash);

    // A negative accel brakes both wheels. `brake` alone acts on the rear only; the front then
    // matches neither case and keeps its last brakeTorque.
    if (brake || accel < 0) {
      if (accel < 0 || (brake && rear)) {
        if (brake && accel > 0)
          slip = Mathf::Lerp(slip, b.slipBrake, accel * 0.01f);
        else
          slip = speed > 1 ? 0.06f : 0.01f;
        wantedRPM = 0;
        c.brakeTorque = b.brakePower;
        // Holds the visible wheel at the last angle stored while not braking. w_rotate is shared,
        // and the rear pass writes it last, so both wheels lock at the rear's angle.
        w.rotation = w_rotate;
      }
    } else {
      // Also wipes the over-limit brake left by the previous step, which is set again below if the
      // speed is still too high.
      c.brakeTorque = accel == 0 ? kEngineBrakeTorque : 0;
      slip = Mathf::Lerp(slip, 1, 0.02f);
      w_rotate = w.rotation;
    }

    if (rear) {
      // `slip` is raised above 0 just above; the floor only guards a zero `slipBrake`.
      float grip = b.stiffness / std::max(slip, 0.01f);
      // At slip 1 the rear has its normal stiffness. Braking at 0.06 multiplies it by about 16.7,
      // and a slipBrake above 1 loosens the tyre when throttle and brake are held together.
      c.forwardFriction.stiffness = grip;
      c.sidewaysFriction.stiffness = grip;
    }

    bool boosted = false;
    // This block runs in both wheel passes, so powerShift drains 20 per second and refills 10.
    // Once it is empty, shifmotor blocks the boost until the charge is above 20 again, which keeps
    // it from flickering at zero.
    if (shift && currentGear > 1 && speed > 50 && shifmotor) {
      boosted = true;
      shifting = true;
      if (powerShift == 0) shifmotor = false;
      powerShift = Mathf::MoveTowards(powerShift, 0, dt * 10);
      curTorque = powerShift > 0 ? b.shiftPower : b.bikePower;
    } else {
      shifting = false;
      if (powerShift > 20) shifmotor = true;
      powerShift = Mathf::MoveTowards(powerShift, 100, dt * 5);
      curTorque = b.bikePower;
    }
    UpdateBoostEffects(boosted);

    WheelHit hit;
    // During a wheelie the front counts as airborne even if its collider still touches. The rear
    // pass comes last, so it decides the final value of `grounded`.
    bool touching = c.GetGroundHit(hit) && (rear || Wheelie == 0);
    if (touching) {
      UpdateWheelEffects(i, w, &hit);
      body.SetAngularDrag(crash ? 0 : 10);
      grounded = true;
    } else {
      grounded = false;
      UpdateWheelEffects(i, w, nullptr);
      if (!wheels[0].collider->isGrounded() && !wheels[1].collider->isGrounded()) {
        body.SetCenterOfMass({0, 0.2f, 0});
        body.SetAngularDrag(1);
        body.AddForce({0, kAirPush, 0});
      }
    }
  }

  float a = driveWheels > 1 ? rpmSum / static_cast<float>(driveWheels) : rpmSum;
  float ratio = GearRatio();
  // Moves 5% of the way to wheel speed times ratio, without the sign of reverse: from 2000, with
  // the wheel at 400 and a ratio of 9, it becomes 1900 + 180 = 2080.
  motorRPM = motorRPM * 0.95f + std::fabs(a * ratio) * 0.05f;
  if (motorRPM > kMaxRPM) motorRPM = kOverRevRPM;

  // Each table entry covers efficiencyTableStep revs; with a step of 250, 3600 rpm picks entry 14.
  // The clamp keeps high revs on the last entry.
  int band = static_cast<int>(motorRPM / efficiencyTableStep);
  band = std::clamp(band, 0, static_cast<int>(efficiencyTable.size()) - 1);
  float base = curTorque * ratio * efficiencyTable[static_cast<size_t>(band)];

  // Above `maxSteerAngle` the lock narrows with speed; never divide by less than 1.
  float steerDivisor = std::max(1.0f, Mathf::Clamp(speed / b.maxSteerAngle, 1, b.maxSteerAngle));
  for (WheelComponent& w : wheels) {
    WheelCollider& c = *w.collider;
    if (w.drive) {
      if (std::fabs(c.rpm()) > std::fabs(wantedRPM)) {
        c.motorTorque = 0;
      } else if (brake || accel == 0 || NeutralGear) {
        c.motorTorque = 0;
      } else if ((speed < b.LimitForwardSpeed && currentGear > 0) ||
                 (speed < b.LimitBackwardSpeed && currentGear == 0)) {
        // A running sum that keeps 90% of the last torque, so under steady throttle it climbs from
        // base to 1.9 and 2.71 times base, towards ten times base. Any other branch drops it to
        // zero.
        c.motorTorque = base + c.motorTorque * 0.9f;
      } else {
        c.motorTorque = 0;
        c.brakeTorque = kOverLimitBrakeTorque;
      }
    }
    // With a maxSteerAngle of 30 and speed 60 the divisor is 2, so full steering turns the front
    // wheel 15 degrees. The rear's maxSteer is 0.
    c.steerAngle = steer * w.maxSteer / steerDivisor;
  }

  UpdateEngineSound();
}

// ---------------------------------------------------------------- feedback

void BikeControl::UpdateBrakeLights() {
  // Called before the pedals are swapped, so the back pedal lights them in reverse gear as well.
  // `brake` alone does not.
  float target = (accel < 0 || speed < 1) ? kBrakeLightOn : 0.0f;
  for (Light* light : bikeLights.brakeLights)
    if (light) light->intensity = Mathf::Lerp(light->intensity, target, 0.1f);
}

// Called once per wheel pass, so each fade advances twice per step. The fade-out uses MoveTowards
// because it reaches exactly 0, the value that stops the sound.
void BikeControl::UpdateBoostEffects(bool acted) {
  const float dt = engine().time().deltaTime();
  AudioSource* nitro = bikeSounds.nitro;
  float rate = 0;
  if (acted) {
    if (nitro) {
      nitro->volume = Mathf::Lerp(nitro->volume, 1, dt * 10);
      if (!nitro->isPlaying()) nitro->Play();
    }
    rate = powerShift > 0 ? 50.0f : 0.0f;
  } else if (nitro) {
    nitro->volume = Mathf::MoveTowards(nitro->volume, 0, 2 * dt);
    if (nitro->volume == 0) nitro->Stop();
  }
  for (ParticleSystem* ps : {bikeParticles.shiftParticle1, bikeParticles.shiftParticle2})
    if (ps) ps->rateOverTime = Mathf::Lerp(ps->rateOverTime, rate, dt * 10);
}

// Turns the visible wheel, runs its skid effects and moves its axle. A null `hit` means airborne,
// which for the front includes a wheelie.
void BikeControl::UpdateWheelEffects(int index, WheelComponent& w, const WheelHit* hit) {
  const float dt = engine().time().deltaTime();
  const size_t i = static_cast<size_t>(index);
  WheelCollider& c = *w.collider;

  // One rpm is 6 degrees per second: 100 rpm over 0.02 s turns the wheel 12 degrees.
  w.rotation = Mathf::Repeat(w.rotation + dt * c.rpm() * 360 / 60, 360);
  w.wheel->localRotation = Quat::Euler(w.rotation, 0, 0);

  Vec3 axlePos = w.axle ? w.axle->localPosition : Vec3{};
  const float travel = bikeWheels.setting.Distance;
  float y;
  if (hit) {
    if (GameObject* prefab = bikeParticles.brakeParticlePrefab) {
      // The effect copy is made at the wheel's first ground contact and reused afterwards.
      // Particle, skidParticles_ and skidSounds_ share the wheel's index and are filled together.
      if (!Particle[i]) {
        GameObject* copy = engine().Instantiate(*prefab);
        copy->name = "WheelParticle";
        copy->transform.SetPosition(w.wheel->position());
        copy->transform.SetRotation(Quat::Identity());
        copy->transform.SetParent(&transform(), true);
        // The template stays switched off in the scene; its copies are the live effects.
        copy->SetActive(true);
        Particle[i] = copy;
        skidParticles_[i] = copy->GetComponent<ParticleSystem>();
        skidSounds_[i] = copy->AddComponent<AudioSource>();
      }
      ParticleSystem* ps = skidParticles_[i];
      AudioSource* src = skidSounds_[i];
      const float sideSlip = std::fabs(hit->sidewaysSlip);
      bool rolling = false;
      if (ps && src) {
        static const std::string kNoTag;
        const std::string& tag = hit->collider ? hit->collider->tag() : kNoTag;
        // There is no break, so with duplicate tags the last matching entry wins. A ground sound
        // replaces another clip only once that has stopped playing.
        for (const HitGround& h : bikeSetting.hitGround) {
          if (h.tag != tag) continue;
          rolling = h.grounded;
          if ((brake || sideSlip > 0.5f) && speed > 1)
            src->clip = h.brakeSound;
          else if (src->clip != h.groundSound && !src->isPlaying())
            src->clip = h.groundSound;
          ps->startColor = h.brakeColor;
        }
        if (rolling && speed > 5 && !brake) {
          ps->emissionEnabled = true;
          src->volume = 0.5f;
          if (!src->isPlaying()) src->Play();
        } else if ((brake || sideSlip > 0.6f) && speed > 1) {
          // A skidding front wheel only shows it while braking by throttle.
          if (accel < 0 || index == 1) {
            if (!src->isPlaying()) src->Play();
            ps->emissionEnabled = true;
            src->volume = Mathf::Clamp(speed / 60, 0, 1);
          }
        } else {
          ps->emissionEnabled = false;
          src->volume = Mathf::Lerp(src->volume, 0, dt * 10);
        }
      }
    }
    const Vec3 p = w.wheel->position();
    const Vec3 up = transform().up();
    // How far the tyre's underside is from the ground along the body's up axis. A centre 0.5 above
    // the contact with radius 0.35 gives 0.15, and the axle drops by that much, within the travel
    // around startPos.
    float gap = Vec3::Dot(p - hit->point, up) - c.radius;
    y = Mathf::Clamp(axlePos.y - gap, w.startPos.y - travel, w.startPos.y + travel);
  } else {
    if (skidParticles_[i]) skidParticles_[i]->emissionEnabled = false;
    y = w.startPos.y - travel;  // the suspension hangs fully out
  }
  if (w.axle) {
    w.axle->localPosition = {axlePos.x, y, axlePos.z};
    // The body is held upright in roll; on a bank the axle rolls with the road instead, so that
    // the tyres on both ends rest on it and neither sinks in.
    float roll = 0;
    if (hit) {
      // The ground normal in body space: level ground gives a roll of 0, and a normal tilted 10
      // degrees towards +x gives -10.
      const Vec3 n = transform().rotation().Inverse() * hit->normal;
      roll = std::atan2(-n.x, n.y) * 180.0f / 3.14159265f;
    }
    w.axle->localRotation = Quat::Euler(0, 0, roll);
  }
}

void BikeControl::UpdateEngineSound() {
  const BikeSetting& b = bikeSetting;
  // A template with shiftUpRPM at or below idleRPM would divide by zero or flip the range.
  float range = std::max(b.shiftUpRPM - b.idleRPM, 1.0f);
  // 1.2 at idleRPM and 2.2 at shiftUpRPM. With 700 and 4700, 2700 rpm gives 1.7. Clamp returns
  // exactly 1 at low revs, which the comparison below depends on.
  Pitch = Mathf::Clamp((motorRPM - b.idleRPM) / range + 1.2f, 1, 10);
  shiftTime = Mathf::MoveTowards(shiftTime, 0, 0.1f);
  AudioSource* idle = bikeSounds.IdleEngine;
  AudioSource* low = bikeSounds.LowEngine;
  AudioSource* high = bikeSounds.HighEngine;
  if (Pitch != 1 && currentGear != 0) {
    // Volumes live in 0..1: high revs ask the idle loop for less than silence.
    if (idle) idle->volume = Mathf::Clamp01(Mathf::Lerp(idle->volume, 1.8f - Pitch, 0.1f));
    // PitchDelay still holds the previous step's pitch, so this detects rising revs; it must be
    // updated only after this test.
    bool pulling = (Pitch > PitchDelay || accel > 0) && shiftTime == 0;
    if (low) low->volume = Mathf::Lerp(low->volume, pulling ? 0.0f : 1.0f, 0.2f);
    if (high) {
      high->volume = Mathf::Lerp(high->volume, pulling ? 1.0f : 0.0f, 0.2f);
      high->pitch = Pitch;
    }
    if (low) low->pitch = Pitch;
    PitchDelay = Pitch;
  } else {
    if (idle) idle->volume = Mathf::Lerp(idle->volume, 1, 0.1f);
    if (low) low->volume = Mathf::Lerp(low->volume, 0.5f, 0.1f);
    if (high) high->volume = Mathf::Lerp(high->volume, 0, 0.1f);
  }
}

// ---------------------------------------------------------------- reset and respawn

void BikeControl::Place(Transform* target, bool checkpoint) {
  // Shared by both placements. It leaves `crash` and NeutralGear as they are, and does nothing
  // without a target or a body.
  if (!target || !myRigidbody) return;
  speed = 0;
  currentGear = 0;
  accel = 0;
  // No drive left over from before: the motor's running sum starts again from nothing. The
  // wheels stop turning at the next step, when the physics sees the body put somewhere new.
  for (WheelComponent& w : wheels)
    if (w.collider) w.collider->motorTorque = 0;
  // The body is put down at rest: a kinematic body carries no velocity into its new place.
  myRigidbody->SetVelocity(Vec3::Zero());
  myRigidbody->SetAngularVelocity(Vec3::Zero());
  myRigidbody->SetKinematic(true);
  transform().SetEulerAngles(target->eulerAngles());
  transform().SetPosition(target->position());
  // The roll hold of this frame may still be waiting for the next step with the old heading.
  myRigidbody->MoveRotation(transform().rotation());
  if (checkpoint) resetTime = 0;
  StartCoroutine(reset_kinematic());
}

void BikeControl::resetCarPosition() { Place(reposition_point, false); }

void BikeControl::resetCar_at_CheckPoint() { Place(spawn_point, true); }

// Keeps the body kinematic for kFrozenFrames frames, then hands it back to the physics. ResetCar
// ignores the vehicle during that hold.
Routine BikeControl::reset_kinematic() {
  for (int i = 0; i < kFrozenFrames; ++i) co_await NextFrame{};
  if (myRigidbody) myRigidbody->SetKinematic(false);
}

// Adds one frame's time per call, so it has to be called every frame while the vehicle lies tipped
// over. Tipped on both axes it counts twice and reaches the 3 seconds in half the time.
void BikeControl::ResetCar() {
  if (speed >= 5 || !myRigidbody || myRigidbody->isKinematic()) return;
  const float dt = engine().time().deltaTime();
  const Vec3 angles = transform().eulerAngles();
  for (float a : {angles.z, angles.x}) {
    // More than 60 degrees either way: -70 reads as 290 and counts, -50 reads as 310 and does not.
    if (a > 60 && a < 300) {
      resetTime += dt;
      if (resetTime > 3 && !spawn_point) resetCar_transform();
    }
  }
}

// Rights the vehicle on the spot, 3 units higher so that it drops back onto its wheels. The
// heading is reset along with the tilt.
void BikeControl::resetCar_transform() {
  transform().SetRotation(Quat::Identity());
  transform().SetPosition(transform().position() + Vec3{0, 3, 0});
  if (myRigidbody) myRigidbody->MoveRotation(Quat::Identity());  // over a pending roll hold
  resetTime = 0;
}

}  // namespace sw
