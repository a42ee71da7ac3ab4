// The interface's sprites, drawn in code: white shapes as single-channel coverage (0..255, rows
// from the top), antialiased from signed distances, meant to be tinted by an image's colour. No
// image files: every shape is rasterised on the CPU the first time it is asked for, and all of
// them share one atlas page so a renderer binds a single texture for every sprite.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sw {

struct SpriteImage {
  std::string_view name;
  int width = 0, height = 0;
  // Nine-slice: texels kept at their size at each edge when the sprite is stretched (0: the
  // whole sprite stretches). The corners of a panel stay round whatever its aspect.
  int border = 0;
  std::vector<uint8_t> coverage;  // width * height

  uint8_t At(int x, int y) const {
    return coverage[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// Every sprite's name, in a fixed order.
std::span<const std::string_view> SpriteNames();
// Null for a name that is not a sprite (names are exact, PascalCase).
const SpriteImage* FindSprite(std::string_view name);

struct SpriteRect {
  int x = 0, y = 0, w = 0, h = 0;  // page texels, y down
};

// Every sprite placed on one square R8 page, apart by a gutter of empty texels wide enough for
// the first mipmap levels not to bleed one sprite into the next. Built once, on first use, on
// the main thread.
class SpriteAtlas {
 public:
  static constexpr int kPageSize = 1024;
  // Gutter and alignment of every placement; mip level log2(kGutter) is the last that keeps
  // sprites apart.
  static constexpr int kGutter = 8;
  static constexpr int kMipLevels = 3;

  struct Entry {
    const SpriteImage* image = nullptr;
    SpriteRect rect;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // rect / page size
  };

  static const SpriteAtlas& Get();

  const Entry* Find(std::string_view name) const;
  std::span<const Entry> entries() const { return entries_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // kPageSize², rows from the top
  // A texel inside a block of full coverage: plain quads sample it, so they batch with sprites.
  float solidU() const { return solidU_; }
  float solidV() const { return solidV_; }
  SpriteRect solidRect() const { return solidRect_; }

 private:
  SpriteAtlas();

  std::vector<Entry> entries_;
  std::vector<uint8_t> pixels_;
  SpriteRect solidRect_;
  float solidU_ = 0, solidV_ = 0;
};

}  // namespace sw
