#include "level/OnOffCar.h"

#include <string>

#include "core/GameEnums.h"
#include "core/SaveKeys.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SaveStore.h"
#include "vehicle/ModelPart.h"

namespace sw {

namespace {

// Categories are 1, 2 and 3; any other stored value counts as 3.
int Category(int32_t stored) { return stored == 1 || stored == 2 ? stored : 3; }

}  // namespace

std::vector<GameObject*>& OnOffCar::ModelsOf(int category) {
  return category == 1 ? Cars : category == 2 ? Cars2 : Cars3;
}

int32_t OnOffCar::CheckedNumber(int category, int32_t number, size_t count, const char* what) const {
  if (number >= 1 && static_cast<size_t>(number) <= count) return number;
  engine().log().WarnOnce(std::string("OnOffCar:") + what,
                          std::string(what) + " " + std::to_string(number) + " is not a vehicle of category " +
                              std::to_string(category) + "; vehicle 1 is shown");
  return 1;
}

void OnOffCar::Start() {
  const SaveStore& store = engine().store();
  const int category = Category(store.GetInt(keys::CarType));
  std::vector<GameObject*>& models = ModelsOf(category);
  const int32_t number =
      CheckedNumber(category, store.GetInt(keys::CarSelected(category)), models.size(), "selected vehicle");
  if (!models.empty())
    if (GameObject* model = models[static_cast<size_t>(number - 1)]) model->SetActive(true);
  GameObject* containers[] = {CARSOBJ1, CARSOBJ2, CARSOBJ3};
  for (int c = 1; c <= 3; ++c)
    if (containers[c - 1]) containers[c - 1]->SetActive(c == category);
  // Nothing else in the level paints or sizes the car: it is done here, once it is on.
  CheckColorFuncMain();
  Scaling();
}

void OnOffCar::Paint(GameObject& model, const Color& paint) {
  std::vector<ModelPart*> parts;
  model.GetComponentsInChildren(parts, true);
  for (ModelPart* part : parts) {
    if (!part->paintSlot) continue;
    part->color = paint;  // meshes attached later take it from here
    if (auto* renderer = part->gameObject().GetComponent<MeshRenderer>())
      if (renderer->material) renderer->material->color = paint;
  }
}

// Every bought colour's record names the same paint, the last one applied in the garage; a
// vehicle with none bought keeps the colour its model has.
void OnOffCar::CheckColorFuncMain() {
  const SaveStore& store = engine().store();
  const int category = Category(store.GetInt(keys::CarType));
  std::vector<GameObject*>& models = ModelsOf(category);
  const int32_t number = CheckedNumber(category, GameEnums::CurrentVehicle(category), models.size(), "current vehicle");
  GameObject* model = models.empty() ? nullptr : models[static_cast<size_t>(number - 1)];
  if (!model) return;
  // A colour record shared with another hill car (CarColor1111 is colour 11 of car 2 and colour 1
  // of car 12) can read bought before this car ever stored a paint: it keeps its colour then,
  // as in the garage, rather than turning black.
  if (!store.HasKey(keys::CarColorComponent(category, number, 'R'))) return;
  for (int colour = 1; colour <= kColours; ++colour) {
    if (store.GetInt(keys::CarColorBought(category, number, colour)) != 1) continue;
    Paint(*model, Color{store.GetFloat(keys::CarColorComponent(category, number, 'R')),
                        store.GetFloat(keys::CarColorComponent(category, number, 'G')),
                        store.GetFloat(keys::CarColorComponent(category, number, 'B')), 1});
  }
}

std::optional<float> OnOffCar::DisplayScale(int category, int number) {
  switch (category) {
    case 1:
      switch (number) {
        case 1: case 2: return 1.01f;
        case 3: case 7: return 1.0f;
        case 4: return 1.03f;
        case 5: return 1.09f;
        case 6: case 10: return 1.15f;
        case 8: return 1.17f;
        case 9: return 1.25f;
        default: return std::nullopt;
      }
    case 2:
      if (number == 1) return 1.0f;
      if (number >= 2 && number <= 10) return 1.15f;
      return std::nullopt;
    case 3:
      if (number == 1) return 1.02f;
      if (number >= 2 && number <= 8) return 1.15f;
      if (number == 9 || number == 10) return 1.25f;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

void OnOffCar::Scaling() {
  if (!MainCarObj) return;
  const int32_t category = engine().store().GetInt(keys::CarType);
  if (category < 1 || category > 3) return;
  if (const std::optional<float> scale = DisplayScale(category, GameEnums::CurrentVehicle(category)))
    MainCarObj->transform.localScale = Vec3{*scale, *scale, *scale};
}

}  // namespace sw
