// What a game pad does in Stuntway: the left stick steers ("Horizontal"), the right trigger
// drives and the left one brakes and reverses ("Vertical"), A holds the handbrake ("Jump"), X the
// boost (the "right shift" key) and Start pauses (the "escape" key). On an open panel the d-pad
// moves the focus between its buttons ("Focus Up", "Focus Down", "Focus Left", "Focus Right") and
// A presses the focused one ("Submit").
#pragma once

#include "platform/window/Window.h"

namespace sw {

PadBindings GamePadBindings();

}  // namespace sw
