// Console commands for what the platform around the game does: the window losing focus
// (`focus off|on`), and the rewarded-video stand-in (`ads fill on|off`, `ads show`, `print ads`).
#pragma once

#include "app/Console.h"

namespace sw {

void AddAppConsole(Console& console);

}  // namespace sw
