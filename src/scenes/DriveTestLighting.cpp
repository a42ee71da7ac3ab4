#include "scenes/DriveTestLighting.h"

#include <cmath>
#include <cstdio>

#include "platform/render/RenderSettings.h"
#include "vehicle/BikeControl.h"

namespace sw {

void DriveTestLighting::Day() {
  night = false;
  RenderSettings& look = RenderSettings::Ensure(engine());
  look.ambientLight = {1, 1, 1, 1};
  look.skybox = MakeDaySky();
  look.skybox->SetColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
  look.skybox->SetFloat("_Exposure", 1.0f);
  if (sun) {
    sun->intensity = 1.0f;
    sun->color = {1, 0.97f, 0.9f, 1};
  }
  if (headlights) headlights->SetActive(false);
}

void DriveTestLighting::Night() {
  night = true;
  RenderSettings& look = RenderSettings::Ensure(engine());
  look.ambientLight = {0.25f, 0.28f, 0.4f, 1};
  look.skybox = MakeNightSky();
  look.skybox->SetColor("_Tint", {0.11f, 0.11f, 0.11f, 1});
  look.skybox->SetFloat("_Exposure", 1.0f);
  if (sun) {
    sun->intensity = 0.12f;
    sun->color = {0.6f, 0.7f, 1, 1};
  }
  if (headlights) headlights->SetActive(true);
}

void DriveTestHud::Update() {
  BikeControl* bike = BikeControl::instance;
  if (!line || !bike) return;
  const char* gear = bike->NeutralGear ? "N" : bike->currentGear == 0 ? "R" : nullptr;
  char text[200];
  std::snprintf(text, sizeof text, "%d km/h   gear %s   boost %d%%      %s",
                static_cast<int>(std::lround(bike->speed / 5 * 3.6f)),
                gear ? gear : std::to_string(bike->currentGear).c_str(), static_cast<int>(bike->powerShift), hint);
  if (line->text != text) line->text = text;
}

}  // namespace sw
