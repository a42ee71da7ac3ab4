#include "vehicle/VehicleBuilder.h"

#include <algorithm>

#include "core/ParticlePresets.h"
#include "vehicle/KitDriveBridge.h"

namespace sw {

namespace {

const Color kTyre{0.08f, 0.08f, 0.08f, 1};
const Color kRim{0.7f, 0.7f, 0.72f, 1};
const Color kGlass{0.12f, 0.16f, 0.2f, 1};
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

  // Visual body.
  GameObject* mainBody = Child(engine, rt, "MainBody", {});
  parts.mainBody = &mainBody->transform;
  Transform& mb = mainBody->transform;
  const Vec3 bodySize{m.bodyWidth, m.bodyHeight, m.bodyLength};
  if (m.paintOnModelRoot) {
    Part(mainBody, ModelShape::Box, bodySize, m.bodyColor, true);
    parts.paintPart = mainBody;
  } else {
    GameObject* body = Child(engine, mb, "Body", {});
    Part(body, ModelShape::Box, bodySize, m.bodyColor, true);
    parts.paintPart = body;
  }
  GameObject* cabin = Child(engine, mb, "Cabin", local(m.cabinOffset));
  Part(cabin, ModelShape::Box, m.cabinSize, m.trimColor);
  // Windows a little inside the cabin's outline, so only the pane faces show.
  Part(Child(engine, cabin->transform, "Windows", {}), ModelShape::Box,
       {m.cabinSize.x + 0.01f, m.cabinSize.y * 0.6f, m.cabinSize.z * 0.9f}, kGlass);
  const float bumperY = bodyBottom + m.bodyHeight * 0.2f;
  Part(Child(engine, mb, "BumperFront", {0, bumperY, halfLength + 0.05f}), ModelShape::Box,
       {m.bodyWidth * 0.95f, m.bodyHeight * 0.25f, 0.1f}, m.trimColor);
  Part(Child(engine, mb, "BumperRear", {0, bumperY, -halfLength - 0.05f}), ModelShape::Box,
       {m.bodyWidth * 0.95f, m.bodyHeight * 0.25f, 0.1f}, m.trimColor);
  const float bodyTop = bodyBottom + m.bodyHeight;
  if (m.spoiler)
    Part(Child(engine, mb, "Spoiler", {0, bodyTop + 0.2f, -halfLength + 0.2f}), ModelShape::Box,
         {m.bodyWidth * 0.9f, 0.05f, 0.3f}, m.trimColor);
  if (m.roofBars) {
    const float roofY = local(m.cabinOffset).y + m.cabinSize.y * 0.5f + 0.05f;
    for (float x : {-m.cabinSize.x * 0.4f, m.cabinSize.x * 0.4f})
      Part(Child(engine, mb, x < 0 ? "RoofBarLeft" : "RoofBarRight", {x, roofY, m.cabinOffset.z}),
           ModelShape::Box, {0.05f, 0.05f, m.cabinSize.z * 0.9f}, m.trimColor);
  }
  for (size_t i = 0; i < m.brakeLights.size(); ++i) {
    GameObject* go =
        Child(engine, mb, i == 0 ? "BrakeLightLeft" : "BrakeLightRight", local(m.brakeLights[i]));
    Part(go, ModelShape::Box, {0.25f, 0.1f, 0.04f}, kBrakeRed);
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
    GameObject* go =
        Child(engine, heads->transform, i == 0 ? "HeadlightLeft" : "HeadlightRight", local(m.headlights[i]));
    go->transform.localRotation = Quat::Euler(8, 0, 0);  // aimed a little down the road
    Part(go, ModelShape::Box, {0.3f, 0.12f, 0.04f}, kHeadWhite);
    auto* light = go->AddComponent<Light>();
    light->type = LightType::Spot;
    light->color = kHeadWhite;
    light->intensity = 2;
    light->range = 40;
    light->spotAngle = 50;
  }
  // Driver's seat on the left of the cabin, at the height of its lower edge.
  const Vec3 cabin0 = local(m.cabinOffset);
  const float seatY = cabin0.y - m.cabinSize.y * 0.5f;
  GameObject* mount =
      Child(engine, mb, "RiderMount", {-m.cabinSize.x * 0.22f, seatY, cabin0.z + m.cabinSize.z * 0.1f});
  parts.riderMount = &mount->transform;
  GameObject* steerWheel = Child(
      engine, mb, "SteeringWheel",
      {mount->transform.localPosition.x, seatY + m.cabinSize.y * 0.4f, cabin0.z + m.cabinSize.z * 0.35f});
  // Tilted so that its local y is the steering column: the controller turns it about that axis.
  steerWheel->transform.localRotation = Quat::Euler(-60, 0, 0);
  Part(steerWheel, ModelShape::Cylinder, {0.35f, 0.03f, 0.03f}, m.trimColor);
  parts.bikeSteer = &steerWheel->transform;
  std::vector<Transform*> views;
  views.push_back(
      &Child(engine, mb, "CameraBehind", {0, m.bodyHeight + 1.8f, -halfLength - 4.5f})->transform);
  views.push_back(
      &Child(engine, mb, "CameraSide", {m.bodyWidth * 0.5f + 4.5f, m.bodyHeight + 1.0f, 0})->transform);

  // Wheels: the wheel object starts where the wheel collider will hang at rest, half way into
  // the suspension travel; the axle then settles it onto the ground as the suspension works.
  const float wheelY = -h0 + r + entry.wheel.Distance * 0.5f;
  auto buildAxle = [&](const char* axleName, const char* wheelName, float z, const char* left,
                       const char* right, size_t slot) {
    GameObject* axle = Child(engine, rt, axleName, {0, wheelY, z});
    Part(axle, ModelShape::Cylinder, {m.track, 0.08f, 0.08f}, m.trimColor);
    GameObject* wheel = Child(engine, axle->transform, wheelName, {});
    auto* crashCollider = wheel->AddComponent<SphereCollider>();
    crashCollider->radius = r;
    crashCollider->SetEnabled(false);
    for (int side = 0; side < 2; ++side) {
      float x = (side == 0 ? -0.5f : 0.5f) * m.track;
      GameObject* deco = Child(engine, wheel->transform, side == 0 ? left : right, {x, 0, 0});
      Part(deco, ModelShape::Cylinder, {m.wheelWidth, 2 * r, 2 * r}, kTyre);
      Part(Child(engine, deco->transform, "Rim", {}), ModelShape::Cylinder, {m.wheelWidth + 0.01f, r, r},
           kRim);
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
  const float exhaustY = bodyBottom + 0.1f;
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
  // What the adjustment changed is what the scene holds.
  parts.mainBody = proto.bikeSetting.MainBody;
  parts.bikeSteer = proto.bikeSetting.bikeSteer;
  root->SetActive(options.active);
  return parts;
}

}  // namespace sw
