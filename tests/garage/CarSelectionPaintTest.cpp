// The paint shop: previews, buying for strictly more than 200 coins, the colour records exactly
// as the save keeps them (shared keys included), factory paints and the lock icons.
#include <gtest/gtest.h>

#include <string>

#include "garage/GarageFixture.h"

namespace sw {
namespace {

using test::GarageFixture;

void ExpectColour(const Color& got, const Color& want) {
  EXPECT_FLOAT_EQ(got.r, want.r);
  EXPECT_FLOAT_EQ(got.g, want.g);
  EXPECT_FLOAT_EQ(got.b, want.b);
}

// Shows vehicle `number` of `category` (owned) in a garage with `coins`.
void ShowOwned(GarageFixture& g, int category, int number) {
  g.store().SetInt(keys::Ownership(category, number), 1);
  const char* buttons[] = {"HillCars", "SportsCar", "SedanCars"};
  g.Call("ButtonClickCar2", std::string(buttons[category - 1]));
  for (int i = 1; i < number; ++i) g.Click("Next");
}

TEST(CarSelectionPaintTest, AColourCostsMoreThanTwoHundredCoinsAndStoresItsSwatch) {
  const struct {
    int category, number, colour;
    int32_t coins;
    bool bought;
  } cases[] = {
      {1, 1, 11, 200, false}, {1, 1, 11, 201, true}, {2, 3, 3, 201, true},
      {3, 10, 12, 5000, true}, {2, 4, 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.number) + " colour " + std::to_string(c.colour) +
                 " with " + std::to_string(c.coins));
    GarageFixture g;
    ShowOwned(g, c.category, c.number);
    g.store().SetInt(keys::totalCoins, c.coins);
    GameObject* price = c.category == 1 ? g.cs->PriceBtn : c.category == 2 ? g.cs->PriceBtn2 : g.cs->PriceBtn3;
    ASSERT_TRUE(g.Call("ColorBtn", std::string(std::to_string(c.colour))));
    EXPECT_EQ(g.store().GetInt(keys::ColorCount), c.colour);
    ExpectColour(g.PaintOf(c.category, c.number), CarSelection::PaletteColour(c.category, c.colour));
    EXPECT_TRUE(GarageFixture::Shown(price));
    ASSERT_TRUE(g.Call("ColorBuy"));
    SaveStore& s = g.store();
    EXPECT_EQ(s.GetInt(keys::CarColorBought(c.category, c.number, c.colour)), c.bought ? 1 : 0);
    EXPECT_EQ(s.GetInt(keys::totalCoins), c.bought ? c.coins - 200 : c.coins);
    EXPECT_EQ(GarageFixture::Shown(price), !c.bought);
    EXPECT_EQ(s.HasKey(keys::CarColorComponent(c.category, c.number, 'R')), c.bought);
    if (c.bought) {
      EXPECT_EQ(g.cs->TotalCoins->text, std::to_string(c.coins - 200));
      const Color swatch = GarageFixture::Swatch(c.category, c.colour);
      EXPECT_FLOAT_EQ(s.GetFloat(keys::CarColorComponent(c.category, c.number, 'R')), swatch.r);
      EXPECT_FLOAT_EQ(s.GetFloat(keys::CarColorComponent(c.category, c.number, 'G')), swatch.g);
      EXPECT_FLOAT_EQ(s.GetFloat(keys::CarColorComponent(c.category, c.number, 'B')), swatch.b);
    }
    EXPECT_EQ(s.GetInt(keys::DefaultValue(c.number)), c.bought && c.category == 1 ? 1 : 0);
  }
}

TEST(CarSelectionPaintTest, TheRecordsAreTheSavesKeysSharedOnlyWhereTheFormatSharesThem) {
  GarageFixture g([](SaveStore& s) { s.SetInt(keys::totalCoins, 5000); });
  SaveStore& s = g.store();
  // Sports car 3, colour 3: hill car 3 and sedan 3 keep nothing.
  ShowOwned(g, 2, 3);
  g.Call("ColorBtn", std::string("3"));
  g.Call("ColorBuy");
  EXPECT_EQ(s.GetInt("CarColor223"), 1);
  EXPECT_EQ(s.GetInt(keys::CarColorBought(1, 3, 3)), 0);
  EXPECT_EQ(s.GetInt(keys::CarColorBought(3, 3, 3)), 0);
  EXPECT_FALSE(s.HasKey("CarColor12R"));
  EXPECT_FALSE(s.HasKey("CarColor32R"));
  // Hill car 2's colours 11 and 12 are hill car 12's colours 1 and 2.
  ShowOwned(g, 1, 2);
  for (const char* k : {"11", "12"}) {
    g.Call("ColorBtn", std::string(k));
    g.Call("ColorBuy");
  }
  EXPECT_EQ(s.GetInt("CarColor1111"), 1);
  EXPECT_EQ(s.GetInt("CarColor1112"), 1);
  EXPECT_EQ(s.GetInt(keys::CarColorBought(1, 12, 1)), 1);
  EXPECT_EQ(s.GetInt(keys::CarColorBought(1, 12, 2)), 1);
  EXPECT_EQ(s.GetInt("defaultValue1"), 1);
  // Hill car 12 sees them bought but has no paint of its own: it keeps its colour, never black.
  ShowOwned(g, 1, 12);
  const Color before = g.PaintOf(1, 12);
  g.Call("CheckColorFunction");
  EXPECT_FALSE(g.cs->Cars1Locks[0]->activeSelf());
  EXPECT_FALSE(g.cs->Cars1Locks[1]->activeSelf());
  EXPECT_TRUE(g.cs->Cars1Locks[2]->activeSelf());
  g.Call("CheckColorFuncMain");
  ExpectColour(g.PaintOf(1, 12), before);
  // Tapping a bought swatch is free and stores that swatch as its paint.
  g.Call("ColorBtn", std::string("2"));
  EXPECT_EQ(s.GetInt(keys::totalCoins), 5000 - 3 * 200);
  EXPECT_FALSE(g.cs->PriceBtn->activeSelf());
  EXPECT_FLOAT_EQ(s.GetFloat("CarColor111G"), GarageFixture::Swatch(1, 2).g);
  g.Call("CheckColorFuncMain");
  ExpectColour(g.PaintOf(1, 12), GarageFixture::Swatch(1, 2));
}

TEST(CarSelectionPaintTest, RepaintingShowsTheFactoryColourOrTheStoredPaint) {
  const auto& cat = test::Content().vehicles;
  const struct {
    int category, number;
    bool buy;
  } cases[] = {{1, 1, false}, {1, 7, true}, {1, 14, false}, {2, 4, false}, {2, 4, true}, {3, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.number) + (c.buy ? " bought" : ""));
    GarageFixture g([](SaveStore& s) { s.SetInt(keys::totalCoins, 5000); });
    ShowOwned(g, c.category, c.number);
    const Color original = g.PaintOf(c.category, c.number);
    g.Call("ColorBtn", std::string("5"));
    if (c.buy) g.Call("ColorBuy");
    g.Call("ColorBtn", std::string("9"));  // a preview of a colour not bought
    ASSERT_TRUE(g.Call("CheckColorFuncMain"));
    if (c.buy) {
      ExpectColour(g.PaintOf(c.category, c.number), GarageFixture::Swatch(c.category, 5));
    } else if (c.category == 1 && c.number > 10) {
      // No factory paint for hill cars 11 to 15: the preview stays on the material.
      ExpectColour(g.PaintOf(c.category, c.number), CarSelection::PaletteColour(1, 9));
      (void)original;
    } else {
      ExpectColour(g.PaintOf(c.category, c.number), cat.Find(c.category, c.number)->model.bodyColor);
    }
  }
  // Sports car 4 carries its paint on the model object itself, the others on its first child.
  GarageFixture g;
  EXPECT_EQ(&g.paint[1][3]->gameObject(), g.cs->Cars2[3]);
  EXPECT_EQ(g.paint[1][2]->gameObject().transform.parent(), &g.cs->Cars2[2]->transform);
  EXPECT_TRUE(test::Content().vehicles.Find(2, 4)->model.paintOnModelRoot);
}

// The catalogue's body colours are the factory paints; hill cars 11 to 15 have none.
TEST(CarSelectionPaintTest, FactoryPaintsComeFromTheCatalogue) {
  GarageFixture g;
  const std::vector<std::optional<Color>>* paints[] = {&g.cs->FactoryColor, &g.cs->FactoryColor2, &g.cs->FactoryColor3};
  for (int c = 1; c <= 3; ++c) {
    ASSERT_EQ(paints[c - 1]->size(), static_cast<size_t>(VehicleCatalogue::kCategorySize[static_cast<size_t>(c - 1)]));
    for (int n = 1; n <= VehicleCatalogue::kCategorySize[static_cast<size_t>(c - 1)]; ++n) {
      const std::optional<Color>& paint = (*paints[c - 1])[static_cast<size_t>(n - 1)];
      EXPECT_EQ(paint.has_value(), c != 1 || n <= 10) << c << "/" << n;
      if (paint) ExpectColour(*paint, test::Content().vehicles.Find(c, n)->model.bodyColor);
    }
  }
  ExpectColour(*g.cs->FactoryColor3[2], Color{0.1254f, 0.2754f, 0.5882f, 1});
}

TEST(CarSelectionPaintTest, AColourNumberOutsideTheTwelveBuysNothing) {
  for (int32_t stored : {0, 13, -1}) {
    SCOPED_TRACE(stored);
    GarageFixture g([&](SaveStore& s) { s.SetInt(keys::ColorCount, stored); });
    ASSERT_TRUE(g.Call("ColorBuy"));
    EXPECT_EQ(g.store().GetInt(keys::totalCoins), 1000);
    ASSERT_TRUE(g.Call("ColorBtn", std::string("x")));
    ASSERT_TRUE(g.Call("ColorBtn", std::string("13")));
    EXPECT_EQ(g.store().GetInt(keys::ColorCount), stored);
  }
}

}  // namespace
}  // namespace sw
