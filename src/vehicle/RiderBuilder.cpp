#include "vehicle/RiderBuilder.h"

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "vehicle/BikeAnimation.h"
#include "vehicle/ModelPart.h"

namespace sw {

namespace {

const Color kJacket{0.75f, 0.12f, 0.1f, 1};
const Color kTrousers{0.14f, 0.18f, 0.35f, 1};
const Color kHelmet{0.95f, 0.95f, 0.92f, 1};  // light, so the head shows through the glass
constexpr float kHandSpread = 0.15f;  // from the wheel's centre to each hand, along its bar

GameObject* Child(Engine& engine, Transform& parent, const char* name, const Vec3& local) {
  GameObject* go = engine.CreateObject(name, &parent);
  go->transform.localPosition = local;
  return go;
}

// A body part of the ragdoll: frozen and without collisions until the ragdoll is let go.
GameObject* BodyPart(Engine& engine, Transform& player, const char* name, const Vec3& local, const Vec3& size,
                     const Color& color, float mass) {
  GameObject* go = Child(engine, player, name, local);
  auto* part = go->AddComponent<ModelPart>();
  part->shape = ModelShape::Box;
  part->size = size;
  part->color = color;
  auto* body = go->AddComponent<Rigidbody>();
  body->SetMass(mass);
  body->SetKinematic(true);
  auto* box = go->AddComponent<BoxCollider>();
  box->size = size;
  box->SetEnabled(false);
  return go;
}

bool Inside(const Transform& t, const Transform& root) {
  for (const Transform* p = &t; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

}  // namespace

GameObject* BuildRider(Engine& engine, GameObject& vehicleRoot, Transform& mainBody,
                       std::vector<std::string>& errors) {
  if (!Inside(mainBody, vehicleRoot.transform))
    errors.push_back("rider of '" + vehicleRoot.Path() + "': MainBody '" + mainBody.gameObject().Path() +
                     "' is not part of the vehicle");

  // Seated where the body says, or a little above its centre.
  Transform* mount = mainBody.Find("RiderMount");
  Vec3 seat = mount && mount->parent() == &mainBody ? mount->localPosition : Vec3{0, 0.2f, 0};
  GameObject* player = Child(engine, mainBody, "player", seat);
  auto* animator = player->AddComponent<Animator>();
  animator->SetFloat("speed", 0);
  animator->SetFloat("right", 0);
  animator->SetBool("grounded", true);

  // Sizes in metres, the player's frame: hips at the origin, facing +z.
  Transform& p = player->transform;
  BodyPart(engine, p, "Torso", {0, 0.3f, -0.05f}, {0.36f, 0.5f, 0.22f}, kJacket, 30);
  BodyPart(engine, p, "Head", {0, 0.68f, -0.05f}, {0.24f, 0.26f, 0.26f}, kHelmet, 5);
  struct Limb {
    const char* name;
    const char* end;
    AvatarIKGoal goal;
    Vec3 local, size;
    Color color;
    float mass;
  };
  // clang-format off
  const Limb limbs[] = {
      {"LeftArm",  "LeftHand",  AvatarIKGoal::LeftHand,  {-0.22f, 0.42f, 0.15f},  {0.09f, 0.09f, 0.45f}, kJacket,   4},
      {"RightArm", "RightHand", AvatarIKGoal::RightHand, {0.22f, 0.42f, 0.15f},   {0.09f, 0.09f, 0.45f}, kJacket,   4},
      {"LeftLeg",  "LeftFoot",  AvatarIKGoal::LeftFoot,  {-0.11f, -0.02f, 0.35f}, {0.13f, 0.13f, 0.75f}, kTrousers, 10},
      {"RightLeg", "RightFoot", AvatarIKGoal::RightFoot, {0.11f, -0.02f, 0.35f},  {0.13f, 0.13f, 0.75f}, kTrousers, 10},
  };
  // clang-format on
  for (const Limb& l : limbs) {
    GameObject* part = BodyPart(engine, p, l.name, l.local, l.size, l.color, l.mass);
    GameObject* end = Child(engine, part->transform, l.end, {0, 0, l.size.z * 0.5f});
    animator->SetLimbBone(l.goal, &end->transform);
  }

  // Grip points: the hands on the ends of the steering wheel's bar, so they turn with it; the
  // feet (and the hands of a body without a wheel) where the limbs rest when the rider sits.
  auto grip = [&](const char* name, Transform& parent, AvatarIKGoal goal) {
    GameObject* g = engine.CreateObject(name, &parent);
    const Transform& bone = *animator->limbBone(goal);
    g->transform.SetPosition(bone.position());
    g->transform.SetRotation(bone.rotation());
    return &g->transform;
  };
  auto* anim = player->AddComponent<BikeAnimation>();
  if (Transform* wheel = mainBody.Find("SteeringWheel")) {
    for (float side : {-1.0f, 1.0f}) {
      GameObject* g =
          Child(engine, *wheel, side < 0 ? "LeftHandGrip" : "RightHandGrip", {side * kHandSpread, 0, 0});
      (side < 0 ? anim->IKPoints.leftHand : anim->IKPoints.rightHand) = &g->transform;
    }
  } else {
    anim->IKPoints.leftHand = grip("LeftHandGrip", mainBody, AvatarIKGoal::LeftHand);
    anim->IKPoints.rightHand = grip("RightHandGrip", mainBody, AvatarIKGoal::RightHand);
  }
  anim->IKPoints.leftFoot = grip("LeftFootGrip", mainBody, AvatarIKGoal::LeftFoot);
  anim->IKPoints.rightFoot = grip("RightFootGrip", mainBody, AvatarIKGoal::RightFoot);

  auto* crash = Child(engine, vehicleRoot.transform, "CrashSound", {})->AddComponent<AudioSource>();
  crash->clip = MakeClip("Crash", 1.2f);

  anim->ikActive = true;
  anim->myBike = &vehicleRoot.transform;
  anim->player = &player->transform;
  anim->crashSound = crash;
  return player;
}

}  // namespace sw
