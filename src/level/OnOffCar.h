// Shows the vehicle chosen in the garage in the driving scene: when it starts it switches its
// model and its category's container on ("CarType" and the category's selection key), then paints
// it with its stored paint (CheckColorFuncMain) and gives MainCarObj its display scale (Scaling);
// both stay callable by name.
//
// The arrays hold the models the scene has, element n - 1 for vehicle n; our scenes build only
// the chosen vehicle in code, so they may fill just that element. Painting reaches the model's
// paint slot: the paint-slot model parts under it, and the shared paint material of their
// renderers when the meshes are already attached. A stored number outside its array or
// category is warned about once and replaced by vehicle 1, which every player owns.
#pragma once

#include <optional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Engine.h"

namespace sw {

class OnOffCar : public Component {
  SW_COMPONENT(OnOffCar)
 public:
  static constexpr int kColours = 12;

  std::vector<GameObject*> Cars = std::vector<GameObject*>(15, nullptr);   // hill cars
  std::vector<GameObject*> Cars2 = std::vector<GameObject*>(10, nullptr);  // sports cars
  std::vector<GameObject*> Cars3 = std::vector<GameObject*>(10, nullptr);  // sedans
  GameObject* CARSOBJ1 = nullptr;  // the categories' containers
  GameObject* CARSOBJ2 = nullptr;
  GameObject* CARSOBJ3 = nullptr;
  GameObject* MainCarObj = nullptr;  // takes the display scale

  static void DeclareOperations(OperationTable<OnOffCar>& t) {
    t.Add("CheckColorFuncMain", &OnOffCar::CheckColorFuncMain);
    t.Add("Scaling", &OnOffCar::Scaling);
  }

  void CheckColorFuncMain();
  void Scaling();

  // The display scale of vehicle `number` of `category`, as the garage's turntable has it; none
  // where the table leaves the scale as it is (hill cars 11 to 15, an unknown category).
  static std::optional<float> DisplayScale(int category, int number);
  // Sets the paint of the paint-slot parts under `model` (and their material, when drawn).
  static void Paint(GameObject& model, const Color& paint);

  void Start() override;

 private:
  std::vector<GameObject*>& ModelsOf(int category);
  int32_t CheckedNumber(int category, int32_t number, size_t count, const char* what) const;
};

}  // namespace sw
