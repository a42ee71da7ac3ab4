// The fonts interface text is drawn with, found through fontconfig, as one fallback chain: every
// character is drawn with the first font of the chain that has it. The default chain is the Noto
// families Debian ships (fonts-noto-core, fonts-noto-cjk), which together cover the game's fifteen
// languages. A character no font has is drawn as a box, so a gap in coverage is seen, not hidden.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sw {

class EventLog;
struct FontFace;

class FontLibrary {
 public:
  // Latin with Vietnamese, Cyrillic; Arabic and Urdu; Bengali; Devanagari; Chinese and Japanese.
  static std::vector<std::string> DefaultFamilies();

  // Looks up each family, in order. Families that are not installed are reported in one warning;
  // when none is, one error says so and every character is drawn as a box. Messages go to `log`
  // when given, else to stderr.
  explicit FontLibrary(EventLog* log = nullptr);
  explicit FontLibrary(const std::vector<std::string>& families, EventLog* log = nullptr);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  int fontCount() const;
  const std::string& family(int font) const;
  const std::string& file(int font) const;
  // Empty when at least one font was found.
  const std::string& error() const;

  bool HasGlyph(int font, char32_t cp) const;
  // The first font of the chain that has `cp`, or -1.
  int FontFor(char32_t cp) const;

  // The text library's own access to FreeType and HarfBuzz objects.
  FontFace& face(int font) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sw
