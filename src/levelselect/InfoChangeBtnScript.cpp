/*
 * Carries one level's values into the store and onto the map's panel. The first selection comes
 * through Start and Run, later ones through OnButtonClick, and both end in ShowOnPanel.
 * LevelToBeOpen has to be stored before that call, because ShowOnPanel reads it back to choose
 * whose time and stars to show.
 */
#include "levelselect/InfoChangeBtnScript.h"

#include <charconv>

#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "levelselect/InfoBgAllData.h"
#include "levelselect/LevelSelection.h"
#include "platform/store/SaveStore.h"

namespace sw {

namespace {

// An index past the last child does nothing, so a button with fewer children can still be
// selected.
void Show(Transform& t, int child, bool shown) {
  if (child < t.childCount())
    if (Transform* c = t.GetChild(child)) c->gameObject().SetActive(shown);
}

void SetText(Text* text, std::string value) {
  if (text) text->text = std::move(value);
}

}  // namespace

std::string InfoChangeBtnScript::FloatText(float value) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  // to_chars writes no terminating zero, so the length comes from r.ptr. The shortest form of a
  // float fits easily in 32 characters.
  return std::string(buf, r.ptr);
}

// On the map the buttons would overwrite each other's three keys as they wake, so there the values
// are stored only on selection.
void InfoChangeBtnScript::Awake() {
  if (engine().activeSceneName() != SceneNames::InGame) return;
  SaveStore& store = engine().store();
  store.SetInt(keys::CoinsToBeCollected, CoinsValue);
  store.SetInt(keys::BonusValue, BonusValue);
  store.SetFloat(keys::BestTime, BestTimeValue);
}

void InfoChangeBtnScript::Start() {
  if (engine().activeSceneName() != SceneNames::LevelSelection) return;
  instance = this;
  const LevelSelection* map = LevelSelection::instance;
  const int32_t open = map ? map->HighestOpen()
                           : LevelSelection::HighestOpen(engine().store().GetInt(keys::UnloackedLevelsCount),
                                                         LevelSelection::kLevelSlots);
  // ShowOnPanel can fill the panel only after the panel's own Start has set its instance. Calling
  // Run directly here would make the result depend on which object starts first.
  if (LevelNoValue == open) Invoke("Run", 0.1f);
}

void InfoChangeBtnScript::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void InfoChangeBtnScript::Run() {
  engine().store().SetInt(keys::LevelToBeOpen, LevelNoValue);
  if (LevelSelection* map = LevelSelection::instance) map->LevelNumber = LevelNoValue;
  Show(transform(), 2, true);
  Show(transform(), 0, true);
  transform().localScale = {kSelectedScale, kSelectedScale, kSelectedScale};
  // False leaves the last finishing time blank until a button is pressed.
  ShowOnPanel(false);
}

void InfoChangeBtnScript::OnButtonClick() {
  LevelSelection* map = LevelSelection::instance;
  if (map && map->slotCount() > 0) {
    // The selection is a public field: it names a button of the map before it picks one.
    if (GameObject* previous = map->LevelsUnlocked[static_cast<size_t>(map->InRange(map->LevelNumber))]) {
      previous->transform.localScale = {kUnselectedScale, kUnselectedScale, kUnselectedScale};
      Show(previous->transform, 0, false);
    }
  }
  engine().store().SetInt(keys::LevelToBeOpen, LevelNoValue);
  if (map) map->LevelNumber = LevelNoValue;
  // This must follow the shrinking above: when the pressed button is the one already selected, it
  // drops to 0.6 and loses its highlight first, then ends at 0.8 with it on.
  Show(transform(), 0, true);
  transform().localScale = {kSelectedScale, kSelectedScale, kSelectedScale};
  ShowOnPanel(true);
  if (map) map->Click();
}

void InfoChangeBtnScript::ShowOnPanel(bool lastTime) {
  SaveStore& store = engine().store();
  InfoBgAllData* panel = InfoBgAllData::instance;
  if (panel && panel->Image) panel->Image->transform.SetPosition(transform().position());
  store.SetInt(keys::CoinsToBeCollected, CoinsValue);
  // The records are read for the level to build, kept within the map's levels.
  const LevelSelection* map = LevelSelection::instance;
  const int32_t stored = store.GetInt(keys::LevelToBeOpen);
  const int32_t level =
      map ? map->InRange(stored) : LevelSelection::HighestOpen(stored, LevelSelection::kLevelSlots);
  if (panel) {
    // Widened before the 1 is added, so even the largest 32-bit level number cannot overflow.
    SetText(panel->LevelNoTxt, std::to_string(static_cast<int64_t>(LevelNoValue) + 1));
    SetText(panel->BestTimeTxt, FloatText(BestTimeValue));
    SetText(panel->YourTimeTxt, lastTime ? store.GetString(keys::LevelTime(level)) : std::string());
    SetText(panel->CoinsTxt, std::to_string(CoinsValue));
    SetText(panel->BonusTxt, std::to_string(BonusValue));
    SetText(panel->SuccessTxt, std::to_string(SuccessValue));
  }
  store.SetInt(keys::BonusValue, BonusValue);
  store.SetFloat(keys::BestTime, BestTimeValue);
  if (panel && panel->StarFill)
    if (auto* fill = panel->StarFill->GetComponent<Image>()) fill->fillAmount = store.GetFloat(keys::Star(level));
}

}  // namespace sw
