// A laid-out text: glyph quads in visual order, positioned inside the text's box, each pointing at
// its bitmap in the glyph atlas. The renderer draws every glyph whose page is not -1.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/GlyphAtlas.h"
#include "platform/ui/Widgets.h"

namespace sw {

struct TextStyle {
  int pixelSize = 24;
  TextAlign alignment = TextAlign::MiddleCenter;
  float boxWidth = 0, boxHeight = 0;
  bool wrap = false;     // break lines at spaces (and between CJK characters) to fit boxWidth
  std::string language;  // optional BCP 47 tag; "ja" picks Japanese forms of shared Han characters
  // Shrink to fit: above 0, the text is laid out at the largest size from pixelSize down to this
  // one at which all its lines fit the box, width and height; at this one when none does.
  int minPixelSize = 0;
  bool operator==(const TextStyle&) const = default;
};

struct PositionedGlyph {
  int page = -1;  // atlas page; -1 for glyphs with nothing to draw (spaces)
  AtlasRect atlasRect;
  // The quad in pixels relative to the box's top-left corner, y down.
  float x = 0, y = 0, w = 0, h = 0;
  float penX = 0, advance = 0;  // where the glyph's origin sits on its line, and how far it moves
  int font = kBoxFont;          // index in the font chain; kBoxFont for the missing-glyph box
  uint32_t glyph = 0;           // glyph index in that font
  uint32_t cluster = 0;         // byte offset in the text of the first character it draws
  bool missing = false;         // no font has the character: drawn as the box
  bool rightToLeft = false;     // shaped in a right-to-left run
};

struct TextLine {
  float x = 0, top = 0;  // the line's left edge and top, relative to the box
  float width = 0, height = 0;
  float baseline = 0;  // relative to the box's top
  uint32_t firstGlyph = 0, glyphCount = 0;
  bool rightToLeft = false;  // paragraph direction
};

struct TextLayout {
  std::vector<PositionedGlyph> glyphs;  // line by line, left to right within a line
  std::vector<TextLine> lines;
  float width = 0, height = 0;  // of the text, not the box
  int missingGlyphs = 0;
  bool invalidUtf8 = false;  // some bytes were replaced by U+FFFD
  int pixelSize = 0;         // the size it was laid out at (below the style's when shrunk to fit)
  // How far down the box its drawn glyphs reach, from the top edge of their highest outline to
  // the bottom of their lowest (0 and 0 when nothing is drawn); may lie outside the box.
  float inkTop = 0, inkBottom = 0;
};

// How a Text widget is laid out in its box of `boxWidth` x `boxHeight` target pixels, at `scale`
// target pixels per reference pixel: the one style the renderer and the tests use.
inline TextStyle TextStyleFor(const Text& text, float boxWidth, float boxHeight, float scale) {
  auto pixels = [scale](int size) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale))); };
  TextStyle style;
  style.pixelSize = pixels(text.fontSize);
  style.alignment = text.alignment;
  style.boxWidth = boxWidth;
  style.boxHeight = boxHeight;
  if (text.bestFit) style.minPixelSize = std::min(pixels(text.minFontSize), style.pixelSize);
  return style;
}

}  // namespace sw
