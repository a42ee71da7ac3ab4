/*
 * Runs once as the scene starts and does nothing unless both restart keys read 1; the request is
 * used up in that same call.
 */
#include "level/SavePointCube.h"

#include <algorithm>
#include <string>

#include "core/SaveKeys.h"
#include "platform/store/SaveStore.h"

namespace sw {

void SavePointCube::Start() {
  SaveStore& store = engine().store();
  if (store.GetInt(keys::SavePoint) != 1 || store.GetInt(keys::GivenMoneyForReplay) != 1) return;
  const int32_t stored = store.GetInt(keys::LevelToBeOpen);
  GameObject* marker = nullptr;
  // With an empty Point the upper bound would be -1, below the lower one, which std::clamp does
  // not allow.
  if (!Point.empty()) {
    // The level built is the stored one kept within the levels; its marker is the one used.
    const auto level = static_cast<size_t>(std::clamp<int32_t>(stored, 0, static_cast<int32_t>(Point.size()) - 1));
    marker = Point[level];
  }
  if (Car && marker) {
    Car->transform.SetPosition(marker->transform.position());
    Car->transform.SetLocalEulerAngles(marker->transform.eulerAngles());
  } else {
    engine().log().WarnOnce("SavePointCube:" + std::to_string(stored),
                            "no checkpoint marker for level " + std::to_string(stored) +
                                "; the restart begins at the start line");
  }
  // Reached on the fallback path too, so a level without a marker does not carry the request into
  // the next load.
  store.SetInt(keys::SavePoint, 0);
  store.SetInt(keys::GivenMoneyForReplay, 0);
}

}  // namespace sw
