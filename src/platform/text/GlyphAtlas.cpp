/*
 * Turns a font, glyph and pixel size into a rectangle of 8-bit coverage on a page, rasterising on
 * the first request and answering later ones from a map. A miss is rendered, or drawn as a box
 * when rendering fails, then given room on a shelf and copied into the page, which becomes dirty.
 * Pages and their shelves are parallel lists: an index means the same page in both, so they must
 * grow and be cleared together.
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/scene/Assert.h"
#include "platform/text/FontFace.h"
#include "platform/text/FontLibrary.h"

namespace sw {

namespace {

// One empty pixel around every glyph so linear filtering never picks up a neighbour.
constexpr int kPadding = 1;

// The glyph takes the low 32 bits, the size the next 16 and the font the rest; adding 1 maps
// kBoxFont to 0 and font 0 to 1.
uint64_t Key(int font, uint32_t glyph, int pixelSize) {
  return (static_cast<uint64_t>(font + 1) << 48) | (static_cast<uint64_t>(pixelSize & 0xFFFF) << 32) | glyph;
}

}  // namespace

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int pageSize) : fonts_(fonts), pageSize_(pageSize) {
  SW_ASSERT(pageSize >= 16 && pageSize <= 8192, "atlas page size must be 16..8192");
}

void GlyphAtlas::Clear() {
  pages_.clear();
  shelves_.clear();
  glyphs_.clear();
  ++generation_;
}

// The reference points into the map, whose elements stay put when it grows, so it holds until
// Clear().
const AtlasGlyph& GlyphAtlas::Get(int font, uint32_t glyph, int pixelSize) {
  const uint64_t key = Key(font, glyph, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  std::vector<uint8_t> bitmap;
  int w = 0, h = 0, left = 0, top = 0;
  // A failed attempt may leave sizes behind; DrawBox overwrites every output, so none reach the
  // entry.
  if (font == kBoxFont || !Rasterise(font, glyph, pixelSize, bitmap, w, h, left, top)) {
    DrawBox(pixelSize, bitmap, w, h, left, top);
  }

  AtlasGlyph entry;
  entry.left = left;
  entry.top = top;
  int page = 0, x = 0, y = 0;
  if (w > 0 && h > 0 && Place(w, h, page, x, y)) {
    auto& pixels = pages_[static_cast<size_t>(page)].pixels;
    for (int row = 0; row < h; ++row) {
      std::memcpy(&pixels[static_cast<size_t>(y + row) * pageSize_ + x], &bitmap[static_cast<size_t>(row) * w],
                  static_cast<size_t>(w));
    }
    pages_[static_cast<size_t>(page)].dirty = true;
    entry.page = page;
    entry.rect = {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(w),
                  static_cast<uint16_t>(h)};
  }
  // Stored even with page -1, so a space or a bitmap too large for a page is not rasterised again.
  return glyphs_.emplace(key, entry).first->second;
}

bool GlyphAtlas::Rasterise(int font, uint32_t glyph, int pixelSize, std::vector<uint8_t>& bitmap, int& w, int& h,
                           int& left, int& top) {
  if (font < 0 || font >= fonts_.fontCount()) return false;
  FontFace& face = fonts_.face(font);
  if (!face.SetRasterSize(pixelSize)) return false;
  // Light hinting snaps only vertically, which agrees with the unhinted advances of shaping.
  if (FT_Load_Glyph(face.ftFace, glyph, FT_LOAD_TARGET_LIGHT) != 0) return false;
  FT_GlyphSlot slot = face.ftFace->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return false;
  const FT_Bitmap& b = slot->bitmap;
  w = static_cast<int>(b.width);
  h = static_cast<int>(b.rows);
  left = slot->bitmap_left;
  top = slot->bitmap_top;
  // Tested before the pixel format, so an empty bitmap counts as success and is not replaced by
  // the box.
  if (w == 0 || h == 0) {
    w = h = 0;
    return true;  // a space: nothing to draw
  }
  if (b.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
  bitmap.resize(static_cast<size_t>(w) * h);
  for (int row = 0; row < h; ++row) {
    // A negative pitch means the bottom row comes first in memory: with 3 rows and pitch -8, the
    // top row starts at byte 16.
    const unsigned char* src = b.pitch >= 0 ? b.buffer + static_cast<ptrdiff_t>(row) * b.pitch
                                            : b.buffer + static_cast<ptrdiff_t>(h - 1 - row) * -b.pitch;
    std::memcpy(&bitmap[static_cast<size_t>(row) * w], src, static_cast<size_t>(w));
  }
  return true;
}

// At size 24 the box is 12 wide and 17 high with a stroke of 1. Since top equals h, it stands on
// the baseline.
void GlyphAtlas::DrawBox(int pixelSize, std::vector<uint8_t>& bitmap, int& w, int& h, int& left, int& top) {
  w = std::max(3, static_cast<int>(std::lround(pixelSize * 0.5)));
  h = std::max(4, static_cast<int>(std::lround(pixelSize * 0.7)));
  left = std::max(1, static_cast<int>(std::lround(pixelSize * 0.05)));
  top = h;
  const int stroke = std::max(1, pixelSize / 16);
  bitmap.assign(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool edge = x < stroke || y < stroke || x >= w - stroke || y >= h - stroke;
      if (edge) bitmap[static_cast<size_t>(y) * w + x] = 255;
    }
  }
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
  const int pw = w + kPadding, ph = h + kPadding;
  // Padding is needed on both sides, so a 1024 page takes at most 1022 pixels each way.
  if (pw + kPadding > pageSize_ || ph + kPadding > pageSize_) return false;

  // A shelf of about the glyph's height first, so short glyphs do not waste tall shelves; then a
  // new shelf; then any shelf with room, before opening a page.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t p = 0; p < shelves_.size(); ++p) {
      auto& ps = shelves_[p];
      Shelf* best = nullptr;
      for (auto& s : ps.shelves) {
        const bool fits = s.height >= ph && s.used + pw <= pageSize_;
        // For a glyph 20 high, ph is 21 and shelves of 21 to 28 rows are snug.
        const bool snug = s.height <= ph + ph / 4 + 2;
        if (fits && (snug || pass == 1) && (!best || s.height < best->height)) best = &s;
      }
      if (!best && pass == 0 && ps.bottom + ph <= pageSize_) {
        ps.shelves.push_back({ps.bottom, ph, kPadding});
        ps.bottom += ph;
        best = &ps.shelves.back();
      }
      if (best) {
        page = static_cast<int>(p);
        x = best->used;
        y = best->y;
        best->used += pw;
        return true;
      }
    }
  }

  AtlasPage fresh;
  // The gaps between glyphs are never written later, so they keep this zero.
  fresh.pixels.assign(static_cast<size_t>(pageSize_) * pageSize_, 0);
  pages_.push_back(std::move(fresh));
  PageShelves ps;
  ps.bottom = kPadding + ph;
  ps.shelves.push_back({kPadding, ph, kPadding + pw});
  shelves_.push_back(std::move(ps));
  page = static_cast<int>(pages_.size()) - 1;
  x = kPadding;
  y = kPadding;
  return true;
}

}  // namespace sw
