// Shows the wheels of the vehicle on display, in the driving scene and in the garage. Twelve
// arrays of wheel objects, one per category and wheel position, element n - 1 belonging to
// vehicle n; a wheel is shown by enabling the mesh renderers on its object and below it.
//   "InGame": the results showcase up (UIData's LCcars active): the showcase car ("CarTy",
//             zero-based "CarSel"); otherwise the chosen car ("CarType", selection key). The level
//             only switches wheels on.
//   "Upgrade": every wheel off, then the four of the garage's current vehicle on.
// It runs itself 0.01 s after it starts; the garage calls Run again when the shown car changes.
// A stored number outside the arrays is warned about once and replaced by the first element.
#pragma once

#include <array>
#include <vector>

#include "platform/scene/Engine.h"

namespace sw {

class CarTiersOn : public Component {
  SW_COMPONENT(CarTiersOn)
 public:
  static inline CarTiersOn* instance = nullptr;

  std::vector<GameObject*> JeepFL, JeepFR, JeepRL, JeepRR;
  std::vector<GameObject*> SportsFL, SportsFR, SportsRL, SportsRR;
  std::vector<GameObject*> SedanFL, SedanFR, SedanRL, SedanRR;

  static void DeclareOperations(OperationTable<CarTiersOn>& t) { t.Add("Run", &CarTiersOn::Run); }

  void Run();
  // Enables or disables every mesh renderer on `wheel` and below it.
  static void SetWheelShown(GameObject* wheel, bool shown);

  void Start() override;
  void OnDestroy() override;

 private:
  // Front left, front right, rear left, rear right of a category (1, 2, else 3).
  std::array<std::vector<GameObject*>*, 4> WheelsOf(int category);
  void ShowElement(int category, int32_t index, const char* what);
};

}  // namespace sw
