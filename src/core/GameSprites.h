// The game's interface sprites, drawn in code: "Circle", "Ring", "RoundedRect" (nine-sliced, its
// corners 26 reference pixels round), "SteeringWheel", "ArrowLeft", "ArrowRight", "ArrowUp",
// "ArrowDown", "Pedal", "Star", "Coin", "Pause", "Gear", "Soft" (a glow), "Check" and "Cross"; the
// garage's "Lock", "Gift", "Camera", "Car", "Palette", "Hand", "Home" and "Video".
#pragma once

#include <span>

#include "platform/ui/Sprites.h"

namespace sw {

std::span<const SpriteRecipe> GameSprites();

// Hands them to the interface; the program does it once at start-up, before anything draws.
void RegisterGameSprites();

}  // namespace sw
