// The rider on the player's vehicle. Every frame it feeds the rider's animator with the vehicle's
// signed speed, lean and ground flag; in the animator's IK pass it pins the hands and feet to the
// grip points on the vehicle. After an obstacle crash (the course referee detaches the rider,
// switches its animator off, sets BikeControl::crash and `timer` = RestTime) it counts the rest
// time down, then puts the rider back on MainBody, lifts and rights the vehicle once and clears
// `crash`. It sits on the rider's root, next to the Animator, so the IK pass reaches it.
#pragma once

#include <typeinfo>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"

namespace sw {

class BikeControl;

// Grip points on the vehicle; each may be missing.
struct IKPointsClass {
  Transform* rightHand = nullptr;
  Transform* leftHand = nullptr;
  Transform* rightFoot = nullptr;
  Transform* leftFoot = nullptr;
};

class BikeAnimation : public Component, public AnimatorIKListener {
  SW_COMPONENT(BikeAnimation)
 public:
  static inline BikeAnimation* instance = nullptr;

  bool ikActive = false;
  float RestTime = 5;  // seconds of the crash countdown
  IKPointsClass IKPoints;
  Transform* myBike = nullptr;      // vehicle root: BikeControl and the rigid body
  Transform* player = nullptr;      // rider root: the Animator and the ragdoll parts
  Transform* eventPoint = nullptr;  // marker for a debug ray only
  AudioSource* crashSound = nullptr;
  Rigidbody* bikeRigidbody = nullptr;
  BikeControl* BikeScript = nullptr;
  Vec3 myPosition;
  Quat myRotation;
  float timer = 0;  // crash countdown; 0 while riding
  float steer = 0;
  float speed = 0;
  float groundedTime = 0;
  bool grounded = true;

  // Upward push given to the vehicle when the rider climbs back on.
  static constexpr float kRecoveryPush = 10000;

  static void DeclareOperations(OperationTable<BikeAnimation>& t) {
    t.Add("DisableRagdoll", &BikeAnimation::DisableRagdoll);
  }
  // true: the rider's body parts fall and collide; false: frozen, without collisions.
  void DisableRagdoll(bool active);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnAnimatorIK(Animator& animator) override;
  void OnCloned(const CloneMap& map) override;
  void OnDestroy() override;

 protected:
  Animator* animator = nullptr;

 private:
  bool ready() const;
  void RefreshParts();
  struct PartSeen {
    Component* component;
    const std::type_info* type;
    bool operator==(const PartSeen&) const = default;
  };
  std::vector<PartSeen> parts_;   // the rider's components when the part lists were found
  std::vector<PartSeen> walked_;  // this call's walk, reused
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
};

}  // namespace sw
