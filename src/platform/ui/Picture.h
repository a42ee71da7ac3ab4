// Colour pictures for the interface: an Image whose `picture` names a PNG file shows that file's
// colours (times the image's colour) instead of a sprite's coverage. The file is decoded here,
// on the CPU, into straight RGBA rows from the top; the renderer uploads it the first time it is
// drawn and keeps it for the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sw {

struct PictureImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows from the top
};

// The largest picture taken (either side, in pixels): a bigger file is refused rather than
// filling the memory of a small device.
inline constexpr int kMaxPictureSide = 4096;

// Decodes the PNG file at `path`; nullopt with `error` naming the path and the reason (missing,
// not a PNG, cut off, too large).
std::optional<PictureImage> LoadPicture(const std::string& path, std::string& error);

}  // namespace sw
