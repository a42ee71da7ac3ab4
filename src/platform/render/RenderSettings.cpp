#include "platform/render/RenderSettings.h"

#include <vector>

namespace sw {

void RenderSettings::OnEnable() { RenderRegistry::Of(engine()).renderSettings.Add(*this, listing_); }
void RenderSettings::OnDisable() { listing_.Leave(); }

RenderSettings* RenderSettings::Find(Engine& engine) {
  for (RenderSettings* s : RenderRegistry::Of(engine).renderSettings)
    if (s->isActiveAndEnabled()) return s;
  return nullptr;
}

RenderSettings& RenderSettings::Ensure(Engine& engine) {
  if (RenderSettings* s = Find(engine)) return *s;
  auto* made = engine.CreateObject("RenderSettings")->AddComponent<RenderSettings>();
  // Inside a scene build it is enabled only when the build ends; a second Ensure before then
  // (the scene's lighting set up in the same build) must find it.
  RenderRegistry::Of(engine).renderSettings.Add(*made, made->listing_);
  return *made;
}

MaterialPtr MakeSkyMaterial(std::string name, const Color& top, const Color& horizon, const Color& ground,
                            float sunSize) {
  auto m = std::make_shared<Material>(std::move(name), MaterialShader::Sky);
  m->SetColor("_TopColor", top);
  m->SetColor("_HorizonColor", horizon);
  m->SetColor("_GroundColor", ground);
  m->SetColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
  m->SetFloat("_Exposure", 1.0f);
  m->SetFloat("_SunSize", sunSize);
  return m;
}

MaterialPtr MakeDaySky() {
  return MakeSkyMaterial("DaySky", {0.25f, 0.5f, 0.9f, 1}, {0.78f, 0.86f, 0.94f, 1}, {0.42f, 0.45f, 0.48f, 1});
}

MaterialPtr MakeNightSky() {
  // Bright on purpose: the night tint of 0.11 takes it down to a deep blue.
  return MakeSkyMaterial("NightSky", {0.2f, 0.35f, 1.0f, 1}, {0.55f, 0.7f, 1.0f, 1}, {0.2f, 0.25f, 0.35f, 1},
                         0.02f);
}

}  // namespace sw
