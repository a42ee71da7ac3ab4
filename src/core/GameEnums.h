// Process-wide state that outlives scene loads but not the program: the vehicle shown in each
// category during this launch, and the name of the unlocked-levels key. Field names are the ones
// the scenes and other components use.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/SaveKeys.h"

namespace sw {

class GameEnums {
 public:
  GameEnums() = delete;

  static inline int32_t i_CurrentTrainSelected = 1;   // vehicle shown or chosen in category 1
  static inline int32_t i_CurrentTrainSelected2 = 1;  // the same for category 2
  static inline int32_t i_CurrentTrainSelected3 = 1;  // the same for category 3
  static constexpr std::string_view sTotalUnlockedLevels = keys::UnloackedLevelsCount;

  // Back to the values of a fresh launch (every vehicle number 1).
  static void ResetForLaunch();

  // The vehicle number of category 1-3; any other category counts as 3 (reported once).
  static int32_t CurrentVehicle(int category);
  static void SetCurrentVehicle(int category, int32_t vehicle);

 private:
  static int32_t& Slot(int category);
};

}  // namespace sw
