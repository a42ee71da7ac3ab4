// Every interface text of the game's localisation table, in every language, shapes with the
// default font chain without a missing glyph (a box on screen).
#include <gtest/gtest.h>

#include <string>

#include "platform/text/TextFixture.h"
#include "startup/LocalisationTable.h"

namespace sw {
namespace {

TEST_F(TextTest, EveryLocalisedTextHasItsGlyphs) {
  ASSERT_TRUE(fonts.error().empty()) << fonts.error();
  auto expectDrawn = [&](int language, std::string_view what, std::string_view text) {
    const TextLayout layout = Shape(text);
    EXPECT_EQ(layout.missingGlyphs, 0) << "language " << language << " " << what << ": " << text;
    EXPECT_GT(layout.width, 0) << "language " << language << " " << what;
  };
  for (int language = 1; language <= kLanguageCount; ++language) {
    for (const SlotInfo& slot : slotTable) {
      const std::string_view text = WordText(language, slot.word);
      if (!text.empty()) expectDrawn(language, slot.name, text);
    }
    for (int quality = 1; quality <= 3; ++quality)
      expectDrawn(language, "quality label", QualityLabel(language, quality));
    const GiftPieces& gift = GiftSentencePieces(language);
    expectDrawn(language, "gift sentence", std::string(gift.before) + "1999" + std::string(gift.after));
  }
}

}  // namespace
}  // namespace sw
