// The level map as the player meets it: the strip scrolled to the highest open level with the
// open levels uncovered, that level preselected a tenth of a second in, a press selecting another
// level, the panel's figures and tip, play leading to the driving scene four seconds later, the
// way back and the exit confirmation, and what a damaged save falls back to.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelMapFixture.h"
#include "core/SaveKeys.h"
#include "startup/Langauge.h"
#include "startup/Tips.h"

namespace sw::test {
namespace {

constexpr float kRestX = Canvas::kReferenceWidth / 2 + LevelMapUi::kRestX;  // where the strip's start stands

const LevelValues& ValuesOf(int level) { return *Content().courses.Level(level)->level; }

struct OpenCase {
  int stored;  // "UnloackedLevelsCount" as stored
  int open;    // the highest open level the map shows
};

class OpenLevels : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenLevels, TheStripStartsAtTheHighestOpenLevelWhichIsUncoveredAndPreselected) {
  const OpenCase c = GetParam();
  LevelMap m([&](SaveStore& s) {
    s.SetInt(keys::UnloackedLevelsCount, c.stored);
    s.SetFloat(keys::Star(c.open), 0.7f);
    s.SetString(keys::LevelTime(c.open), "01:2:300");
  });
  ASSERT_TRUE(m.loaded) << (m.errors.empty() ? "" : m.errors[0]);
  m.Frames(1);
  // 95 units a level to the left, which is one button on the screen: the highest open level
  // stands where the first button stands on a new player's map.
  EXPECT_NEAR(m.map().Slider->transform.position().x, -95.0f * static_cast<float>(c.open), 1e-3f);
  EXPECT_NEAR(m.ButtonX(c.open), kRestX, 0.5f);
  if (c.open < 29) {
    EXPECT_NEAR(m.ButtonX(c.open + 1) - m.ButtonX(c.open), LevelMapUi::kButtonPitch, 0.5f);
  }
  for (int i = 0; i < LevelSelection::kLevelSlots; ++i)
    EXPECT_EQ(m.map().Levels[static_cast<size_t>(i)]->activeSelf(), i > c.open) << "cover of level " << i;

  // Nothing is selected until a tenth of a second has passed.
  m.Frames(4);
  EXPECT_FALSE(m.Child(c.open, 0)->activeSelf());
  EXPECT_EQ(m.TextOf(m.panel().LevelNoTxt), "");
  m.Frames(4);
  EXPECT_EQ(m.map().LevelNumber, c.open);
  EXPECT_TRUE(m.Child(c.open, 0)->activeSelf());  // highlight
  EXPECT_TRUE(m.Child(c.open, 2)->activeSelf());  // marker
  EXPECT_FLOAT_EQ(m.Scale(c.open), 0.8f);
  const LevelValues& v = ValuesOf(c.open);
  SaveStore& s = m.e->store();
  EXPECT_EQ(s.GetInt(keys::LevelToBeOpen), c.open);
  EXPECT_EQ(s.GetInt(keys::CoinsToBeCollected), v.CoinsValue);
  EXPECT_EQ(s.GetInt(keys::BonusValue), v.BonusValue);
  EXPECT_EQ(s.GetFloat(keys::BestTime), v.BestTimeValue);
  EXPECT_EQ(m.TextOf(m.panel().LevelNoTxt), std::to_string(c.open + 1));
  EXPECT_EQ(m.TextOf(m.panel().BestTimeTxt), InfoChangeBtnScript::FloatText(v.BestTimeValue));
  EXPECT_EQ(m.TextOf(m.panel().YourTimeTxt), "");  // the preselection leaves the last time empty
  EXPECT_EQ(m.TextOf(m.panel().CoinsTxt), std::to_string(v.CoinsValue));
  EXPECT_EQ(m.TextOf(m.panel().BonusTxt), std::to_string(v.BonusValue));
  EXPECT_EQ(m.TextOf(m.panel().SuccessTxt), std::to_string(v.SuccessValue));
  EXPECT_FLOAT_EQ(m.panel().StarFill->GetComponent<Image>()->fillAmount, 0.7f);
  // The selection frame stands on the button.
  EXPECT_NEAR(m.panel().Image->transform.position().x, m.Button(c.open)->transform.position().x, 1e-3f);
  // Every other button is small and unmarked.
  for (int i = 0; i < LevelSelection::kLevelSlots; ++i)
    if (i != c.open) {
      EXPECT_FLOAT_EQ(m.Scale(i), 0.6f) << i;
      EXPECT_FALSE(m.Child(i, 0)->activeSelf()) << i;
      EXPECT_FALSE(m.Child(i, 2)->activeSelf()) << i;
    }
  // The stored count is mapped, never rewritten; a count outside the map is reported once.
  EXPECT_EQ(s.GetInt(keys::UnloackedLevelsCount), c.stored);
  EXPECT_EQ(m.Warnings("LevelSelection: UnloackedLevelsCount"), c.stored != c.open ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, OpenLevels,
                         testing::Values(OpenCase{0, 0}, OpenCase{6, 6}, OpenCase{29, 29},
                                         // A damaged save: below the first level is a new player's
                                         // map, past the last (30 after finishing it, or 500) is
                                         // every level open.
                                         OpenCase{-4, 0}, OpenCase{30, 29}, OpenCase{500, 29}),
                         [](const auto& info) {
                           const int n = info.param.stored;
                           return n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n);
                         });

TEST(LevelMap, ANewPlayersMapHasAnEmptyStarBarAndLastTime) {
  LevelMap m;
  ASSERT_TRUE(m.loaded);
  m.Seconds(0.2);
  EXPECT_EQ(m.map().LevelNumber, 0);
  EXPECT_FLOAT_EQ(m.panel().StarFill->GetComponent<Image>()->fillAmount, 0);
  EXPECT_EQ(m.TextOf(m.panel().YourTimeTxt), "");
  EXPECT_EQ(m.TextOf(m.panel().LevelNoTxt), "1");
  EXPECT_EQ(m.e->store().GetInt(keys::CoinsCollected), 0);
}

TEST(LevelMap, SelectingLevelThreeAfterSixShrinksSixAndShowsThreesRecords) {
  LevelMap m([](SaveStore& s) {
    s.SetInt(keys::UnloackedLevelsCount, 6);
    s.SetString(keys::LevelTime(3), "01:7:420");
    s.SetFloat(keys::Star(3), 1.0f);
    s.SetInt(keys::CoinsCollected, 12);
  });
  ASSERT_TRUE(m.loaded);
  m.Seconds(0.2);
  EXPECT_EQ(m.e->store().GetInt(keys::CoinsCollected), 0);  // the panel starts the attempt afresh
  m.Record(3).OnButtonClick();
  EXPECT_FLOAT_EQ(m.Scale(6), 0.6f);
  EXPECT_FALSE(m.Child(6, 0)->activeSelf());
  EXPECT_TRUE(m.Child(6, 2)->activeSelf());  // the marker stays on the newest level
  EXPECT_FLOAT_EQ(m.Scale(3), 0.8f);
  EXPECT_TRUE(m.Child(3, 0)->activeSelf());
  EXPECT_FALSE(m.Child(3, 2)->activeSelf());  // a press shows no marker
  EXPECT_EQ(m.map().LevelNumber, 3);
  SaveStore& s = m.e->store();
  EXPECT_EQ(s.GetInt(keys::LevelToBeOpen), 3);
  const LevelValues& v = ValuesOf(3);
  EXPECT_EQ(s.GetInt(keys::CoinsToBeCollected), v.CoinsValue);
  EXPECT_EQ(s.GetInt(keys::BonusValue), v.BonusValue);
  EXPECT_EQ(m.TextOf(m.panel().LevelNoTxt), "4");
  EXPECT_EQ(m.TextOf(m.panel().YourTimeTxt), "01:7:420");
  EXPECT_FLOAT_EQ(m.panel().StarFill->GetComponent<Image>()->fillAmount, 1.0f);
  EXPECT_NEAR(m.panel().Image->transform.position().x, m.Button(3)->transform.position().x, 1e-3f);
  // Level 4 was never finished: an empty last time and star bar.
  m.Record(4).OnButtonClick();
  EXPECT_FLOAT_EQ(m.Scale(3), 0.6f);
  EXPECT_EQ(m.TextOf(m.panel().YourTimeTxt), "");
  EXPECT_FLOAT_EQ(m.panel().StarFill->GetComponent<Image>()->fillAmount, 0);
}

TEST(LevelMap, PlayShowsTheCoverAtOnceAndEntersTheDrivingSceneFourSecondsLater) {
  LevelMap m;
  ASSERT_TRUE(m.loaded);
  m.Seconds(0.2);
  EXPECT_FALSE(m.Active("BG"));
  m.panel().PlayBtn();
  EXPECT_TRUE(m.Active("BG"));
  m.Seconds(3.9);
  EXPECT_EQ(m.e->activeSceneName(), SceneNames::LevelSelection);
  m.Seconds(0.2);
  EXPECT_EQ(m.e->activeSceneName(), SceneNames::InGame);
}

TEST(LevelMap, ThePanelShowsTheNextTipOfItsRotationInTheStoredLanguage) {
  struct Case {
    bool stored;
    int before, language, shown;
  };
  const Case cases[] = {{false, 0, 1, 5}, {true, 5, 1, 6}, {true, 15, 1, 1}, {true, 9, 12, 10}, {true, 3, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "TipsCount " << c.before << ", language " << c.language);
    LevelMap m([&](SaveStore& s) {
      if (c.stored) s.SetInt(keys::TipsCount, c.before);
      s.SetInt(keys::Langauge, c.language);
    });
    ASSERT_TRUE(m.loaded);
    m.Frames(1);
    EXPECT_EQ(m.e->store().GetInt(keys::TipsCount), c.shown);
    EXPECT_EQ(m.TextOf(m.panel().TipsTxt), std::string(TipText(c.shown, c.language)));
    EXPECT_FALSE(m.TextOf(m.panel().TipsTxt).empty());
    // A tip outside the table leaves the line as it is.
    m.panel().Tips(16);
    m.panel().Tips(0);
    EXPECT_EQ(m.TextOf(m.panel().TipsTxt), std::string(TipText(c.shown, c.language)));
  }
}

TEST(LevelMap, EveryLevelMapTextIsWrittenInTheStoredLanguage) {
  for (int language : {1, 6, 15}) {
    SCOPED_TRACE(testing::Message() << "language " << language);
    LevelMap m([&](SaveStore& s) { s.SetInt(keys::Langauge, language); });
    ASSERT_TRUE(m.loaded);
    m.Frames(1);
    Langauge* l = Langauge::instance;
    ASSERT_TRUE(l);
    int slots = 0;
    for (int i = 0; i < kSlotCount; ++i) {
      const auto slot = static_cast<Slot>(i);
      if (GetSlotInfo(slot).scope != SlotScope::LevelMap) {
        EXPECT_EQ(l->Field(slot), nullptr) << GetSlotInfo(slot).name;
        continue;
      }
      ++slots;
      Text* text = l->Field(slot);
      ASSERT_TRUE(text) << GetSlotInfo(slot).name << " is not registered";
      EXPECT_EQ(text->text, FixedText(language, slot)) << GetSlotInfo(slot).name;
    }
    EXPECT_EQ(slots, 8);
    // Vietnamese draws the five long labels 5 points smaller.
    EXPECT_EQ(l->BestTime->fontSize, language == 15 ? 15 : 20);
    EXPECT_EQ(l->Success->fontSize, language == 15 ? 15 : 20);
    EXPECT_EQ(l->PlayLS->fontSize, 40);
  }
}

TEST(LevelMap, BackGoesToTheGarageWhenThereIsOneAndOtherwiseStaysAndSaysSo) {
  {
    LevelMap m([](SaveStore&) {}, true);
    ASSERT_TRUE(m.loaded);
    m.Frames(1);
    EXPECT_TRUE(m.Active("BackBtn"));
    m.map().BackBtn();
    m.Frames(1);
    EXPECT_EQ(m.e->activeSceneName(), SceneNames::Upgrade);
  }
  {
    LevelMap m([](SaveStore&) {}, true);
    m.Frames(1);
    m.map().OpenExitPopup();
    EXPECT_TRUE(m.Active("ExitPopup"));
    m.map().ExitNo();
    EXPECT_FALSE(m.Active("ExitPopup"));
    m.map().OpenExitPopup();
    m.map().ExitYes();
    m.Frames(1);
    EXPECT_EQ(m.e->activeSceneName(), SceneNames::Upgrade);
  }
  LevelMap m;
  ASSERT_TRUE(m.loaded);
  m.Frames(1);
  EXPECT_FALSE(m.Active("BackBtn"));  // no way offered that leads nowhere
  m.map().BackBtn();
  m.map().OpenExitPopup();
  m.map().ExitYes();
  m.Frames(2);
  EXPECT_EQ(m.e->activeSceneName(), SceneNames::LevelSelection);
  EXPECT_FALSE(m.Active("ExitPopup"));
  EXPECT_EQ(m.Warnings("no garage scene"), 1);
}

TEST(LevelMap, ASelectionFieldOutsideTheStripNamesItsNearestButton) {
  for (int stored : {500, -7}) {
    SCOPED_TRACE(stored);
    LevelMap m([](SaveStore& s) { s.SetInt(keys::UnloackedLevelsCount, 29); });
    ASSERT_TRUE(m.loaded);
    m.Seconds(0.2);
    m.map().LevelNumber = stored;
    m.Record(2).OnButtonClick();
    EXPECT_EQ(m.map().LevelNumber, 2);
    EXPECT_FLOAT_EQ(m.Scale(2), 0.8f);
    EXPECT_FLOAT_EQ(m.Scale(stored > 0 ? 29 : 0), 0.6f);
    EXPECT_FALSE(m.Child(stored > 0 ? 29 : 0, 0)->activeSelf());
  }
}

}  // namespace
}  // namespace sw::test
