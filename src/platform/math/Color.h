// A colour as the game writes it: linear red, green, blue and alpha, each 0..1 (white by
// default). Widgets, materials, lights and meshes share it.
#pragma once

namespace sw {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace sw
