#include "level/DriveTestLighting.h"

#include "platform/render/RenderSettings.h"

namespace sw {

namespace {

// How a switch leaves the scene: by night the sun keeps its intensity and turns moonlight blue,
// the ambient light drops to grey, and the lamps and headlights come on.
struct Look {
  Color ambient;
  MaterialPtr (*sky)();
  Color skyTint;
  Color sun;
  bool lightsOn;
};
const Look kDay{{1, 1, 1, 1}, MakeDaySky, {0.5019f, 0.5019f, 0.5019f, 1}, {1, 1, 1, 1}, false};
const Look kNight{{0.2941f, 0.2941f, 0.2941f, 1}, MakeNightSky, {0.11f, 0.11f, 0.11f, 1},
                  {0.6627f, 0.7686f, 0.9529f, 1}, true};

}  // namespace

void DriveTestLighting::Apply(bool toNight) {
  const Look& l = toNight ? kNight : kDay;
  night = toNight;
  RenderSettings& look = RenderSettings::Ensure(engine());
  look.ambientLight = l.ambient;
  look.skybox = l.sky();
  look.skybox->SetColor("_Tint", l.skyTint);
  look.skybox->SetFloat("_Exposure", 1.0f);
  if (sun) sun->color = l.sun;
  for (Light* lamp : lamps) lamp->SetEnabled(l.lightsOn);
  if (headlights) headlights->SetActive(l.lightsOn);
}

void DriveTestLighting::Day() { Apply(false); }
void DriveTestLighting::Night() { Apply(true); }

DriveTestLighting* DriveTestLighting::Build(Engine& e, GameObject* headlights, std::vector<Light*> lamps) {
  GameObject* sun = e.CreateObject("Sun");
  sun->transform.localRotation = Quat::Euler(50, 30, 0);
  auto* sunLight = sun->AddComponent<Light>();
  sunLight->type = LightType::Directional;
  RenderSettings& look = RenderSettings::Ensure(e);
  auto* lighting = look.gameObject().AddComponent<DriveTestLighting>();
  lighting->sun = sunLight;
  lighting->headlights = headlights;
  lighting->lamps = std::move(lamps);
  lighting->Day();
  return lighting;
}

}  // namespace sw
