/*
 * Encodes an RGBA image as PNG wholly in memory through stb_image_write and only then hands the
 * bytes to WriteFileReplacing, so a failed encode never touches the file at `path`.
 */
#include "platform/render/gl/Png.h"

#include <string>

#include "platform/system/Files.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace sw {

namespace {

void Append(void* context, void* data, int size) {
  auto* bytes = static_cast<std::string*>(context);
  bytes->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error) {
  if (width <= 0 || height <= 0 || !rgba) {
    error = "cannot write " + path + ": the image is empty";
    return false;
  }
  std::string bytes;
  // Rows must be tightly packed: the stride is width * 4 bytes, 400 for 100 pixels.
  if (!stbi_write_png_to_func(Append, &bytes, width, height, 4, rgba, width * 4)) {
    error = "cannot write " + path + ": the PNG encoder failed";
    return false;
  }
  return WriteFileReplacing(path, bytes, error);
}

}  // namespace sw
