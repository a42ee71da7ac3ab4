/*
 * Turns saved choices into visible wheels: the active scene decides which stored category and
 * index are read, and one element of each of that category's four wheel arrays gets its renderers
 * enabled. Start publishes the instance and schedules Run, which makes that choice; ShowElement
 * then checks the index against each array. No selection is kept between calls, so every Run reads
 * the store again.
 */
#include "level/CarTiersOn.h"

#include <string>

#include "core/GameEnums.h"
#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "level/UIData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SaveStore.h"

namespace sw {

namespace {

int Category(int32_t stored) { return stored == 1 || stored == 2 ? stored : 3; }

}  // namespace

void CarTiersOn::Start() {
  instance = this;
  Invoke("Run", 0.01f);
}

void CarTiersOn::OnDestroy() {
  // A later instance may have taken the pointer in its own Start; it must survive this one's
  // destruction.
  if (instance == this) instance = nullptr;
}

std::array<std::vector<GameObject*>*, 4> CarTiersOn::WheelsOf(int category) {
  if (category == 1) return {&JeepFL, &JeepFR, &JeepRL, &JeepRR};
  if (category == 2) return {&SportsFL, &SportsFR, &SportsRL, &SportsRR};
  return {&SedanFL, &SedanFR, &SedanRL, &SedanRR};
}

void CarTiersOn::SetWheelShown(GameObject* wheel, bool shown) {
  if (!wheel) return;
  std::vector<MeshRenderer*> renderers;
  wheel->GetComponentsInChildren(renderers, true);
  for (MeshRenderer* r : renderers) r->SetEnabled(shown);
}

void CarTiersOn::ShowElement(int category, int32_t index, const char* what) {
  for (std::vector<GameObject*>* wheels : WheelsOf(category)) {
    if (wheels->empty()) continue;
    // Copied afresh for each array, so a fallback stays local: with index 6, an array of 5 shows
    // element 0 while one of 10 still shows element 6.
    int32_t i = index;
    if (i < 0 || static_cast<size_t>(i) >= wheels->size()) {
      engine().log().WarnOnce(std::string("CarTiersOn:") + what,
                              std::string(what) + " " + std::to_string(index) + " has no wheels in category " +
                                  std::to_string(category) + "; the first vehicle's are shown");
      i = 0;
    }
    SetWheelShown((*wheels)[static_cast<size_t>(i)], true);
  }
}

void CarTiersOn::Run() {
  const SaveStore& store = engine().store();
  const std::string& scene = engine().activeSceneName();
  if (scene == SceneNames::InGame) {
    UIData* hud = UIData::instance;
    if (hud && hud->LCcars && hud->LCcars->activeInHierarchy()) {
      const int category = Category(store.GetInt(keys::CarTy));
      ShowElement(category, store.GetInt(keys::CarSel(category)), "showcase car index");
    } else {
      const int category = Category(store.GetInt(keys::CarType));
      // The stored selection counts from 1: vehicle 3 gives element 2, and an unset 0 gives -1,
      // which ShowElement turns into element 0.
      ShowElement(category, SaturatingSum(store.GetInt(keys::CarSelected(category)), -1), "selected car index");
    }
  } else if (scene == SceneNames::Upgrade) {
    // Every element goes off, the hill cars' 11 to 15 too: a wheel left on would show on
    // the next car browsed to.
    for (int category = 1; category <= 3; ++category)
      for (std::vector<GameObject*>* wheels : WheelsOf(category))
        for (GameObject* wheel : *wheels) SetWheelShown(wheel, false);
    const int category = Category(store.GetInt(keys::CarType));
    ShowElement(category, SaturatingSum(GameEnums::CurrentVehicle(category), -1), "current car index");
  }
}

}  // namespace sw
