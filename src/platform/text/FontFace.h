// One font of the chain with its FreeType and HarfBuzz objects. Only the text library's own
// sources include this header, so the rest of the engine never sees those libraries' headers.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <string>
#include <unordered_map>

namespace sw {

// Vertical metrics in pixels at one size: ascent above the baseline, descent below (positive).
struct LineMetrics {
  float ascent = 0, descent = 0, lineGap = 0;
};

struct FontFace {
  std::string family;
  std::string file;
  int index = 0;  // face within a collection (.ttc)
  FT_Face ftFace = nullptr;
  hb_face_t* hbFace = nullptr;
  int ftPixelSize = 0;  // the size ftFace is set to, so switching sizes happens only when needed

  // Shaping works unhinted in 26.6 pixels, one HarfBuzz font per pixel size.
  hb_font_t* HbFont(int pixelSize);
  LineMetrics Metrics(int pixelSize);
  // Sets the FreeType face to `pixelSize` before rasterising.
  bool SetRasterSize(int pixelSize);

  ~FontFace();

 private:
  std::unordered_map<int, hb_font_t*> hbFonts_;
};

}  // namespace sw
