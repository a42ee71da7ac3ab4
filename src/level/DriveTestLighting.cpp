#include "level/DriveTestLighting.h"

#include "platform/render/RenderSettings.h"

namespace sw {

void DriveTestLighting::Day() {
  night = false;
  RenderSettings& look = RenderSettings::Ensure(engine());
  look.ambientLight = {1, 1, 1, 1};
  look.skybox = MakeDaySky();
  look.skybox->SetColor("_Tint", {0.5019f, 0.5019f, 0.5019f, 1});
  look.skybox->SetFloat("_Exposure", 1.0f);
  if (sun) sun->color = {1, 1, 1, 1};
  for (Light* l : lamps) l->SetEnabled(false);
  if (headlights) headlights->SetActive(false);
}

// The sun keeps its intensity and turns moonlight blue; the ambient light drops to grey.
void DriveTestLighting::Night() {
  night = true;
  RenderSettings& look = RenderSettings::Ensure(engine());
  look.ambientLight = {0.2941f, 0.2941f, 0.2941f, 1};
  look.skybox = MakeNightSky();
  look.skybox->SetColor("_Tint", {0.11f, 0.11f, 0.11f, 1});
  look.skybox->SetFloat("_Exposure", 1.0f);
  if (sun) sun->color = {0.6627f, 0.7686f, 0.9529f, 1};
  for (Light* l : lamps) l->SetEnabled(true);
  if (headlights) headlights->SetActive(true);
}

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
