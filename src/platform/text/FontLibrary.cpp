/*
 * Loads a chain of fonts by family name and answers which of them can draw a character. The
 * FontLibrary constructor asks fontconfig for each family, opens the file it names in both
 * FreeType and HarfBuzz, and keeps the face only if both succeed. The order of the families is the
 * order of preference, and a font's index in that list is the handle the other methods take.
 * Missing families are gathered into one warning; with no font at all, the message becomes an
 * error that stays readable through error(). FontFace creates its HarfBuzz fonts on first use of a
 * size and frees them with itself.
 */
#include "platform/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>

#include <cstdio>
#include <strings.h>

#include "platform/scene/Assert.h"
#include "platform/scene/EventLog.h"
#include "platform/text/FontFace.h"

namespace sw {

FontFace::~FontFace() {
  for (auto& [size, font] : hbFonts_) hb_font_destroy(font);
  if (hbFace) hb_face_destroy(hbFace);
  if (ftFace) FT_Done_Face(ftFace);
}

hb_font_t* FontFace::HbFont(int pixelSize) {
  auto it = hbFonts_.find(pixelSize);
  if (it != hbFonts_.end()) return it->second;
  hb_font_t* font = hb_font_create(hbFace);
  hb_ot_font_set_funcs(font);
  // HarfBuzz then answers in 64ths of a pixel: at size 16 the scale is 1024, and an advance of 640
  // means 10 pixels.
  hb_font_set_scale(font, pixelSize * 64, pixelSize * 64);
  hbFonts_.emplace(pixelSize, font);
  return font;
}

LineMetrics FontFace::Metrics(int pixelSize) {
  hb_font_extents_t e{};
  hb_font_get_h_extents(HbFont(pixelSize), &e);
  // HarfBuzz gives the descender as a negative number below the baseline, so it is negated: -256
  // becomes a descent of 4 pixels.
  return {e.ascender / 64.0f, -e.descender / 64.0f, e.line_gap / 64.0f};
}

bool FontFace::SetRasterSize(int pixelSize) {
  if (ftPixelSize == pixelSize) return true;
  if (FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  // The size is recorded only after FreeType accepts it, so a failed change is tried again on the
  // next call.
  ftPixelSize = pixelSize;
  return true;
}

struct FontLibrary::Impl {
  FT_Library ft = nullptr;
  std::vector<std::unique_ptr<FontFace>> faces;
  std::string error;

  ~Impl() {
    // Members are destroyed after this body runs, which would be too late: FT_Done_FreeType also
    // frees the library's faces, and ~FontFace would then free them again.
    faces.clear();  // faces before the library that made them
    if (ft) FT_Done_FreeType(ft);
  }
};

std::vector<std::string> FontLibrary::DefaultFamilies() {
  return {"Noto Sans",         "Noto Sans Arabic",     "Noto Naskh Arabic",
          "Noto Sans Bengali", "Noto Sans Devanagari", "Noto Sans CJK SC"};
}

FontLibrary::FontLibrary(EventLog* log) : FontLibrary(DefaultFamilies(), log) {}

namespace {

// fontconfig always answers with some font; only a face of the family asked for counts, or a
// machine without Noto would silently draw Arabic with whatever sans-serif it has.
bool HasFamily(FcPattern* match, const std::string& family) {
  FcChar8* name = nullptr;
  // A font may carry several family names, such as translated ones, so each is compared, ignoring
  // case.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) return true;
  }
  return false;
}

}  // namespace

FontLibrary::FontLibrary(const std::vector<std::string>& families, EventLog* log) : impl_(std::make_unique<Impl>()) {
  std::string missing;
  auto report = [&](bool isError, const std::string& message) {
    if (log) {
      isError ? log->Error(message) : log->Warn(message);
    } else {
      std::fprintf(stderr, "stuntway: %s: %s\n", isError ? "error" : "warning", message.c_str());
    }
  };

  if (FT_Init_FreeType(&impl_->ft) != 0) impl_->ft = nullptr;
  FcConfig* config = impl_->ft ? FcInitLoadConfigAndFonts() : nullptr;
  for (const auto& family : families) {
    // Without FreeType or a fontconfig configuration no family is tried, so `missing` stays empty
    // and the final message is chosen by whether `ft` is null.
    if (!config) break;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // fontconfig requires both substitutions before FcFontMatch; they apply the user's rules and
    // fill in unset properties.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);

    FcChar8* file = nullptr;
    int index = 0;
    bool found = match && HasFamily(match, family) &&
                 FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) FcPatternGetInteger(match, FC_INDEX, 0, &index);
    auto face = std::make_unique<FontFace>();
    if (found) {
      face->family = family;
      // `file` points into `match`, so the path is copied before the pattern is destroyed.
      face->file = reinterpret_cast<const char*>(file);
      face->index = index;
      bool duplicate = false;
      // Two families can resolve to the same face. The second is skipped without being reported as
      // missing, since its glyphs are already in the chain.
      for (const auto& f : impl_->faces) duplicate = duplicate || (f->file == face->file && f->index == index);
      if (duplicate) {
        if (match) FcPatternDestroy(match);
        continue;
      }
      found = FT_New_Face(impl_->ft, face->file.c_str(), index, &face->ftFace) == 0;
    }
    if (found) {
      // HarfBuzz opens the same file and index as FreeType, so the glyph numbers from shaping fit
      // the FreeType face.
      hb_blob_t* blob = hb_blob_create_from_file(face->file.c_str());
      face->hbFace = hb_face_create(blob, static_cast<unsigned>(index));
      // The HarfBuzz face holds its own reference to the blob, so this one can be released at
      // once.
      hb_blob_destroy(blob);
      // HarfBuzz returns an empty object instead of null when it cannot read a file, so failure
      // shows as a glyph count of 0.
      found = hb_face_get_glyph_count(face->hbFace) > 0;
    }
    if (match) FcPatternDestroy(match);
    if (found) {
      impl_->faces.push_back(std::move(face));
    } else {
      missing += (missing.empty() ? "" : ", ") + family;
    }
  }
  if (config) FcConfigDestroy(config);

  // An empty chain is an error, while a partial one still works and gives just a warning.
  if (impl_->faces.empty()) {
    impl_->error = !impl_->ft ? "text: FreeType could not start; all text is drawn as boxes"
                              : "text: no interface font found through fontconfig (looked for " +
                                    (missing.empty() ? std::string("no family") : missing) +
                                    "; install fonts-noto-core and fonts-noto-cjk); all text is drawn as boxes";
    report(true, impl_->error);
  } else if (!missing.empty()) {
    report(false, "text: fonts not found: " + missing + "; characters only they cover are drawn as boxes");
  }
}

FontLibrary::~FontLibrary() = default;

int FontLibrary::fontCount() const { return static_cast<int>(impl_->faces.size()); }

const std::string& FontLibrary::family(int font) const { return face(font).family; }

const std::string& FontLibrary::file(int font) const { return face(font).file; }

const std::string& FontLibrary::error() const { return impl_->error; }

FontFace& FontLibrary::face(int font) const {
  SW_ASSERT(font >= 0 && font < fontCount(), "font index out of range");
  return *impl_->faces[static_cast<size_t>(font)];
}

bool FontLibrary::HasGlyph(int font, char32_t cp) const {
  // A bad index gives false here, whereas face() treats it as a programming error and asserts.
  if (font < 0 || font >= fontCount()) return false;
  // FreeType uses glyph 0 for a character the font does not map.
  return FT_Get_Char_Index(impl_->faces[static_cast<size_t>(font)]->ftFace, cp) != 0;
}

int FontLibrary::FontFor(char32_t cp) const {
  // The first font in the chain that has the character wins, so reordering the families changes
  // which font draws shared characters; -1 means that none has it.
  for (int i = 0; i < fontCount(); ++i) {
    if (HasGlyph(i, cp)) return i;
  }
  return -1;
}

}  // namespace sw
