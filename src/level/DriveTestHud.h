// A line at the top of the drive-test screen: speed, gear and boost reserve, and the keys;
// Escape pauses and resumes.
#pragma once

#include "platform/ui/Widgets.h"

namespace sw {

class DriveTestHud : public Component {
  SW_COMPONENT(DriveTestHud)
 public:
  Text* line = nullptr;
  const char* hint = "arrows/WASD drive, space brake, shift boost";  // a literal
  void Update() override;

  // The line ("HudLine") at the top left with this on it. `touch` adds the on-screen controls of
  // the stored steering layout (which switches itself on) and a hint for them.
  static DriveTestHud* Build(Engine& engine, bool touch);
};

}  // namespace sw
