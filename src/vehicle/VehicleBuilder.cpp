#include "vehicle/VehicleBuilder.h"

#include <algorithm>
#include <cmath>

#include "core/ParticlePresets.h"
#include "vehicle/KitDriveBridge.h"
#include "vehicle/ModelWheel.h"
#include "vehicle/VehicleMeshes.h"

namespace sw {

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kAxle{0.12f, 0.12f, 0.13f, 1};
const Color kGlass{0.32f, 0.42f, 0.52f, 0.38f};  // see-through: the rider shows inside
const Color kLens{0.92f, 0.94f, 0.97f, 1};
const Color kSteeringWheel{0.1f, 0.1f, 0.1f, 1};
const Color kBrakeRed{1, 0.05f, 0.05f, 1};
const Color kHeadWhite{1, 0.97f, 0.88f, 1};
const Color kSkidSmoke{0.82f, 0.82f, 0.85f, 0.7f};  // pale tyre smoke, seen against the asphalt
const Color kDust{0.55f, 0.45f, 0.3f, 0.8f};

GameObject* Child(Engine& engine, Transform& parent, std::string name, const Vec3& local) {
  GameObject* go = engine.CreateObject(std::move(name), &parent);
  go->transform.localPosition = local;
  return go;
}

ModelPart* Part(GameObject* go, ModelShape shape, const Vec3& size, const Color& color, bool paint = false) {
  auto* p = go->AddComponent<ModelPart>();
  p->shape = shape;
  p->size = size;
  p->color = color;
  p->paintSlot = paint;
  return p;
}

ModelPart* MeshPart(GameObject* go, MeshPtr mesh, const Color& color, float glossiness) {
  auto* p = go->AddComponent<ModelPart>();
  p->shape = ModelShape::Mesh;
  p->mesh = std::move(mesh);
  p->color = color;
  p->glossiness = glossiness;
  return p;
}

// Shared by every vehicle: a ring about its column (local y) and a bar across it, whose ends the
// hands hold.
MeshPtr SteeringWheelMesh() {
  static const MeshPtr mesh = [] {
    auto m = std::make_shared<Mesh>();
    constexpr int kSegments = 10;
    constexpr float kInner = 0.14f, kOuter = 0.17f;
    for (int i = 0; i < kSegments; ++i) {
      float a0 = 6.2831853f * static_cast<float>(i) / kSegments;
      float a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
      auto at = [](float a, float r) { return Vec3{std::cos(a) * r, 0, std::sin(a) * r}; };
      for (float up : {1.0f, -1.0f})
        m->AddQuad(at(a0, kInner), at(a0, kOuter), at(a1, kOuter), at(a1, kInner), {0, up, 0}, {});
    }
    m->Append(*meshes::Box({0.3f, 0.025f, 0.04f}));
    m->MarkChanged();
    return m;
  }();
  return mesh;
}

BoxCollider* Box(GameObject* go, const Vec3& center, const Vec3& size) {
  auto* b = go->AddComponent<BoxCollider>();
  b->center = center;
  b->size = size;
  return b;
}

AudioSource* Loop(Engine& engine, Transform& parent, const char* name, float volume) {
  auto* src = Child(engine, parent, name, {})->AddComponent<AudioSource>();
  src->clip = MakeClip(name, 2.0f);
  src->loop = true;
  src->playOnAwake = true;
  src->volume = volume;
  return src;
}

AudioSource* Shot(Engine& engine, Transform& parent, const char* name, float length) {
  auto* src = Child(engine, parent, name, {})->AddComponent<AudioSource>();
  src->clip = MakeClip(name, length);
  return src;
}

// The visual body: a few meshes, one per material (see VehicleMeshes.h), in the frame of MainBody,
// which the controller leans and pitches about its origin on the rear axle. The driven vehicle
// and the display model share it.
void BuildVisualBody(Engine& engine, Transform& rt, const VehicleSpec& entry, const VehicleModelMeshes& model,
                     VehicleParts& parts) {
  const VehicleModel& m = entry.model;
  const float h0 = VehicleBuilder::RootHeight(entry);
  auto local = [h0](const Vec3& modelPoint) { return Vec3{modelPoint.x, modelPoint.y - h0, modelPoint.z}; };
  const VehicleModelLayout& lay = model.layout;
  auto inBody = [&](const Vec3& rootFrame) { return rootFrame - model.origin; };
  GameObject* mainBody = Child(engine, rt, "MainBody", model.origin);
  parts.mainBody = &mainBody->transform;
  Transform& mb = mainBody->transform;
  GameObject* paintObject = m.paintOnModelRoot ? mainBody : Child(engine, mb, "Body", {});
  MeshPart(paintObject, model.paint, m.bodyColor, 0.6f)->paintSlot = true;
  parts.paintPart = paintObject;
  MeshPart(Child(engine, mb, "Trim", {}), model.trim, kWhite, 0.3f);
  MeshPart(Child(engine, mb, "Glass", {}), model.glass, kGlass, 0.9f);
  MeshPart(Child(engine, mb, "Lamps", {}), model.lenses, kLens, 0.9f);
  for (size_t i = 0; i < m.brakeLights.size(); ++i) {
    // A hair behind the tail so that the lamp shows on the body's rear face.
    GameObject* go = Child(engine, mb, i == 0 ? "BrakeLightLeft" : "BrakeLightRight",
                           inBody(local(m.brakeLights[i])) + Vec3{0, 0, -0.01f});
    Part(go, ModelShape::Box, lay.brakeLightSize, kBrakeRed);
    auto* light = go->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = kBrakeRed;
    light->intensity = 0;
    // Short, so the glow lands on the road behind and not on the vehicle's own roof.
    light->range = 1.8f;
    parts.brakeLights.push_back(light);
  }
  GameObject* heads = Child(engine, mb, "Headlights", {});
  heads->SetActive(false);
  parts.headlights = heads;
  for (size_t i = 0; i < m.headlights.size(); ++i) {
    // The glow sits just in front of the lens, which shows by day.
    GameObject* go = Child(engine, heads->transform, i == 0 ? "HeadlightLeft" : "HeadlightRight",
                           inBody(local(m.headlights[i])) + Vec3{0, 0, 0.012f});
    go->transform.localRotation = Quat::Euler(8, 0, 0);  // aimed a little down the road
    MeshPart(go, model.headlight, kHeadWhite, 0.9f);
    auto* light = go->AddComponent<Light>();
    light->type = LightType::Spot;
    light->color = kHeadWhite;
    light->intensity = 2;
    light->range = 40;
    light->spotAngle = 50;
  }
  // The driver's seat, low enough in the cabin that the rider's head clears the roof.
  GameObject* mount = Child(engine, mb, "RiderMount", lay.seat);
  parts.riderMount = &mount->transform;
  GameObject* steerWheel = Child(engine, mb, "SteeringWheel", lay.steeringWheel);
  // Tilted so that its local y is the steering column: the controller turns it about that axis.
  steerWheel->transform.localRotation = Quat::Euler(-60, 0, 0);
  MeshPart(steerWheel, SteeringWheelMesh(), kSteeringWheel, 0.3f);
  parts.bikeSteer = &steerWheel->transform;
}

}  // namespace

float VehicleBuilder::RootHeight(const VehicleSpec& entry) {
  return entry.model.groundClearance + entry.model.bodyHeight * 0.5f;
}

VehicleParts VehicleBuilder::Build(Engine& engine, const VehicleSpec& entry,
                                   const VehicleBuildOptions& options, std::vector<std::string>& errors) {
  const VehicleModel& m = entry.model;
  const float h0 = RootHeight(entry);
  const float r = entry.wheel.Radius;
  // Model coordinates have their origin on the ground; the root sits h0 above it.
  auto local = [h0](const Vec3& model) { return Vec3{model.x, model.y - h0, model.z}; };

  VehicleParts parts;
  GameObject* root = engine.CreateObject(entry.name, options.parent);
  parts.root = root;
  // Built switched off so that nothing wakes before the whole vehicle exists.
  root->SetActive(false);
  root->tag = "Player";
  root->transform.SetRotation(options.rotation);
  root->transform.SetPosition(options.position + options.rotation * Vec3{0, h0, 0});
  Transform& rt = root->transform;

  parts.body = root->AddComponent<Rigidbody>();
  parts.body->SetMass(entry.mass);

  // Body colliders on a child of their own, so the visual body can lean without moving them.
  // Between the axles the box reaches down to the ground clearance; the overhangs are raised so
  // that ramps and kerbs meet the wheels first instead of catching a corner of the body.
  GameObject* colliders = Child(engine, rt, "Colliders", {});
  const float bodyBottom = m.groundClearance - h0;
  const float halfLength = m.bodyLength * 0.5f;
  const float front = std::min(m.frontAxleZ, halfLength);
  const float rear = std::max(m.rearAxleZ, -halfLength);
  Box(colliders, {0, 0, (front + rear) * 0.5f}, {m.bodyWidth, m.bodyHeight, front - rear});
  const float raise = m.bodyHeight * 0.3f;
  const float overhangHeight = m.bodyHeight - raise;
  const float overhangY = bodyBottom + raise + overhangHeight * 0.5f;
  if (halfLength - front > 0.01f)
    Box(colliders, {0, overhangY, (halfLength + front) * 0.5f},
        {m.bodyWidth, overhangHeight, halfLength - front});
  if (rear + halfLength > 0.01f)
    Box(colliders, {0, overhangY, (rear - halfLength) * 0.5f},
        {m.bodyWidth, overhangHeight, rear + halfLength});
  Box(colliders, local(m.cabinOffset), m.cabinSize);

  // Visual body: a few meshes, one per material, in the frame of MainBody.
  const VehicleModelMeshes model = BuildVehicleModelMeshes(entry);
  const VehicleModelLayout& lay = model.layout;
  auto inBody = [&](const Vec3& rootFrame) { return rootFrame - model.origin; };
  BuildVisualBody(engine, rt, entry, model, parts);
  Transform& mb = *parts.mainBody;
  std::vector<Transform*> views;
  const Vec3 behind = inBody({0, m.bodyHeight + 1.8f, -halfLength - 4.5f});
  const Vec3 beside = inBody({m.bodyWidth * 0.5f + 4.5f, m.bodyHeight + 1.0f, 0});
  views.push_back(&Child(engine, mb, "CameraBehind", behind)->transform);
  views.push_back(&Child(engine, mb, "CameraSide", beside)->transform);

  // Wheels: the wheel object starts where the wheel collider will hang at rest, half way into
  // the suspension travel; the axle then settles it onto the ground as the suspension works.
  // The visible wheels ride on the axle beside it and copy its spin (and, at the front, the
  // steer angle) each frame.
  const float wheelY = -h0 + r + entry.wheel.Distance * 0.5f;
  std::array<ModelWheel*, 4> visible{};
  auto buildAxle = [&](const char* axleName, const char* wheelName, float z, const char* left,
                       const char* right, size_t slot) {
    GameObject* axle = Child(engine, rt, axleName, {0, wheelY, z});
    Part(axle, ModelShape::Box, {m.track - m.wheelWidth, 0.07f, 0.07f}, kAxle);
    GameObject* wheel = Child(engine, axle->transform, wheelName, {});
    auto* crashCollider = wheel->AddComponent<SphereCollider>();
    crashCollider->radius = r;
    crashCollider->SetEnabled(false);
    for (int side = 0; side < 2; ++side) {
      float x = (side == 0 ? -0.5f : 0.5f) * m.track;
      GameObject* deco = Child(engine, axle->transform, side == 0 ? left : right, {x, 0, 0});
      MeshPart(deco, side == 0 ? model.wheelLeft : model.wheelRight, kWhite, 0.35f);
      auto* turn = deco->AddComponent<ModelWheel>();
      turn->spin = &wheel->transform;
      turn->steers = slot == 0;
      turn->rest = {x, 0, 0};
      turn->pivot = model.origin;
      visible[slot + static_cast<size_t>(side)] = turn;
      parts.sideWheels[slot + static_cast<size_t>(side)] = deco;
    }
    return std::pair{&axle->transform, &wheel->transform};
  };
  std::tie(parts.axleFront, parts.wheelFront) =
      buildAxle("AxleFront", "wheelFront", m.frontAxleZ, "WheelFL", "WheelFR", 0);
  std::tie(parts.axleBack, parts.wheelBack) =
      buildAxle("AxleBack", "wheelBack", m.rearAxleZ, "WheelRL", "WheelRR", 2);

  // Sounds.
  Transform& sounds = Child(engine, rt, "Sounds", {})->transform;
  BikeSounds bs;
  bs.IdleEngine = Loop(engine, sounds, "IdleEngine", 1);
  bs.LowEngine = Loop(engine, sounds, "LowEngine", 0.5f);
  bs.HighEngine = Loop(engine, sounds, "HighEngine", 0);
  bs.nitro = Child(engine, sounds, "Nitro", {})->AddComponent<AudioSource>();
  bs.nitro->clip = MakeClip("Nitro", 1.5f);
  bs.nitro->loop = true;
  bs.nitro->volume = 0;
  bs.switchGear = Shot(engine, sounds, "SwitchGear", 0.25f);
  bs.lowCrash = Shot(engine, sounds, "LowCrash", 1.0f);

  // Boost flames at the exhaust, and the skid effect that each wheel copies on first contact.
  BikeParticles bp;
  const float exhaustY = lay.exhaustY;  // at the pipes' ends
  ParticleSystem* flames[2];
  for (int i = 0; i < 2; ++i) {
    GameObject* go = Child(engine, rt, i == 0 ? "ShiftParticle1" : "ShiftParticle2",
                           {(i == 0 ? -0.3f : 0.3f) * m.bodyWidth, exhaustY, -halfLength - 0.1f});
    go->transform.localRotation = Quat::Euler(0, 180, 0);  // blows backwards
    auto* ps = go->AddComponent<ParticleSystem>();
    particles::Apply(*ps, particles::Preset::BoostFlame);
    flames[i] = ps;
  }
  bp.shiftParticle1 = flames[0];
  bp.shiftParticle2 = flames[1];
  GameObject* skid = Child(engine, rt, "SkidEffect", {0, -h0, 0});
  skid->SetActive(false);
  auto* skidPs = skid->AddComponent<ParticleSystem>();
  particles::Apply(*skidPs, particles::Preset::SkidSmoke);
  skidPs->startColor = kSkidSmoke;
  skidPs->emissionEnabled = false;
  bp.brakeParticlePrefab = skid;
  parts.skidTemplate = skid;

  // The controller, filled in and checked before it is attached.
  BikeControl proto;
  proto.controlMode = options.controlMode;
  proto.activeControl = options.activeControl;
  proto.reposition_point = options.repositionPoint;
  static_cast<BikeTuning&>(proto.bikeSetting) = entry.bike;
  proto.bikeWheels.setting = entry.wheel;
  proto.bikeWheels.wheels = {parts.wheelFront, parts.wheelBack, parts.axleFront, parts.axleBack};
  proto.bikeSetting.MainBody = parts.mainBody;
  proto.bikeSetting.bikeSteer = parts.bikeSteer;
  proto.bikeSetting.bikerMan = parts.riderMount;
  proto.bikeSetting.cameraSwitchView = views;
  HitGround street;
  street.tag = "street";
  street.grounded = false;
  street.brakeSound = MakeClip("SkidStreet", 1.0f);
  street.groundSound = MakeClip("RollStreet", 1.0f);
  street.brakeColor = kSkidSmoke;
  HitGround dirt;
  dirt.tag = "Ground";
  dirt.grounded = true;
  dirt.brakeSound = MakeClip("SkidDirt", 1.0f);
  dirt.groundSound = MakeClip("RollDirt", 1.0f);
  dirt.brakeColor = kDust;
  proto.bikeSetting.hitGround = {street, dirt};
  proto.bikeLights.brakeLights = parts.brakeLights;
  proto.bikeSounds = bs;
  proto.bikeParticles = bp;
  if (options.adjust) options.adjust(proto);

  std::vector<std::string> missing;
  proto.MissingReferences(*root, missing);
  const std::string who = "vehicle '" + entry.name + "' (category " + std::to_string(entry.category) +
                          ", number " + std::to_string(entry.number) + ")";
  for (const auto& field : missing) errors.push_back(who + ": missing " + field);

  // The kit bridge goes first so its inputs reach the controller within the same physics step.
  if (options.kitBridge) root->AddComponent<KitDriveBridge>();
  parts.control = root->AddComponent<BikeControl>(proto);
  for (ModelWheel* w : visible) w->control = parts.control;
  // What the adjustment changed is what the scene holds.
  parts.mainBody = proto.bikeSetting.MainBody;
  parts.bikeSteer = proto.bikeSetting.bikeSteer;
  root->SetActive(options.active);
  return parts;
}

std::array<Vec3, 4> VehicleBuilder::DisplayWheelPositions(const VehicleSpec& entry) {
  const VehicleModel& m = entry.model;
  // Standing on the ground: each wheel's centre one radius above it.
  const float y = entry.wheel.Radius - RootHeight(entry);
  const float x = m.track * 0.5f;
  return {Vec3{-x, y, m.frontAxleZ}, Vec3{x, y, m.frontAxleZ}, Vec3{-x, y, m.rearAxleZ}, Vec3{x, y, m.rearAxleZ}};
}

DisplayVehicleParts VehicleBuilder::BuildDisplay(Engine& engine, const VehicleSpec& entry, GameObject& root,
                                                 std::array<GameObject*, 4> wheels) {
  const VehicleModelMeshes model = BuildVehicleModelMeshes(entry);
  VehicleParts body;
  BuildVisualBody(engine, root.transform, entry, model, body);
  DisplayVehicleParts out;
  out.root = &root;
  out.mainBody = body.mainBody;
  out.paintPart = body.paintPart;
  const std::array<Vec3, 4> at = DisplayWheelPositions(entry);
  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (size_t w = 0; w < 4; ++w) {
    GameObject* wheel = wheels[w];
    if (!wheel) {
      wheel = Child(engine, root.transform, names[w], at[w]);
    }
    MeshPart(wheel, w % 2 == 0 ? model.wheelLeft : model.wheelRight, kWhite, 0.35f);
    out.wheels[w] = wheel;
  }
  return out;
}

}  // namespace sw
