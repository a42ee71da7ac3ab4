// The language screen's component: the table's texts kept byte for byte, a press storing the
// language, moving the pointer and rewriting the heading and the continue label, and numbers
// outside the fifteen languages changing nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/SaveKeys.h"
#include "platform/scene/EngineFixture.h"
#include "startup/SelectLangauge.h"

namespace sw {
namespace {

TEST(SelectLangaugeTest, HeadingsAndContinueLabelsAreKeptByteForByte) {
  struct Row {
    int language;
    const char* heading;
    const char* next;
  };
  const Row rows[] = {
      {1, "SELECT YOUR LANGAUGE", "NEXT"},
      {2, "ختر لغتك", "التالى"},
      {5, "choisissez votre langue", "SUIVANTE"},
      {6, "Wähle deine Sprache", "NÄCHSTER"},
      {10, "言語を選択", "次"},
      {13, "Dilinizi seçiniz", "SONRAKİ"},
      {14, "اپنی زبان منتخب کریں", "اگلے"},
      {15, "chọn ngôn ngữ của bạn", "KẾ TIẾP"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(selectLangaugeTexts[static_cast<size_t>(r.language - 1)].heading, r.heading) << r.language;
    EXPECT_EQ(selectLangaugeTexts[static_cast<size_t>(r.language - 1)].nextLabel, r.next) << r.language;
  }
  for (const SelectLangaugeTexts& t : selectLangaugeTexts) EXPECT_FALSE(t.heading.empty() || t.nextLabel.empty());
  // The scene's first texts: a stored value outside 1-15 reads as English, what a first launch stores.
  for (const int stored : {0, -1, 16, 1000}) EXPECT_EQ(&SelectLangaugeTextsOf(stored), &selectLangaugeTexts[0]) << stored;
  EXPECT_EQ(&SelectLangaugeTextsOf(15), &selectLangaugeTexts[14]);
}

float Apart(const Vec3& a, const Vec3& b) { return (a - b).Length(); }

// Fifteen buttons in a row 100 units apart under a shifted parent, the pointer on the first.
struct Screen {
  test::TestEngine e;
  SelectLangauge* select = nullptr;

  Screen() {
    GameObject* panel = e->CreateObject("Panel");
    panel->transform.localPosition = {5, 7, 0};
    select = e->CreateObject("SelectLangauge")->AddComponent<SelectLangauge>();
    for (int k = 1; k <= kLanguageCount; ++k) {
      GameObject* b = e->CreateObject("SelectBtn" + std::to_string(k), &panel->transform);
      b->transform.localPosition = {100.0f * static_cast<float>(k), -20, 0};
      select->SelectBtn[static_cast<size_t>(k - 1)] = b;
    }
    select->Point = e->CreateObject("Point", &panel->transform);
    select->Point->transform.localPosition = select->SelectBtn[0]->transform.localPosition;
    select->Point->transform.localScale = {2, 2, 2};
    select->SelLangauge = e->CreateObject("SelLangauge")->AddComponent<Text>();
    select->SelLangauge->text = "SELECT YOUR LANGAUGE";
    select->NextLC = e->CreateObject("NextLC")->AddComponent<Text>();
    select->NextLC->text = "NEXT";
    e->store().SetInt(keys::Langauge, 1);
    e.Frames(1);
  }
  Vec3 Pointer() const { return select->Point->transform.position(); }
  Vec3 ButtonAt(int k) const { return select->SelectBtn[static_cast<size_t>(k - 1)]->transform.position(); }
};

TEST(SelectLangaugeTest, PressingALanguageStoresItPointsAtItAndShowsItsTexts) {
  Screen s;
  const Vec3 scale = s.select->Point->transform.localScale;
  s.select->Select(2);
  EXPECT_EQ(s.e->store().GetInt(keys::Langauge), 2);
  EXPECT_LT(Apart(s.Pointer(), s.ButtonAt(2)), 1e-3f);
  EXPECT_EQ(s.select->SelLangauge->text, "ختر لغتك");
  EXPECT_EQ(s.select->NextLC->text, "التالى");
  EXPECT_EQ(Apart(s.select->Point->transform.localScale, scale), 0.0f) << "only the position moves";

  s.select->Select(1);
  EXPECT_EQ(s.e->store().GetInt(keys::Langauge), 1);
  EXPECT_LT(Apart(s.Pointer(), s.ButtonAt(1)), 1e-3f);
  EXPECT_EQ(s.select->SelLangauge->text, "SELECT YOUR LANGAUGE");
  EXPECT_EQ(s.select->NextLC->text, "NEXT");

  for (int k = 1; k <= kLanguageCount; ++k) {
    s.select->Select(k);
    EXPECT_EQ(s.e->store().GetInt(keys::Langauge), k);
    EXPECT_LT(Apart(s.Pointer(), s.ButtonAt(k)), 1e-3f) << k;
    EXPECT_EQ(s.select->SelLangauge->text, selectLangaugeTexts[static_cast<size_t>(k - 1)].heading) << k;
  }
}

// 0, 16 and the rest outside 1-15 leave the store, the pointer and both texts as they were.
TEST(SelectLangaugeTest, NumbersOutsideTheLanguagesChangeNothing) {
  Screen s;
  s.select->Select(12);
  const Vec3 pointer = s.Pointer();
  for (const int num : {0, 16, -1, 99}) {
    s.select->Select(num);
    EXPECT_EQ(s.e->store().GetInt(keys::Langauge), 12) << num;
    EXPECT_EQ(Apart(s.Pointer(), pointer), 0.0f) << num;
    EXPECT_EQ(s.select->SelLangauge->text, "Выберите свой язык") << num;
    EXPECT_EQ(s.select->NextLC->text, "СЛЕДУЮЩИЙ") << num;
  }
  s.e->store().SetInt(keys::Langauge, 5);
  s.select->Select(0);
  EXPECT_EQ(s.e->store().GetInt(keys::Langauge), 5);
}

// A screen with some fields left empty stores the choice and writes what it has.
TEST(SelectLangaugeTest, EmptyFieldsAreSkipped) {
  test::TestEngine e;
  auto* select = e->CreateObject("SelectLangauge")->AddComponent<SelectLangauge>();
  select->NextLC = e->CreateObject("NextLC")->AddComponent<Text>();
  e.Frames(1);
  select->Select(4);
  EXPECT_EQ(e->store().GetInt(keys::Langauge), 4);
  EXPECT_EQ(select->NextLC->text, "下一个");
}

}  // namespace
}  // namespace sw
