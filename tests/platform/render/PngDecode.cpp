// Reading PNG files back, with a decoder that is not the encoder under test.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "RenderFixture.h"

namespace sw::test {

std::vector<uint8_t> DecodedPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  uint8_t* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) return {};
  std::vector<uint8_t> out(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return out;
}

}  // namespace sw::test
