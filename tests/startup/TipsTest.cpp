// The tips of the loading page and the level panel: the table's fixed texts, that every tip is
// drawable and fits the panel in every language, the language a stored value shows, and the two
// rotating counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/SaveKeys.h"
#include "platform/text/TextFixture.h"
#include "platform/text/Utf8.h"
#include "startup/Tips.h"
#include "startup/TipsTable.h"

namespace sw {
namespace {

constexpr int kEnglish = 1, kArabic = 2, kUrdu = 14, kVietnamese = 15;

TEST(TipsTableTest, FixedTextsAreKeptByteForByte) {
  const std::vector<std::string_view> tip1 = {
      "NEED MORE COINS ? WATCH VIDEO AND EARN COINS.",
      "هل تحتاج إلى المزيد من العملات؟ شاهد الفيديو واكسب العملات المعدنية.",
      "আরও কয়েন দরকার? ভিডিও এবং উপার্জন মুদ্রা দেখুন।",
      "需要更多硬币吗？观看视频并获得硬币。",
      "BESOIN DE PLUS DE PIÈCES? REGARDER LA VIDÉO ET GAGNER DES PIÈCES.",
      "BRAUCHEN SIE MEHR MÜNZEN? VIDEO ANSEHEN UND MÜNZEN VERDIENEN.",
      "अधिक रंगों की जरूरत है? देखो वीडियो और कान के टुकड़े।",
      "BUTUH LEBIH BANYAK KOIN? TONTON VIDEO DAN DAPATKAN KOIN.",
      "BISOGNO DI PIÙ MONETE? GUARDA IL VIDEO E GUADAGNA MONETE.",
      "もっとコインが必要ですか？ビデオを見てコインを獲得。",
      "PRECISA DE MAIS MOEDAS? ASSISTA A VÍDEOS E GANHE MOEDAS.",
      "НУЖНО БОЛЬШЕ МОНЕТ? СМОТРЕТЬ ВИДЕО И ЗАРАБАТЫВАТЬ МОНЕТЫ.",
      "DAHA FAZLA PARA İHTİYACINIZ VAR? VİDEOYU İZLEYİN VE PARA KAZANIN.",
      "مزید سکے کی ضرورت ہے؟ ویڈیو اور کمائی سکے دیکھیں۔",
      "CẦN THÊM TIỀN? XEM VIDEO VÀ KIẾM TIỀN.",
  };
  ASSERT_EQ(tip1.size(), static_cast<size_t>(kLanguageCount));
  for (int language = 1; language <= kLanguageCount; ++language)
    EXPECT_EQ(TipText(1, language), tip1[static_cast<size_t>(language - 1)]) << "language " << language;

  const std::vector<std::pair<int, std::string_view>> english = {
      {2, "ALL CARS HAVE DIFFERENT MECHANICS,\nBRING THE RIGHT CAR TO PERFORM BETTER."},
      {5, "EACH CAR HAVE DIFFERENT COLORS AND DESIGNS.\nAPPLY YOUR FAVOURITE ONE."},
      {7, "IT IS ALMOST IMPOSSIBLE TO COMPLETE ALL THE LEVELS.\nDO YOU HAVE IT IN YOU ?"},
      {12, "TWO DIFFERENT MODES OF LIGHTS.\nDAY AND NIGHT, ENJOY!"},
      {15, "COLLECTING ALL THE COINS ON THE ROADS,\nWILL HELP YOU INCREASE YOUR XP."},
  };
  for (const auto& [tip, text] : english) EXPECT_EQ(TipText(tip, kEnglish), text) << "tip " << tip;

  EXPECT_EQ(TipText(3, kArabic), "لا تنسى المطالبة بهداياك المجانية  \n  على فترات منتظمة.");
}

// Every text decodes cleanly, breaks into as many lines as the English, and Arabic and Urdu break
// with their spaces round the line break.
TEST(TipsTableTest, EveryTipIsValidAndBreaksWhereTheEnglishDoes) {
  for (int tip = 1; tip <= kTipCount; ++tip) {
    const auto breaks = std::ranges::count(TipText(tip, kEnglish), '\n');
    std::set<std::string_view> distinct;
    for (int language = 1; language <= kLanguageCount; ++language) {
      const std::string_view text = TipText(tip, language);
      SCOPED_TRACE("tip " + std::to_string(tip) + " language " + std::to_string(language));
      ASSERT_FALSE(text.empty());
      std::vector<uint32_t> codepoints, offsets;
      EXPECT_TRUE(DecodeUtf8(text, codepoints, offsets)) << text;
      EXPECT_EQ(std::ranges::count(text, '\n'), breaks) << text;
      if ((language == kArabic || language == kUrdu) && breaks > 0) {
        EXPECT_NE(text.find("  \n  "), std::string_view::npos) << text;
      }
      distinct.insert(text);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kLanguageCount)) << "tip " << tip << " repeats a text";
  }
}

TEST(TipsTableTest, StoredLanguageAndTipNumberAreMappedIntoRange) {
  for (int tip = 1; tip <= kTipCount; ++tip) {
    for (int32_t stored : {0, 16, -1, 100, INT32_MIN, INT32_MAX})
      EXPECT_EQ(TipText(tip, stored), TipText(tip, kVietnamese)) << "tip " << tip << " stored " << stored;
  }
  for (int32_t tip : {0, 16, -1, INT32_MIN, INT32_MAX})
    for (int32_t language : {kEnglish, kVietnamese, 0})
      EXPECT_TRUE(TipText(tip, language).empty()) << "tip " << tip;
}

// Every tip in every language shapes with the game's font chain without a missing glyph, and no
// line is much wider than the widest English line of the same tip, so it fits the panel the
// English is laid out for. The first tip's row is given data and only has to be drawable.
TEST_F(TextTest, EveryTipHasItsGlyphsAndFitsTheEnglishWidth) {
  ASSERT_TRUE(fonts.error().empty()) << fonts.error();
  constexpr float kWidthAllowance = 1.3f;
  for (int tip = 1; tip <= kTipCount; ++tip) {
    const TextLayout english = Shape(TipText(tip, kEnglish));
    float englishWidth = 0;
    for (const TextLine& line : english.lines) englishWidth = std::max(englishWidth, line.width);
    ASSERT_GT(englishWidth, 0) << "tip " << tip;
    for (int language = 1; language <= kLanguageCount; ++language) {
      const std::string_view text = TipText(tip, language);
      const TextLayout layout = Shape(text);
      EXPECT_EQ(layout.missingGlyphs, 0) << "tip " << tip << " language " << language << ": " << text;
      EXPECT_EQ(layout.lines.size(), english.lines.size()) << "tip " << tip << " language " << language;
      if (tip == 1) continue;
      for (const TextLine& line : layout.lines)
        EXPECT_LE(line.width, kWidthAllowance * englishWidth)
            << "tip " << tip << " language " << language << " is too wide: " << text;
    }
  }
}

// --- The counters ---

struct CounterCase {
  Counter counter;
  std::optional<int32_t> stored;  // nullopt: the key is missing
  std::vector<int32_t> writes;    // in order, as the console shows them
  int32_t shown;
};

TEST(TipCounterTest, AdvancesWrapsAndRecoversFromDamagedValues) {
  // clang-format off
  const std::vector<CounterCase> cases = {
      // First visit: each place starts at its own tip.
      {Counter::TipsCount1, std::nullopt, {1}, 1},
      {Counter::TipsCount, std::nullopt, {5}, 5},
      // Next tip, and 15 wrapping to 1 through 16, which is never left behind.
      {Counter::TipsCount1, 1, {2}, 2},
      {Counter::TipsCount, 5, {6}, 6},
      {Counter::TipsCount1, 14, {15}, 15},
      {Counter::TipsCount1, 15, {16, 1}, 1},
      {Counter::TipsCount, 15, {16, 1}, 1},
      // A damaged save starts over at the place's first tip in one write.
      {Counter::TipsCount1, 40, {1}, 1},
      {Counter::TipsCount, 40, {5}, 5},
      {Counter::TipsCount1, -3, {1}, 1},
      {Counter::TipsCount, 0, {5}, 5},
      {Counter::TipsCount, 16, {5}, 5},
      {Counter::TipsCount1, INT32_MAX, {1}, 1},
      {Counter::TipsCount, INT32_MIN, {5}, 5},
  };
  // clang-format on
  for (const CounterCase& c : cases) {
    const std::string_view key = GetCounterSpec(c.counter).key;
    auto store = SaveStore::OpenInMemory();
    if (c.stored) store->SetInt(key, *c.stored);
    std::vector<std::pair<std::string, int32_t>> seen;
    store->SetWriteObserver([&seen](std::string_view k, const StoreValue& v) {
      seen.emplace_back(std::string(k), std::get<int32_t>(v));
    });
    const int32_t shown = AdvanceTipCounter(*store, c.counter);

    const std::string from = c.stored ? std::to_string(*c.stored) : "missing";
    std::vector<std::pair<std::string, int32_t>> expected;
    for (int32_t w : c.writes) expected.emplace_back(std::string(key), w);
    EXPECT_EQ(seen, expected) << key << " from " << from;
    EXPECT_EQ(shown, c.shown) << key << " from " << from;
    EXPECT_EQ(store->GetInt(key), c.shown) << key << " from " << from;
    EXPECT_FALSE(TipText(shown, kEnglish).empty()) << key << " from " << from;
  }
}

TEST(TipCounterTest, AKeyOfAnotherTypeStartsOverAsAnInt) {
  auto store = SaveStore::OpenInMemory();
  store->SetString(keys::TipsCount, "7");
  EXPECT_EQ(AdvanceTipCounter(*store, Counter::TipsCount), kLevelPanelFirstTip);
  ASSERT_NE(store->Find(keys::TipsCount), nullptr);
  EXPECT_EQ(store->Find(keys::TipsCount)->index(), 0u) << "the key now holds an int";
}

// Sixteen visits of each place, interleaved: each rotates through every tip from its own start
// and wraps, and neither moves the other.
TEST(TipCounterTest, TheTwoPlacesRotateIndependently) {
  auto store = SaveStore::OpenInMemory();
  std::vector<int32_t> loading, panel;
  for (int visit = 0; visit < 16; ++visit) {
    panel.push_back(AdvanceTipCounter(*store, Counter::TipsCount));
    if (visit == 0) {
      EXPECT_FALSE(store->HasKey(keys::TipsCount1)) << "the level panel wrote the loading page's key";
    }
    loading.push_back(AdvanceTipCounter(*store, Counter::TipsCount1));
  }
  EXPECT_EQ(loading, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1}));
  EXPECT_EQ(panel, (std::vector<int32_t>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5}));
}

TEST(TipCounterDeathTest, OnlyTheTipCountersAdvanceATip) {
  auto store = SaveStore::OpenInMemory();
  EXPECT_DEATH(AdvanceTipCounter(*store, Counter::Langauge), "tip counters");
  EXPECT_DEATH(AdvanceTipCounter(*store, Counter::CarTy), "tip counters");
}

}  // namespace
}  // namespace sw
