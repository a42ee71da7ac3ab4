#include "platform/text/TextShaper.h"

#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <string>

#include "platform/text/FontFace.h"
#include "platform/text/Utf8.h"

namespace sw {

namespace {

// Format controls, joiners, variation selectors and the like: HarfBuzz hides them, so they must
// stay in the run of their neighbours; a font switch on a ZWJ would break a conjunct apart.
bool IsDefaultIgnorable(uint32_t c) {
  return c == 0xAD || c == 0x34F || c == 0x61C || (c >= 0x115F && c <= 0x1160) || (c >= 0x17B4 && c <= 0x17B5) ||
         (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
         c == 0xFFA0 || (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
         (c >= 0xE0000 && c <= 0xE0FFF);
}

bool IsCjk(uint32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing marks and the prolonged-sound mark never start a wrapped CJK line.
bool NeverStartsLine(uint32_t c) {
  switch (c) {
    case 0x3001: case 0x3002: case 0x300D: case 0x300F: case 0x3011: case 0x30FC:
    case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F:
      return true;
    default:
      return false;
  }
}

bool IsWeakScript(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Box glyph metrics, and the line metrics used when there is no font at all.
constexpr float kBoxAdvance = 0.6f;
constexpr LineMetrics kNoFontMetrics{0.9f, 0.25f, 0};

struct LineGlyph {
  int font = kBoxFont;
  uint32_t glyph = 0;
  uint32_t index = 0;  // code point index within the text
  float penX = 0, xOffset = 0, yOffset = 0, advance = 0;
  bool missing = false;
  bool rightToLeft = false;
};

struct ShapedLine {
  std::vector<LineGlyph> glyphs;
  float width = 0;
  LineMetrics metrics;
  bool rightToLeft = false;
};

struct Run {
  size_t start = 0, end = 0;
  FriBidiLevel level = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
  int font = kBoxFont;
};

// Buffers reused from call to call, so shaping a line allocates little.
struct ShapeScratch {
  hb_buffer_t* buffer = hb_buffer_create();
  std::vector<uint32_t> cps, offsets;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiBracketType> brackets;
  std::vector<FriBidiLevel> levels;
  std::vector<hb_script_t> scripts;
  std::vector<int> fonts;
  std::vector<Run> runs;
  std::vector<size_t> order;
  std::vector<float> advances;
  std::vector<bool> usedFonts;

  ~ShapeScratch() { hb_buffer_destroy(buffer); }
};

}  // namespace

struct TextShaper::Work : ShapeScratch {
  std::vector<ShapedLine> lines;  // lines[0, lineCount) are this call's; the rest keep their storage
  size_t lineCount = 0;
  std::vector<std::pair<size_t, size_t>> ranges;
  std::vector<size_t> lineStarts;  // code point index where each shaped line starts

  ShapedLine& NextLine() {
    if (lineCount == lines.size()) lines.emplace_back();
    return lines[lineCount];
  }
};

TextShaper::TextShaper(FontLibrary& fonts, GlyphAtlas& atlas)
    : fonts_(fonts), atlas_(atlas), work_(std::make_unique<Work>()) {
  // Everything the cache will ever hold is made here, so a text that changes every frame costs
  // no allocation even before the cache has turned over: the bucket arrays at their full size,
  // and every entry with room for a short line.
  recent_.reserve(kCacheCapacity / 2);
  older_.reserve(kCacheCapacity / 2);
  spare_.reserve(kCacheCapacity);
  for (size_t i = 0; i < kCacheCapacity; ++i) {
    auto layout = std::make_shared<TextLayout>();
    layout->glyphs.reserve(kReservedGlyphs);
    layout->lines.reserve(1);
    const auto [it, inserted] = recent_.emplace(Key{std::to_string(i), TextStyle{}}, std::move(layout));
    spare_.push_back(recent_.extract(it));
  }
}

TextShaper::~TextShaper() = default;

size_t TextShaper::KeyHash::Hash(std::string_view text, const TextStyle& style) {
  size_t h = std::hash<std::string_view>{}(text);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(static_cast<size_t>(style.pixelSize));
  mix(static_cast<size_t>(style.alignment));
  mix(std::hash<float>{}(style.boxWidth));
  mix(std::hash<float>{}(style.boxHeight));
  mix(style.wrap);
  mix(std::hash<std::string_view>{}(style.language));
  mix(static_cast<size_t>(style.minPixelSize));
  return h;
}

void TextShaper::Recycle(Cache& cache) {
  while (!cache.empty()) {
    auto node = cache.extract(cache.begin());
    if (spare_.size() < spare_.capacity()) spare_.push_back(std::move(node));
  }
}

void TextShaper::ClearCache() {
  Recycle(recent_);
  Recycle(older_);
}

std::shared_ptr<const TextLayout> TextShaper::Layout(std::string_view text, const TextStyle& style) {
  if (atlas_.generation() != atlasGeneration_) {
    ClearCache();
    atlasGeneration_ = atlas_.generation();
  }
  const KeyView view{text, style};
  if (auto it = recent_.find(view); it != recent_.end()) return it->second;
  Cache::node_type node;
  if (auto it = older_.find(view); it != older_.end()) node = older_.extract(it);
  if (recent_.size() >= kCacheCapacity / 2) {
    std::swap(recent_, older_);
    Recycle(recent_);
  }
  if (node) return recent_.insert(std::move(node)).position->second;
  if (spare_.empty()) {
    auto layout = std::make_shared<TextLayout>();
    ShapeInto(text, style, *layout);
    return recent_.emplace(Key{std::string(text), style}, std::move(layout)).first->second;
  }
  node = std::move(spare_.back());
  spare_.pop_back();
  node.key().text.assign(text);
  node.key().style = style;
  // A layout someone still holds stays theirs; one only the cache holds is reused.
  std::shared_ptr<TextLayout>& layout = node.mapped();
  if (!layout || layout.use_count() > 1) layout = std::make_shared<TextLayout>();
  ShapeInto(text, style, *layout);
  return recent_.insert(std::move(node)).position->second;
}

namespace {

class LineShaper {
 public:
  LineShaper(FontLibrary& fonts, hb_buffer_t* buffer, int pixelSize, hb_language_t language)
      : fonts_(fonts), buffer_(buffer), pixelSize_(pixelSize), language_(language) {}

  // Shapes cps[0, n) as one line. `direction` is the paragraph direction: FRIBIDI_PAR_ON to take
  // it from the first strong character; it is set to the direction found.
  void Shape(ShapeScratch& w, const uint32_t* cps, size_t n, FriBidiParType& direction, ShapedLine& out) {
    out.glyphs.clear();  // keeps its capacity for the next line
    out.width = 0;
    out.metrics = LineMetrics{};
    out.rightToLeft = false;
    w.usedFonts.assign(static_cast<size_t>(fonts_.fontCount()) + 1, false);

    // Bidi levels of the line; FriBidi also puts trailing white space at the paragraph's level.
    w.levels.assign(n, 0);
    FriBidiParType base = direction;
    if (n > 0) {
      w.types.resize(n);
      w.brackets.resize(n);
      fribidi_get_bidi_types(cps, static_cast<FriBidiStrIndex>(n), w.types.data());
      fribidi_get_bracket_types(cps, static_cast<FriBidiStrIndex>(n), w.types.data(), w.brackets.data());
      if (fribidi_get_par_embedding_levels_ex(w.types.data(), w.brackets.data(), static_cast<FriBidiStrIndex>(n),
                                              &base, w.levels.data()) == 0) {
        w.levels.assign(n, 0);
        base = FRIBIDI_PAR_LTR;
      }
    } else if (base == FRIBIDI_PAR_ON) {
      base = FRIBIDI_PAR_LTR;
    }
    direction = base;
    const FriBidiLevel paragraphLevel = FRIBIDI_IS_RTL(base) ? 1 : 0;
    out.rightToLeft = paragraphLevel == 1;

    // Script and font of every character. Characters of no script of their own (spaces, digits,
    // punctuation, combining marks) keep the font before them when it has them.
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    w.scripts.resize(n);
    w.fonts.resize(n);
    int previousFont = kBoxFont;
    constexpr int kPending = -2;
    for (size_t i = 0; i < n; ++i) {
      const uint32_t c = cps[i];
      const hb_script_t script = hb_unicode_script(unicode, c);
      w.scripts[i] = script;
      if (IsDefaultIgnorable(c)) {
        w.fonts[i] = kPending;
        continue;
      }
      int font = kBoxFont;
      if (IsWeakScript(script) && previousFont >= 0 && fonts_.HasGlyph(previousFont, c)) {
        font = previousFont;
      } else {
        font = fonts_.FontFor(c);
      }
      w.fonts[i] = font;
      previousFont = font;
    }
    ResolvePending(w.fonts, kPending);
    ResolveScripts(w.scripts);

    // Runs of one level, script and font, then put in visual order.
    w.runs.clear();
    for (size_t i = 0; i < n; ++i) {
      if (w.runs.empty() || w.runs.back().level != w.levels[i] || w.runs.back().script != w.scripts[i] ||
          w.runs.back().font != w.fonts[i]) {
        w.runs.push_back({i, i + 1, w.levels[i], w.scripts[i], w.fonts[i]});
      } else {
        w.runs.back().end = i + 1;
      }
    }
    VisualOrder(w.runs, w.order);

    float pen = 0;
    for (size_t r : w.order) pen = ShapeRun(w, cps, n, w.runs[r], pen, out);
    out.width = pen;

    // The line is as tall as the tallest font on it, so Devanagari or CJK never overlaps the next.
    bool any = false;
    for (size_t f = 0; f < w.usedFonts.size(); ++f) {
      if (!w.usedFonts[f]) continue;
      Merge(out.metrics, f == 0 ? BoxMetrics() : fonts_.face(static_cast<int>(f) - 1).Metrics(pixelSize_));
      any = true;
    }
    if (!any) out.metrics = BoxMetrics();
  }

 private:
  static void Merge(LineMetrics& into, const LineMetrics& m) {
    into.ascent = std::max(into.ascent, m.ascent);
    into.descent = std::max(into.descent, m.descent);
    into.lineGap = std::max(into.lineGap, m.lineGap);
  }

  // The box sits in a line of the first font, or of made-up metrics when there is none.
  LineMetrics BoxMetrics() const {
    if (fonts_.fontCount() > 0) return fonts_.face(0).Metrics(pixelSize_);
    return {kNoFontMetrics.ascent * pixelSize_, kNoFontMetrics.descent * pixelSize_, 0};
  }

  static void ResolvePending(std::vector<int>& fonts, int pending) {
    int last = pending;
    for (int& f : fonts) {
      if (f == pending) f = last;
      else last = f;
    }
    last = pending;
    for (auto it = fonts.rbegin(); it != fonts.rend(); ++it) {
      if (*it == pending) *it = last;
      else last = *it;
    }
    for (int& f : fonts) {
      if (f == pending) f = kBoxFont;  // nothing but ignorables: nothing will be drawn
    }
  }

  static void ResolveScripts(std::vector<hb_script_t>& scripts) {
    hb_script_t last = HB_SCRIPT_INVALID;
    for (auto& s : scripts) {
      if (IsWeakScript(s)) {
        if (last != HB_SCRIPT_INVALID) s = last;
      } else {
        last = s;
      }
    }
    last = HB_SCRIPT_COMMON;
    for (auto it = scripts.rbegin(); it != scripts.rend(); ++it) {
      if (IsWeakScript(*it)) *it = last;
      else last = *it;
    }
  }

  // Rule L2 on whole runs: from the highest level down to the lowest odd one, reverse every
  // stretch of runs at that level or above.
  static void VisualOrder(const std::vector<Run>& runs, std::vector<size_t>& order) {
    order.resize(runs.size());
    FriBidiLevel highest = 0, lowestOdd = 255;
    for (size_t i = 0; i < runs.size(); ++i) {
      order[i] = i;
      highest = std::max(highest, runs[i].level);
      if (runs[i].level % 2 == 1) lowestOdd = std::min(lowestOdd, runs[i].level);
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
      for (size_t i = 0; i < order.size();) {
        if (runs[order[i]].level < level) {
          ++i;
          continue;
        }
        size_t j = i;
        while (j < order.size() && runs[order[j]].level >= level) ++j;
        std::reverse(order.begin() + static_cast<ptrdiff_t>(i), order.begin() + static_cast<ptrdiff_t>(j));
        i = j;
      }
    }
  }

  float ShapeRun(ShapeScratch& w, const uint32_t* cps, size_t n, const Run& run, float pen, ShapedLine& out) {
    const bool rtl = run.level % 2 == 1;
    auto box = [&](uint32_t index) {
      LineGlyph g;
      g.index = index;
      g.penX = pen;
      g.advance = std::round(kBoxAdvance * pixelSize_);
      g.missing = true;
      g.rightToLeft = rtl;
      out.glyphs.push_back(g);
      w.usedFonts[0] = true;
      pen += g.advance;
    };

    if (run.font < 0) {
      for (size_t k = 0; k < run.end - run.start; ++k) {
        const size_t i = rtl ? run.end - 1 - k : run.start + k;
        if (!IsDefaultIgnorable(cps[i])) box(static_cast<uint32_t>(i));
      }
      return pen;
    }

    hb_buffer_clear_contents(buffer_);
    // The whole line goes in as context, so letters join across a change of font or script.
    hb_buffer_add_codepoints(buffer_, cps, static_cast<int>(n), static_cast<unsigned>(run.start),
                             static_cast<int>(run.end - run.start));
    hb_buffer_set_direction(buffer_, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, run.script);
    hb_buffer_set_language(buffer_, language_);
    int flags = HB_BUFFER_FLAG_DEFAULT;
    if (run.start == 0) flags |= HB_BUFFER_FLAG_BOT;
    if (run.end == n) flags |= HB_BUFFER_FLAG_EOT;
    hb_buffer_set_flags(buffer_, static_cast<hb_buffer_flags_t>(flags));
    hb_shape(fonts_.face(run.font).HbFont(pixelSize_), buffer_, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
    for (unsigned k = 0; k < count; ++k) {
      if (infos[k].codepoint == 0) {
        box(infos[k].cluster);
        continue;
      }
      LineGlyph g;
      g.font = run.font;
      g.glyph = infos[k].codepoint;
      g.index = infos[k].cluster;
      g.penX = pen;
      g.xOffset = positions[k].x_offset / 64.0f;
      g.yOffset = positions[k].y_offset / 64.0f;
      g.advance = positions[k].x_advance / 64.0f;
      g.rightToLeft = rtl;
      out.glyphs.push_back(g);
      pen += g.advance;
    }
    w.usedFonts[static_cast<size_t>(run.font) + 1] = true;
    return pen;
  }

  FontLibrary& fonts_;
  hb_buffer_t* buffer_;
  int pixelSize_;
  hb_language_t language_;
};

// Greedy wrapping of cps[start, end) to `width`: breaks after spaces and around CJK characters,
// never inside a word; a word longer than the box overflows it.
void WrapParagraph(const uint32_t* cps, size_t start, size_t end, const std::vector<float>& advances, float width,
                   std::vector<std::pair<size_t, size_t>>& lines) {
  auto breakBefore = [&](size_t i) {
    if (NeverStartsLine(cps[i])) return false;
    if (cps[i - 1] == ' ' && cps[i] != ' ') return true;
    return IsCjk(cps[i]) || IsCjk(cps[i - 1]);
  };
  auto trimmed = [&](size_t a, size_t b) {
    while (b > a && cps[b - 1] == ' ') --b;
    return std::pair{a, b};
  };
  size_t lineStart = start, lastBreak = 0;
  bool haveBreak = false;
  float used = 0;
  for (size_t i = start; i < end; ++i) {
    if (i > lineStart && breakBefore(i)) lastBreak = i, haveBreak = true;
    used += advances[i - start];
    if (used > width && haveBreak && cps[i] != ' ') {
      lines.push_back(trimmed(lineStart, lastBreak));
      lineStart = lastBreak;
      while (lineStart < end && cps[lineStart] == ' ') ++lineStart;
      used = 0;
      for (size_t k = lineStart; k <= i; ++k) used += advances[k - start];
      haveBreak = false;
    }
  }
  lines.push_back(trimmed(lineStart, end));
}

}  // namespace

TextLayout TextShaper::Shape(std::string_view text, const TextStyle& style) {
  TextLayout layout;
  ShapeInto(text, style, layout);
  return layout;
}

void TextShaper::ShapeInto(std::string_view text, const TextStyle& style, TextLayout& layout) {
  Work& w = *work_;
  layout.glyphs.clear();
  layout.lines.clear();
  layout.width = layout.height = 0;
  layout.missingGlyphs = 0;
  int pixelSize = std::clamp(style.pixelSize, 1, kMaxPixelSize);
  const hb_language_t language =
      style.language.empty() ? HB_LANGUAGE_INVALID : hb_language_from_string(style.language.c_str(), -1);

  w.cps.clear();
  w.offsets.clear();
  layout.invalidUtf8 = !DecodeUtf8(text, w.cps, w.offsets);
  // A carriage return (from CRLF data) is dropped and a tab is drawn as a space.
  size_t kept = 0;
  for (size_t i = 0; i < w.cps.size(); ++i) {
    if (w.cps[i] == '\r') continue;
    w.cps[kept] = w.cps[i] == '\t' ? ' ' : w.cps[i];
    w.offsets[kept] = w.offsets[i];
    ++kept;
  }
  w.cps.resize(kept);
  w.offsets.resize(kept);

  // The text's lines shaped at one size into the work's lines, and the size of what they take.
  float width = 0, totalHeight = 0;
  int shapedSize = 0;
  const int align = static_cast<int>(style.alignment);
  const float hFactor = (align % 3) * 0.5f;
  const float vFactor = (align / 3) * 0.5f;
  auto shapeAt = [&](int size) {
    LineShaper shaper(fonts_, w.buffer, size, language);
    w.lineCount = 0;
    w.lineStarts.clear();
    size_t paragraphStart = 0;
    for (size_t i = 0; i <= w.cps.size(); ++i) {
      if (i < w.cps.size() && w.cps[i] != '\n') continue;
      const uint32_t* p = w.cps.data() + paragraphStart;
      const size_t n = i - paragraphStart;
      FriBidiParType direction = FRIBIDI_PAR_ON;
      // Shaped into the next free line; when it has to be wrapped, its parts take its place.
      ShapedLine& whole = w.NextLine();
      shaper.Shape(w, p, n, direction, whole);
      if (!style.wrap || style.boxWidth <= 0 || whole.width <= style.boxWidth) {
        ++w.lineCount;
        w.lineStarts.push_back(paragraphStart);
      } else {
        w.advances.assign(n, 0);
        for (const auto& g : whole.glyphs) w.advances[g.index] += g.advance;
        w.ranges.clear();
        WrapParagraph(w.cps.data(), paragraphStart, i, w.advances, style.boxWidth, w.ranges);
        for (auto [a, b] : w.ranges) {
          FriBidiParType partDirection = direction;  // every line keeps its paragraph's direction
          shaper.Shape(w, w.cps.data() + a, b - a, partDirection, w.NextLine());
          ++w.lineCount;
          w.lineStarts.push_back(a);
        }
      }
      paragraphStart = i + 1;
    }
    width = totalHeight = 0;
    for (const auto& l : std::span(w.lines).first(w.lineCount)) {
      width = std::max(width, l.width);
      totalHeight += std::round(l.metrics.ascent + l.metrics.descent + l.metrics.lineGap);
    }
    shapedSize = size;
  };
  // Whether the lines shaped last fit the box: as wide as their advances, and as high as what
  // their glyphs draw where the alignment puts them. Line boxes are not the measure: Arabic
  // script's are twice as tall as its letters, and a title would shrink to half its size for
  // room nothing is drawn in. Within half a pixel: the pen adds up fractions of pixels.
  float highest = 0, lowest = 0, inkHeight = 0;  // the ink's top and bottom in the box, as last measured
  auto fits = [&] {
    float top = std::round((style.boxHeight - totalHeight) * vFactor);
    highest = std::numeric_limits<float>::max();
    lowest = std::numeric_limits<float>::lowest();
    for (const auto& l : std::span(w.lines).first(w.lineCount)) {
      const float lineHeight = std::round(l.metrics.ascent + l.metrics.descent + l.metrics.lineGap);
      const float baseline = top + std::round(l.metrics.ascent);
      for (const LineGlyph& g : l.glyphs) {
        float inkTop = top, inkBottom = top + lineHeight;  // a box: its whole line
        if (!g.missing) {
          hb_glyph_extents_t ext{};
          if (!hb_font_get_glyph_extents(fonts_.face(g.font).HbFont(shapedSize), g.glyph, &ext) || ext.height == 0)
            continue;  // nothing drawn (a space)
          inkTop = baseline - std::round(g.yOffset) - static_cast<float>(ext.y_bearing) / 64.0f;
          inkBottom = inkTop - static_cast<float>(ext.height) / 64.0f;
        }
        highest = std::min(highest, inkTop);
        lowest = std::max(lowest, inkBottom);
      }
      top += lineHeight;
    }
    if (lowest < highest) highest = lowest = 0;  // nothing drawn
    inkHeight = lowest - highest;
    return width <= style.boxWidth + 0.5f && (inkHeight == 0 || (highest >= -0.5f && lowest <= style.boxHeight + 0.5f));
  };

  shapeAt(pixelSize);
  const bool fitsAsItIs = fits();
  if (style.minPixelSize > 0 && style.boxWidth > 0 && style.boxHeight > 0 && !fitsAsItIs) {
    // Shaped text grows about in proportion to its size: start at the proportional guess, then
    // step to the largest size that fits. Measuring needs no glyph bitmaps, so the sizes tried
    // leave nothing in the atlas.
    const int largest = pixelSize, smallest = std::clamp(style.minPixelSize, 1, largest);
    const float ratio = std::min(width > 0 ? style.boxWidth / width : 1.0f,
                                 inkHeight > 0 ? style.boxHeight / inkHeight : 1.0f);
    int size = std::clamp(static_cast<int>(std::floor(static_cast<float>(largest) * ratio)), smallest,
                          std::max(smallest, largest - 1));
    shapeAt(size);
    if (fits()) {
      while (size + 1 < largest) {
        shapeAt(size + 1);
        if (!fits()) break;
        ++size;
      }
    } else {
      while (size > smallest) {
        shapeAt(--size);
        if (fits()) break;
      }
    }
    if (shapedSize != size) shapeAt(size);
    fits();
    pixelSize = size;
  }
  layout.pixelSize = pixelSize;
  layout.inkTop = highest;
  layout.inkBottom = lowest;

  const auto lines = std::span(w.lines).first(w.lineCount);
  float top = std::round((style.boxHeight - totalHeight) * vFactor);
  size_t glyphCount = 0;
  for (const auto& l : lines) glyphCount += l.glyphs.size();
  layout.glyphs.reserve(glyphCount);
  layout.lines.reserve(lines.size());

  for (size_t li = 0; li < lines.size(); ++li) {
    const ShapedLine& sl = lines[li];
    TextLine line;
    line.width = sl.width;
    line.height = std::round(sl.metrics.ascent + sl.metrics.descent + sl.metrics.lineGap);
    line.top = top;
    line.baseline = top + std::round(sl.metrics.ascent);
    line.x = std::round((style.boxWidth - sl.width) * hFactor);
    line.rightToLeft = sl.rightToLeft;
    line.firstGlyph = static_cast<uint32_t>(layout.glyphs.size());
    line.glyphCount = static_cast<uint32_t>(sl.glyphs.size());
    for (const LineGlyph& g : sl.glyphs) {
      const AtlasGlyph& ag = atlas_.Get(g.missing ? kBoxFont : g.font, g.missing ? 0 : g.glyph, pixelSize);
      PositionedGlyph pg;
      pg.page = ag.page;
      pg.atlasRect = ag.rect;
      pg.penX = line.x + g.penX;
      pg.advance = g.advance;
      pg.x = line.x + std::round(g.penX + g.xOffset) + static_cast<float>(ag.left);
      pg.y = line.baseline - std::round(g.yOffset) - static_cast<float>(ag.top);
      pg.w = ag.rect.w;
      pg.h = ag.rect.h;
      pg.font = g.missing ? kBoxFont : g.font;
      pg.glyph = g.missing ? 0 : g.glyph;
      pg.cluster = w.offsets[w.lineStarts[li] + g.index];
      pg.missing = g.missing;
      pg.rightToLeft = g.rightToLeft;
      layout.missingGlyphs += g.missing ? 1 : 0;
      layout.glyphs.push_back(pg);
    }
    layout.lines.push_back(line);
    layout.width = std::max(layout.width, sl.width);
    top += line.height;
  }
  layout.height = totalHeight;
}

}  // namespace sw
