// Shaping and ordering of interface text: every language's own name, Arabic joining and direction,
// Indic conjuncts, mixed directions, lines and alignment, missing characters and broken bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TextFixture.h"
#include "platform/text/Utf8.h"

namespace sw {
namespace {

// Checks what TextShaper makes of a string: which font and glyph a character gets, where it lands,
// how lines break, align and shrink, and which layouts are kept. Most tests shape a short text and
// trace glyphs back to it by cluster, the byte offset where a glyph's characters start, while penX
// and advance give its place on the line. Shape returns a layout by value; Layout returns a
// handle, and the cache tests compare handles to see whether a layout was reused. The helper here
// counts code points, to be set against a number of glyphs.
size_t CodepointCount(std::string_view text) {
  std::vector<uint32_t> cps, offsets;
  DecodeUtf8(text, cps, offsets);
  return cps.size();
}

TEST_F(TextTest, EveryLanguageNameShapesInItsScriptsFont) {
  struct Case {
    std::string_view name;
    std::string_view family;
  };
  const Case cases[] = {
      {"ENGLISH", "Noto Sans"},         {"عربى", "Noto Sans Arabic"},      {"বাংলা", "Noto Sans Bengali"},
      {"中文", "Noto Sans CJK SC"},     {"FRENCH", "Noto Sans"},           {"DEUTSCHE", "Noto Sans"},
      {"हींदी", "Noto Sans Devanagari"}, {"INDONESIA", "Noto Sans"},         {"ITALIANO", "Noto Sans"},
      {"日本語", "Noto Sans CJK SC"},   {"PORTUGUESE", "Noto Sans"},       {"русский", "Noto Sans"},
      {"Türk", "Noto Sans"},            {"اردو", "Noto Sans Arabic"},      {"Tiếng Việt", "Noto Sans"},
  };
  ASSERT_TRUE(fonts.error().empty()) << fonts.error();
  for (const auto& c : cases) {
    const TextLayout layout = Shape(c.name);
    EXPECT_EQ(layout.missingGlyphs, 0) << c.name;
    EXPECT_GT(layout.width, 0) << c.name;
    ASSERT_EQ(layout.lines.size(), 1u) << c.name;
    for (const auto& g : layout.glyphs) {
      EXPECT_FALSE(g.missing) << c.name;
      EXPECT_NE(g.glyph, 0u) << c.name;
      ASSERT_GE(g.font, 0) << c.name;
      EXPECT_EQ(fonts.family(g.font), c.family) << c.name;
      // The space in "Tiếng Việt" may lack a bitmap; every other glyph needs one, or the name
      // would show a gap.
      if (c.name.substr(g.cluster, 1) != " ") {
        EXPECT_GE(g.page, 0) << c.name << " glyph at byte " << g.cluster << " has no bitmap";
        EXPECT_FALSE(g.atlasRect.empty()) << c.name;
      }
    }
  }
}

TEST_F(TextTest, ArabicRunsRightToLeft) {
  for (std::string_view word : {"عربى", "اردو"}) {
    const TextLayout layout = Shape(word);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.lines[0].rightToLeft) << word;
    auto glyphs = layout.glyphs;
    // One glyph for each letter, so that comparing neighbours below compares neighbouring letters.
    ASSERT_EQ(glyphs.size(), 4u) << word;
    // Clusters are offsets into the text, so sorting by them restores reading order, in whatever
    // order the layout stores its glyphs.
    std::sort(glyphs.begin(), glyphs.end(), [](auto& a, auto& b) { return a.cluster < b.cluster; });
    // Logical order runs from the right edge to the left one.
    EXPECT_EQ(glyphs.front().penX, std::max_element(glyphs.begin(), glyphs.end(), [](auto& a, auto& b) {
                                     return a.penX < b.penX;
                                   })->penX) << word;
    for (size_t i = 1; i < glyphs.size(); ++i) EXPECT_LT(glyphs[i].penX, glyphs[i - 1].penX) << word;
    for (const auto& g : glyphs) EXPECT_TRUE(g.rightToLeft) << word;
  }
  // The counterpart: a plain Latin word must not carry the right-to-left flag.
  for (const auto& g : Shape("ENGLISH").glyphs) EXPECT_FALSE(g.rightToLeft);
}

TEST_F(TextTest, ArabicLettersTakeJoinedForms) {
  // ع and ب join to the letter after them, ر and ى join to the one before; ا ر د و join to
  // nothing after them, so "اردو" keeps every isolated form.
  struct Case {
    // In reading order; joined together they make the word.
    std::vector<std::string_view> letters;
    // For each letter, whether its glyph in the word must differ from the one it gets when shaped
    // alone.
    std::vector<bool> joined;
  };
  const Case cases[] = {
      {{"ع", "ر", "ب", "ى"}, {true, true, true, true}},
      {{"ا", "ر", "د", "و"}, {false, false, false, false}},
      {{"ل", "ا"}, {true, true}},  // lam-alef ligature
  };
  for (const auto& c : cases) {
    std::string word;
    for (auto l : c.letters) word += l;
    const TextLayout layout = Shape(word);
    // Byte offset of the current letter within the word. These letters take two bytes each, so
    // those of "عربى" start at 0, 2, 4 and 6.
    size_t offset = 0;
    for (size_t i = 0; i < c.letters.size(); ++i) {
      const auto inWord = GlyphsOfBytes(layout, offset, offset + c.letters[i].size());
      const auto alone = GlyphIds(c.letters[i]);
      ASSERT_EQ(alone.size(), 1u);
      // A letter absorbed into a ligature may have no glyph at its own bytes, so any count other
      // than one is taken as a joined form too.
      const bool same = inWord.size() == 1 && inWord[0].glyph == alone[0];
      EXPECT_EQ(!same, c.joined[i]) << word << " letter " << i;
      offset += c.letters[i].size();
    }
  }
}

TEST_F(TextTest, IndicConjunctsFormFewerGlyphsThanCodePoints) {
  // Each of these is three code points: a consonant, the sign that suppresses its vowel, and a
  // second consonant. A font that forms the conjunct must therefore give one or two glyphs.
  for (std::string_view conjunct : {"ক্ষ", "क्ष", "ত্র", "द्ध"}) {
    const TextLayout layout = Shape(conjunct);
    EXPECT_EQ(layout.missingGlyphs, 0) << conjunct;
    EXPECT_GE(layout.glyphs.size(), 1u) << conjunct;
    EXPECT_LT(layout.glyphs.size(), CodepointCount(conjunct)) << conjunct;
  }
}

// In the text the vowel sign follows its consonant, but it is drawn on the left: कि is stored as क
// and then ि. The layout lists glyphs in visual order, so the sign must come first there.
TEST_F(TextTest, PreBaseVowelSignIsDrawnBeforeItsConsonant) {
  struct Case {
    std::string_view consonant, syllable;
  };
  for (const Case& c : {Case{"क", "कि"}, Case{"ক", "কি"}, Case{"ক", "কে"}}) {
    const auto consonant = GlyphIds(c.consonant);
    ASSERT_EQ(consonant.size(), 1u);
    const TextLayout layout = Shape(c.syllable);
    ASSERT_EQ(layout.glyphs.size(), 2u) << c.syllable;
    EXPECT_NE(layout.glyphs[0].glyph, consonant[0]) << c.syllable;
    // The consonant keeps the glyph it has when it stands alone, which identifies it and shows
    // that the other glyph is the sign.
    EXPECT_EQ(layout.glyphs[1].glyph, consonant[0]) << c.syllable;
    EXPECT_LT(layout.glyphs[0].penX, layout.glyphs[1].penX) << c.syllable;
  }
}

TEST_F(TextTest, LanguageTagPicksJapaneseFormsOfSharedHanCharacters) {
  // 直 and 骨 are drawn differently in Chinese and Japanese typography, from the same code points.
  for (std::string_view han : {"直", "骨"}) {
    TextStyle japanese, chinese;
    japanese.language = "ja";
    chinese.language = "zh-Hans";
    const TextLayout ja = shaper.Shape(han, japanese);
    const TextLayout zh = shaper.Shape(han, chinese);
    ASSERT_EQ(ja.glyphs.size(), 1u);
    ASSERT_EQ(zh.glyphs.size(), 1u);
    // The code point is the same in both layouts, so a different glyph id shows that the language
    // tag changed the choice.
    EXPECT_NE(ja.glyphs[0].glyph, zh.glyphs[0].glyph) << han;
    EXPECT_EQ(zh.glyphs[0].glyph, GlyphIds(han)[0]) << "untagged Han text takes the Chinese forms";
  }
}

TEST_F(TextTest, MixedDirectionsAppearInVisualOrder) {
  struct Segment {
    std::string_view text;
    bool rightToLeft;
  };
  struct Case {
    std::string_view text;
    // In these rows it follows the first word: an Arabic word at the start makes the whole
    // paragraph run right to left.
    bool paragraphRightToLeft;
    std::vector<Segment> segments;  // logical order
    std::vector<size_t> leftToRight;  // segment indices as seen from the left
  };
  // The last row shows the least obvious case. The paragraph runs left to right, but 42 follows an
  // Arabic word and joins its right-to-left run, so it is seen to the left of that word: GO, 42,
  // the Arabic word, NOW, which gives the order 0, 2, 1, 3. Digits still read left to right inside
  // their own segment.
  const Case cases[] = {
      {"Level 3 — عربى", false, {{"Level", false}, {"3", false}, {"عربى", true}}, {0, 1, 2}},
      {"مستوى 12", true, {{"مستوى", true}, {"12", false}}, {1, 0}},
      {"اردو ABC عربى", true, {{"اردو", true}, {"ABC", false}, {"عربى", true}}, {2, 1, 0}},
      {"عربى 2024 اردو", true, {{"عربى", true}, {"2024", false}, {"اردو", true}}, {2, 1, 0}},
      {"GO عربى 42 NOW", false, {{"GO", false}, {"عربى", true}, {"42", false}, {"NOW", false}}, {0, 2, 1, 3}},
  };
  for (const auto& c : cases) {
    const TextLayout layout = Shape(c.text);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].rightToLeft, c.paragraphRightToLeft) << c.text;
    EXPECT_EQ(layout.missingGlyphs, 0) << c.text;
    struct Span {
      float left, right;
    };
    std::vector<Span> spans;
    // Each search starts after the segment before it, so a word that occurred twice would be
    // matched in logical order.
    size_t searchFrom = 0;
    for (const auto& s : c.segments) {
      const size_t begin = c.text.find(s.text, searchFrom);
      ASSERT_NE(begin, std::string_view::npos);
      searchFrom = begin + s.text.size();
      auto glyphs = GlyphsOfBytes(layout, begin, begin + s.text.size());
      ASSERT_FALSE(glyphs.empty()) << s.text;
      std::sort(glyphs.begin(), glyphs.end(), [](auto& a, auto& b) { return a.cluster < b.cluster; });
      for (size_t i = 1; i < glyphs.size(); ++i) {
        if (s.rightToLeft) {
          EXPECT_LT(glyphs[i].penX, glyphs[i - 1].penX) << c.text << " / " << s.text;
        } else {
          EXPECT_GT(glyphs[i].penX, glyphs[i - 1].penX) << c.text << " / " << s.text;
        }
      }
      // The span starts inside out, so the first glyph sets both edges and later ones only widen
      // it.
      Span span{1e9f, -1e9f};
      for (const auto& g : glyphs) span = {std::min(span.left, g.penX), std::max(span.right, g.penX + g.advance)};
      spans.push_back(span);
    }
    for (size_t i = 1; i < c.leftToRight.size(); ++i) {
      // Neighbouring spans may meet but not overlap; the 0.01 allows for rounding in the summed
      // advances.
      EXPECT_LE(spans[c.leftToRight[i - 1]].right, spans[c.leftToRight[i]].left + 0.01f)
          << c.text << ": segment " << c.leftToRight[i - 1] << " should be left of " << c.leftToRight[i];
    }
  }
}

TEST_F(TextTest, TrailingSpaceStaysAtTheEndOfTheLine) {
  // After an opposite-direction word, a trailing space still belongs to the paragraph's end.
  struct Case {
    std::string_view text;
    // True when the paragraph runs left to right, which puts its end on the right.
    bool atRight;
  };
  for (const Case& c : {Case{"PLAY عربى ", true}, Case{"عربى PLAY ", false}}) {
    const TextLayout layout = Shape(c.text);
    // The space is the last byte of the text, so the range from size() - 1 to size() picks it
    // alone.
    const auto space = GlyphsOfBytes(layout, c.text.size() - 1, c.text.size());
    ASSERT_EQ(space.size(), 1u) << c.text;
    for (const auto& g : layout.glyphs) {
      if (g.cluster == space[0].cluster) continue;
      if (c.atRight) {
        EXPECT_LT(g.penX, space[0].penX) << c.text;
      } else {
        EXPECT_GT(g.penX, space[0].penX) << c.text;
      }
    }
  }
}

TEST_F(TextTest, NewlineBreaksLinesAndAlignmentPlacesThem) {
  struct Case {
    TextAlign align;
    float horizontal, vertical;  // 0 at the left/top edge, 0.5 centred, 1 at the right/bottom edge
  };
  const Case cases[] = {
      {TextAlign::UpperLeft, 0, 0},    {TextAlign::UpperCenter, 0.5f, 0},    {TextAlign::UpperRight, 1, 0},
      {TextAlign::MiddleLeft, 0, 0.5f}, {TextAlign::MiddleCenter, 0.5f, 0.5f}, {TextAlign::MiddleRight, 1, 0.5f},
      {TextAlign::LowerLeft, 0, 1},    {TextAlign::LowerCenter, 0.5f, 1},    {TextAlign::LowerRight, 1, 1},
  };
  // The two lines differ in width, so centring or right-aligning them has to give each its own x.
  const std::string_view text = "A\nWIDE LINE";
  const float boxWidth = 400, boxHeight = 200;
  for (const auto& c : cases) {
    TextStyle style;
    style.alignment = c.align;
    style.boxWidth = boxWidth;
    style.boxHeight = boxHeight;
    const TextLayout layout = shaper.Shape(text, style);
    const int a = static_cast<int>(c.align);
    ASSERT_EQ(layout.lines.size(), 2u) << a;
    EXPECT_EQ(layout.glyphs.size(), 10u) << a;  // the newline draws nothing
    const TextLine& first = layout.lines[0];
    const TextLine& second = layout.lines[1];
    EXPECT_LT(first.width, second.width);
    // The share of the free height that lies above the text. If the layout were 60 high in the 200
    // box, the middle rows would start at 0.5 * (200 - 60) = 70. One pixel of slack allows for
    // rounding.
    EXPECT_NEAR(first.top, c.vertical * (boxHeight - layout.height), 1.0f) << a;
    EXPECT_FLOAT_EQ(second.top, first.top + first.height) << a;
    EXPECT_GT(second.baseline, first.baseline) << a;
    for (const TextLine* line : {&first, &second}) {
      // The horizontal rule uses the line's own width, not that of the whole layout.
      EXPECT_NEAR(line->x, c.horizontal * (boxWidth - line->width), 1.0f) << a;
      // A line owns a continuous range of layout.glyphs, given by its first index and a count.
      for (uint32_t i = line->firstGlyph; i < line->firstGlyph + line->glyphCount; ++i) {
        const auto& g = layout.glyphs[i];
        EXPECT_EQ(line == &first, g.cluster == 0) << a;  // "A" alone on the first line
        EXPECT_GE(g.penX, line->x - 0.01f);
        EXPECT_LE(g.penX + g.advance, line->x + line->width + 0.01f);
        // Glyphs without a bitmap, such as the space, have no drawn rectangle to hold against the
        // line.
        if (g.page >= 0) {
          EXPECT_GE(g.y, line->top - 1) << a;
          EXPECT_LE(g.y + g.h, line->top + line->height + 1) << a;
        }
      }
    }
  }
}

TEST_F(TextTest, WrapBreaksBetweenWordsToFitTheBox) {
  struct Case {
    std::string_view text;
    float width;
  };
  // The Chinese text has no spaces, so it can only break between characters, and nothing has to be
  // put back at its breaks.
  for (const Case& c : {Case{"PLEASE TURN ON THE HEADLIGHTS FOR CLEAR VIEW", 200},
                        Case{"YOUR TRIAL CAR IS FOR ONLY ONE LEVEL.", 150}, Case{"您已赚取枚硬币您已赚取枚硬币", 100}}) {
    TextStyle style;
    style.alignment = TextAlign::UpperLeft;
    style.boxWidth = c.width;
    style.wrap = true;
    const TextLayout layout = shaper.Shape(c.text, style);
    EXPECT_GT(layout.lines.size(), 1u) << c.text;
    // Rebuilt from the glyphs line by line; comparing it with the source reveals a lost, repeated
    // or reordered character.
    std::string drawn;
    for (const auto& line : layout.lines) {
      EXPECT_LE(line.width, c.width) << c.text;
      ASSERT_GT(line.glyphCount, 0u) << c.text;
      const auto& firstGlyph = layout.glyphs[line.firstGlyph];
      EXPECT_NE(c.text[firstGlyph.cluster], ' ') << c.text << ": a line starts with a space";
      // The space at a break has no glyph on either line, so it is recognised from the byte before
      // the line's first glyph. Without this, drawn would come out one space short for each break.
      if (firstGlyph.cluster > 0 && c.text[firstGlyph.cluster - 1] == ' ') drawn += ' ';  // the space broken at
      for (uint32_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
        const uint32_t at = layout.glyphs[i].cluster;
        size_t length = 1;
        // Continuation bytes have the bit pattern 10xxxxxx, so this stretches the length over the
        // whole character: 您 is three bytes and ends with length 3, while a Latin letter stays at
        // 1.
        while (at + length < c.text.size() && (static_cast<unsigned char>(c.text[at + length]) & 0xC0) == 0x80)
          ++length;
        // This relies on each character having a glyph with its own cluster. A text whose font
        // formed ligatures would lose letters here, so such a text does not fit this table.
        drawn += c.text.substr(at, length);
      }
    }
    EXPECT_EQ(drawn, c.text) << "every character is drawn once, in order, words whole";
  }
}

TEST_F(TextTest, CharacterNoFontHasIsDrawnAsABox) {
  // A private-use character, a script outside the chain (Thai), a plane-16 private-use character.
  for (std::string_view odd : {"\uE000", "ก", "\U0010FFFD"}) {
    // Ordinary letters on both sides show that the box replaces one character only and still moves
    // the pen on for the next.
    std::string text = "A";
    text.append(odd).append("B");
    const TextLayout layout = Shape(text);
    ASSERT_EQ(layout.glyphs.size(), 3u) << odd;
    EXPECT_EQ(layout.missingGlyphs, 1) << odd;
    const auto& box = layout.glyphs[1];
    EXPECT_TRUE(box.missing);
    EXPECT_EQ(box.font, kBoxFont);
    // The odd character starts after the single byte of A, however many bytes it takes itself.
    EXPECT_EQ(box.cluster, 1u);
    EXPECT_GE(box.page, 0) << "the box must be visible";
    EXPECT_FALSE(box.atlasRect.empty());
    EXPECT_GT(box.advance, 0);
    EXPECT_FALSE(layout.glyphs[0].missing);
    EXPECT_FALSE(layout.glyphs[2].missing);
    EXPECT_GT(layout.glyphs[2].penX, box.penX);
  }
}

TEST_F(TextTest, InvalidUtf8IsDrawnAsTheReplacementCharacter) {
  const auto replacement = GlyphIds("\uFFFD");
  ASSERT_EQ(replacement.size(), 1u);
  // Glyph 0 is what a font shows for a character it lacks, so an id of 0 would not prove that
  // U+FFFD itself was drawn.
  ASSERT_NE(replacement[0], 0u);
  // The literal is split because B is a hex digit and would be read as part of the \xFF escape. FF
  // is invalid by itself, and E4 B8 is a three-byte character cut short, which becomes one
  // replacement, so the four glyphs are A, U+FFFD, B and U+FFFD.
  const TextLayout layout = Shape("A\xFF" "B\xE4\xB8");
  EXPECT_TRUE(layout.invalidUtf8);
  ASSERT_EQ(layout.glyphs.size(), 4u);
  // Offsets refer to the original bytes and not to the three-byte replacement, so B stays at 2 and
  // the cut-off sequence starts at 3.
  const uint32_t clusters[] = {0, 1, 2, 3};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(layout.glyphs[i].cluster, clusters[i]);
  EXPECT_EQ(layout.glyphs[1].glyph, replacement[0]);
  EXPECT_EQ(layout.glyphs[3].glyph, replacement[0]);
  // Broken bytes and missing glyphs are reported apart: the replacement character has a glyph in
  // the fonts, so nothing counts as missing.
  EXPECT_EQ(layout.missingGlyphs, 0);
  EXPECT_FALSE(Shape("ABC").invalidUtf8);
}

TEST_F(TextTest, LayoutIsKeptPerTextAndStyle) {
  TextStyle style;
  style.boxWidth = 300;
  const auto first = shaper.Layout("LEVEL COMPLETE", style);
  // The same handle means that the second call found the kept layout instead of making another.
  EXPECT_EQ(shaper.Layout("LEVEL COMPLETE", style), first);
  TextStyle bigger = style;
  bigger.pixelSize = 40;
  const auto big = shaper.Layout("LEVEL COMPLETE", bigger);
  // The pixel size is part of what identifies a layout; if it were not, the larger text would be
  // drawn with the smaller glyphs.
  EXPECT_NE(big, first);
  EXPECT_GT(big->width, first->width);
  // A kept layout must also match one shaped directly, in glyphs and in positions.
  const TextLayout fresh = shaper.Shape("LEVEL COMPLETE", style);
  ASSERT_EQ(first->glyphs.size(), fresh.glyphs.size());
  for (size_t i = 0; i < fresh.glyphs.size(); ++i) {
    EXPECT_EQ(first->glyphs[i].glyph, fresh.glyphs[i].glyph);
    EXPECT_EQ(first->glyphs[i].x, fresh.glyphs[i].x);
  }
}

TEST_F(TextTest, ClearingTheAtlasDropsKeptLayouts) {
  TextStyle style;
  const auto before = shaper.Layout("PLAY", style);
  atlas.Clear();
  const auto after = shaper.Layout("PLAY", style);
  EXPECT_NE(after, before) << "a kept layout would point at glyphs no longer in the atlas";
  ASSERT_FALSE(after->glyphs.empty());
  // Asking again put the glyphs back into the emptied atlas, where pages count from 0 once more.
  EXPECT_EQ(after->glyphs[0].page, 0);
  EXPECT_GT(atlas.glyphCount(), 0u);
}

TEST_F(TextTest, CacheStaysBoundedAndKeepsTextsDrawnEveryFrame) {
  TextStyle style;
  const auto hud = shaper.Layout("PAUSE", style);
  // Three times the capacity in distinct texts forces older layouts out. PAUSE survives because it
  // is asked for in every round, so a lookup has to count as use; dropping layouts purely by the
  // time they were made would lose it.
  for (int frame = 0; frame < 3 * static_cast<int>(TextShaper::kCacheCapacity); ++frame) {
    shaper.Layout("00:" + std::to_string(frame), style);  // a clock that changes every frame
    EXPECT_EQ(shaper.Layout("PAUSE", style), hud) << frame;
    ASSERT_LE(shaper.cachedLayouts(), TextShaper::kCacheCapacity);
  }
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

// Shrink to fit: the largest size from the style's down to its smallest at which every line fits
// the box; the smallest when none does; the style's own when it already fits. Found in a few
// shapings, and kept like any layout.
TEST_F(TextTest, ShrinkToFitTakesTheLargestSizeThatFitsTheBox) {
  struct Case {
    const char* what;
    std::string_view text;
    // The style's pixelSize, where the search starts, and its minPixelSize, below which it must
    // not go.
    int size, smallest;
    float w, h;
    bool wrap;
    int expected;  // 0: found by measuring; else the size it must take
  };
  const Case cases[] = {
      {"fits already", "PLAY", 40, 10, 300, 80, false, 40},
      {"too wide", "LEVEL COMPLETE", 60, 10, 200, 80, false, 0},
      {"two lines too tall", "WATCH VIDEO\nEARN COINS", 40, 10, 400, 60, false, 0},
      {"right to left", "هل أعجبتك السيارة الجديدة؟", 36, 10, 220, 60, false, 0},
      {"Devanagari", "कृपया पहले कार खरीदें", 30, 8, 160, 40, false, 0},
      {"nothing fits", "PLEASE TURN ON THE HEADLIGHTS FOR CLEAR VIEW", 30, 14, 60, 20, false, 14},
      {"wrapped lines", "ROADS CAN BE TRICKY AT HIGHER LEVELS. DON'T DRIVE TOO FAST.", 40, 10, 300, 90, true, 0},
  };
  // Shapes at exactly one size, with no smallest size set, and tells whether the result fits.
  // Height is judged by the ink, from inkTop to inkBottom, rather than by the line boxes, and half
  // a pixel of slack is allowed at each limit.
  auto measured = [&](const Case& c, int size) {
    TextStyle style;
    style.pixelSize = size;
    style.boxWidth = c.w;
    style.boxHeight = c.h;
    style.wrap = c.wrap;
    const TextLayout layout = shaper.Shape(c.text, style);
    return layout.width <= c.w + 0.5f && layout.inkTop >= -0.5f && layout.inkBottom <= c.h + 0.5f;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextStyle style;
    style.pixelSize = c.size;
    style.minPixelSize = c.smallest;
    style.boxWidth = c.w;
    style.boxHeight = c.h;
    style.wrap = c.wrap;
    const auto fitted = shaper.Layout(c.text, style);
    // Rows with 0 have no fixed answer, as the size depends on the font's measurements; the checks
    // further down prove it instead.
    if (c.expected) EXPECT_EQ(fitted->pixelSize, c.expected);
    // Only the row where nothing fits expects its smallest size, 14. Its text may run over the
    // box, so the checks for fitting do not apply to it.
    if (c.expected != c.smallest) {
      EXPECT_LE(fitted->width, c.w + 0.5f);
      EXPECT_GE(fitted->inkTop, -0.5f);
      EXPECT_LE(fitted->inkBottom, c.h + 0.5f);
      EXPECT_TRUE(measured(c, fitted->pixelSize));
      // What is drawn lies where the outlines say, to a pixel of rasterising.
      for (const PositionedGlyph& g : fitted->glyphs) {
        // Spaces have no bitmap and so no drawn edges to compare with the ink.
        if (g.page < 0) continue;
        EXPECT_GE(g.y, fitted->inkTop - 1.5f);
        EXPECT_LE(g.y + g.h, fitted->inkBottom + 1.5f);
      }
    }
    // Proves that the size is the largest possible: one pixel more must not fit, and neither must
    // the size asked for. Where nothing fits, 14 is taken and 15 must fail. The row that already
    // fits keeps its 40 and skips this.
    if (fitted->pixelSize < c.size) {
      EXPECT_FALSE(measured(c, fitted->pixelSize + 1)) << "size " << fitted->pixelSize + 1 << " fits too";
      EXPECT_FALSE(measured(c, c.size));
    }
    EXPECT_EQ(fitted->missingGlyphs, 0);
    // The same as shaping at the size found, and kept.
    TextStyle plain = style;
    // With no smallest size to shrink to, Shape has to use the size found as it is given.
    plain.minPixelSize = 0;
    plain.pixelSize = fitted->pixelSize;
    const TextLayout direct = shaper.Shape(c.text, plain);
    EXPECT_EQ(fitted->width, direct.width);
    EXPECT_EQ(fitted->glyphs.size(), direct.glyphs.size());
    // The style still holds the size first asked for, so the result must be kept under that
    // request. If it were kept only under the size found, the search would run again on each call.
    EXPECT_EQ(shaper.Layout(c.text, style), fitted);
  }
}

}  // namespace
}  // namespace sw
