#include "app/GamePadBindings.h"

#include <array>

namespace sw {

namespace {

constexpr std::array kAxes{
    PadAxisBinding{"Horizontal", PadInput::LeftStickX, std::nullopt, 0.0f},
    // A trigger resting a hair off zero leaves the throttle to the keys.
    PadAxisBinding{"Vertical", PadInput::RightTrigger, PadInput::LeftTrigger, 0.02f},
};

constexpr std::array kButtons{
    PadButtonBinding{PadButton::A, "Jump"},
    PadButtonBinding{PadButton::X, "right shift", true},
    PadButtonBinding{PadButton::Start, "escape", true},
    // The open panel's buttons: the d-pad moves the focus, A presses the focused one.
    PadButtonBinding{PadButton::DpadUp, "Focus Up"},
    PadButtonBinding{PadButton::DpadDown, "Focus Down"},
    PadButtonBinding{PadButton::DpadLeft, "Focus Left"},
    PadButtonBinding{PadButton::DpadRight, "Focus Right"},
    PadButtonBinding{PadButton::A, "Submit"},
};

}  // namespace

PadBindings GamePadBindings() { return {kAxes, kButtons}; }

}  // namespace sw
