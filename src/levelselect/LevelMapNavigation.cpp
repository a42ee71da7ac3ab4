/*
 * Turns key and pad presses into the calls that the map's own buttons use, then moves the strip.
 * Update checks the loading cover first, the exit popup second and the map's keys last, and the
 * first two end the frame's work when they are up. The strip follows by comparing LevelNumber with
 * the value it last saw, so code that changes the selection need not notify it.
 */
#include "levelselect/LevelMapNavigation.h"

#include <algorithm>

#include "levelselect/InfoChangeBtnScript.h"
#include "levelselect/LevelSelection.h"

namespace sw {

bool LevelMapNavigation::AnyDown(const std::vector<std::string>& keys, const std::vector<std::string>& buttons) const {
  const Input& in = engine().input();
  for (const std::string& k : keys)
    if (in.GetKeyDown(k)) return true;
  for (const std::string& b : buttons)
    if (in.GetButtonDown(b)) return true;
  return false;
}

bool LevelMapNavigation::Step(int steps) {
  if (!map || map->slotCount() == 0) return false;
  const int from = map->InRange(map->LevelNumber);
  const int to = from + steps;
  if (to < 0 || to > map->HighestOpen() || to >= map->slotCount()) return false;
  GameObject* button = map->LevelsUnlocked[static_cast<size_t>(to)];
  auto* record = button && button->activeInHierarchy() ? button->GetComponent<InfoChangeBtnScript>() : nullptr;
  if (!record) return false;
  record->OnButtonClick();
  return true;
}

// With the default layout and the strip at 0, level 3 sits at 570, which is 190 past the right
// edge, so the result is -190. Level 2 sits exactly at 380 and leaves the strip where it is.
float LevelMapNavigation::StripFor(int level, float from) const {
  const float at = restX + from + pitch * static_cast<float>(level);
  if (at < viewLeft) return from + (viewLeft - at);
  if (at > viewRight) return from - (at - viewRight);
  return from;
}

void LevelMapNavigation::Start() { shown_ = map ? map->LevelNumber : 0; }

void LevelMapNavigation::Update() {
  if (!map) return;
  if (loadingCover && loadingCover->activeInHierarchy()) return;
  GameObject* popup = map->ExitPopup;
  if (popup && popup->activeInHierarchy()) {
    if (AnyDown(backKeys, {})) map->ExitNo();
    return;
  }
  if (AnyDown(backKeys, {})) {
    map->OpenExitPopup();
    return;
  }
  if (AnyDown(previousKeys, previousButtons)) Step(-1);
  if (AnyDown(nextKeys, nextButtons)) Step(1);
  if (AnyDown(pressKeys, pressButtons) && play && play->interactable && play->isActiveAndEnabled()) play->Press();
  // Whatever moved the selection (a key, a tap, the preselection), the strip follows it.
  if (map->LevelNumber != shown_ && strip && strip->content) {
    // Updated only when there is content to move, so a selection made before that is still
    // followed later.
    shown_ = map->LevelNumber;
    const float x = strip->content->localPosition.x;
    const float want = StripFor(map->InRange(shown_), x);
    if (want != x) strip->GlideTo(want);
  }
}

}  // namespace sw
