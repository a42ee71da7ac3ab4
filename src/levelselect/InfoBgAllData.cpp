/*
 * Registers itself as the panel that the level buttons write into, resets the attempt's coins, and
 * splits Play into showing the cover and a delayed scene load.
 */
#include "levelselect/InfoBgAllData.h"

#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "levelselect/LevelSelection.h"
#include "platform/store/SaveStore.h"
#include "startup/Tips.h"

namespace sw {

void InfoBgAllData::Start() {
  instance = this;
  SaveStore& store = engine().store();
  store.SetInt(keys::CoinsCollected, 0);
  Tips(AdvanceTipCounter(store, Counter::TipsCount));
}

void InfoBgAllData::OnDestroy() {
  // The pointer is cleared only while it still names this panel, so one that registered later
  // keeps its place.
  if (instance == this) instance = nullptr;
}

void InfoBgAllData::Tips(int32_t Num) {
  if (Num < 1 || Num > 15 || !TipsTxt) return;
  TipsTxt->text = std::string(TipText(Num, engine().store().GetInt(keys::Langauge)));
}

void InfoBgAllData::PlayBtn() {
  if (const LevelSelection* map = LevelSelection::instance) map->Click();
  if (BG) BG->SetActive(true);
  Invoke("Loading", kLoadingSeconds);
}

void InfoBgAllData::Loading() { engine().LoadScene(SceneNames::InGame); }

}  // namespace sw
