/*
 * Switches the drive-test scene between its day and night looks and keeps its status line current.
 * Day and Night write the same set of values, so either can follow the other with nothing left
 * over. The status line works apart from them, from the engine's clock and the current bike.
 */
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
  look.skybox->SetColor("_Tint", {0.5019f, 0.5019f, 0.5019f, 1});
  look.skybox->SetFloat("_Exposure", 1.0f);
  if (sun) sun->color = {1, 1, 1, 1};
  // The sun and headlights may be null, but the entries in `lamps` must not be.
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

void DriveTestHud::Update() {
  // Escape (or a pad's start button) holds the game and lets it go again.
  Time& time = engine().time();
  // Comes before the null checks, so pausing works even without a bike or a line.
  if (engine().input().GetKeyDown("escape")) time.SetTimeScale(time.timeScale() == 0 ? 1.0f : 0.0f);
  BikeControl* bike = BikeControl::instance;
  if (!line || !bike) return;
  if (time.timeScale() == 0) {
    constexpr std::string_view kPaused = "PAUSED      escape to drive on";
    if (line->text != kPaused) line->text = kPaused;
    return;
  }
  // Neutral wins over the gear number, and gear 0 is reverse; other gears are printed as numbers.
  const char* gear = bike->NeutralGear ? "N" : bike->currentGear == 0 ? "R" : nullptr;
  char text[200];
  // A speed of 50 shows as 50 / 5 * 3.6 = 36 km/h. Text beyond the buffer is cut off.
  std::snprintf(text, sizeof text, "%d km/h   gear %s   boost %d%%      %s",
                static_cast<int>(std::lround(bike->speed / 5 * 3.6f)),
                gear ? gear : std::to_string(bike->currentGear).c_str(), static_cast<int>(bike->powerShift), hint);
  if (line->text != text) line->text = text;
}

}  // namespace sw
