// Starts a checkpoint restart where the checkpoint is: when the scene starts after the player
// took a restart from the checkpoint panel ("SavePoint" and "GivenMoneyForReplay" both 1), the
// vehicle is put on the level's marker, turned as the marker is, and both keys are cleared, so
// the new attempt counts as not past the checkpoint until it is driven through again.
#pragma once

#include <vector>

#include "platform/scene/Engine.h"

namespace sw {

class SavePointCube : public Component {
  SW_COMPONENT(SavePointCube)
 public:
  static constexpr int kLevels = 30;

  // The checkpoint marker of each level, by level number from 0; a level without one restarts
  // at the start line.
  std::vector<GameObject*> Point = std::vector<GameObject*>(kLevels, nullptr);
  GameObject* Car = nullptr;  // the player's vehicle (its root)

  void Start() override;
};

}  // namespace sw
