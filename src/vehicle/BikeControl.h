// The player's vehicle: input to wheel torque, brakes, steering and rear grip every physics
// step (gearbox, engine RPM, boost, air push), lean, wheelie and roll hold every frame, the
// placements and overturn watch, and the feedback (brake lights, engine loops, boost, spinning
// wheels, axles on the suspension, skid effects). The vehicle rolls on two wheel colliders on the
// centre line; the visual body `MainBody` leans while the rigid body is held upright in roll.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/render/Effects.h"
#include "content/VehicleTuning.h"

namespace sw {

enum class ControlMode : int32_t {
  simple = 1,  // engine axes, the "Jump" button and the shift keys
  touch = 2,   // what the on-screen drive buttons write
};

// A ground surface for the skid effects, matched by the tag of the collider under a wheel.
struct HitGround {
  std::string tag = "street";
  bool grounded = false;  // gives continuous rolling effects
  ClipRef brakeSound;
  ClipRef groundSound;
  Color brakeColor{0, 0, 0, 0};
};

struct BikeSetting : BikeTuning {
  bool showNormalGizmos = false;  // editor markers only; nothing reads it while playing
  std::vector<HitGround> hitGround;
  Transform* bikerMan = nullptr;
  std::vector<Transform*> cameraSwitchView;
  Transform* MainBody = nullptr;
  Transform* bikeSteer = nullptr;  // optional
};

struct ConnectWheel {
  Transform* wheelFront = nullptr;
  Transform* wheelBack = nullptr;
  Transform* AxleFront = nullptr;
  Transform* AxleBack = nullptr;
};

struct BikeWheels {
  ConnectWheel wheels;
  WheelSetting setting;
};

struct BikeLights {
  std::vector<Light*> brakeLights;
};

struct BikeSounds {
  AudioSource* IdleEngine = nullptr;
  AudioSource* LowEngine = nullptr;
  AudioSource* HighEngine = nullptr;
  AudioSource* lowCrash = nullptr;
  AudioSource* nitro = nullptr;
  AudioSource* switchGear = nullptr;
};

struct BikeParticles {
  GameObject* brakeParticlePrefab = nullptr;  // optional; without it there are no skid effects
  ParticleSystem* shiftParticle1 = nullptr;
  ParticleSystem* shiftParticle2 = nullptr;
};

struct WheelComponent {
  Transform* wheel = nullptr;
  Transform* axle = nullptr;
  WheelCollider* collider = nullptr;
  Vec3 startPos;
  float rotation = 0;
  float maxSteer = 0;
  bool drive = false;
  float pos_y = 0;
  // The visible wheel's own collider, switched on while crashed; looked up once at set-up.
  Collider* wheelBodyCollider = nullptr;
};

class BikeControl : public Component {
  SW_COMPONENT(BikeControl)
 public:
  static inline BikeControl* instance = nullptr;

  float resetTime = 0;
  Transform* spawn_point = nullptr;
  Transform* reposition_point = nullptr;
  ControlMode controlMode = ControlMode::simple;
  bool activeControl = false;
  BikeWheels bikeWheels;
  BikeLights bikeLights;
  BikeSounds bikeSounds;
  BikeParticles bikeParticles;
  std::array<GameObject*, 4> Particle{};
  BikeSetting bikeSetting;
  Quat SteerRotation;
  bool grounded = true;
  float MotorRotation = 0;
  bool crash = false;
  float steer = 0;
  bool brake = false;
  float slip = 0;
  bool Backward = false;
  float steer2 = 0;
  float accel = 0;
  bool shifmotor = false;
  float curTorque = 100;
  float powerShift = 100;
  bool shift = false;
  float flipRotate = 0;
  float speed = 0;
  // Engine efficiency by RPM band of `efficiencyTableStep`; the last band takes everything above.
  std::array<float, 22> efficiencyTable{0.6f,  0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f,  1.0f,
                                        1.0f,  0.95f, 0.8f, 0.7f,  0.6f, 0.5f,  0.45f, 0.4f,
                                        0.36f, 0.33f, 0.3f, 0.2f,  0.1f, 0.05f};
  float efficiencyTableStep = 250;
  float shiftDelay = 0;
  float Pitch = 0;
  float PitchDelay = 0;
  float shiftTime = 0;
  int32_t currentGear = 0;
  bool NeutralGear = true;
  float motorRPM = 0;
  float wantedRPM = 0;
  float w_rotate = 0;
  Rigidbody* myRigidbody = nullptr;
  bool shifting = false;
  float Wheelie = 0;
  Quat deltaRotation1;
  Quat deltaRotation2;
  float accelFwd = 0;
  float accelBack = 0;
  float steerAmount = 0;
  std::array<WheelComponent, 2> wheels{};

  static void DeclareOperations(OperationTable<BikeControl>& t);

  void ShiftUp();
  void ShiftDown();
  void resetCarPosition();
  void resetCar_at_CheckPoint();
  // One tick of the overturn watch: its caller calls it once per frame.
  void ResetCar();
  void resetCar_transform();
  Routine reset_kinematic();

  // Builds the physics wheel for a visible wheel: a new "<name>WheelCollider" object on the root.
  WheelComponent SetWheelComponent(Transform* wheel, Transform* axle, bool drive, float maxSteer);

  // The references the controller cannot drive or give feedback without, as field paths
  // ("bikeSetting.MainBody"); `root` is the object the controller sits (or will sit) on.
  void MissingReferences(const GameObject& root, std::vector<std::string>& missing) const;
  // False when set-up found a missing reference: the controller then leaves the vehicle alone.
  bool drivable() const { return drivable_; }

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void ReadInput();
  void AutomaticGearbox();
  void UpdateBrakeLights();
  void UpdateBoostEffects(bool acted);
  void UpdateWheelEffects(int index, WheelComponent& w, const WheelHit* hit);
  void UpdateEngineSound();
  void Place(Transform* target, bool checkpoint);
  float GearRatio() const;

  bool drivable_ = false;
  // Per skid slot, the effect's particle system and sound, cached when the slot is filled.
  std::array<ParticleSystem*, 4> skidParticles_{};
  std::array<AudioSource*, 4> skidSounds_{};
};

}  // namespace sw
