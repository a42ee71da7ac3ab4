// What the level panel and the loading cover show of the selected level besides its record: the
// course's name, a dash for a last time never set, the three stars over the star bar (lit as far
// as the bar's fill reaches), and on the loading cover the course's picture, number and name,
// with a turning spinner.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/ui/Widgets.h"

namespace sw {

class LevelSelection;

class LevelPanelDetails : public Component {
  SW_COMPONENT(LevelPanelDetails)
 public:
  LevelSelection* map = nullptr;
  std::vector<std::string> names;     // by level number
  std::vector<std::string> pictures;  // by level number
  Text* courseName = nullptr;
  Text* yourTime = nullptr;
  GameObject* noTime = nullptr;  // shown while `yourTime` is empty
  std::array<Image*, 3> stars{};  // over the bar at 0.3, 0.7 and 1.0
  Image* starFill = nullptr;
  Image* loadingPicture = nullptr;
  Text* loadingNumber = nullptr;
  Text* loadingName = nullptr;
  GameObject* spinner = nullptr;  // turned while shown
  float spinnerSpeed = 300;       // degrees a second, clockwise

  Color lit{1, 0.8f, 0.2f, 1};
  Color unlit{0.35f, 0.38f, 0.46f, 1};

  void Update() override;

 private:
  int shown_ = -1;
};

}  // namespace sw
