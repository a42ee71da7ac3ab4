// Finding fonts: the chain's order, families that are not installed, and a machine with none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/EventLog.h"
#include "platform/text/TextShaper.h"

namespace sw {
namespace {

// Checks how FontLibrary picks a font for a character from an ordered chain of families, and what
// happens when some or all of them are not installed. Captured collects the lines an EventLog
// emits, so that a test can count the reports and search their text; its sink holds a pointer to
// the object, which must therefore stay where it was built. The tests with missing families go on
// to shape text through an atlas and a shaper made from the same library, to see boxes take the
// place of glyphs.
struct Captured {
  EventLog log;
  std::vector<std::string> lines;
  Captured() {
    log.SetSink([this](std::string_view line) { lines.emplace_back(line); });
  }
};

TEST(FontLibraryTest, EachCharacterGoesToTheFirstFontThatHasIt) {
  FontLibrary fonts;
  // All default families have to be installed; otherwise a character could fall through to a later
  // font or to none, and the table would fail for reasons unrelated to the order.
  ASSERT_EQ(fonts.fontCount(), static_cast<int>(FontLibrary::DefaultFamilies().size())) << fonts.error();
  struct Case {
    char32_t cp;
    std::string family;
  };
  const Case cases[] = {
      {U'A', "Noto Sans"},          {U'ệ', "Noto Sans"},          {U'ж', "Noto Sans"},
      {U'ب', "Noto Sans Arabic"},   {U'ے', "Noto Sans Arabic"},   {U'ক', "Noto Sans Bengali"},
      {U'क', "Noto Sans Devanagari"}, {U'語', "Noto Sans CJK SC"}, {U'の', "Noto Sans CJK SC"},
  };
  for (const auto& c : cases) {
    const int font = fonts.FontFor(c.cp);
    ASSERT_GE(font, 0) << static_cast<uint32_t>(c.cp);
    EXPECT_EQ(fonts.family(font), c.family) << static_cast<uint32_t>(c.cp);
  }
  // U+E000 is a private-use code point that no font of the chain covers, and -1 is the answer for
  // that.
  EXPECT_EQ(fonts.FontFor(0xE000), -1);
}

TEST(FontLibraryTest, FamilyNotInstalledIsReportedAndItsCharactersAreBoxes) {
  Captured out;
  FontLibrary fonts({"Noto Sans", "Stuntway Missing Family"}, &out.log);
  // While at least one family loads, a missing one is a logged line and not an error, so error()
  // stays empty and errorCount() stays 0.
  EXPECT_TRUE(fonts.error().empty());
  ASSERT_EQ(fonts.fontCount(), 1);
  ASSERT_EQ(out.lines.size(), 1u);
  EXPECT_NE(out.lines[0].find("Stuntway Missing Family"), std::string::npos) << out.lines[0];
  EXPECT_EQ(out.log.errorCount(), 0);

  GlyphAtlas atlas(fonts);
  TextShaper shaper(fonts, atlas);
  const TextLayout layout = shaper.Shape("OK عربى", {});
  // The four Arabic letters have no font in this chain, while the Latin letter at the front still
  // finds its own.
  EXPECT_EQ(layout.missingGlyphs, 4);
  EXPECT_FALSE(layout.glyphs.front().missing);
}

TEST(FontLibraryTest, NoFontAtAllGivesOneErrorAndStillDrawsBoxes) {
  Captured out;
  FontLibrary fonts({"Stuntway Missing Family", "Another Missing Family"}, &out.log);
  EXPECT_EQ(fonts.fontCount(), 0);
  EXPECT_FALSE(fonts.error().empty());
  EXPECT_EQ(out.log.errorCount(), 1);
  ASSERT_EQ(out.lines.size(), 1u) << "one clear error, not one per family or per character";
  EXPECT_NE(out.lines[0].find("fonts-noto-core"), std::string::npos) << out.lines[0];

  GlyphAtlas atlas(fonts);
  TextShaper shaper(fonts, atlas);
  TextStyle style;
  style.boxWidth = 200;
  style.boxHeight = 50;
  const TextLayout layout = shaper.Shape("PLAY\nعربى", style);
  // Four letters of PLAY and four Arabic ones; the newline is neither drawn nor counted as
  // missing.
  EXPECT_EQ(layout.missingGlyphs, 8);
  ASSERT_EQ(layout.glyphs.size(), 8u);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_GT(layout.width, 0);
  EXPECT_GT(layout.height, 0);
  for (const auto& g : layout.glyphs) {
    EXPECT_TRUE(g.missing);
    // A page of 0 or more means that the box has a bitmap in the atlas, so it can be drawn without
    // any font.
    EXPECT_GE(g.page, 0);
    EXPECT_GT(g.w, 0);
    EXPECT_GT(g.h, 0);
  }
}

}  // namespace
}  // namespace sw
