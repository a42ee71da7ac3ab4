// Fonts, atlas and shaper as the game sets them up, and small helpers to read a layout.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/text/TextShaper.h"

namespace sw {

class TextTest : public ::testing::Test {
 protected:
  FontLibrary fonts;
  GlyphAtlas atlas{fonts};
  TextShaper shaper{fonts, atlas};

  TextLayout Shape(std::string_view text, int pixelSize = 24) {
    TextStyle style;
    style.pixelSize = pixelSize;
    style.alignment = TextAlign::UpperLeft;
    return shaper.Shape(text, style);
  }

  // Glyph ids of a text as one line, in visual order.
  std::vector<uint32_t> GlyphIds(std::string_view text) {
    std::vector<uint32_t> ids;
    for (const auto& g : Shape(text).glyphs) ids.push_back(g.glyph);
    return ids;
  }

  // The glyphs drawing bytes [begin, end) of the text.
  static std::vector<PositionedGlyph> GlyphsOfBytes(const TextLayout& layout, size_t begin, size_t end) {
    std::vector<PositionedGlyph> out;
    for (const auto& g : layout.glyphs) {
      if (g.cluster >= begin && g.cluster < end) out.push_back(g);
    }
    return out;
  }
};

}  // namespace sw
