// The interface-text localiser: which panels each scene gets, the language and quality arrows
// with their wrap-around writes, the gift sentence, the Vietnamese level map, and the table itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/SaveKeys.h"
#include "platform/scene/EngineFixture.h"
#include "startup/Langauge.h"

namespace sw {
namespace {

// Put into each text before the localiser starts; a slot that still holds it afterwards was not
// written.
constexpr const char* kUntouched = "untouched";
// The font size before any shrinking; the Vietnamese level map brings five labels from 30 down to
// 25.
constexpr int kDesignedSize = 30;

Slot SlotAt(int i) { return static_cast<Slot>(i); }

// A scene with the localiser and a text for every slot, whatever the scene, so that a write to a
// panel the scene does not have shows up.
struct LocaliserScene {
  test::TestEngine e;
  // Each write in order, including the passing ones that reading the store afterwards would miss,
  // such as the 16 in {16, 1}.
  std::vector<int32_t> languageWrites, qualityWrites;

  LocaliserScene() {
    // The observer keeps a pointer to this object, so a LocaliserScene must stay where it was
    // built. A write of another type than int32_t would make std::get throw and fail the test.
    e->store().SetWriteObserver([this](std::string_view key, const StoreValue& value) {
      if (key == keys::Langauge) languageWrites.push_back(std::get<int32_t>(value));
      if (key == keys::Quality) qualityWrites.push_back(std::get<int32_t>(value));
    });
  }

  void Register(const std::string& scene, bool everySlot = true) {
    // everySlot is captured by value because the builder runs later, when the scene is loaded, and
    // again on each further load.
    e->RegisterScene(scene, [everySlot](Engine& engine) {
      auto* lang = engine.CreateObject("Localiser")->AddComponent<Langauge>();
      for (int i = 0; i < kSlotCount; ++i) {
        // With everySlot off only Pause gets a text, which leaves the other fields null.
        if (!everySlot && SlotAt(i) != Slot::Pause) continue;
        auto* text = engine.CreateObject(std::string(slotTable[i].name))->AddComponent<Text>();
        text->text = kUntouched;
        text->fontSize = kDesignedSize;
        // Field returns a reference to the pointer for that slot, so this assignment is what wires
        // the text to the localiser.
        lang->Field(SlotAt(i)) = text;
      }
    });
  }

  // Loads the scene and lets the localiser start.
  Langauge& Open(const std::string& scene, bool everySlot = true) {
    // Whatever the localiser should find in the store has to be set before this call, because it
    // reads the store when it starts. The returned reference belongs to the loaded scene and is
    // good only until the next load.
    Register(scene, everySlot);
    EXPECT_TRUE(e->LoadSceneNow(scene));
    e.Frames(1);
    Langauge* lang = e->Find("Localiser")->GetComponent<Langauge>();
    // Writes made while starting, such as the default quality, are dropped, so the lists hold only
    // what a test's own clicks cause.
    languageWrites.clear();
    qualityWrites.clear();
    return *lang;
  }

  void SetAllTexts(Langauge& lang, const char* value) {
    for (int i = 0; i < kSlotCount; ++i)
      if (Text* t = lang.Field(SlotAt(i))) t->text = value;
  }
};

TEST(LangaugeTest, EachSceneWritesOnlyItsOwnPanels) {
  struct Case {
    const char* scene;
    std::set<SlotScope> written;
  };
  // The settings panel appears in both Upgrade and InGame, while Loading has nothing to write at
  // all.
  const Case cases[] = {
      {"Upgrade", {SlotScope::Garage, SlotScope::SettingsPanel}},
      {"LevelSelection", {SlotScope::LevelMap}},
      {"InGame", {SlotScope::SettingsPanel, SlotScope::InLevel}},
      {"Loading", {}},
  };
  for (const Case& c : cases) {
    LocaliserScene s;
    s.e->store().SetInt(keys::Langauge, 12);
    s.e->store().SetInt(keys::Quality, 2);
    s.e->store().SetInt(keys::GiftPrice, 321);
    Langauge& lang = s.Open(c.scene);
    for (int i = 0; i < kSlotCount; ++i) {
      const bool written = c.written.count(slotTable[i].scope) > 0;
      // SlotText is given the stored quality and price as well, so the slots that depend on them
      // are compared like the fixed ones.
      EXPECT_EQ(lang.Field(SlotAt(i))->text, written ? SlotText(12, SlotAt(i), 2, 321) : kUntouched)
          << c.scene << " " << slotTable[i].name;
    }
  }
}

TEST(LangaugeTest, StartPublishesItselfAndDefaultsTheQualityOnce) {
  LocaliserScene s;
  Langauge& lang = s.Open("InGame");
  EXPECT_EQ(Langauge::instance, &lang);
  EXPECT_EQ(s.e->store().GetInt(keys::Quality), 1);
  // The High slot shows the label of the current quality, whatever that is; quality 1 is the low
  // one.
  EXPECT_EQ(lang.High->text, "Thấp");
  EXPECT_EQ(lang.English->text, "Tiếng Việt");  // no language stored yet: 0 reads as Vietnamese
  // Unlike the quality, the missing language is only assumed for display and not written to the
  // store.
  EXPECT_FALSE(s.e->store().HasKey(keys::Langauge));

  // A second engine with its own store: a quality that is already there must survive the start.
  LocaliserScene kept;
  kept.e->store().SetInt(keys::Quality, 2);
  kept.e->store().SetInt(keys::Langauge, 1);
  EXPECT_EQ(kept.Open("InGame").High->text, "MEDIUM");
  EXPECT_EQ(kept.e->store().GetInt(keys::Quality), 2);

  // The second localiser has replaced the first in instance by now, so this destroys the one in
  // this engine. Instance must become null with it, or it would point at a dead object.
  kept.e->Destroy(&Langauge::instance->gameObject());
  kept.e.Frames(1);
  EXPECT_EQ(Langauge::instance, nullptr);
}

TEST(LangaugeTest, LanguageArrowsStepAndWrapWithBothWrites) {
  struct Case {
    int stored;
    bool right;
    std::vector<int32_t> writes;
    int shown;
  };
  // The step is written first and the wrapped value after it: from 15 to the right gives 16, then
  // 1; from 1 to the left gives 0, then 15. Stepping starts from the stored number and not from
  // the language shown: 0 displays as Vietnamese (15), yet a right click gives 1.
  const Case cases[] = {
      {15, true, {16, 1}, 1}, {1, false, {0, 15}, 15}, {3, true, {4}, 4}, {14, true, {15}, 15},
      {9, false, {8}, 8},     {0, true, {1}, 1},  // a store damaged to 0 still steps from it
  };
  for (const Case& c : cases) {
    LocaliserScene s;
    s.e->store().SetInt(keys::Langauge, c.stored);
    Langauge& lang = s.Open("Upgrade");
    c.right ? lang.RightClick() : lang.LeftClick();
    EXPECT_EQ(s.languageWrites, c.writes) << c.stored;
    EXPECT_EQ(s.e->store().GetInt(keys::Langauge), c.shown);
    // The English slot shows the name of the current language, so it changes along with the
    // translated texts.
    EXPECT_EQ(lang.English->text, LanguageName(c.shown)) << c.stored;
    EXPECT_EQ(lang.Settings->text, FixedText(c.shown, Slot::Settings)) << c.stored;
    EXPECT_EQ(lang.TrialTip->text, FixedText(c.shown, Slot::TrialTip)) << c.stored;
  }
  // Two clicks on the same localiser, so the second has to start from what the first one stored.
  LocaliserScene s;
  s.e->store().SetInt(keys::Langauge, 15);
  Langauge& lang = s.Open("Upgrade");
  lang.RightClick();
  EXPECT_EQ(lang.English->text, "ENGLISH");
  lang.LeftClick();
  EXPECT_EQ(lang.English->text, "Tiếng Việt");
}

TEST(LangaugeTest, QualityArrowsRewriteEverySlotOfTheScene) {
  struct Case {
    const char* scene;
    int stored;
    bool right;
    std::vector<int32_t> writes;
    const char* label;
  };
  // Quality wraps like the language, with both writes: 3 to the right gives 4, then 1. A stored 7
  // to the left goes straight to 3 with a single write and no 6 between.
  const Case cases[] = {
      {"Upgrade", 3, true, {4, 1}, "FAIBLE"},
      {"Upgrade", 1, false, {0, 3}, "HAUTE"},
      {"InGame", 1, true, {2}, "MOYEN"},
      {"InGame", 7, false, {3}, "HAUTE"},  // outside 1-3: shown as the third, stepped onto it
  };
  for (const Case& c : cases) {
    LocaliserScene s;
    s.e->store().SetInt(keys::Langauge, 5);
    s.e->store().SetInt(keys::Quality, c.stored);
    s.e->store().SetInt(keys::GiftPrice, 777);
    Langauge& lang = s.Open(c.scene);
    // Overwrites what the start wrote, so only a rewrite by the arrow itself can bring the right
    // texts back.
    s.SetAllTexts(lang, "stale");
    c.right ? lang.QualityRight() : lang.QualityLeft();
    EXPECT_EQ(s.qualityWrites, c.writes) << c.scene << " " << c.stored;
    const int quality = s.e->store().GetInt(keys::Quality);
    EXPECT_EQ(lang.High->text, c.label);
    for (int i = 0; i < kSlotCount; ++i) {
      const SlotScope scope = slotTable[i].scope;
      // Slots of the other scenes must still read "stale": the arrow rewrites the panels of the
      // open scene and no more.
      const bool inScene = std::string(c.scene) == "Upgrade"
                               ? scope == SlotScope::Garage || scope == SlotScope::SettingsPanel
                               : scope == SlotScope::InLevel || scope == SlotScope::SettingsPanel;
      EXPECT_EQ(lang.Field(SlotAt(i))->text, inScene ? SlotText(5, SlotAt(i), quality, 777) : "stale")
          << c.scene << " " << slotTable[i].name;
    }
    if (std::string(c.scene) == "Upgrade") {
      EXPECT_EQ(lang.YouHaveEarnedGift->text, "VOUS AVEZ GAGNÉ  777  PIÈCES");
    }
  }
}

TEST(LangaugeTest, TheGiftSentenceTakesEachLanguagesShape) {
  struct Case {
    int language;
    int price;
    const char* sentence;
  };
  // The number stands first, in the middle or last depending on the language. The spaces around it
  // belong to the expected text, even the leading one in language 13.
  const Case cases[] = {
      {1, 1999, "YOU HAVE EARNED 1999 COINS"},  {10, 50, "50 コインを獲得しました"},
      {13, 1234, " 1234 PARA KAZANDI"},         {5, 60, "VOUS AVEZ GAGNÉ  60  PIÈCES"},
      {12, 1000, "ВЫ ЗАРАБОТАЛИ  1000  МОНЕТ"}, {14, 75, "آپ نے  75  سکے حاصل کیے ہیں"},
      {15, 1500, "BẠN ĐÃ KIẾM  1500  COIN"},    {6, 88, "Sie haben 88 Münzen verdient"},
  };
  for (const Case& c : cases) {
    LocaliserScene s;
    s.e->store().SetInt(keys::Langauge, c.language);
    s.e->store().SetInt(keys::GiftPrice, c.price);
    // A new engine for each case, because the price and language must be stored before the scene
    // opens.
    EXPECT_EQ(s.Open("Upgrade").YouHaveEarnedGift->text, c.sentence) << c.language;
  }
}

TEST(LangaugeTest, AStoredLanguageOutsideTheTableShowsVietnameseAndStays) {
  // 0 and 16 lie right next to the valid range, the other two far outside it.
  for (int stored : {0, 16, -3, 1000}) {
    LocaliserScene s;
    s.e->store().SetInt(keys::Langauge, stored);
    Langauge& lang = s.Open("InGame");
    EXPECT_EQ(lang.English->text, "Tiếng Việt") << stored;
    EXPECT_EQ(lang.Pause->text, FixedText(15, Slot::Pause)) << stored;
    // The fallback is for display only; the odd value stays in the store.
    EXPECT_EQ(s.e->store().GetInt(keys::Langauge), stored);
  }
}

TEST(LangaugeTest, VietnameseShrinksFiveLevelMapLabelsOncePerVisit) {
  const std::set<Slot> shrunk{Slot::BestTime, Slot::YourTime, Slot::Coin, Slot::Bonus, Slot::Success};
  // 15 and 0 both show Vietnamese, so both shrink the labels; 1 and 4 are there to show that other
  // languages leave the sizes alone.
  for (int stored : {15, 0, 1, 4}) {
    LocaliserScene s;
    s.e->store().SetInt(keys::Langauge, stored);
    s.Register("LevelSelection");
    // The builder makes new texts of size 30 on each load, so both visits must end at 25;
    // shrinking twice would give 20.
    for (int visit = 0; visit < 2; ++visit) {  // a second visit starts again from the designed sizes
      ASSERT_TRUE(s.e->LoadSceneNow("LevelSelection"));
      s.e.Frames(1);
      // Fetched again on each visit, since loading the scene builds a new localiser.
      Langauge& lang = *Langauge::instance;
      for (int i = 0; i < kSlotCount; ++i) {
        if (slotTable[i].scope != SlotScope::LevelMap) continue;
        const bool smaller = LanguageOfStored(stored) == 15 && shrunk.count(SlotAt(i)) > 0;
        EXPECT_EQ(lang.Field(SlotAt(i))->fontSize, smaller ? kDesignedSize - 5 : kDesignedSize)
            << stored << " " << slotTable[i].name << " visit " << visit;
      }
    }
  }
}

TEST(LangaugeTest, AFieldTheSceneLeavesEmptyIsSkipped) {
  LocaliserScene s;
  // All three scenes share one engine and its store, so the language is set back to 8 each round
  // after the arrow has moved it to 9.
  for (const char* scene : {"Upgrade", "InGame", "LevelSelection"}) {
    s.e->store().SetInt(keys::Langauge, 8);  // the arrow below moves it on to Italian
    Langauge& lang = s.Open(scene, false);
    // Both arrows rewrite texts while every field but Pause is null, so each path has to skip the
    // empty ones.
    lang.QualityRight();
    lang.RightClick();
    EXPECT_EQ(lang.Camera, nullptr);
    // Pause belongs to the in-level panel, so even with a text in place it stays as it was in the
    // other two scenes.
    EXPECT_EQ(lang.Pause->text, std::string(scene) == "InGame" ? "PAUSA" : kUntouched) << scene;
  }
}

TEST(LangaugeTest, ACopyPointsAtItsOwnTexts) {
  test::TestEngine e;
  GameObject* original = e->CreateObject("Panel");
  auto* lang = original->AddComponent<Langauge>();
  // The texts are children of the panel, so Instantiate copies them with it and the copied fields
  // have something of their own to point at.
  lang->Pause = e->CreateObject("Pause", &original->transform)->AddComponent<Text>();
  lang->Buy2 = e->CreateObject("Buy", &original->transform)->AddComponent<Text>();
  GameObject* copy = e->Instantiate(*original);
  auto* copied = copy->GetComponent<Langauge>();
  ASSERT_NE(copied, nullptr);
  // Goes over the fields by pointer to member, so one body checks both; a field added to the list
  // gets the same checks.
  for (Text* Langauge::*field : {&Langauge::Pause, &Langauge::Buy2}) {
    ASSERT_NE(copied->*field, nullptr);
    EXPECT_NE(copied->*field, lang->*field);
    // Being different from the original's text is not enough: it must hang under the copy.
    EXPECT_EQ(&(copied->*field)->gameObject().transform.parent()->gameObject(), copy);
  }
  // A field that was null in the original stays null in the copy.
  EXPECT_EQ(copied->Camera, nullptr);
}

// --- The table ---

TEST(LocalisationTableTest, EnglishTextsAreTheGamesOwn) {
  struct Case {
    Slot slot;
    const char* text;
  };
  const Case cases[] = {
      {Slot::WatchVideo, "WATCH VIDEO\nEARN COINS"},
      {Slot::GiftReady, "GIFT READY"},
      {Slot::GiftGetIn, "GET IN"},
      {Slot::Camera, "CAMERA"},
      {Slot::BackFromCam, "BACK FROM\nCAM VIEW"},
      {Slot::PlayCS, "PLAY"},
      {Slot::Buy, "BUY"},
      {Slot::TryIt, "TRY IT"},
      {Slot::PlsBuyFirst, "PLEASE BUY CAR FIRST"},
      {Slot::BuyColorToPlay1, "BUY COLOR\nTO PLAY"},
      {Slot::Selected1, "SELECTED"},
      {Slot::SelectCarType, "SELECT\nCAR TYPE"},
      {Slot::WatchVideoEarned, "YOU HAVE EARNED 150 COINS"},
      {Slot::OpenGiftBox, "OPEN GIFT COINS"},
      {Slot::MoreGifts, "MORE GIFTS"},
      {Slot::NoThanks, "NO THANKS"},
      {Slot::LikedCar, "LIKED THE NEW CAR?"},
      {Slot::TrialTip, "YOUR TRIAL CAR IS FOR ONLY ONE LEVEL."},
      {Slot::Settings, "SETTINGS"},
      {Slot::Volume, "VOLUME"},
      {Slot::Languages, "LANGAUGES"},
      {Slot::Quality, "QUALITY"},
      {Slot::English, "ENGLISH"},
      {Slot::OutControllers, "CONTROLLERS"},
      {Slot::OutStearingType, "STEARING A"},
      {Slot::InStreaingTypeB, "STEARING B"},
      {Slot::InStreaingTypeC, "STEARING C"},
      {Slot::InStreaingTypeD, "STEARING D"},
      {Slot::OK, "OK"},
      {Slot::LevelNumber, "LEVEL"},
      {Slot::BestTime, "BEST TIME"},
      {Slot::YourTime, "YOUR TIME"},
      {Slot::Awards, "AWARDS"},
      {Slot::Coin, "COIN"},
      {Slot::Bonus, "BONUS"},
      {Slot::Success, "SUCCESS"},
      {Slot::PlayLS, "PLAY"},
      {Slot::LevelNoIN, "LEVEL"},
      {Slot::Pause, "PAUSE"},
      {Slot::HomeP, "HOME"},
      {Slot::SettingsP, "SETTINGS"},
      {Slot::RetryP, "RETRY"},
      {Slot::ResumeP, "RESUME"},
      {Slot::LevelComplete, "LEVEL COMPLETE"},
      {Slot::NextLC, "NEXT"},
      {Slot::XcoinsLC, "3X\nCOINS"},
      {Slot::Exploded, "EXPLODED"},
      {Slot::CheckPoint, "CHECK POINT"},
      {Slot::FreeCP, "FREE"},
      {Slot::HeadLight, "HEAD LIGHT"},
      {Slot::NightMode, "NIGHT MODE"},
      {Slot::DayMode, "DAY MODE"},
      {Slot::FlashText, "PLEASE TURN ON THE HEADLIGHTS FOR CLEAR VIEW"},
      {Slot::LikedCar2, "LIKED THE NEW CAR?"},
      {Slot::Buy2, "BUY"},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedText(1, c.slot), c.text) << GetSlotInfo(c.slot).name;
  // The High slot depends on the quality, so it goes through SlotText and is kept out of the table
  // above.
  EXPECT_EQ(SlotText(1, Slot::High, 1, 0), "LOW");
  EXPECT_EQ(SlotText(1, Slot::High, 2, 0), "MEDIUM");
  EXPECT_EQ(SlotText(1, Slot::High, 3, 0), "HIGH");
}

size_t LineBreaks(std::string_view text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Lower-case letters of the cased scripts the table uses: ASCII and Cyrillic а-я (U+0430-U+044F).
bool HasLowerCase(std::string_view text) {
  // Works on bytes: а to п are D0 B0 to D0 BF, and р to я are D1 80 to D1 8F. Bytes inside a UTF-8
  // sequence are 80 or higher, so none can pass for an ASCII letter.
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'a' && c <= 'z') return true;
    // The last byte has no follower, so it is only tested as ASCII.
    if (i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if ((c == 0xD0 && next >= 0xB0 && next <= 0xBF) || (c == 0xD1 && next >= 0x80 && next <= 0x8F))
        return true;
    }
  }
  return false;
}

TEST(LocalisationTableTest, EveryLanguageFillsEverySlotLikeTheEnglish) {
  // The languages whose labels are expected in capitals. Scripts without letter case, such as
  // those of 10 and 14, have nothing to check here.
  const std::set<int> casedLanguages{1, 5, 6, 8, 9, 11, 12, 13, 15};
  for (int language = 1; language <= kLanguageCount; ++language) {
    for (int i = 0; i < kSlotCount; ++i) {
      const Slot slot = SlotAt(i);
      // All three qualities are tried because the quality label differs for each; the other slots
      // just repeat.
      for (int quality = 1; quality <= 3; ++quality)
        EXPECT_FALSE(SlotText(language, slot, quality, 50).empty()) << language << " " << slotTable[i].name;
      const Word word = slotTable[i].word;
      // These three depend on the language name, the quality or the price and have no fixed text
      // to compare. That also exempts the German gift sentence, which is in mixed case.
      if (word == Word::LanguageName || word == Word::QualityLabel || word == Word::GiftSentence) continue;
      const std::string_view text = FixedText(language, slot);
      // A translation must have as many line breaks as the English: "WATCH VIDEO\nEARN COINS" has
      // one, so each language needs exactly one there.
      EXPECT_EQ(LineBreaks(text), LineBreaks(FixedText(1, slot))) << language << " " << slotTable[i].name;
      if (casedLanguages.count(language)) {
        EXPECT_FALSE(HasLowerCase(text)) << language << " " << text;
      }
    }
    // The digits must appear together, so a thousands separator, as in "1,234", would fail.
    EXPECT_NE(GiftSentence(language, 1234).find("1234"), std::string::npos) << language;
  }
}

TEST(LocalisationTableTest, SlotsSharingALabelShowTheSameWord) {
  // The first slot of each group is the reference for the rest. A translation changed in one place
  // only, say RetryP but not RetryCP, is caught here.
  const std::vector<std::vector<Slot>> groups{
      {Slot::BuyColorToPlay1, Slot::BuyColorToPlay2, Slot::BuyColorToPlay3},
      {Slot::Selected1, Slot::Selected2, Slot::Selected3},
      {Slot::NoThanks, Slot::NoThanks2},
      {Slot::OutControllers, Slot::InControllers},
      {Slot::OutStearingType, Slot::InStreaingTypeA},
      {Slot::HomeP, Slot::HomeE},
      {Slot::SettingsP, Slot::SettingsLC, Slot::SettingsE},
      {Slot::RetryP, Slot::RetryLC, Slot::RetryE, Slot::RetryCP},
  };
  for (int language = 1; language <= kLanguageCount; ++language)
    for (const auto& group : groups)
      for (Slot slot : group)
        EXPECT_EQ(FixedText(language, slot), FixedText(language, group.front()))
            << language << " " << GetSlotInfo(slot).name;
}

TEST(LocalisationTableTest, StoredValuesOutsideOneToFourteenReadAsVietnamese) {
  // 15 maps to itself and is also where everything outside 1 to 14 ends up; INT32_MIN tests the
  // far end of the type.
  const std::pair<int, int> cases[] = {{1, 1},  {7, 7},   {14, 14}, {15, 15},
                                       {0, 15}, {16, 15}, {-1, 15}, {INT32_MIN, 15}};
  for (auto [stored, shown] : cases) EXPECT_EQ(LanguageOfStored(stored), shown) << stored;
}

}  // namespace
}  // namespace sw
