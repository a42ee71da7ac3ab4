// The mouse and fingers of a run without a window: the console's `pointer` command moves them
// over the interface, and the same pointer handling as the window's presses, holds and drags
// the controls. `print controls` shows what the on-screen controls give the vehicle.
#pragma once

#include "app/Console.h"

namespace sw {

// `width` x `height` is the target the interface is laid out on (the offscreen image's size).
void AddPointerConsole(Console& console, int width, int height);

}  // namespace sw
