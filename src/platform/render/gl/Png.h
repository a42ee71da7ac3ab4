// PNG files of RGBA images (rows from the top).
#pragma once

#include <cstdint>
#include <string>

namespace sw {

// Writes next to `path` first and renames it over `path` once complete, so a failed write
// never leaves a cut-off image behind. False with `error` naming the path and the cause.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error);

}  // namespace sw
