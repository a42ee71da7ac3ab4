// What a game pad does in Stuntway: the left stick steers ("Horizontal"), the right trigger
// drives and the left one brakes and reverses ("Vertical"), A holds the handbrake ("Jump"), X the
// boost (the "right shift" key) and Start pauses (the "escape" key).
#pragma once

#include "platform/window/Window.h"

namespace sw {

PadBindings GamePadBindings();

}  // namespace sw
