// Day and night for the drive-test scene, as the levels' lighting leaves them when a switch is
// over: the sun's colour, the ambient light, the sky's tint and exposure, the street lamps and
// the vehicle's headlights. The benchmarks draw these same two looks.
#pragma once

#include "platform/render/Effects.h"
#include "platform/ui/Widgets.h"

#include <vector>

namespace sw {

class DriveTestLighting : public Component {
  SW_COMPONENT(DriveTestLighting)
 public:
  Light* sun = nullptr;
  GameObject* headlights = nullptr;
  std::vector<Light*> lamps;  // on at night
  bool night = false;

  static void DeclareOperations(OperationTable<DriveTestLighting>& t) {
    t.Add("Day", &DriveTestLighting::Day);
    t.Add("Night", &DriveTestLighting::Night);
  }
  void Day();
  void Night();
};

// A line at the top of the drive-test screen: speed, gear and boost reserve, and the keys;
// Escape pauses and resumes.
class DriveTestHud : public Component {
  SW_COMPONENT(DriveTestHud)
 public:
  Text* line = nullptr;
  const char* hint = "arrows/WASD drive, space brake, shift boost";  // a literal
  void Update() override;
};

}  // namespace sw
