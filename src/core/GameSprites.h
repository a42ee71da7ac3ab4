// The game's interface sprites, drawn in code: "Circle", "Ring", "RoundedRect" (nine-sliced, its
// corners 26 reference pixels round), "SteeringWheel", "ArrowLeft", "ArrowRight", "ArrowUp",
// "ArrowDown", "Pedal", "Star", "Coin", "Pause", "Gear", "Soft" (a glow), "Check" and "Cross".
#pragma once

#include <span>

#include "platform/ui/Sprites.h"

namespace sw {

std::span<const SpriteRecipe> GameSprites();

// Hands them to the interface; the program does it once at start-up, before anything draws.
void RegisterGameSprites();

}  // namespace sw
