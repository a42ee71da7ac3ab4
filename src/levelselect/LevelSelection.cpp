/*
 * Places the level strip for the stored progress and answers the map's back and exit buttons.
 * Start reads the highest open level from the store, moves the strip by it and uncovers that many
 * locks. Both ways out go through one helper, which loads the garage scene only if it exists and
 * otherwise reports failure.
 */
#include "levelselect/LevelSelection.h"

#include <algorithm>
#include <string>

#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "platform/store/SaveStore.h"

namespace sw {

void LevelSelection::DeclareOperations(OperationTable<LevelSelection>& t) {
  t.Add("BackBtn", &LevelSelection::BackBtn);
  t.Add("ExitYes", &LevelSelection::ExitYes);
  t.Add("ExitNo", &LevelSelection::ExitNo);
  t.Add("OpenExitPopup", &LevelSelection::OpenExitPopup);
}

// The shorter array decides, so an index below this count is valid in both.
int32_t LevelSelection::slotCount() const {
  return static_cast<int32_t>(std::min(LevelsUnlocked.size(), Levels.size()));
}

// With 30 slots, -3 becomes 0 and 45 becomes 29. The inner max keeps the upper bound at 0 when
// there are no slots, since clamp needs its bounds in order.
int32_t LevelSelection::HighestOpen(int32_t stored, int32_t slots) {
  return std::clamp(stored, 0, std::max(slots - 1, 0));
}

int32_t LevelSelection::HighestOpen() const {
  const int32_t stored = engine().store().GetInt(keys::UnloackedLevelsCount);
  const int32_t open = HighestOpen(stored, slotCount());
  if (open != stored)
    engine().log().WarnOnce("LevelSelection.UnloackedLevelsCount",
                            "LevelSelection: UnloackedLevelsCount " + std::to_string(stored) +
                                " is not a level of the map (0 to " + std::to_string(slotCount() - 1) +
                                "): level " + std::to_string(open) + " is the highest open one");
  return open;
}

int32_t LevelSelection::InRange(int32_t level) const { return HighestOpen(level, slotCount()); }

void LevelSelection::Start() {
  instance = this;
  const int32_t open = HighestOpen();
  // Each open level moves the strip one button to the left.
  if (Slider) {
    // The strip starts from the mirror of this object's own x: with own.x at 100 and level 3 open,
    // it goes to -100 - 285 = -385.
    const Vec3 own = transform().position();
    Slider->transform.SetPosition({-own.x - kLevelPitch * static_cast<float>(open), own.y, own.z});
  }
  // The size check matters even though the level is clamped: with no covers the highest open level
  // is still 0, and there is no element 0 to read.
  for (int32_t i = 0; i <= open && i < static_cast<int32_t>(Levels.size()); ++i)
    if (GameObject* cover = Levels[static_cast<size_t>(i)]) cover->SetActive(false);
}

void LevelSelection::OnDestroy() {
  // Clears the pointer only if it is still this map's, so a map that started later keeps its
  // registration.
  if (instance == this) instance = nullptr;
}

void LevelSelection::Click() const {
  if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(ButtonClick);
}

bool LevelSelection::GoBack(const char* how) {
  if (!engine().HasScene(SceneNames::Upgrade)) {
    engine().log().WarnOnce("LevelSelection.Upgrade", std::string("LevelSelection: ") + how +
                                                          ": there is no garage scene \"Upgrade\" to go back to");
    return false;
  }
  engine().LoadScene(SceneNames::Upgrade);
  return true;
}

void LevelSelection::BackBtn() { GoBack("BackBtn"); }

void LevelSelection::ExitYes() {
  // With nowhere to go the map stays as it was before the question.
  if (!GoBack("ExitYes") && ExitPopup) ExitPopup->SetActive(false);
}

void LevelSelection::ExitNo() {
  if (ExitPopup) ExitPopup->SetActive(false);
}

void LevelSelection::OpenExitPopup() {
  // Returning early while the popup is open keeps a repeated request from playing the click again.
  if (!ExitPopup || ExitPopup->activeSelf()) return;
  Click();
  ExitPopup->SetActive(true);
}

}  // namespace sw
