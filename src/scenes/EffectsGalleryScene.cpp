// "EffectsGallery": every particle preset side by side on the ground by day, each with its name
// below it, to judge how they read. The explosion and the coin sparkle go off again every few
// seconds, or on `call EffectsGallery.Burst` (for pictures at a known moment of the burst).
#include "core/ParticlePresets.h"
#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"

namespace sw {

namespace {

class EffectsGallery : public Component {
  SW_COMPONENT(EffectsGallery)
 public:
  std::vector<GameObject*> bursts;  // switched off and on again to go off once more
  float period = 3.0f;

  static void DeclareOperations(OperationTable<EffectsGallery>& t) { t.Add("Burst", &EffectsGallery::Burst); }

  void Burst() {
    timer_ = 0;
    for (GameObject* go : bursts) {
      go->SetActive(false);
      go->SetActive(true);
    }
  }
  void Update() override {
    timer_ += engine().time().deltaTime();
    if (timer_ >= period) Burst();
  }
  void OnCloned(const CloneMap& map) override {
    for (GameObject*& go : bursts) go = map.Map(go);
  }

 private:
  float timer_ = 0;
};

MeshRenderer* Prop(Engine& e, const char* name, MeshPtr mesh, const Color& color, const Vec3& at) {
  GameObject* go = e.CreateObject(name);
  go->transform.localPosition = at;
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = MakeMaterial(color, name);
  return r;
}

ParticleSystem* System(Engine& e, const char* name, const Vec3& at, const Vec3& euler,
                       particles::Preset preset) {
  GameObject* go = e.CreateObject(name);
  go->transform.localPosition = at;
  go->transform.localRotation = Quat::Euler(euler);
  auto* ps = go->AddComponent<ParticleSystem>();
  particles::Apply(*ps, preset);
  return ps;
}

void BuildEffectsGallery(Engine& e) {
  RenderSettings& look = RenderSettings::Ensure(e);
  look.ambientLight = {1, 1, 1, 1};
  look.skybox = MakeDaySky();
  look.skybox->SetColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
  look.skybox->SetFloat("_Exposure", 1.0f);
  GameObject* sunObject = e.CreateObject("Sun");
  sunObject->transform.localRotation = Quat::Euler(50, 30, 0);
  auto* sun = sunObject->AddComponent<Light>();
  sun->type = LightType::Directional;
  sun->color = {1, 0.97f, 0.9f, 1};

  // Grass, a strip of asphalt for the smoke and the fire, a patch of dirt for the dust.
  Prop(e, "Ground", meshes::Plane(400, 400), {0.35f, 0.55f, 0.3f, 1}, {0, 0, 0});
  Prop(e, "Asphalt", meshes::Plane(60, 9), {0.3f, 0.3f, 0.32f, 1}, {0, 0.01f, 3});
  Prop(e, "Dirt", meshes::Plane(4, 7), {0.42f, 0.33f, 0.22f, 1}, {-6, 0.02f, 3});

  struct Column {
    const char* label;
    float x;
  };
  const Column columns[] = {{"Skid smoke", -10}, {"Dust", -6}, {"Boost flame", -2},
                            {"Coin sparkle", 2},  {"Explosion", 6},   {"Jump", 10}};

  System(e, "SkidSmoke", {-10, 0.3f, 3}, {}, particles::Preset::SkidSmoke);
  System(e, "Dust", {-6, 0.25f, 3}, {}, particles::Preset::Dust);
  // An exhaust pipe blowing up and back, the flame at full boost rate.
  Prop(e, "Exhaust", meshes::Box({0.25f, 0.25f, 0.6f}), {0.2f, 0.2f, 0.22f, 1}, {-2, 0.6f, 3})
      ->transform().localRotation = Quat::Euler(-60, 0, 0);
  ParticleSystem* flame = System(e, "BoostFlame", {-2, 0.9f, 3.15f}, {-60, 0, 0}, particles::Preset::BoostFlame);
  flame->rateOverTime = 50;
  Prop(e, "Coin", meshes::CoinDisc(0.8f, 0.1f), {1, 1, 1, 1}, {2, 1.0f, 3})->material->emission = {0.15f, 0.1f, 0, 1};
  GameObject* sparkle = &System(e, "CoinSparkle", {2, 1.0f, 3}, {}, particles::Preset::CoinSparkle)->gameObject();
  GameObject* explosion = particles::BuildExplosion(e, nullptr);
  explosion->transform.localPosition = {6, 0.8f, 3};
  explosion->SetActive(true);
  Prop(e, "Vehicle", meshes::Box({1.6f, 0.8f, 3.2f}), {0.55f, 0.05f, 0.2f, 1}, {10, 0.6f, 3});
  particles::BuildJumpEffect(e, nullptr)->transform.localPosition = {10, 0.9f, 3};

  auto* gallery = e.CreateObject("EffectsGallery")->AddComponent<EffectsGallery>();
  gallery->bursts = {explosion, sparkle};

  GameObject* camObject = e.CreateObject("Main Camera");
  camObject->tag = "MainCamera";
  camObject->transform.localPosition = {0, 2.6f, -10};
  camObject->transform.LookAt({0, 1.0f, 3});
  auto* camera = camObject->AddComponent<Camera>();
  camera->fieldOfView = 60;

  // Names under the effects, placed where each column lands on the reference canvas.
  camera->pixelWidth = 1280;
  camera->pixelHeight = 720;
  for (const Column& c : columns) {
    Vec3 s = camera->WorldToScreenPoint({c.x, -0.6f, 3});
    auto* t = e.CreateObject(std::string("Label ") + c.label)->AddComponent<Text>();
    t->text = c.label;
    t->fontSize = 22;
    t->color = {1, 1, 1, 1};
    t->rect.anchorMin = t->rect.anchorMax = {0, 0, 0};
    t->rect.anchoredPosition = {s.x, s.y, 0};
    t->rect.sizeDelta = {220, 36, 0};
  }
}

}  // namespace

void RegisterEffectsGalleryScene(Engine& engine) {
  engine.RegisterScene(std::string(SceneNames::EffectsGallery), BuildEffectsGallery);
}

}  // namespace sw
