/*
 * Keeps the launch's vehicle choices; reads and writes both go through Slot, whose returned
 * reference gives them one mapping from category to field.
 */
#include "core/GameEnums.h"

#include <string>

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
    // Category 7, for example, shares category 3's field, so setting it also changes what 3
    // returns.
    default:
      // Any other category counts as 3, as everywhere the game reads one; said once.
      if (category != 3)
        keys::ReportProblem("category", "vehicle category " + std::to_string(category) +
                                            " is not 1, 2 or 3: category 3 is used");
      return i_CurrentTrainSelected3;
  }
}

int32_t GameEnums::CurrentVehicle(int category) { return Slot(category); }

void GameEnums::SetCurrentVehicle(int category, int32_t vehicle) { Slot(category) = vehicle; }

}  // namespace sw
