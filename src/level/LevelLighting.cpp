#include "level/LevelLighting.h"

#include "level/UIData.h"

namespace sw {

void LevelNightLights::OnEnable() {
  for (Light* lamp : lamps)
    if (lamp && !lamp->destroyed()) lamp->SetEnabled(true);
}

void LevelNightLights::OnDisable() {
  // Also when the scene goes: the lamps are then going in the same frame, not yet freed.
  for (Light* lamp : lamps)
    if (lamp && !lamp->destroyed()) lamp->SetEnabled(false);
}

void LevelNightLights::OnCloned(const CloneMap& map) {
  for (Light*& lamp : lamps) lamp = map.Map(lamp);
}

namespace {
// How far above the finish's top its light hangs, and how far it reaches.
constexpr float kDestLightHeight = 5, kDestLightRange = 30;
}  // namespace

LevelLightingParts LevelLighting::Build(Engine& e, const Course& course, const BuiltCourse& built) {
  LevelLightingParts parts;

  GameObject* sun = e.CreateObject("Directional Light");
  sun->transform.localRotation = Quat::Euler(50, 30, 0);
  auto* sunLight = sun->AddComponent<Light>();
  sunLight->type = LightType::Directional;
  sunLight->color = {1, 1, 1, 1};
  parts.directionalLight = sun;

  parts.daySky = MakeDaySky();
  parts.nightSky = MakeNightSky();
  // The day look, with the equator colour at the sky's neutral grey: the fades take the tint's
  // other channels from it.
  parts.daySky->SetColor("_Tint", {0.5019f, 0.5019f, 0.5019f, 1});
  RenderSettings& look = RenderSettings::Ensure(e);
  look.ambientLight = {1, 1, 1, 1};
  look.ambientEquatorColor = {0.5f, 0.5f, 0.5f, 1};
  look.skybox = parts.daySky;
  parts.renderSettings = &look;

  if (course.finish) {
    GameObject* dest = e.CreateObject("DestLight");
    dest->tag = "DestLight";
    dest->transform.localPosition = course.finish->position + Vec3{0, course.finish->size.y * 0.5f + kDestLightHeight, 0};
    auto* light = dest->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = {1, 0.9f, 0.7f, 1};
    light->intensity = 3;
    light->range = kDestLightRange;
    dest->SetActive(false);
    parts.destLight = dest;
  }

  GameObject* group = e.CreateObject("NightLights");
  group->AddComponent<LevelNightLights>()->lamps = built.lamps;
  group->SetActive(false);
  parts.nightLights = group;
  return parts;
}

void LevelLighting::Connect(UIData& hud, const LevelLightingParts& parts) {
  hud.DirectinalLight = parts.directionalLight;
  hud.DaySky = parts.daySky;
  hud.NightSky = parts.nightSky;
  hud.DestLight = parts.destLight;
  if (const int i = hud.LightsIndex(); i >= 0) hud.Lights[i] = parts.nightLights;
}

}  // namespace sw
