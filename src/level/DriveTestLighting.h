// Day and night for the drive-test scene, as the levels' lighting leaves them when a switch is
// over: the sun's colour, the ambient light, the sky's tint and exposure, the street lamps and
// the vehicle's headlights. The benchmarks draw these same two looks.
#pragma once

#include <vector>

#include "platform/render/Effects.h"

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

  // The sun ("Sun") and this switch on the scene's RenderSettings object, set to day.
  static DriveTestLighting* Build(Engine& engine, GameObject* headlights, std::vector<Light*> lamps);

 private:
  void Apply(bool toNight);
};

}  // namespace sw
