/*
 * Reads a PNG file into memory and decodes it with stb_image to four bytes a pixel. A step that
 * fails returns nullopt and puts a message with the path in `error`, which success leaves
 * untouched. The decoder is built without stdio, so the file is read here and handed over as a
 * buffer.
 */
#include "platform/ui/Picture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// Kept to this file: the program and its tests may link another copy of the decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace sw {

std::optional<PictureImage> LoadPicture(const std::string& path, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot read picture " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[16384];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  // fread returns 0 both at the end of the file and on an error, so ferror tells them apart; it
  // must be asked before fclose ends the stream.
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (readError || bytes.empty()) {
    error = "cannot read picture " + path + (readError ? ": read error" : ": the file is empty");
    return std::nullopt;
  }
  int w = 0, h = 0, channels = 0;
  // The size first, so that a huge picture is refused before it is decoded.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
    error = "cannot read picture " + path + ": not a PNG file (" + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
    error = "cannot read picture " + path + ": " + std::to_string(w) + "x" + std::to_string(h) +
            " pixels is larger than " + std::to_string(kMaxPictureSide) + " a side";
    return std::nullopt;
  }
  // The last argument makes the decoder deliver four channels whatever the file holds, while
  // `channels` receives the file's own count.
  uint8_t* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    error = "cannot read picture " + path + ": " + stbi_failure_reason();
    return std::nullopt;
  }
  PictureImage image;
  image.width = w;
  image.height = h;
  // Widened to size_t before multiplying, so the product is not formed in int; a 2x3 picture
  // copies 24 bytes. The copy must come before the decoder's buffer is freed.
  image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace sw
