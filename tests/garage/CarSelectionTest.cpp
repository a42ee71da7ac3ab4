// The garage: first visit, browsing, categories, buying with coins, Play's hand-over to the level
// map, the steering chooser and the volume, the pages it opens, and the stored numbers it meets
// out of range.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/GameSettings.h"
#include "garage/GarageFixture.h"
#include "platform/system/Url.h"

namespace sw {
namespace {

using test::GarageFixture;

// Two garages are built in turn: one on an empty save, which has to fill in the first choices
// itself, and one on a save seeded beforehand, whose values have to survive the start.
TEST(CarSelectionTest, AFirstVisitChoosesHillCarOneAndOwnsEachFirstVehicle) {
  {
  // The inner block destroys this garage before `again` is built, so two fixtures never live side
  // by side while CarSelection::instance names a single one of them.
  GarageFixture g;
  SaveStore& s = g.store();
  EXPECT_EQ(s.GetInt(keys::CarType), 1);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(s.GetInt(keys::CarSelected(c)), 1) << c;
    EXPECT_EQ(s.GetInt(keys::Ownership(c, 1)), 1) << c;
    // The running game's choice is held apart from the save, so both must agree after the first
    // visit.
    EXPECT_EQ(GameEnums::CurrentVehicle(c), 1) << c;
  }
  EXPECT_EQ(CarSelection::instance, g.cs);
  EXPECT_EQ(g.cs->TotalCoins->text, "1000");
  EXPECT_EQ(g.cs->PriceValue->text, "0 COINS");
  EXPECT_TRUE(GarageFixture::Shown(g.cs->PlayBtn));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->BuyBtn));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->Prev));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->Next));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->HandTouch));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->HandBg));
  // Comparing the whole list also proves that no second model is left switched on; the numbers
  // count from 1, as the save keys do.
  EXPECT_EQ(g.ActiveModels(1), std::vector<int>{1});
  EXPECT_TRUE(GarageFixture::Shown(g.cs->CARSOBJ1));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->CARSOBJ2));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->Black3));
  }
  // A garage seen before shows no hint, and keeps a first vehicle a save has revoked.
  GarageFixture again([](SaveStore& st) {
    st.SetInt(keys::CarType, 1);
    // A stored 0 and a missing key both read as 0 through GetInt, but only the missing one may be
    // filled in with 1. Seeding an explicit 0 tells the two apart.
    st.SetInt(keys::Ownership(2, 1), 0);
  });
  EXPECT_FALSE(GarageFixture::Shown(again.cs->HandTouch));
  EXPECT_EQ(again.store().GetInt(keys::Ownership(2, 1)), 0);  // only written when missing
}

// Each row presses Next one time fewer than its last number, because vehicle 1 is already on show:
// 14 presses lead from hill car 1 to 15, and 9 from sports car 1 to 10.
TEST(CarSelectionTest, BrowsingStopsAtEachCategorysLastVehicle) {
  const struct {
    const char* button;
    int category, presses, last;
  } cases[] = {{"HillCars", 1, 14, 15}, {"SportsCar", 2, 9, 10}, {"SedanCars", 3, 9, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    GarageFixture g;
    ASSERT_TRUE(g.Call("ButtonClickCar2", std::string(c.button)));
    for (int i = 0; i < c.presses; ++i) {
      ASSERT_TRUE(g.Click("Next"));
      EXPECT_TRUE(GarageFixture::Shown(g.cs->Prev));
      // The first press (i = 0) leaves vehicle 1 for vehicle 2, hence i + 2; the hill cars' last
      // press (i = 13) gives 15.
      EXPECT_EQ(g.ActiveModels(c.category), std::vector<int>{i + 2});  // exactly one model
      EXPECT_NEAR(g.cs->MainCarObj->transform.position().y, 0.5f, 1e-6);
    }
    EXPECT_EQ(GameEnums::CurrentVehicle(c.category), c.last);
    EXPECT_FALSE(GarageFixture::Shown(g.cs->Next));
    // The price is looked up in the catalogue instead of being written here, so a change of prices
    // there does not break this test.
    const std::string price = std::to_string(test::Content().vehicles.Find(c.category, c.last)->price);
    EXPECT_EQ(g.cs->PriceValue->text, price + " COINS");
    EXPECT_TRUE(GarageFixture::Shown(g.cs->BuyBtn));
    EXPECT_FALSE(GarageFixture::Shown(g.cs->PlayBtn));
    // Called by name past the end, it stays on the last vehicle.
    ASSERT_TRUE(g.Click("Next"));
    EXPECT_EQ(g.cs->ShownNumber(), c.last);
    // Back to the first: Prev hides there, and browsing stored nothing.
    for (int i = 0; i < c.presses; ++i) ASSERT_TRUE(g.Click("Prev"));
    EXPECT_FALSE(GarageFixture::Shown(g.cs->Prev));
    EXPECT_TRUE(GarageFixture::Shown(g.cs->Next));
    // Only browsing has happened since the category was opened, so the selection must still be the
    // first visit's 1. Storing the shown number is left to Play.
    EXPECT_EQ(g.store().GetInt(keys::CarSelected(c.category)), 1);
  }
}

// The comparison is strict: with exactly the price nothing is sold and the coins stay, while price
// + 1 buys the vehicle and leaves 1.
TEST(CarSelectionTest, BuyingTakesMoreCoinsThanThePriceAndSelectsNothing) {
  const int32_t price = test::Content().vehicles.Find(2, 3)->price;
  const struct {
    int32_t coins;
    bool bought;
    int32_t left;
  } cases[] = {{price, false, price}, {price + 1, true, 1}, {0, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    GarageFixture g;
    ASSERT_TRUE(g.Call("ButtonClickCar2", std::string("SportsCar")));
    // Two steps take sports car 1 to sports car 3, the vehicle whose price was read above; the two
    // numbers have to change together.
    g.Click("Next");
    g.Click("Next");
    // The coins are set after the garage has started, so the sale has to go by the stored amount
    // at the moment of the click and not by one remembered from the start.
    g.store().SetInt(keys::totalCoins, c.coins);
    // The popup is opened by hand so that its closing can be seen in both outcomes, sale and
    // refusal.
    g.cs->TryBuyPopup->SetActive(true);
    ASSERT_TRUE(g.Click("Buy"));
    EXPECT_EQ(g.store().GetInt(keys::Ownership(2, 3)), c.bought ? 1 : 0);
    EXPECT_EQ(g.store().GetInt(keys::totalCoins), c.left);
    EXPECT_EQ(g.LogLines("No Coins"), c.bought ? 0 : 1);
    EXPECT_FALSE(GarageFixture::Shown(g.cs->TryBuyPopup));
    EXPECT_EQ(GarageFixture::Shown(g.cs->PlayBtn), c.bought);
    EXPECT_EQ(GarageFixture::Shown(g.cs->BuyBtn), !c.bought);
    EXPECT_EQ(GarageFixture::Shown(g.cs->CoinCut), c.bought);
    if (c.bought) {
      EXPECT_EQ(g.cs->TotalCoins->text, "1");
    }
    // The coin effect goes off by itself after a delay, so time has to run before it is checked.
    // On a refusal it was never on, and the check holds as well.
    g.Seconds(0.8);
    EXPECT_FALSE(GarageFixture::Shown(g.cs->CoinCut));
    EXPECT_EQ(g.store().GetInt(keys::CarType), 2);  // the category button's, not the purchase's
    EXPECT_EQ(g.store().GetInt(keys::CarSelected(2)), 1);
    // Bought, it is not sold twice.
    g.store().SetInt(keys::totalCoins, price + 1);
    g.Click("Buy");
    // The refilled purse would pay for another sale, so only ownership can keep it at price + 1.
    // In the refused rows this second click is the first real sale and leaves price + 1 - price =
    // 1, which shows that a refusal does not block a later purchase.
    EXPECT_EQ(g.store().GetInt(keys::totalCoins), c.bought ? price + 1 : 1);
  }
}

// Without a trial, Play also copies category 2 and vehicle 3 into the try-it keys and the category
// into PrevCarType. While the category's trial flag is 1 those keys are left alone and read 0, yet
// the ordinary selection is stored either way.
TEST(CarSelectionTest, PlayStoresTheShownVehicleAndOpensTheLevelMap) {
  const struct {
    const char* name;
    int32_t trial;  // "TrialCar2" before Play
    int32_t forTryIt, prevType;
  } cases[] = {{"no trial running", 0, 2, 2}, {"during a trial of the category", 1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Ownership is seeded before the garage starts, because Play hands over owned vehicles only.
    GarageFixture g([&](SaveStore& s) { s.SetInt(keys::Ownership(2, 3), 1); });
    ASSERT_TRUE(g.Call("ButtonClickCar2", std::string("SportsCar")));
    g.Click("Next");
    g.Click("Next");
    g.store().SetInt(keys::TrialCar(2), c.trial);
    ASSERT_TRUE(g.Click("Play"));
    EXPECT_TRUE(GarageFixture::Shown(g.cs->LoadingBg));
    EXPECT_EQ(g.store().GetInt(keys::CarType), 2);
    EXPECT_EQ(g.store().GetInt(keys::CarSelected(2)), 3);
    EXPECT_EQ(g.store().GetInt(keys::CarTypeForTryIt), c.forTryIt);
    EXPECT_EQ(g.store().GetInt(keys::CarSelectedForTryIt), c.forTryIt ? 3 : 0);
    EXPECT_EQ(g.store().GetInt(keys::PrevCarType), c.prevType);
    // Play only asks for the level map; the scene changes on the next frame. The checks that go
    // through g.cs therefore come before this step.
    g.Frames(1);
    EXPECT_EQ(g.e->activeSceneName(), SceneNames::LevelSelection);
  }
  // A vehicle that is not owned is never handed over, even when Play is called by name.
  GarageFixture g;
  g.Click("Next");
  // The call returns true although nothing is handed over: the result says that the operation was
  // found and run, not that it had an effect. The refusal shows in the unchanged selection and in
  // the absence of a pending scene load.
  ASSERT_TRUE(g.Click("Play"));
  EXPECT_EQ(g.store().GetInt(keys::CarSelected(1)), 1);
  EXPECT_FALSE(g.e->sceneLoadPending());
}

TEST(CarSelectionTest, TheTabsShowTheirPanels) {
  // Starting with the sedans makes the colour tab choose ColorData3. ColorData must then stay
  // hidden, which proves that the panel follows the category.
  GarageFixture g([](SaveStore& s) { s.SetInt(keys::CarType, 3); });
  ASSERT_TRUE(g.Click("Coloring"));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->ColorData3));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->ColorData));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->ObjNxtPrv));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->PlayBtnBlack));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->HomeBlack));
  // The tabs are pressed one after another in the same garage, so each step also checks that the
  // panel opened by the step before has been closed.
  ASSERT_TRUE(g.Click("NewGames"));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->CarType));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->ColorData3));
  ASSERT_TRUE(g.Click("Home"));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->HomeBlack));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->ObjNxtPrv));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->CarType));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->ColorsBlack));
  // An unowned vehicle cannot be painted: the notice shows for 2 s and no tab changes.
  g.Click("Next");
  ASSERT_TRUE(g.Click("Coloring"));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->FirstBuy));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->ColorData3));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->HomeBlack));
  // A little more than the notice's 2 s, so that frame rounding cannot leave it showing.
  g.Seconds(2.1);
  EXPECT_FALSE(GarageFixture::Shown(g.cs->FirstBuy));
  // "CarTypes" opens the category panel.
  ASSERT_TRUE(g.Call("ButtonClickCar2", std::string("CarTypes")));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->CarTypeGO));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->Prev));
}

TEST(CarSelectionTest, TheSettingsPanelStoresTheVolumeWhileOpen) {
  GarageFixture g([](SaveStore& s) { s.SetFloat(keys::Volume, 0.25f); });
  Slider* slider = g.cs->VolumeSlider->GetComponent<Slider>();
  // The slider runs opposite to the stored number: it shows 1 - 0.25 = 0.75, and a slider at 0.4
  // is stored as 0.6.
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  slider->SetValue(0.4f);
  g.Frames(3);
  EXPECT_FLOAT_EQ(g.store().GetFloat(keys::Volume), 0.25f);  // closed: not stored
  ASSERT_TRUE(g.Click("Settings"));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->AllUi));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->PopUpBg));
  // The value is taken over as frames run with the panel open. Opening does not reset the slider,
  // so the 0.4 set while it was closed is what gets stored now.
  g.Frames(3);
  EXPECT_FLOAT_EQ(g.store().GetFloat(keys::Volume), 0.6f);
  ASSERT_TRUE(g.Click("CloseSettings"));
  slider->SetValue(0.9f);
  g.Frames(3);
  // Had the closed panel still been storing, the slider's 0.9 would have turned the 0.6 into 0.1.
  EXPECT_FLOAT_EQ(g.store().GetFloat(keys::Volume), 0.6f);
  EXPECT_TRUE(GarageFixture::Shown(g.cs->AllUi));
}

// Layouts 0 to 3 stand for A to D and the steps wrap at both ends. A stored 9 is first taken as D
// (3), so two presses of Next go to A and then B, and OK stores 1.
TEST(CarSelectionTest, TheSteeringChooserStepsRoundAndStoresOnOk) {
  const struct {
    const char* name;
    int32_t stored;
    std::vector<const char*> presses;
    const char* shown;     // caption after the presses
    int32_t storedAfter;  // "Stearing" after OK
  } cases[] = {
      {"Prev on A shows D", 0, {"StearingPrev"}, "STEERING D", 3},
      {"Next on D shows A", 3, {"StearingNext"}, "STEERING A", 0},
      {"a stored layout out of range is D", 9, {"StearingNext", "StearingNext"}, "STEERING B", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GarageFixture h([&](SaveStore& s) { s.SetInt(keys::Stearing, c.stored); });
    ASSERT_TRUE(h.Call("SettingsBtns", std::string("ControllersBtn")));
    EXPECT_TRUE(GarageFixture::Shown(h.cs->StearingBg));
    for (const char* p : c.presses) ASSERT_TRUE(h.Call("SettingsBtns", std::string(p)));
    EXPECT_EQ(h.cs->StearingTextABCD->text, c.shown);
    // The presses change only what is shown, so the save still holds even the out-of-range 9 until
    // OK is pressed.
    EXPECT_EQ(h.store().GetInt(keys::Stearing), c.stored);  // not stored before OK
    int shownPictures = 0;
    // Each activeSelf() adds 0 or 1, so the sum catches a picture left on from an earlier step as
    // well as none showing at all.
    for (GameObject* p : {h.cs->StearingA, h.cs->StearingB, h.cs->StearingC, h.cs->StearingD}) shownPictures += p->activeSelf();
    EXPECT_EQ(shownPictures, 1);
    ASSERT_TRUE(h.Call("SettingsBtns", std::string("OkSelectStearing")));
    EXPECT_EQ(h.store().GetInt(keys::Stearing), c.storedAfter);
    EXPECT_FALSE(GarageFixture::Shown(h.cs->StearingBg));
  }
}

TEST(CarSelectionTest, OnlyHttpPagesAreOpenedAndAsOneArgument) {
  std::vector<std::string> opened;
  // The replacement opener only records what it is given, so no browser starts during the test.
  SetUrlOpenerForTests([&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  const struct {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://stuntway.example/privacy?lang=en&v=2", true},
      {"http://stuntway.example/terms", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"", false},
      {"https://x.example/a; rm -rf ~", false},  // a space: never a shell's words either
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    for (const char* op : {"PrivacyPolicyLink", "TermsConditionBtn"}) {
      // A new garage for each operation starts the count of log lines afresh; with a shared one,
      // the second refusal would count 2.
      GarageFixture g;
      // The addresses are put on the component directly, past the settings reader, so this covers
      // the check made at the moment of opening.
      g.cs->privacyPolicyUrl = c.url;
      g.cs->termsUrl = c.url;
      opened.clear();
      ASSERT_TRUE(g.Call(op));
      // The whole list is compared: an accepted address arrives once and unchanged, its ? and &
      // included, and a refused one never reaches the opener.
      EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
      EXPECT_EQ(g.LogLines("page is not opened"), c.opens ? 0 : 1);
    }
  }
  // The opener is taken off again because it refers to `opened`, which dies with this test; a
  // later call through it would write to a destroyed vector.
  SetUrlOpenerForTests({});
}

// The settings file names the pages; anything a browser could run, or that is not a web page,
// is a content error at its place in the file.
TEST(CarSelectionTest, TheSettingsNameOnlyWebPages) {
  const std::string path = testing::TempDir() + "stuntway-garage-settings.json";
  const struct {
    const char* fields;
    const char* error;  // part of the message; empty when it loads
  } cases[] = {
      {R"("privacyPolicyUrl": "https://a.example/p", "termsUrl": "http://a.example/t")", ""},
      {R"("termsUrl": "https://a.example/t")", ""},
      {R"x("privacyPolicyUrl": "javascript:alert(1)")x", "$.privacyPolicyUrl: expected an http or https URL"},
      {R"("termsUrl": "file:///etc/passwd")", "$.termsUrl: expected an http or https URL"},
      {R"("termsUrl": "")", "$.termsUrl: expected an http or https URL: the URL is empty"},
      {R"("termsUrl": 7)", "$.termsUrl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before it is read. Each row overwrites the file of the row before.
    std::ofstream(path) << R"({"advertisingAppKey": "00ff00aa", )" << c.fields << "}";
    std::string error;
    const std::optional<GameSettings> settings = ReadGameSettings(error, path);
    EXPECT_EQ(settings.has_value(), *c.error == '\0') << error;
    if (!settings) {
      // Only part of the message is matched: the field's path and, in most rows, the reason. The
      // rest of the wording may change freely.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  const GameSettings& shipped = test::Content().settings;
  EXPECT_TRUE(IsOpenableUrl(shipped.privacyPolicyUrl)) << shipped.privacyPolicyUrl;
  EXPECT_TRUE(IsOpenableUrl(shipped.termsUrl)) << shipped.termsUrl;
}

TEST(CarSelectionTest, ThePopupsAndExit) {
  GarageFixture g;
  const struct {
    const char* op;
    // A pointer to member lets each row name the popup it affects, to be looked up on the live
    // garage in the loop.
    GameObject* CarSelection::*popup;
    bool shown;
  } steps[] = {
      {"PrivacyPolicyBtn", &CarSelection::PrivacyBg, true}, {"Acceptbtn", &CarSelection::PrivacyBg, false},
      {"ExitBtn", &CarSelection::ExitPopup, true},          {"ExitNo", &CarSelection::ExitPopup, false},
  };
  // The rows share one garage and depend on their order: each closing row needs the popup that the
  // row before it opened.
  for (const auto& s : steps) {
    ASSERT_TRUE(g.Call(s.op));
    EXPECT_EQ(GarageFixture::Shown(g.cs->*s.popup), s.shown) << s.op;
  }
  // Opening the exit popup and answering no must not have asked to quit, so this is checked before
  // ExitYes.
  EXPECT_FALSE(g.e->quitRequested());
  ASSERT_TRUE(g.Call("ExitYes"));
  EXPECT_TRUE(g.e->quitRequested());
}

// Numbers read from the save that pick a vehicle are held within the catalogue.
TEST(CarSelectionTest, StoredNumbersOutOfRangeShowASoundVehicle) {
  const struct {
    const char* name;
    int32_t carType, selected;  // "CarType" and that category's selection key
    int category, shown;
  } cases[] = {
      {"category 7 reads as sedans", 7, 4, 3, 4},
      {"selection 0", 1, 0, 1, 1},
      {"selection past the category", 2, 11, 2, 1},
      {"negative selection", 3, -3, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GarageFixture g([&](SaveStore& s) {
      s.SetInt(keys::CarType, c.carType);
      // This repeats the garage's own reading of the category, in which anything but 1 or 2 means
      // sedans. The selection must go under the key the garage will read: with CarType 7, the 4 is
      // stored for category 3 and sedan 4 shows.
      const int category = c.carType == 1 || c.carType == 2 ? c.carType : 3;
      s.SetInt(keys::CarSelected(category), c.selected);
    });
    EXPECT_EQ(g.cs->ShownCategory(), c.category);
    EXPECT_EQ(g.cs->ShownNumber(), c.shown);
    EXPECT_EQ(g.ActiveModels(c.category), std::vector<int>{c.shown});
    g.Click("Next");
    // Browsing has to go on from the corrected number, not the stored one: a sports selection of
    // 11 shows 1, and Next then gives 2.
    EXPECT_EQ(g.cs->ShownNumber(), c.shown + 1);
  }
}

TEST(CarSelectionTest, ScalingGivesTheTurntableTheShownVehiclesSize) {
  const struct {
    const char* button;
    int nexts;
    float scale;
  } cases[] = {{"HillCars", 8, 1.25f}, {"HillCars", 12, 3.0f}, {"SportsCar", 0, 1.0f}, {"SedanCars", 9, 1.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " +" + std::to_string(c.nexts));
    GarageFixture g;
    // The start size of 3 differs from every size the other rows expect, so a skipped write is
    // noticed. Twelve steps lead to hill car 13, which leaves the 3 as it is; eight lead to hill
    // car 9, which sets 1.25.
    g.cs->MainCarObj->transform.localScale = {3, 3, 3};
    g.Call("ButtonClickCar2", std::string(c.button));
    for (int i = 0; i < c.nexts; ++i) g.Click("Next");
    ASSERT_TRUE(g.Call("Scaling"));
    EXPECT_FLOAT_EQ(g.cs->MainCarObj->transform.localScale.y, c.scale);  // hill cars 11-15 keep it
  }
}

// Every public operation is reached by its name, as buttons and the console reach it.
TEST(CarSelectionTest, EveryOperationIsCallableByName) {
  GarageFixture g;
  const TypeInfo& type = CarSelection::StaticType();
  const std::vector<std::pair<const char*, ArgType>> expected = {
      {"ButtonClick", ArgType::String}, {"ButtonClickCar2", ArgType::String}, {"SettingsBtns", ArgType::String},
      {"Scaling", ArgType::None},       {"PrivacyPolicyBtn", ArgType::None},  {"Acceptbtn", ArgType::None},
      {"PrivacyPolicyLink", ArgType::None}, {"TermsConditionBtn", ArgType::None}, {"ExitBtn", ArgType::None},
      {"ExitNo", ArgType::None},        {"ExitYes", ArgType::None},           {"CoinCutOff", ArgType::None},
      {"RunBuy", ArgType::None},        {"OffTryText", ArgType::None},        {"tryItOff", ArgType::None},
      {"ColorBtn", ArgType::String},    {"ColorBuy", ArgType::None},          {"CheckColorFunction", ArgType::None},
      {"CheckColorFuncMain", ArgType::None}, {"GiftBoxBtn", ArgType::String}, {"OffGiftText", ArgType::None},
      {"LateThanks", ArgType::None},    {"OffVideoText", ArgType::None},      {"GiftTextOff", ArgType::None},
      {"OffTouch", ArgType::None},      {"StopCamReset", ArgType::None},
  };
  // Equal counts, together with each expected name being found below, mean that the table holds
  // these operations and no others. Adding or removing one requires a change to this list.
  EXPECT_EQ(type.operations.size(), expected.size());
  for (const auto& [name, arg] : expected) {
    const OperationInfo* op = type.Find(name);
    ASSERT_NE(op, nullptr) << name;
    EXPECT_EQ(op->argType, arg) << name;
  }
  // What `call CarSelection.ColorBtn "3"` reaches.
  ASSERT_TRUE(g.Call("ColorBtn", std::string("3")));
  EXPECT_EQ(g.store().GetInt(keys::ColorCount), 3);
  // The argument's type must match the declared one; an int is not converted to text, and the call
  // reports false.
  EXPECT_FALSE(g.Call("ColorBtn", 3));  // an int is not a swatch name
  EXPECT_FALSE(g.Call("CameraView"));    // reached through ButtonClick only
  const TypeInfo& cam = CameraMove::StaticType();
  ASSERT_NE(cam.Find("checkBowTouchArea"), nullptr);
  ASSERT_NE(cam.Find("CheckForDrag"), nullptr);
  // The camera's operations take a bool, and their effect is read back from its fields, which
  // proves that the argument reached the method.
  ASSERT_TRUE(g.orbit->CallOperation("checkBowTouchArea", false));
  EXPECT_FALSE(g.orbit->TouchArea);
  EXPECT_EQ(g.LogLines("Touch Area : false"), 1);
  ASSERT_TRUE(g.orbit->CallOperation("CheckForDrag", true));
  EXPECT_TRUE(g.orbit->isOnDownStrip);
}

}  // namespace
}  // namespace sw
