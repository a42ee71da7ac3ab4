/*
 * Keeps the drive-test text line up to date from the bike's state and the time scale, and builds
 * that line with the touch controls on request.
 */
#include "level/DriveTestHud.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "level/DriveControls.h"
#include "vehicle/BikeControl.h"

namespace sw {

void DriveTestHud::Update() {
  // Escape (or a pad's start button) holds the game and lets it go again.
  Time& time = engine().time();
  // The time scale is itself the pause state: any value but 0 becomes 0, and 0 becomes 1.
  if (engine().input().GetKeyDown("escape")) time.SetTimeScale(time.timeScale() == 0 ? 1.0f : 0.0f);
  BikeControl* bike = BikeControl::instance;
  // Checked after Escape, so pausing works without a line or a bike.
  if (!line || !bike) return;
  if (time.timeScale() == 0) {
    constexpr std::string_view kPaused = "PAUSED      escape to drive on";
    if (line->text != kPaused) line->text = kPaused;
    return;
  }
  // Neutral wins over the gear number; otherwise gear 0 reads as R.
  const char* gear = bike->NeutralGear ? "N" : bike->currentGear == 0 ? "R" : nullptr;
  char text[200];
  // A speed of 50 gives 50 / 5 * 3.6 = 36 km/h.
  std::snprintf(text, sizeof text, "%d km/h   gear %s   boost %d%%      %s",
                static_cast<int>(std::lround(bike->speed / 5 * 3.6f)),
                gear ? gear : std::to_string(bike->currentGear).c_str(), static_cast<int>(bike->powerShift),
                hint);
  if (line->text != text) line->text = text;
}

DriveTestHud* DriveTestHud::Build(Engine& e, bool touch) {
  auto* hudLine = e.CreateObject("HudLine")->AddComponent<Text>();
  hudLine->fontSize = 24;
  hudLine->alignment = TextAlign::MiddleLeft;
  hudLine->rect.anchorMin = hudLine->rect.anchorMax = hudLine->rect.pivot = {0, 1, 0};
  hudLine->rect.anchoredPosition = {24, -16, 0};
  hudLine->rect.sizeDelta = {1200, 40, 0};
  auto* hud = hudLine->gameObject().AddComponent<DriveTestHud>();
  hud->line = hudLine;
  if (touch) hud->hint = "tap the small wheel to choose steering or arrows";
  if (touch) BuildDriveControls(e);
  return hud;
}

}  // namespace sw
