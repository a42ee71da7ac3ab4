// A light that keeps its intensity for `Delay` seconds of game time, then fades out at `Down`
// units a second and stays off.
#pragma once

#include "platform/render/Effects.h"

namespace sw {

class csLightIntancityControl : public Component {
  SW_COMPONENT(csLightIntancityControl)
 public:
  Light* _light = nullptr;
  float Delay = 0.5f;
  float Down = 1;

  void Update() override;
  void OnCloned(const CloneMap& map) override { _light = map.Map(_light); }

 private:
  float _time = 0;
};

}  // namespace sw
