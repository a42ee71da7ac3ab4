// Rasterised glyphs (8-bit coverage) packed into square pages on demand. The renderer uploads a
// page when it is dirty and clears the flag; glyphs never move once placed, so a layout made
// earlier stays valid until Clear().
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sw {

class FontLibrary;

// The box drawn for a character no font has (and for glyphs a font fails to render).
inline constexpr int kBoxFont = -1;

struct AtlasRect {
  uint16_t x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w == 0 || h == 0; }
};

struct AtlasGlyph {
  int page = -1;  // -1: nothing to draw (a space)
  AtlasRect rect;
  // Bitmap placement: `left` pixels right of the pen, `top` pixels above the baseline.
  int left = 0, top = 0;
};

struct AtlasPage {
  std::vector<uint8_t> pixels;  // size × size coverage, row by row, top row first
  bool dirty = false;           // set when a glyph was added since the renderer last took it
};

class GlyphAtlas {
 public:
  static constexpr int kDefaultPageSize = 1024;

  explicit GlyphAtlas(FontLibrary& fonts, int pageSize = kDefaultPageSize);

  // The glyph rasterised at `pixelSize`, packed on first use. `font` is kBoxFont for the box.
  const AtlasGlyph& Get(int font, uint32_t glyph, int pixelSize);

  int pageSize() const { return pageSize_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  const AtlasPage& page(int index) const { return pages_.at(static_cast<size_t>(index)); }
  void ClearDirty(int index) { pages_.at(static_cast<size_t>(index)).dirty = false; }
  size_t glyphCount() const { return glyphs_.size(); }

  // Drops every page and glyph. Layouts made before point at nothing; the generation tells
  // the shaper to forget them.
  void Clear();
  uint32_t generation() const { return generation_; }

 private:
  struct Shelf {
    int y = 0, height = 0, used = 0;
  };
  struct PageShelves {
    std::vector<Shelf> shelves;
    int bottom = 0;  // first row below the last shelf
  };

  bool Rasterise(int font, uint32_t glyph, int pixelSize, std::vector<uint8_t>& bitmap, int& w, int& h,
                 int& left, int& top);
  static void DrawBox(int pixelSize, std::vector<uint8_t>& bitmap, int& w, int& h, int& left, int& top);
  // Finds room for a w × h bitmap; false when it cannot fit even on an empty page.
  bool Place(int w, int h, int& page, int& x, int& y);

  FontLibrary& fonts_;
  int pageSize_;
  std::vector<AtlasPage> pages_;
  std::vector<PageShelves> shelves_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  uint32_t generation_ = 0;
};

}  // namespace sw
