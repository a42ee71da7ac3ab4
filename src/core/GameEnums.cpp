#include "core/GameEnums.h"

#include <string>

#include "platform/scene/Assert.h"

namespace sw {

void GameEnums::ResetForLaunch() {
  i_CurrentTrainSelected = 1;
  i_CurrentTrainSelected2 = 1;
  i_CurrentTrainSelected3 = 1;
}

int32_t& GameEnums::Slot(int category) {
  switch (category) {
    case 1:
      return i_CurrentTrainSelected;
    case 2:
      return i_CurrentTrainSelected2;
    case 3:
      return i_CurrentTrainSelected3;
    default:
      SW_FAIL("vehicle category must be 1, 2 or 3, got " + std::to_string(category));
  }
}

int32_t GameEnums::CurrentVehicle(int category) { return Slot(category); }

void GameEnums::SetCurrentVehicle(int category, int32_t vehicle) { Slot(category) = vehicle; }

}  // namespace sw
