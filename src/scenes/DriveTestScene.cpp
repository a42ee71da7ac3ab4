// The drive-test scene: a flat road with a ramp, a bank and a low wall on open ground, coins,
// barriers and street lamps along it, and the chosen vehicle with its rider and the chase
// camera. Used to tune and test driving headless, and to measure drawing.
#include <cmath>

#include "level/DriveControls.h"
#include "platform/kit/KitCarController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "scenes/DriveTestLighting.h"
#include "scenes/ModelMeshes.h"
#include "scenes/Scenes.h"
#include "vehicle/MoverRotator.h"
#include "vehicle/RiderBuilder.h"
#include "vehicle/SmoothFollow.h"
#include "vehicle/VehicleBuilder.h"

namespace sw {

namespace {

// A static box with a model part, so the renderer shows what the physics feels.
GameObject* Block(Engine& e, const char* name, const char* tag, Vec3 centre, Vec3 size, Vec3 euler, Color colour,
                  bool drawn = true) {
  GameObject* go = e.CreateObject(name);
  go->tag = tag;
  go->transform.localPosition = centre;
  go->transform.localRotation = Quat::Euler(euler);
  auto* box = go->AddComponent<BoxCollider>();
  box->size = size;
  if (drawn) {
    auto* part = go->AddComponent<ModelPart>();
    part->size = size;
    part->color = colour;
  }
  return go;
}

MeshRenderer* Prop(Engine& e, const char* name, MeshPtr mesh, const Color& color, const Vec3& at,
                   Transform* parent = nullptr) {
  GameObject* go = e.CreateObject(name, parent);
  go->transform.localPosition = at;
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = MakeMaterial(color, name);
  return r;
}

// Along the road: spinning coins down the middle, barriers by the ramp, and sixteen street
// lamps, lit at night. Only drawn: nothing here collides or is collected.
std::vector<Light*> BuildRoadside(Engine& e) {
  auto coin = meshes::CoinDisc(0.8f, 0.1f);
  for (int i = 0; i < 8; ++i) {
    MeshRenderer* c = Prop(e, "Coin", coin, {1, 1, 1, 1}, {0, 1.0f, 20.0f + static_cast<float>(i) * 4.0f});
    c->transform().localRotation = Quat::Euler(0, static_cast<float>(i) * 25.0f, 0);  // out of step
    c->material->glossiness = 0.8f;
    c->material->emission = {0.15f, 0.1f, 0.0f, 1};
    auto* spin = c->gameObject().AddComponent<MoverRotator>();
    spin->isRotate = true;
    spin->RotationDir = rotDirection::Up;
    spin->rotateSpeed = 18;  // half a turn a second
  }
  auto barrier = meshes::Barrier(20, 0.9f);
  Prop(e, "BarrierLeft", barrier, {1, 1, 1, 1}, {-5.6f, 0.1f, 50});
  Prop(e, "BarrierRight", barrier, {1, 1, 1, 1}, {5.6f, 0.1f, 50});
  auto pole = meshes::Box({0.15f, 5, 0.15f});
  auto arm = meshes::Box({1.4f, 0.1f, 0.1f});
  auto head = meshes::Box({0.5f, 0.12f, 0.3f});
  std::vector<Light*> lamps;
  for (int i = 0; i < 16; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    const float z = 12.0f + static_cast<float>(i) * 18.0f;
    MeshRenderer* p = Prop(e, "LampPost", pole, {0.4f, 0.4f, 0.42f, 1}, {side * 6.5f, 2.5f, z});
    Prop(e, "Arm", arm, {0.4f, 0.4f, 0.42f, 1}, {-side * 0.7f, 2.45f, 0}, &p->transform());
    MeshRenderer* lamp = Prop(e, "Lamp", head, {1, 0.95f, 0.8f, 1}, {-side * 1.3f, 2.4f, 0}, &p->transform());
    lamp->emissionFromLight = true;
    auto* light = lamp->gameObject().AddComponent<Light>();
    light->color = {1, 0.82f, 0.55f, 1};
    light->intensity = 1.6f;
    light->range = 16;
    light->SetEnabled(false);
    lamps.push_back(light);
  }
  return lamps;
}

void BuildDriveTest(Engine& e, const SceneOptions& options) {
  std::string error;
  static std::optional<VehicleCatalogue> catalogue;
  if (!catalogue) catalogue = VehicleCatalogue::Load(VehicleCatalogue::DefaultPath(), error);
  if (!catalogue) {
    e.ReportSceneError(error);
    return;
  }
  const VehicleSpec* entry = catalogue->Find(options.vehicleCategory, options.vehicleNumber);
  if (!entry) {
    e.ReportSceneError("no vehicle " + std::to_string(options.vehicleNumber) + " in category " +
                       std::to_string(options.vehicleCategory) + " of " + VehicleCatalogue::DefaultPath());
    return;
  }

  // Open ground, a long road along +z, a ramp, a banked stretch and a low wall.
  Block(e, "Ground", "Ground", {0, -0.5f, 0}, {2000, 1, 2000}, {}, {0.35f, 0.55f, 0.3f, 1});
  // The road is drawn as a marked strip on its top face instead of a plain box.
  GameObject* road = Block(e, "Road", "street", {0, -0.4f, 140}, {10, 1, 320}, {}, {}, false);
  GameObject* strip = e.CreateObject("RoadSurface", &road->transform);
  strip->transform.localPosition = {0, 0.501f, -160};
  auto* stripMesh = strip->AddComponent<MeshRenderer>();
  stripMesh->mesh = meshes::RoadStrip(320, 10);
  stripMesh->material = MakeMaterial({1, 1, 1, 1}, "Road");
  // The ramp rises 2.6 m over 12 m towards +z (a negative pitch lifts the far end).
  Block(e, "Ramp", "street", {0, 0.9f, 60}, {8, 0.4f, 12.5f}, {-12, 0, 0}, {0.7f, 0.55f, 0.3f, 1});
  Block(e, "Bank", "street", {7, 0.6f, 130}, {8, 0.4f, 30}, {0, 0, 15}, {0.4f, 0.4f, 0.45f, 1});
  Block(e, "Wall", "Obstacle", {0, 0.4f, 220}, {10, 0.8f, 0.6f}, {}, {0.8f, 0.2f, 0.15f, 1});

  GameObject* start = e.CreateObject("StartPoint");
  start->transform.localPosition = {0, 0.1f + VehicleBuilder::RootHeight(*entry), 0};

  VehicleBuildOptions vo;
  vo.controlMode = options.touch ? ControlMode::touch : ControlMode::simple;
  vo.activeControl = true;
  vo.repositionPoint = &start->transform;
  vo.position = {0, 0.1f, 0};
  std::vector<std::string> errors;
  VehicleParts parts = VehicleBuilder::Build(e, *entry, vo, errors);
  if (parts.root && parts.mainBody) BuildRider(e, *parts.root, *parts.mainBody, errors);
  if (parts.root) parts.root->AddComponent<KitCarController>();
  for (auto& m : errors) e.ReportSceneError(m);

  GameObject* cam = e.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = {0, 4, -9};
  cam->AddComponent<Camera>();
  auto* follow = cam->AddComponent<SmoothFollow>();
  follow->distance = 8;
  follow->height = 3;
  follow->rotationDamping = 3;
  follow->heightDamping = 2;

  // Sun, sky and the day/night switch for pictures and night driving.
  GameObject* sun = e.CreateObject("Sun");
  sun->transform.localRotation = Quat::Euler(50, 30, 0);
  auto* sunLight = sun->AddComponent<Light>();
  sunLight->type = LightType::Directional;
  RenderSettings& look = RenderSettings::Ensure(e);
  auto* lighting = look.gameObject().AddComponent<DriveTestLighting>();
  lighting->sun = sunLight;
  lighting->headlights = parts.headlights;
  lighting->lamps = BuildRoadside(e);
  lighting->Day();

  auto* hudLine = e.CreateObject("HudLine")->AddComponent<Text>();
  hudLine->fontSize = 24;
  hudLine->alignment = TextAlign::MiddleLeft;
  hudLine->rect.anchorMin = hudLine->rect.anchorMax = hudLine->rect.pivot = {0, 1, 0};
  hudLine->rect.anchoredPosition = {24, -16, 0};
  hudLine->rect.sizeDelta = {1200, 40, 0};
  auto* hud = hudLine->gameObject().AddComponent<DriveTestHud>();
  hud->line = hudLine;
  if (options.touch) hud->hint = "tap the small wheel to choose steering or arrows";
  if (options.touch) BuildDriveControls(e);  // the stored steering layout switches itself on
  AttachModelMeshes(e);
}

}  // namespace

void RegisterDriveTestScene(Engine& engine, const SceneOptions& options) {
  engine.RegisterScene("DriveTest", [options](Engine& e) { BuildDriveTest(e, options); });
}

}  // namespace sw
