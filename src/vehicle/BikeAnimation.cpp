#include "vehicle/BikeAnimation.h"

#include <typeinfo>

#include "core/Mathf.h"
#include "vehicle/BikeControl.h"

namespace sw {

namespace {
Transform* MapTransform(const CloneMap& map, Transform* t) {
  return t ? &map.Map(&t->gameObject())->transform : nullptr;
}

void Pin(Animator& a, AvatarIKGoal goal, const Transform* point) {
  a.SetIKPosition(goal, point->position());
  a.SetIKRotation(goal, point->rotation());
}
}  // namespace

bool BikeAnimation::ready() const { return player && BikeScript && BikeScript->bikeSetting.MainBody; }

void BikeAnimation::Awake() {
  instance = this;
  if (myBike) BikeScript = myBike->gameObject().GetComponent<BikeControl>();
  if (player) {
    animator = player->gameObject().GetComponent<Animator>();
    myPosition = player->localPosition;
    myRotation = player->localRotation;
  }
  if (!ready()) {
    engine().log().WarnOnce("BikeAnimation.setup",
                            gameObject().Path() +
                                ": BikeAnimation needs player and myBike with a BikeControl and its MainBody;"
                                " the rider stays still");
  }
  DisableRagdoll(true);
  if (myBike) bikeRigidbody = myBike->gameObject().GetComponent<Rigidbody>();
}

// Set-up lets the ragdoll go and the first rider update freezes it again; freezing it here
// already keeps the first physics steps of a long first frame from tumbling the parts inside
// the vehicle.
void BikeAnimation::Start() {
  if (timer == 0) DisableRagdoll(false);
}

// The rider's components in the order GetComponentsInChildren walks them, each with its type: while
// these are the same the part lists found from them are too, and the casts need not run again.
void BikeAnimation::RefreshParts() {
  walked_.clear();
  auto walk = [this](auto& self, const GameObject& g) -> void {
    if (!g.activeInHierarchy()) return;
    for (const auto& c : g.components())
      if (!c->destroyed()) walked_.push_back({c.get(), &typeid(*c)});
    for (Transform* child : g.transform.children()) self(self, child->gameObject());
  };
  walk(walk, player->gameObject());
  if (walked_ == parts_) return;
  parts_.swap(walked_);
  bodies_.clear();
  colliders_.clear();
  for (const PartSeen& p : parts_) {
    if (auto* c = dynamic_cast<Collider*>(p.component))
      colliders_.push_back(c);
    else if (auto* b = dynamic_cast<Rigidbody*>(p.component))
      bodies_.push_back(b);
  }
}

void BikeAnimation::DisableRagdoll(bool active) {
  if (!player) return;
  RefreshParts();
  // A part is never dynamic without its collider: shapes on first, off last.
  if (active)
    for (Collider* c : colliders_) c->SetEnabled(true);
  for (Rigidbody* b : bodies_)
    if (b->isKinematic() == active) b->SetKinematic(!active);
  if (!active)
    for (Collider* c : colliders_) c->SetEnabled(false);
}

void BikeAnimation::Update() {
  if (!ready()) return;
  float dt = engine().time().deltaTime();
  BikeControl& bike = *BikeScript;

  if (timer != 0) timer = Mathf::MoveTowards(timer, 0, dt);
  if (timer == 0) {
    // Riding: the rider is held on the body every frame, whatever moved it.
    if (animator) animator->SetEnabled(true);
    DisableRagdoll(false);
    player->SetParent(bike.bikeSetting.MainBody, false);
    player->localPosition = myPosition;
    player->localRotation = myRotation;
    if (bike.crash) {  // the countdown has just run out
      if (bikeRigidbody) {
        bikeRigidbody->AddForce(Vec3::Up() * kRecoveryPush);
        bikeRigidbody->MoveRotation(Quat::Euler(0, transform().eulerAngles().y, 0));
      }
      bike.crash = false;
    }
  }
  if (!animator || !animator->enabled()) return;  // lying detached

  if (bike.speed > 50 && grounded)
    steer = bike.steer;
  else
    steer = Mathf::MoveTowards(steer, 0, dt * 10);

  if (bike.grounded) {
    grounded = true;
    groundedTime = 2;
  } else {
    groundedTime = Mathf::MoveTowards(groundedTime, 0, dt * 10);
    if (groundedTime == 0) grounded = false;
  }

  speed = bike.currentGear <= 0 && bike.Backward ? -bike.speed : bike.speed;

  animator->SetFloat("speed", speed);
  animator->SetFloat("right", steer);
  animator->SetBool("grounded", grounded);
}

void BikeAnimation::OnAnimatorIK(Animator& pass) {
  if (!animator || &pass != animator || !animator->isActiveAndEnabled()) return;
  if (!ikActive) {
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 0);
    animator->SetIKRotationWeight(AvatarIKGoal::RightHand, 0);
    return;
  }
  for (AvatarIKGoal g :
       {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
    animator->SetIKPositionWeight(g, 1);
    animator->SetIKRotationWeight(g, 1);
  }
  if (IKPoints.leftHand) Pin(*animator, AvatarIKGoal::LeftHand, IKPoints.leftHand);
  if (!(speed > -1)) return;  // reversing: only the left hand holds on
  if (IKPoints.rightHand) Pin(*animator, AvatarIKGoal::RightHand, IKPoints.rightHand);
  if (IKPoints.rightFoot) Pin(*animator, AvatarIKGoal::RightFoot, IKPoints.rightFoot);
  if (IKPoints.leftFoot && BikeScript && BikeScript->speed > 30)
    Pin(*animator, AvatarIKGoal::LeftFoot, IKPoints.leftFoot);
}

void BikeAnimation::OnCloned(const CloneMap& map) {
  for (Transform** t : {&IKPoints.rightHand, &IKPoints.leftHand, &IKPoints.rightFoot, &IKPoints.leftFoot,
                        &myBike, &player, &eventPoint})
    *t = MapTransform(map, *t);
  crashSound = map.Map(crashSound);
  // Found again at set-up.
  BikeScript = nullptr;
  bikeRigidbody = nullptr;
  animator = nullptr;
  parts_.clear();  // the parts are found again from the copy's own
  bodies_.clear();
  colliders_.clear();
}

void BikeAnimation::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace sw
