// Turns UTF-8 interface text into a TextLayout: splits it into lines at "\n" (and optionally wraps
// it), orders each line with the Unicode bidirectional algorithm (FriBidi), cuts it into runs of one
// script, one direction and one font of the chain, shapes every run with HarfBuzz (Arabic joining,
// Indic conjuncts and reordering), and places the lines in the box by the alignment.
//
//   FontLibrary fonts;  GlyphAtlas atlas(fonts);  TextShaper shaper(fonts, atlas);
//   auto layout = shaper.Layout(text.text, {text.fontSize, text.alignment, w, h});
//
// Layout() keeps the results, so drawing the same text every frame costs a lookup; a text that
// changes every frame (a running clock) takes the storage of a spare or dropped entry, so laying
// out short texts costs no heap allocation.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/FontLibrary.h"
#include "platform/text/TextLayout.h"

namespace sw {

class TextShaper {
 public:
  // Sizes beyond this would not fit an atlas page well; larger requests are drawn at this size.
  static constexpr int kMaxPixelSize = 256;
  // Layouts kept; past this the least recently used half is dropped (texts that change every
  // frame, such as a running clock, must not grow the cache without bound).
  static constexpr size_t kCacheCapacity = 2048;
  // Glyphs every kept layout has room for from the start (a clock, a score, a short label).
  static constexpr size_t kReservedGlyphs = 16;

  TextShaper(FontLibrary& fonts, GlyphAtlas& atlas);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // Shapes and lays out, every call.
  TextLayout Shape(std::string_view text, const TextStyle& style);
  // Shapes once per (text, style) and then returns the kept layout.
  std::shared_ptr<const TextLayout> Layout(std::string_view text, const TextStyle& style);

  size_t cachedLayouts() const { return recent_.size() + older_.size(); }
  // Forgets the kept layouts (done by itself when the atlas has been cleared).
  void ClearCache();

 private:
  struct Key {
    std::string text;
    TextStyle style;
    bool operator==(const Key&) const = default;
  };
  struct KeyView {
    std::string_view text;
    const TextStyle& style;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(const Key& k) const { return Hash(k.text, k.style); }
    size_t operator()(const KeyView& k) const { return Hash(k.text, k.style); }
    static size_t Hash(std::string_view text, const TextStyle& style);
  };
  struct KeyEqual {
    using is_transparent = void;
    bool operator()(const Key& a, const Key& b) const { return a == b; }
    bool operator()(const KeyView& a, const Key& b) const { return a.text == b.text && a.style == b.style; }
    bool operator()(const Key& a, const KeyView& b) const { return b.text == a.text && b.style == a.style; }
  };
  using Cache = std::unordered_map<Key, std::shared_ptr<TextLayout>, KeyHash, KeyEqual>;

  struct Work;

  // Shapes into `out`, reusing its storage.
  void ShapeInto(std::string_view text, const TextStyle& style, TextLayout& out);
  // Moves every entry of `cache` to the spare nodes, as far as they have room.
  void Recycle(Cache& cache);

  FontLibrary& fonts_;
  GlyphAtlas& atlas_;
  std::unique_ptr<Work> work_;  // scratch buffers reused between calls
  // Two generations: a hit in the older one moves up; when the recent one fills, it becomes the
  // older one and the previous older one is dropped.
  Cache recent_, older_;
  std::vector<Cache::node_type> spare_;  // unused and dropped entries, their storage kept
  uint32_t atlasGeneration_ = 0;
};

}  // namespace sw
