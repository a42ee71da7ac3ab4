// The garage "Upgrade": a lit workshop with the player's vehicles on a turntable, one at a time,
// run by CarSelection, with the orbit camera and the interface of GarageUi.
//
//   GarageRoom       floor, walls, ceiling, shelves with tyres, cabinets, a roller door: two
//                    meshes of coloured boxes (one draw each) and the ceiling's glowing panels
//   lights           a sun through the roof lights for the highlights, a spotlight over the
//                    turntable and a second from the front, reaching only the turntable
//   MainCarObj       the turntable, at y 0.5, turning slowly while the player is not orbiting;
//                    its uniform scale is the display scale. Under it the platform and
//                    CARSOBJ1..CARSOBJ3 with all 35 vehicles as display models (no body or
//                    controller), switched off; a model builds its meshes the first time it is
//                    shown, so the scene is quick to build
//   MainCamera       the fixed view the camera glides back to, with CameraMove round the car
//   CarSelection, CarTiersOn, Langauge, the sound bank and its music, the interface
//
// The gift box's amount, "GiftPrice", is drawn afresh each time the scene is set up (CarSelection
// does it when it wakes, before anything starts).
#include <array>
#include <cmath>
#include <string>

#include "core/SaveKeys.h"
#include "core/SoundManager2.h"
#include "garage/CameraMove.h"
#include "garage/CarSelection.h"
#include "garage/GarageUi.h"
#include "level/CarTiersOn.h"
#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "scenes/ModelMeshes.h"
#include "scenes/Scenes.h"
#include "scenes/SoundBank.h"
#include "startup/Langauge.h"
#include "vehicle/ModelPart.h"
#include "vehicle/VehicleBuilder.h"

namespace sw {

namespace {

// The camera's fixed pose (the one the glide back ends on) looks at the turntable from here.
constexpr Vec3 kTurntable{2.32f, 0.5f, -1.25f};
// The floor, a step below the turntable's top (where the vehicles stand, at y 0.5).
constexpr float kFloorY = 0.38f;
constexpr Vec3 kCameraPosition{2.61f, 2.08f, -6.84f};
constexpr Vec3 kCameraAngles{13.1f, -3.0f, -0.172f};
// The orbit looks at its target plus this offset; the target is put so that it looks at the
// middle of the vehicle.
constexpr Vec3 kOrbitOffset{1.9f, -0.02f, 0.74f};
constexpr float kOrbitLookHeight = 1.15f;
constexpr float kTurntableRadius = 2.6f;
constexpr float kStartHeading = 212;  // a three-quarter view of the front
constexpr float kTurnRate = 5;        // degrees a second

// A display model that builds its meshes the first time it is shown: CarSelection shows a model
// by switching it on, and everything that dresses it (paint, wheels) runs after that.
class GarageDisplayModel : public Component {
  SW_COMPONENT(GarageDisplayModel)
 public:
  const VehicleSpec* entry = nullptr;
  std::array<GameObject*, 4> wheels{};

  bool built() const { return built_; }
  void Build() {
    if (built_ || !entry) return;
    built_ = true;
    VehicleBuilder::BuildDisplay(engine(), *entry, gameObject(), wheels);
    // A soft shadow under the body on the platform.
    const VehicleModel& m = entry->model;
    GameObject* shadow = engine().CreateObject("Shadow", &transform());
    shadow->transform.localPosition = {0, 0.012f - VehicleBuilder::RootHeight(*entry), 0};
    shadow->transform.localScale = {m.bodyWidth * 1.35f, 1, m.bodyLength * 1.15f};
    auto* r = shadow->AddComponent<MeshRenderer>();
    r->mesh = meshes::ShadowDisc(32);
    r->material = MakeMaterial({0, 0, 0, 0.6f}, "Shadow");
    r->material->shader = MaterialShader::Unlit;
    AttachModelMeshes(gameObject());
  }
  void OnEnable() override { Build(); }

 private:
  bool built_ = false;
};

// Turns the turntable while the player is not orbiting the camera.
class TurntableSpin : public Component {
  SW_COMPONENT(TurntableSpin)
 public:
  CameraMove* orbit = nullptr;
  float degreesPerSecond = kTurnRate;

  void Update() override {
    if (orbit && orbit->TouchArea) return;
    transform().localRotation = Quat::Euler(0, degreesPerSecond * engine().time().deltaTime(), 0) * transform().localRotation;
  }
  void OnCloned(const CloneMap& map) override { orbit = map.Map(orbit); }
};

// ---- the room: boxes in vertex colours, put together into a few meshes

void AppendTurned(Mesh& into, const Mesh& part, const Quat& turn, const Vec3& at) {
  const uint32_t base = static_cast<uint32_t>(into.positions.size());
  for (size_t i = 0; i < part.positions.size(); ++i) {
    into.positions.push_back(turn * part.positions[i] + at);
    into.normals.push_back(turn * part.normals[i]);
    into.uvs.push_back(part.uvs[i]);
    into.colors.push_back(part.colors[i]);
  }
  for (uint32_t index : part.indices) into.indices.push_back(base + index);
}

struct RoomMesh {
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  void Box(const Vec3& centre, const Vec3& size, const Color& color) { mesh->Append(*meshes::Box(size, color), centre); }
  // A cylinder standing up (its axis along y).
  void Upright(const Vec3& centre, float height, float diameter, const Color& color, int segments = 20) {
    AppendTurned(*mesh, *meshes::CylinderX(height, diameter, segments, color), Quat::Euler(0, 0, 90), centre);
  }
  // A cylinder lying along x.
  void Lying(const Vec3& centre, float width, float diameter, const Color& color, const Quat& turn = {}) {
    AppendTurned(*mesh, *meshes::CylinderX(width, diameter, 20, color), turn, centre);
  }
};

GameObject* Drawn(Engine& e, const char* name, Transform* parent, std::shared_ptr<Mesh> mesh, const Color& color,
                  float glossiness) {
  mesh->MarkChanged();
  GameObject* go = e.CreateObject(name, parent);
  auto* part = go->AddComponent<ModelPart>();
  part->shape = ModelShape::Mesh;
  part->mesh = std::move(mesh);
  part->color = color;
  part->glossiness = glossiness;
  return go;
}

void BuildRoom(Engine& e) {
  GameObject* room = e.CreateObject("GarageRoom");
  room->transform.localPosition = {0, kFloorY, 0};
  Transform* r = &room->transform;
  const float cx = kTurntable.x, cz = kTurntable.z;
  const float left = cx - 12, right = cx + 12, back = cz + 9, front = cz - 12, top = 7;
  const Color concrete{0.46f, 0.47f, 0.49f, 1}, wall{0.78f, 0.78f, 0.76f, 1}, band{0.22f, 0.24f, 0.28f, 1};
  const Color ceiling{0.62f, 0.63f, 0.64f, 1}, stripe{0.95f, 0.75f, 0.12f, 1};

  // The shell: floor with markings, walls with a dark band, the ceiling with its beams.
  RoomMesh floor;
  floor.Box({cx, -0.1f, (back + front) * 0.5f}, {right - left, 0.2f, back - front}, concrete);
  // Hazard lines round the turntable's bay and a painted line to the door.
  for (float x : {cx - 4.4f, cx + 4.4f}) floor.Box({x, 0.004f, cz + 0.5f}, {0.14f, 0.01f, 9.0f}, stripe);
  floor.Box({cx, 0.004f, cz + 5}, {8.94f, 0.01f, 0.14f}, stripe);
  floor.Box({cx, 0.004f, cz - 4}, {8.94f, 0.01f, 0.14f}, stripe);
  Drawn(e, "Floor", r, floor.mesh, {1, 1, 1, 1}, 0.35f);

  RoomMesh shell;
  shell.Box({cx, top * 0.5f, back + 0.15f}, {right - left, top, 0.3f}, wall);
  shell.Box({cx, top * 0.5f, front - 0.15f}, {right - left, top, 0.3f}, wall);
  shell.Box({left - 0.15f, top * 0.5f, (back + front) * 0.5f}, {0.3f, top, back - front}, wall);
  shell.Box({right + 0.15f, top * 0.5f, (back + front) * 0.5f}, {0.3f, top, back - front}, wall);
  shell.Box({cx, 0.6f, back - 0.02f}, {right - left, 1.2f, 0.06f}, band);
  shell.Box({left + 0.02f, 0.6f, (back + front) * 0.5f}, {0.06f, 1.2f, back - front}, band);
  shell.Box({right - 0.02f, 0.6f, (back + front) * 0.5f}, {0.06f, 1.2f, back - front}, band);
  shell.Box({cx, top + 0.15f, (back + front) * 0.5f}, {right - left, 0.3f, back - front}, ceiling);
  for (float z = front + 3; z < back; z += 4) shell.Box({cx, top - 0.25f, z}, {right - left, 0.5f, 0.35f}, band);
  // The roller door behind the turntable: a frame and ribbed slats.
  const float doorX = cx - 3.5f;
  shell.Box({doorX, 2.4f, back - 0.08f}, {5.6f, 4.8f, 0.1f}, {0.16f, 0.17f, 0.2f, 1});
  for (float y = 0.25f; y < 4.6f; y += 0.3f)
    shell.Box({doorX, y, back - 0.16f}, {5.2f, 0.22f, 0.08f}, {0.58f, 0.6f, 0.64f, 1});
  Drawn(e, "Shell", r, shell.mesh, {1, 1, 1, 1}, 0.15f);

  // Shelves of tyres, cabinets and a workbench along the walls.
  RoomMesh props;
  const Color steel{0.3f, 0.33f, 0.38f, 1}, red{0.72f, 0.12f, 0.1f, 1}, tyre{0.08f, 0.08f, 0.09f, 1};
  const Color rim{0.7f, 0.72f, 0.75f, 1}, wood{0.55f, 0.38f, 0.22f, 1};
  auto shelf = [&](float x, float z, float width) {
    for (float dx : {-width * 0.5f, width * 0.5f}) props.Box({x + dx, 1.6f, z}, {0.08f, 3.2f, 0.8f}, steel);
    for (float y : {0.3f, 1.3f, 2.3f}) props.Box({x, y, z}, {width, 0.06f, 0.8f}, steel);
    // Tyres standing on the boards, rolled a little out of line.
    for (float y : {0.33f, 1.33f}) {
      const int count = static_cast<int>(width / 0.55f);
      for (int i = 0; i < count; ++i) {
        const float tx = x - width * 0.5f + 0.35f + 0.55f * static_cast<float>(i);
        const Quat turn = Quat::Euler(0, 90 + static_cast<float>((i * 37) % 20) - 10, 0);
        props.Lying({tx, y + 0.36f, z}, 0.24f, 0.72f, tyre, turn);
        props.Lying({tx, y + 0.36f, z}, 0.26f, 0.36f, rim, turn);
      }
    }
    // A row of boxes on the top board.
    for (int i = 0; i < static_cast<int>(width / 0.7f); ++i)
      props.Box({x - width * 0.5f + 0.45f + 0.7f * static_cast<float>(i), 2.55f, z}, {0.5f, 0.44f, 0.5f},
                i % 2 ? Color{0.7f, 0.55f, 0.3f, 1} : Color{0.28f, 0.42f, 0.62f, 1});
  };
  shelf(cx + 3.6f, back - 0.5f, 3.6f);
  shelf(cx + 8.2f, back - 0.5f, 3.6f);
  // Stacks of tyres on the floor, by the door.
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < 4 - s; ++k) {
      const Vec3 at{cx - 7.2f + 0.9f * static_cast<float>(s), 0.13f + 0.26f * static_cast<float>(k), back - 1.4f - 0.3f * static_cast<float>(s)};
      props.Upright(at, 0.25f, 0.74f, tyre);
      props.Upright(at + Vec3{0, 0.005f, 0}, 0.255f, 0.34f, {0.16f, 0.16f, 0.17f, 1});
    }
  // Red tool cabinets along the right wall, a workbench along the left.
  for (int i = 0; i < 3; ++i) {
    const float z = cz + 3.5f - 1.3f * static_cast<float>(i);
    props.Box({right - 0.5f, 0.55f, z}, {0.8f, 1.1f, 1.2f}, red);
    for (float y : {0.3f, 0.6f, 0.9f}) props.Box({right - 0.9f, y, z}, {0.02f, 0.04f, 1.0f}, steel);
  }
  props.Box({left + 0.55f, 0.92f, cz + 1}, {0.9f, 0.08f, 4.0f}, wood);
  for (float dz : {-1.8f, 1.8f}) props.Box({left + 0.55f, 0.45f, cz + 1 + dz}, {0.8f, 0.9f, 0.08f}, steel);
  props.Box({left + 0.06f, 1.8f, cz + 1}, {0.04f, 1.2f, 4.0f}, {0.35f, 0.37f, 0.4f, 1});  // the tool board
  Drawn(e, "Props", r, props.mesh, {1, 1, 1, 1}, 0.3f);

  // The ceiling's light panels, glowing (the light itself comes from the lamps below).
  RoomMesh panels;
  for (float x : {cx - 6, cx, cx + 6})
    for (float z : {cz - 4, cz + 2, cz + 7}) panels.Box({x, top - 0.06f, z}, {2.4f, 0.08f, 0.6f}, {1, 1, 1, 1});
  panels.mesh->MarkChanged();
  GameObject* lamps = e.CreateObject("CeilingPanels", r);
  auto* lit = lamps->AddComponent<MeshRenderer>();
  lit->mesh = panels.mesh;
  lit->material = MakeMaterial({1, 0.98f, 0.92f, 1}, "CeilingPanels");
  lit->material->shader = MaterialShader::Unlit;
}

void BuildLights(Engine& e) {
  RenderSettings& look = RenderSettings::Ensure(e);
  look.ambientMode = AmbientMode::Trilight;
  look.ambientLight = {0.95f, 0.93f, 0.88f, 1};
  look.ambientEquatorColor = {0.78f, 0.77f, 0.8f, 1};
  look.ambientGroundColor = {0.42f, 0.4f, 0.38f, 1};
  look.ambientIntensity = 0.5f;
  look.fog = false;
  look.skybox = nullptr;

  auto light = [&](const char* name, LightType type, const Vec3& at, const Vec3& angles, const Color& color,
                   float intensity, float range, float spot = 30) {
    GameObject* go = e.CreateObject(name);
    go->transform.localPosition = at;
    go->transform.localRotation = Quat::Euler(angles);
    auto* l = go->AddComponent<Light>();
    l->type = type;
    l->color = color;
    l->intensity = intensity;
    l->range = range;
    l->spotAngle = spot;
    return l;
  };
  // Daylight through the roof lights, from over the camera's left: the highlights.
  light("Sun", LightType::Directional, {}, {48, 28, 0}, {1, 0.97f, 0.9f, 1}, 0.8f, 0);
  const Vec3 t = kTurntable;
  // Each lamp reaches only the turntable and what stands on it: on a software rasteriser every
  // lamp costs every pixel it can reach, and the rest of the room is lit by the sun and the sky.
  light("TurntableSpot", LightType::Spot, {t.x, 4.6f, t.z}, {90, 0, 0}, {1, 0.96f, 0.88f, 1}, 1.4f, 5.5f, 80);
  light("FrontSpot", LightType::Spot, {t.x - 2, 3.6f, t.z - 4}, {30, 26, 0}, {1, 1, 1, 1}, 0.9f, 7.5f, 50);
  // No point lamps: two fills behind the car cost a third of the frame on a software rasteriser
  // (bench_garage) for a rim the sky's side colour nearly gives.
}

// The platform under the vehicles, a child of the turntable so that it turns with them.
void BuildPlatform(Engine& e, Transform* turntable) {
  const float d = kTurntableRadius * 2;
  auto disc = [&](const char* name, float y, float height, float diameter, const Color& color, float gloss) {
    GameObject* go = e.CreateObject(name, turntable);
    go->transform.localPosition = {0, y, 0};
    go->transform.localRotation = Quat::Euler(0, 0, 90);  // the cylinder's axis up
    auto* part = go->AddComponent<ModelPart>();
    part->shape = ModelShape::Mesh;
    part->mesh = meshes::CylinderX(height, diameter, 64);
    part->color = color;
    part->glossiness = gloss;
    return go;
  };
  // From under the floor to the top; a gold rim round it.
  const float base = 0.5f - kFloorY + 0.04f;
  disc("PlatformBase", -0.02f - base * 0.5f, base, d + 0.24f, {0.12f, 0.13f, 0.15f, 1}, 0.3f);
  disc("PlatformRim", -0.06f, 0.04f, d + 0.28f, {1, 0.72f, 0.18f, 1}, 0.6f);
  disc("PlatformTop", -0.02f, 0.04f, d, {0.32f, 0.34f, 0.38f, 1}, 0.5f);
  // Spokes on the top, so its turn can be seen.
  for (int i = 0; i < 6; ++i) {
    GameObject* go = e.CreateObject("PlatformSpoke", turntable);
    go->transform.localPosition = {0, 0.002f, 0};
    go->transform.localRotation = Quat::Euler(0, 30.0f * static_cast<float>(i), 0);
    auto* part = go->AddComponent<ModelPart>();
    part->shape = ModelShape::Box;
    part->size = {0.06f, 0.004f, d - 0.3f};
    part->color = {0.22f, 0.23f, 0.26f, 1};
  }
}

GameObject* BuildMainCamera(Engine& e, Transform* target, GameObject* handMove) {
  GameObject* cam = e.CreateObject("MainCam");
  cam->tag = "MainCamera";
  cam->transform.localPosition = kCameraPosition;
  cam->transform.localRotation = Quat::Euler(kCameraAngles);
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 60;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = 80;
  camera->clearFlags = CameraClear::SolidColor;
  camera->backgroundColor = {0.2f, 0.21f, 0.23f, 1};
  auto* orbit = cam->AddComponent<CameraMove>();
  orbit->target = target;
  orbit->pinchSpeed = 1;
  orbit->yOffset = 0;
  orbit->canDrag = true;
  // The fixed view is about 5.7 m from the vehicle: the orbit starts a little further out.
  orbit->minDistance = 4;
  orbit->maxDistance = 6.5f;
  orbit->HandMove = handMove;
  return cam;
}

void BuildGarage(Engine& e, const GameContent& content) {
  EnsureSoundBank(e);
  // "GiftPrice" is drawn by CarSelection when it wakes at the end of this build, before anything
  // starts and before the localiser writes the gift sentence.

  // The localiser first: it starts first and writes the chooser's names before the garage copies
  // the stored one's into the caption.
  GameObject* langObject = e.CreateObject("Langauge");
  auto* langauge = langObject->AddComponent<Langauge>();

  BuildLights(e);
  BuildRoom(e);

  // The turntable and its three containers of display models.
  GameObject* turntable = e.CreateObject("MainCarObj");
  turntable->transform.localPosition = kTurntable;
  turntable->transform.localRotation = Quat::Euler(0, kStartHeading, 0);
  BuildPlatform(e, &turntable->transform);
  auto* tyres = e.CreateObject("CarTiersOn")->AddComponent<CarTiersOn>();
  GameObject* containers[3];
  std::array<std::vector<GameObject*>, 3> models;
  std::array<std::vector<std::string>, 3> names;
  for (int c = 1; c <= 3; ++c) {
    GameObject* box = e.CreateObject("CARSOBJ" + std::to_string(c), &turntable->transform);
    box->SetActive(c == 1);
    containers[c - 1] = box;
    const int count = content.vehicles.CountIn(c);
    std::array<std::vector<GameObject*>*, 4> wheelLists =
        c == 1   ? std::array{&tyres->JeepFL, &tyres->JeepFR, &tyres->JeepRL, &tyres->JeepRR}
        : c == 2 ? std::array{&tyres->SportsFL, &tyres->SportsFR, &tyres->SportsRL, &tyres->SportsRR}
                 : std::array{&tyres->SedanFL, &tyres->SedanFR, &tyres->SedanRL, &tyres->SedanRR};
    for (int n = 1; n <= count; ++n) {
      const VehicleSpec* entry = content.vehicles.Find(c, n);
      if (!entry) continue;
      GameObject* model = e.CreateObject(entry->name, &box->transform);
      model->transform.localPosition = {0, VehicleBuilder::RootHeight(*entry), 0};
      model->SetActive(false);
      auto* lazy = model->AddComponent<GarageDisplayModel>();
      lazy->entry = entry;
      const std::array<Vec3, 4> at = VehicleBuilder::DisplayWheelPositions(*entry);
      const char* wheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
      for (size_t w = 0; w < 4; ++w) {
        GameObject* wheel = e.CreateObject(wheelNames[w], &model->transform);
        wheel->transform.localPosition = at[w];
        lazy->wheels[w] = wheel;
        wheelLists[w]->push_back(wheel);
      }
      models[static_cast<size_t>(c - 1)].push_back(model);
      names[static_cast<size_t>(c - 1)].push_back(entry->name);
    }
  }

  // The orbit looks at the middle of the vehicle on the turntable.
  GameObject* target = e.CreateObject("CameraTarget");
  target->transform.localPosition = Vec3{kTurntable.x, kOrbitLookHeight, kTurntable.z} - kOrbitOffset;

  GameObject* carsObject = e.CreateObject("CarSelection");
  auto* cars = carsObject->AddComponent<CarSelection>();

  GarageUiTargets targets;
  targets.carSelection = carsObject;
  targets.langauge = langObject;
  targets.carTiers = &tyres->gameObject();
  targets.vehicleNames = names;
  GarageUi ui = BuildGarageUi(e, targets);
  for (auto& [slot, text] : ui.slots) langauge->Field(slot) = text;

  GameObject* cam = BuildMainCamera(e, &target->transform, ui.HandMove);
  turntable->AddComponent<TurntableSpin>()->orbit = cam->GetComponent<CameraMove>();

  // The garage's scene objects.
  cars->Cars = models[0];
  cars->Cars2 = models[1];
  cars->Cars3 = models[2];
  cars->SetPrices(content.vehicles);
  cars->privacyPolicyUrl = content.settings.privacyPolicyUrl;
  cars->termsUrl = content.settings.termsUrl;
  cars->Cars1Locks = ui.Locks[0];
  cars->Cars2Locks = ui.Locks[1];
  cars->Cars3Locks = ui.Locks[2];
  cars->CARSOBJ1 = containers[0];
  cars->CARSOBJ2 = containers[1];
  cars->CARSOBJ3 = containers[2];
  cars->Black1 = ui.Black[0];
  cars->Black2 = ui.Black[1];
  cars->Black3 = ui.Black[2];
  cars->MainCarObj = turntable;
  cars->PlayBtn = ui.PlayBtn;
  cars->BuyBtn = ui.BuyBtn;
  cars->Next = ui.Next;
  cars->Prev = ui.Prev;
  cars->ObjNxtPrv = ui.ObjNxtPrv;
  cars->TotalCoins = ui.TotalCoins;
  cars->PriceValue = ui.PriceValue;
  cars->AllUi = ui.AllUi;
  cars->PopUpBg = ui.PopUpBg;
  cars->SettingsBg = ui.SettingsBg;
  cars->StearingBg = ui.StearingBg;
  cars->VolumeSlider = &ui.VolumeSlider->gameObject();
  cars->StearingA = ui.Stearing[0];
  cars->StearingB = ui.Stearing[1];
  cars->StearingC = ui.Stearing[2];
  cars->StearingD = ui.Stearing[3];
  cars->StearingAtxt = ui.StearingTxt[0];
  cars->StearingBtxt = ui.StearingTxt[1];
  cars->StearingCtxt = ui.StearingTxt[2];
  cars->StearingDtxt = ui.StearingTxt[3];
  cars->StearingTextABCD = ui.StearingTextABCD;
  cars->HomeBlack = ui.HomeBlack;
  cars->ColorsBlack = ui.ColorsBlack;
  cars->NewGamesBlack = ui.NewGamesBlack;
  cars->CarType = ui.CarType;
  cars->CarTypeGO = ui.CarTypeGO;
  cars->ColorData = ui.ColorData[0];
  cars->ColorData2 = ui.ColorData[1];
  cars->ColorData3 = ui.ColorData[2];
  cars->PlayBtnBlack = ui.PlayBtnBlack;
  cars->PriceBtn = ui.PriceBtn[0];
  cars->PriceBtn2 = ui.PriceBtn[1];
  cars->PriceBtn3 = ui.PriceBtn[2];
  cars->CoinCut = ui.CoinCut;
  cars->FirstBuy = ui.FirstBuy;
  cars->LoadingBg = ui.LoadingBg;
  cars->TryBuyPopup = ui.TryBuyPopup;
  cars->TryCarText = ui.TryCarText;
  cars->PrivacyBg = ui.PrivacyBg;
  cars->ExitPopup = ui.ExitPopup;
  cars->Timmer = ui.Timmer;
  cars->InTimmer = ui.InTimmer;
  cars->TextOfWonCoins = ui.TextOfWonCoins;
  cars->GiftButton = ui.GiftButton;
  cars->GiftText = ui.GiftText;
  cars->CloseBox = ui.CloseBox;
  cars->OpenBox = ui.OpenBox;
  cars->Closebtn = ui.Closebtn;
  cars->MoreGiftBtn = ui.MoreGiftBtn;
  cars->NoThanksBtn = ui.NoThanksBtn;
  cars->WatchVideoText = ui.WatchVideoText;
  cars->WatchCarAd = ui.WatchCarAd;
  cars->HandTouch = ui.HandTouch;
  cars->HandBg = ui.HandBg;
  cars->HandMove = ui.HandMove;
  cars->MainCam = cam;
  cars->BackFromCam = ui.BackFromCam;

  AttachModelMeshes(e);

  if (!ui.pending.empty()) {
    std::string list;
    for (const std::string& p : ui.pending) list += (list.empty() ? "" : ", ") + p;
    e.log().WarnOnce("Upgrade.pending", "Upgrade: buttons wait for operations not declared yet: " + list);
  }
}

}  // namespace

void RegisterGarageScene(Engine& engine, const GameContent& content) {
  engine.RegisterScene(std::string(SceneNames::Upgrade), [&content](Engine& e) { BuildGarage(e, content); });
}

}  // namespace sw
