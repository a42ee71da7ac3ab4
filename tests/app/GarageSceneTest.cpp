// The garage "Upgrade" as the game builds it: on a headless engine with the shipped content, its
// interface laid out and shaped in every language, and through the console.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "app/Game.h"
#include "core/GameEnums.h"
#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "garage/CameraMove.h"
#include "garage/CarSelection.h"
#include "garage/GarageUi.h"
#include "level/CarTiersOn.h"
#include "level/OnOffCar.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/EngineFixture.h"
#include "platform/text/TextShaper.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/Canvas.h"
#include "scenes/Scenes.h"
#include "startup/Langauge.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

// The content is loaded on the first call and shared by the tests of this process. It lives in a
// static, so the reference stays good for the engines that are built with it.
const GameContent& Content() {
  static const std::optional<GameContent> content = [] {
    std::string error;
    auto c = LoadGameContent(error);
    EXPECT_TRUE(c) << error;
    return c;
  }();
  return *content;
}

// The garage built on a headless engine after `setup` wrote the store, two frames in (the
// wheels' own first run comes 0.01 s after the start).
struct Garage {
  test::TestEngine e;
  std::vector<std::string> errors;
  bool loaded = false;

  // The order matters. The physics and the scenes are registered before the load that needs them,
  // and `setup` writes the store before it too, so that the stored values are there while the
  // scene is being built.
  template <class F>
  explicit Garage(F setup) {
    e->AdoptFixedStepSystem(std::make_unique<PhysicsWorld>(*e));
    RegisterScenes(*e, Content());
    setup(e->store());
    // The result is kept and not asserted, because GoogleTest's ASSERT macros return from the
    // function and cannot be used in a constructor. A test checks `loaded` first and finds the
    // reasons in `errors`.
    loaded = e->LoadSceneNow(SceneNames::Upgrade, &errors);
    e.Frames(2);
  }
  Garage() : Garage([](SaveStore&) {}) {}

  // Hidden objects are found as well, which lets the tests look at closed panels and at buttons
  // that are not shown.
  GameObject* Object(const std::string& name) const { return e.engine->FindIncludingInactive(name); }
  // An object under a hidden parent counts as hidden, and so does a name that finds nothing.
  // EXPECT_FALSE on a misspelt name would therefore pass.
  bool Active(const std::string& name) const {
    GameObject* go = Object(name);
    return go && go->activeInHierarchy();
  }
  // Taps a button as a finger would: it must be shown and usable.
  bool Press(const std::string& name) {
    GameObject* go = Object(name);
    Button* b = go ? go->GetComponent<Button>() : nullptr;
    // A button that is missing, disabled or hidden is refused without being pressed, so tests must
    // open a panel before they press what is on it.
    if (!b || !b->interactable || !go->activeInHierarchy()) return false;
    const bool pressed = b->Press();
    // One frame lets the effects of the press settle before the caller looks at them.
    e.Frames(1);
    return pressed;
  }
  // Takes either a key such as "escape" or a named button such as "Submit" and sends it to the
  // matching setter. The input is held for one frame and released for another, so the same input
  // given twice in a row makes two separate presses.
  void Tap(const std::string& input) {
    const bool key = Input::IsKnownKey(input);
    key ? e->input().SetKey(input, true) : e->input().SetButton(input, true);
    e.Frames(1);
    key ? e->input().SetKey(input, false) : e->input().SetButton(input, false);
    e.Frames(1);
  }
  // Searches from the newest event back and returns the name in the first button event it meets,
  // or an empty string if there was none. The 8 is the length of the searched "name":" part, and
  // the name runs to the next quote.
  std::string LastButton() const {
    for (auto it = e.events.rbegin(); it != e.events.rend(); ++it)
      if (it->find("\"event\":\"button\"") != std::string::npos) {
        const size_t at = it->find("\"name\":\"") + 8;
        return it->substr(at, it->find('"', at) - at);
      }
    return "";
  }
  // Counts over the events gathered so far, those of the scene's loading included.
  int Warnings() const {
    return static_cast<int>(std::count_if(e.events.begin(), e.events.end(), [](const std::string& line) {
      return line.find("\"warning\"") != std::string::npos;
    }));
  }
  // The display models of every category that are shown.
  std::vector<GameObject*> ShownModels() const {
    std::vector<GameObject*> shown;
    // Reads the lists of the garage that is loaded now, so the scene must have loaded. The result
    // follows the order of the three categories, and empty elements are passed over.
    CarSelection* cars = CarSelection::instance;
    for (const auto* list : {&cars->Cars, &cars->Cars2, &cars->Cars3})
      for (GameObject* m : *list)
        if (m && m->activeInHierarchy()) shown.push_back(m);
    return shown;
  }
};

// The main and the popups' buttons, and what each calls first (the controls that change the
// vehicle call the dressing after it).
struct BindingCase {
  // Null in the rows for the colour swatches, whose names the test makes up itself.
  const char* button;
  const char* component;
  const char* operation;
  // Compared with the argument the binding resolved to; {} stands for an operation called without
  // one.
  OpArg arg;
  bool dresses = false;  // then Scaling, CheckColorFuncMain, CheckColorFunction, CarTiersOn.Run
};

std::vector<BindingCase> BindingCases() {
  std::vector<BindingCase> cases = {
      {"Next", "CarSelection", "ButtonClick", std::string("Next"), true},
      {"Prev", "CarSelection", "ButtonClick", std::string("Prev"), true},
      {"BuyBtn", "CarSelection", "ButtonClick", std::string("Buy")},
      {"PlayBtn", "CarSelection", "ButtonClick", std::string("Play")},
      {"TrialBtn", "CarSelection", "ButtonClick", std::string("TrialVideo")},
      {"Home", "CarSelection", "ButtonClick", std::string("Home")},
      {"Coloring", "CarSelection", "ButtonClick", std::string("Coloring")},
      {"NewGames", "CarSelection", "ButtonClick", std::string("NewGames")},
      {"SettingsBtn", "CarSelection", "ButtonClick", std::string("Settings")},
      {"CloseSettings", "CarSelection", "ButtonClick", std::string("CloseSettings")},
      {"GiftButton", "CarSelection", "ButtonClick", std::string("Gift")},
      {"CameraBtn", "CarSelection", "ButtonClick", std::string("CameraView")},
      {"BackFromCam", "CarSelection", "ButtonClick", std::string("BackCameraView")},
      {"WatchVideoAd", "CarSelection", "ButtonClick", std::string("WatchVideoAd")},
      {"CloseAd", "CarSelection", "ButtonClick", std::string("CloseAd")},
      {"FreeCoinsBtn", "GarageUiControl", "OpenCoinOffer", {}},
      {"CarTypes", "CarSelection", "ButtonClickCar2", std::string("CarTypes")},
      {"HillCars", "CarSelection", "ButtonClickCar2", std::string("HillCars"), true},
      {"SportsCar", "CarSelection", "ButtonClickCar2", std::string("SportsCar"), true},
      {"SedanCars", "CarSelection", "ButtonClickCar2", std::string("SedanCars"), true},
      {"ControllersBtn", "CarSelection", "SettingsBtns", std::string("ControllersBtn")},
      {"StearingPrev", "CarSelection", "SettingsBtns", std::string("StearingPrev")},
      {"StearingNext", "CarSelection", "SettingsBtns", std::string("StearingNext")},
      {"OkSelectStearing", "CarSelection", "SettingsBtns", std::string("OkSelectStearing")},
      {"LanguageLeft", "Langauge", "LeftClick", {}},
      {"LanguageRight", "Langauge", "RightClick", {}},
      {"QualityLeft", "Langauge", "QualityLeft", {}},
      {"QualityRight", "Langauge", "QualityRight", {}},
      {"CloseBox", "CarSelection", "GiftBoxBtn", std::string("ClickOnGift")},
      {"MoreGiftBtn", "CarSelection", "GiftBoxBtn", std::string("MoreGift")},
      {"NoThanksBtn", "CarSelection", "GiftBoxBtn", std::string("NoThanks")},
      {"Closebtn", "CarSelection", "GiftTextOff", {}},
      {"TryBuyBtn", "CarSelection", "ButtonClick", std::string("Buy")},
      {"tryItOff", "CarSelection", "tryItOff", {}},
      {"PrivacyBtn", "CarSelection", "PrivacyPolicyBtn", {}},
      {"PrivacyPolicyLink", "CarSelection", "PrivacyPolicyLink", {}},
      {"TermsConditionBtn", "CarSelection", "TermsConditionBtn", {}},
      {"Acceptbtn", "CarSelection", "Acceptbtn", {}},
      {"ExitNo", "CarSelection", "ExitNo", {}},
      {"ExitYes", "CarSelection", "ExitYes", {}},
      {"PriceBtn", "CarSelection", "ColorBuy", {}},
      {"PriceBtn2", "CarSelection", "ColorBuy", {}},
      {"PriceBtn3", "CarSelection", "ColorBuy", {}},
  };
  // Adds 36 rows, one for each swatch. The argument is the number within the category alone, so
  // Swatch3_12 passes "12". The test builds its list of swatch names with the same two loops, and
  // the two orders must stay the same because they are matched by position.
  for (int c = 1; c <= 3; ++c)
    for (int k = 1; k <= 12; ++k)
      cases.push_back({nullptr, "CarSelection", "ColorBtn", std::to_string(k)});
  return cases;
}

TEST(GarageScene, EveryButtonCallsTheOperationItsNameSaysAndEveryBindingResolves) {
  Garage g;
  ASSERT_TRUE(g.loaded) << (g.errors.empty() ? "" : g.errors[0]);
  EXPECT_EQ(g.Warnings(), 0) << "a binding waits, or the scene warned";
  std::vector<std::string> swatches;
  for (int c = 1; c <= 3; ++c)
    for (int k = 1; k <= 12; ++k) swatches.push_back("Swatch" + std::to_string(c) + "_" + std::to_string(k));
  std::vector<BindingCase> cases = BindingCases();
  size_t swatch = 0;
  for (BindingCase& c : cases) {
    // The index moves on only for a row without a name, which keeps the swatch names in step with
    // their rows.
    const std::string name = c.button ? c.button : swatches[swatch++];
    SCOPED_TRACE(name);
    GameObject* go = g.Object(name);
    ASSERT_TRUE(go) << "no button " << name;
    auto* button = go->GetComponent<Button>();
    ASSERT_TRUE(button);
    ASSERT_FALSE(button->onClick.empty());
    // Only the first call is compared with the table. Further calls are checked below for the rows
    // marked `dresses`.
    const Binding& b = button->onClick[0];
    EXPECT_EQ(b.component, c.component);
    ASSERT_TRUE(b.resolvedOp);
    EXPECT_EQ(b.resolvedOp->name, c.operation);
    EXPECT_EQ(b.resolvedArg, c.arg);
    if (c.dresses) {
      // Five calls are the operation itself and the four that dress the vehicle, and the order is
      // checked too: the dressing has to follow the change of vehicle to act on the new one.
      ASSERT_EQ(button->onClick.size(), 5u);
      const char* dressing[4] = {"Scaling", "CheckColorFuncMain", "CheckColorFunction", "Run"};
      for (size_t i = 0; i < 4; ++i) EXPECT_EQ(button->onClick[i + 1].operation, dressing[i]);
      EXPECT_EQ(button->onClick[4].component, "CarTiersOn");
    }
  }
  // Every binding of every button resolves; every button with bindings is in the table, the
  // rest are backdrops that stop taps.
  std::vector<Button*> all;
  // `true` takes in the hidden buttons, which here are those of the closed popups.
  g.Object("GarageCanvas")->GetComponentsInChildren(all, true);
  for (Button* b : all) {
    for (const Binding& binding : b->onClick)
      EXPECT_TRUE(binding.resolvedOp) << b->gameObject().Path() << " -> " << binding.component << "." << binding.operation;
    const std::string& name = b->gameObject().name;
    // This is the check in the other direction: a button added to the scene with a call on it
    // fails until it gets a row in the table.
    const bool listed = std::any_of(cases.begin(), cases.end(), [&](const BindingCase& c) { return c.button && name == c.button; }) ||
                        std::find(swatches.begin(), swatches.end(), name) != swatches.end();
    EXPECT_TRUE(listed || b->onClick.empty()) << b->gameObject().Path() << " is not in the table";
  }
}

TEST(GarageScene, TheSceneFillsEveryFieldOfTheGarage) {
  Garage g;
  ASSERT_TRUE(g.loaded);
  CarSelection* cars = CarSelection::instance;
  ASSERT_TRUE(cars);
  // The fields are gathered in an array so that one loop can test them. A failure names only the
  // index, counted from 0 in the order written here.
  const GameObject* objects[] = {
      cars->CARSOBJ1,  cars->CARSOBJ2,   cars->CARSOBJ3,      cars->Black1,       cars->Black2,      cars->Black3,
      cars->MainCarObj, cars->PlayBtn,   cars->BuyBtn,        cars->Next,         cars->Prev,        cars->ObjNxtPrv,
      cars->AllUi,     cars->PopUpBg,    cars->SettingsBg,    cars->StearingBg,   cars->VolumeSlider, cars->StearingA,
      cars->StearingB, cars->StearingC,  cars->StearingD,     cars->HomeBlack,    cars->ColorsBlack, cars->NewGamesBlack,
      cars->CarType,   cars->CarTypeGO,  cars->ColorData,     cars->ColorData2,   cars->ColorData3,  cars->PlayBtnBlack,
      cars->PriceBtn,  cars->PriceBtn2,  cars->PriceBtn3,     cars->CoinCut,      cars->FirstBuy,    cars->LoadingBg,
      cars->TryBuyPopup, cars->TryCarText, cars->PrivacyBg,   cars->ExitPopup,    cars->GiftButton,  cars->GiftText,
      cars->CloseBox,  cars->OpenBox,    cars->Closebtn,      cars->MoreGiftBtn,  cars->NoThanksBtn, cars->WatchVideoText,
      cars->WatchCarAd, cars->HandTouch, cars->HandBg,        cars->HandMove,     cars->MainCam,     cars->BackFromCam};
  for (size_t i = 0; i < std::size(objects); ++i) EXPECT_TRUE(objects[i]) << "object field " << i;
  const Text* texts[] = {cars->TotalCoins, cars->PriceValue, cars->StearingAtxt, cars->StearingBtxt, cars->StearingCtxt,
                         cars->StearingDtxt, cars->StearingTextABCD, cars->Timmer, cars->InTimmer, cars->TextOfWonCoins};
  for (size_t i = 0; i < std::size(texts); ++i) EXPECT_TRUE(texts[i]) << "text field " << i;
  EXPECT_TRUE(cars->VolumeSlider->GetComponent<Slider>());
  EXPECT_TRUE(cars->GiftButton->GetComponent<Animator>());
  EXPECT_TRUE(cars->CloseBox->GetComponent<Button>());
  EXPECT_TRUE(cars->MainCam->GetComponent<Camera>());
  EXPECT_EQ(cars->MainCam->tag, "MainCamera");
  auto* orbit = cars->MainCam->GetComponent<CameraMove>();
  ASSERT_TRUE(orbit);
  EXPECT_TRUE(orbit->target);
  EXPECT_EQ(orbit->HandMove, cars->HandMove);

  // The catalogue: every model, price and lock, element n - 1 for vehicle n, and the wheels.
  const struct {
    const std::vector<GameObject*>* models;
    const std::vector<int32_t>* prices;
    const std::vector<GameObject*>* locks;
  } categories[3] = {{&cars->Cars, &cars->Price, &cars->Cars1Locks},
                     {&cars->Cars2, &cars->Price2, &cars->Cars2Locks},
                     {&cars->Cars3, &cars->Price3, &cars->Cars3Locks}};
  CarTiersOn* tyres = CarTiersOn::instance;
  ASSERT_TRUE(tyres);
  // The first index is the category less one, the second the wheel in the order front left, front
  // right, rear left, rear right.
  const std::vector<GameObject*>* wheels[3][4] = {{&tyres->JeepFL, &tyres->JeepFR, &tyres->JeepRL, &tyres->JeepRR},
                                                  {&tyres->SportsFL, &tyres->SportsFR, &tyres->SportsRL, &tyres->SportsRR},
                                                  {&tyres->SedanFL, &tyres->SedanFR, &tyres->SedanRL, &tyres->SedanRR}};
  for (int c = 1; c <= 3; ++c) {
    SCOPED_TRACE(c);
    const auto& cat = categories[c - 1];
    // The expected size comes from the catalogue, so a vehicle added there has to appear in the
    // scene's lists as well.
    const size_t count = static_cast<size_t>(Content().vehicles.CountIn(c));
    ASSERT_EQ(cat.models->size(), count);
    ASSERT_EQ(cat.prices->size(), count);
    for (size_t i = 0; i < count; ++i) {
      // The catalogue counts vehicles from 1 and the lists from 0, so element 0 is compared with
      // vehicle 1.
      const VehicleSpec* entry = Content().vehicles.Find(c, static_cast<int>(i) + 1);
      ASSERT_TRUE((*cat.models)[i]);
      EXPECT_EQ((*cat.models)[i]->name, entry->name);
      EXPECT_EQ((*cat.prices)[i], entry->price);
      for (int w = 0; w < 4; ++w) {
        ASSERT_EQ(wheels[c - 1][w]->size(), count);
        ASSERT_TRUE((*wheels[c - 1][w])[i]);
        // The wheel must hang directly under its own model. This catches a wheel list that is in a
        // different order from the models.
        EXPECT_EQ((*wheels[c - 1][w])[i]->transform.parent(), &(*cat.models)[i]->transform);
      }
    }
    // The locks belong to the 12 colours of a category and not to its vehicles, so their number
    // does not follow `count`.
    ASSERT_EQ(cat.locks->size(), 12u);
    for (GameObject* lock : *cat.locks) {
      ASSERT_TRUE(lock);
      // The swatch, whose colour a bought colour stores, is the lock's parent's image.
      ASSERT_TRUE(lock->transform.parent());
      EXPECT_TRUE(lock->transform.parent()->gameObject().GetComponent<Image>());
    }
  }
  EXPECT_EQ(cars->privacyPolicyUrl, Content().settings.privacyPolicyUrl);
  EXPECT_EQ(cars->termsUrl, Content().settings.termsUrl);
}

// Every text of the garage's and the settings' slots is the localiser's, in the stored language.
TEST(GarageScene, TheLocaliserWritesEveryTextOfTheGarageInTheStoredLanguage) {
  // The language has to be in the store before the garage is built, so each one gets a garage of
  // its own.
  for (int language : {1, 6, 12, 15}) {
    SCOPED_TRACE(language);
    Garage g([&](SaveStore& s) { s.SetInt(keys::Langauge, language); });
    ASSERT_TRUE(g.loaded);
    Langauge* lang = Langauge::instance;
    ASSERT_TRUE(lang);
    const SaveStore& s = g.e->store();
    // The position in the table doubles as the slot's value, which is why the index can be cast to
    // Slot.
    for (size_t i = 0; i < slotTable.size(); ++i) {
      const auto slot = static_cast<Slot>(i);
      const SlotInfo& info = GetSlotInfo(slot);
      if (info.scope != SlotScope::Garage && info.scope != SlotScope::SettingsPanel) continue;
      SCOPED_TRACE(std::string(info.name));
      Text* text = lang->Field(slot);
      // The settings name the layout in the chooser only.
      if (slot == Slot::OutStearingType) {
        EXPECT_FALSE(text);
        continue;
      }
      ASSERT_TRUE(text);
      // Some words depend on the quality and the gift's price, so both are taken from the store as
      // it stands after the load and not assumed here.
      EXPECT_EQ(text->text, SlotText(language, slot, s.GetInt(keys::Quality), s.GetInt(keys::GiftPrice)));
    }
    // A second label of a slot's word follows it.
    EXPECT_EQ(g.Object("TryBuyBtnLabel")->GetComponent<Text>()->text, lang->Buy->text);
    EXPECT_EQ(g.Object("AcceptbtnLabel")->GetComponent<Text>()->text, lang->OK->text);
  }
}

TEST(GarageScene, AFirstVisitShowsHillCarOneWithPlayAndTheCameraHint) {
  Garage g;
  ASSERT_TRUE(g.loaded);
  const SaveStore& s = g.e->store();
  // Nothing was written before the load, so these values come from the garage's own start.
  EXPECT_EQ(s.GetInt(keys::CarType), 1);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(s.GetInt(keys::CarSelected(c)), 1);
  const std::vector<GameObject*> shown = g.ShownModels();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->name, Content().vehicles.Find(1, 1)->name);
  EXPECT_TRUE(g.Active("PlayBtn"));
  // Buy and the trial are hidden because the first vehicle can be played at once, and Prev because
  // nothing comes before number 1.
  EXPECT_FALSE(g.Active("BuyBtn"));
  EXPECT_FALSE(g.Active("TrialBtn"));
  EXPECT_FALSE(g.Active("Prev"));
  EXPECT_TRUE(g.Active("Next"));
  EXPECT_TRUE(g.Active("HandTouch"));
  EXPECT_EQ(g.Object("VehicleName")->GetComponent<Text>()->text, Content().vehicles.Find(1, 1)->name);
  // Only the model shown was built: the others wait until they are first shown.
  for (int c = 1; c <= 3; ++c)
    for (int n = 1; n <= Content().vehicles.CountIn(c); ++n) {
      // An object with the vehicle's name exists for the whole catalogue, so its presence proves
      // nothing. The child "MainBody" is what tells a built model from one still waiting.
      const bool built = g.Object(Content().vehicles.Find(c, n)->name)->transform.Find("MainBody") != nullptr;
      EXPECT_EQ(built, c == 1 && n == 1) << c << ":" << n;
    }
}

// Browsing with the buttons reaches every vehicle of every category: one model shown at a time,
// on four shown wheels and no others, at its display size, with its name over it.
TEST(GarageScene, TheButtonsShowEachOfTheThirtyFiveVehiclesOnItsFourWheels) {
  Garage g;
  ASSERT_TRUE(g.loaded);
  CarSelection* cars = CarSelection::instance;
  const char* categoryButtons[3] = {"HillCars", "SportsCar", "SedanCars"};
  int seen = 0;
  for (int c = 1; c <= 3; ++c) {
    SCOPED_TRACE(c);
    // Press refuses hidden buttons, so the order counts: NewGames opens the tabs, the tab picks
    // the category, and Home brings back the interface that holds Next and Prev.
    ASSERT_TRUE(g.Press("NewGames"));
    ASSERT_TRUE(g.Press(categoryButtons[c - 1]));
    EXPECT_TRUE(g.Active("Black" + std::to_string(c)));
    ASSERT_TRUE(g.Press("Home"));
    const int count = Content().vehicles.CountIn(c);
    // Starting at 1 relies on the first visit having stored 1 as the selected vehicle of the three
    // categories.
    for (int n = 1; n <= count; ++n) {
      SCOPED_TRACE(n);
      const VehicleSpec* entry = Content().vehicles.Find(c, n);
      const std::vector<GameObject*> shown = g.ShownModels();
      // More than one model here would mean that the vehicle before it was not hidden.
      ASSERT_EQ(shown.size(), 1u);
      ASSERT_EQ(shown[0]->name, entry->name);
      EXPECT_EQ(cars->ShownCategory(), c);
      EXPECT_EQ(cars->ShownNumber(), n);
      // Its four wheels drawn; no other wheel of the category is.
      std::vector<MeshRenderer*> renderers;
      std::vector<MeshRenderer*> wheel;
      int shownWheels = 0;
      for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        Transform* t = shown[0]->transform.Find(w);
        ASSERT_TRUE(t);
        wheel.clear();
        t->gameObject().GetComponentsInChildren(wheel, true);
        // Needed for the count below, because std::all_of is true for an empty list and a wheel
        // without renderers would pass as drawn.
        ASSERT_FALSE(wheel.empty()) << w;
        // Adds 1 only when none of the wheel's renderers is switched off, so a wheel that is
        // partly drawn does not count.
        shownWheels += std::all_of(wheel.begin(), wheel.end(), [](MeshRenderer* r) { return r->enabled(); });
      }
      EXPECT_EQ(shownWheels, 4);
      // Not every vehicle needs to have a display scale; where there is none, the size is not
      // checked.
      if (std::optional<float> scale = OnOffCar::DisplayScale(c, n)) {
        EXPECT_FLOAT_EQ(cars->MainCarObj->transform.localScale.x, *scale);
      }
      EXPECT_EQ(g.Object("VehicleName")->GetComponent<Text>()->text, entry->name);
      ++seen;
      // On the last vehicle Next is hidden and pressing it would fail, so a category with n
      // vehicles takes n - 1 presses.
      if (n < count) {
        ASSERT_TRUE(g.Press("Next"));
      }
    }
    EXPECT_FALSE(g.Active("Next"));  // the last of the category
    // One step back from the end shows that browsing works in both directions.
    ASSERT_TRUE(g.Press("Prev"));
    EXPECT_EQ(cars->ShownNumber(), count - 1);
  }
  // The loops take their limits from the catalogue, so this fixed total is what notices a vehicle
  // going missing from it.
  EXPECT_EQ(seen, 35);
}

// Escape steps back one popup at a time and, with nothing open, asks whether to leave.
TEST(GarageScene, EscapeClosesOnePopupAtATimeThenAsksToLeave) {
  Garage g([](SaveStore& s) { s.SetInt(keys::totalCoins, 1000); });
  ASSERT_TRUE(g.loaded);
  ASSERT_TRUE(g.Press("SettingsBtn"));
  ASSERT_TRUE(g.Press("ControllersBtn"));
  // What must be shown after each of four presses, starting with the layout chooser open over the
  // settings. The first closes only the chooser, the second the settings, the third asks whether
  // to leave with the main interface still behind the question, and the fourth takes the question
  // away.
  const struct {
    bool chooser, settings, all, exit;
  } steps[] = {{false, true, false, false}, {false, false, true, false}, {false, false, true, true},
               {false, false, true, false}};
  for (const auto& step : steps) {
    g.Tap("escape");
    EXPECT_EQ(g.Active("StearingBg"), step.chooser);
    EXPECT_EQ(g.Active("SettingsBg"), step.settings);
    EXPECT_EQ(g.Active("AllUi"), step.all);
    EXPECT_EQ(g.Active("ExitPopup"), step.exit);
  }
  const struct {
    const char* open;
    const char* panel;
  } popups[] = {{"GiftButton", "GiftText"}, {"FreeCoinsBtn", "WatchCarAd"}, {"PrivacyBtn", "PrivacyBg"},
                {"Coloring", "ColorData"}, {"NewGames", "CarType"}, {"CameraBtn", "BackFromCam"}};
  // The popups are opened one after another in the same garage, so each must close completely
  // before the next button can be pressed.
  for (const auto& p : popups) {
    SCOPED_TRACE(p.open);
    ASSERT_TRUE(g.Press(p.open));
    // Without this check, a popup that never opened would pass as one that Escape had closed.
    ASSERT_TRUE(g.Active(p.panel));
    g.Tap("escape");
    EXPECT_FALSE(g.Active(p.panel));
    EXPECT_TRUE(g.Active("AllUi"));
    // One press may only close the popup; it must not go on to ask about leaving.
    EXPECT_FALSE(g.Active("ExitPopup"));
  }
  EXPECT_TRUE(g.Active("ObjNxtPrv"));  // home again after the tabs
}

// One walk with the keys or the pad: what to open, the inputs to tap in order, and the button that
// the last of them should press.
struct FocusCase {
  const char* open;  // pressed first (none: the main interface)
  std::vector<std::string> inputs;
  const char* pressed;
};

TEST(GarageScene, EnterAndThePadPressTheFocusedButtonOfTheOpenPanel) {
  const FocusCase cases[] = {
      {nullptr, {"down", "Focus Down", "return"}, "Home"},  // past the hidden Buy, trial and Prev
      {nullptr, {"Focus Left", "Submit"}, "SettingsBtn"},  // round the hidden Buy to the last
      {"SettingsBtn", {"return"}, "CloseSettings"},
      {"SettingsBtn", {"right", "return"}, "LanguageLeft"},
      {"GiftButton", {"enter"}, "CloseBox"},
      {"FreeCoinsBtn", {"Submit"}, "WatchVideoAd"},
      {"PrivacyBtn", {"return"}, "Acceptbtn"},
  };
  for (const FocusCase& c : cases) {
    SCOPED_TRACE(c.open ? c.open : "main");
    // A new garage for each case, so the focus starts from its first place and not from where the
    // case before left it.
    Garage g;
    ASSERT_TRUE(g.loaded);
    if (c.open) {
      ASSERT_TRUE(g.Press(c.open));
    }
    // Gives the focus another frame to settle on the panel just opened before it is read.
    g.e.Frames(1);
    auto* focus = g.Object("GarageCanvas")->GetComponent<ButtonFocus>();
    ASSERT_TRUE(focus->focused());
    for (const std::string& input : c.inputs) g.Tap(input);
    // The name is read from the engine's events, so this proves that the button was really pressed
    // and not just focused.
    EXPECT_EQ(g.LastButton(), c.pressed);
  }
  // While painting, Play is under its cover: keys cannot press it either.
  Garage g;
  ASSERT_TRUE(g.Press("Coloring"));
  EXPECT_TRUE(g.Active("PlayBtnBlack"));
  // Being disabled is what keeps the focus off Play: it is still an object of the scene, and its
  // cover would stop only a finger.
  EXPECT_FALSE(g.Object("PlayBtn")->GetComponent<Button>()->interactable);
  g.Tap("return");
  EXPECT_NE(g.LastButton(), "PlayBtn");
}

// Every text of the interface fits its box in every language (the layout has no wrapping: a
// text wider than its box would spill over its button), with the longest figures it shows.
TEST(GarageScene, EveryTextFitsItsBoxInEveryLanguage) {
  Garage g;
  ASSERT_TRUE(g.loaded);
  Langauge* lang = Langauge::instance;
  ASSERT_TRUE(lang);
  // Everything shown at once, at full size, so every text has its rect.
  std::vector<Transform*> all;
  // Lists a parent before its children. It is held in a std::function because a lambda cannot call
  // itself by name.
  std::function<void(Transform*)> walk = [&](Transform* t) {
    all.push_back(t);
    for (Transform* c : t->children()) walk(c);
  };
  walk(&g.Object("GarageCanvas")->transform);
  // The tree is listed in full before anything is switched on. FocusFrame keeps the state it has.
  for (Transform* t : all) {
    if (t->gameObject().name == "FocusFrame") continue;
    t->gameObject().SetActive(true);
  }
  // A second pass, made once the objects are active. Tweens are stopped before the scale is set,
  // since one still running could change it again. No frame is run after this, so no script gets a
  // chance to hide or shrink a text before it is measured.
  for (Transform* t : all) {
    Tween::Stop(t->gameObject());
    t->localScale = Vec3::One();
    if (Text* text = t->gameObject().GetComponent<Text>()) text->SetEnabled(true);
  }
  Canvas canvas;
  canvas.Layout(*g.e, 1280, 720);
  // Looks up where the layout put this text. A text that the canvas does not hold gives nothing,
  // and `fits` then fails and does not pass unmeasured.
  auto rectOf = [&](const Text* text) -> std::optional<PixelRect> {
    for (const CanvasItem& item : canvas.items())
      if (item.widget == text) return item.rect;
    return std::nullopt;
  };
  // The atlas uses the fonts and the shaper uses both, so they are declared in this order and
  // destroyed in the reverse one.
  FontLibrary fonts;
  ASSERT_TRUE(fonts.error().empty()) << fonts.error();
  GlyphAtlas atlas{fonts};
  TextShaper shaper{fonts, atlas};
  // Shapes the words at the text's own font size and compares the result with its box. The words
  // are passed in, so one widget can be tried with many languages and figures without being
  // changed.
  auto fits = [&](const Text* text, std::string_view words, const std::string& what) {
    const std::optional<PixelRect> rect = rectOf(text);
    ASSERT_TRUE(rect) << what;
    TextStyle style;
    style.pixelSize = text->fontSize;
    const TextLayout layout = shaper.Shape(words, style);
    // One pixel of slack allows for rounding: a box 200 px wide takes words up to 201 px.
    EXPECT_LE(layout.width, rect->w + 1) << what << ": \"" << words << "\" in " << rect->w << " px";
    // Line boxes are taller than what is drawn in them (most of all for Arabic and Urdu): only a
    // text far taller than its box spills over.
    EXPECT_LE(layout.height, rect->h * 1.5f + 4) << what << ": \"" << words << "\" in " << rect->h << " px high";
  };
  for (int language = 1; language <= kLanguageCount; ++language) {
    for (size_t i = 0; i < slotTable.size(); ++i) {
      const auto slot = static_cast<Slot>(i);
      const SlotInfo& info = GetSlotInfo(slot);
      if (info.scope != SlotScope::Garage && info.scope != SlotScope::SettingsPanel) continue;
      const Text* text = lang->Field(slot);
      // A slot may have no text in the garage, as with the layout's name in the settings, and then
      // there is nothing to measure.
      if (!text) continue;
      // Some words change with the quality, so the three levels are tried. The price of 1999 gives
      // the texts that show it a figure of four digits.
      for (int quality = 1; quality <= 3; ++quality)
        fits(text, SlotText(language, slot, quality, 1999),
             std::string(info.name) + " in language " + std::to_string(language));
    }
  }
  // The copies of slot words, and the texts with figures.
  for (int language = 1; language <= kLanguageCount; ++language) {
    fits(g.Object("TryBuyBtnLabel")->GetComponent<Text>(), FixedText(language, Slot::Buy), "TryBuyBtnLabel");
    fits(g.Object("AcceptbtnLabel")->GetComponent<Text>(), FixedText(language, Slot::OK), "AcceptbtnLabel");
  }
  int price = 0;
  size_t longestName = 0;
  std::string name;
  for (const VehicleSpec& v : Content().vehicles.all()) {
    price = std::max(price, v.price);
    // Picks the name with the most bytes as the one to try, which is not always the one drawn
    // widest.
    if (v.name.size() > longestName) longestName = v.name.size(), name = v.name;
  }
  // The dearest vehicle gives the longest price, written as the garage writes it with " COINS"
  // after the figure.
  fits(g.Object("PriceValue")->GetComponent<Text>(), std::to_string(price) + " COINS", "PriceValue");
  fits(g.Object("VehicleName")->GetComponent<Text>(), name, "VehicleName");
  // The largest value of a signed 32-bit integer, ten digits long.
  fits(g.Object("TotalCoins")->GetComponent<Text>(), "2147483647", "TotalCoins");
  // A long form of the time left, with a sign, a day and seven decimals.
  fits(g.Object("Timmer")->GetComponent<Text>(), "-1.04:59:59.8765432", "Timmer");
  fits(g.Object("InTimmer")->GetComponent<Text>(), "-1.04:59:59.8765432", "InTimmer");
}

// ---- through the console

struct ConsoleRun {
  int status = 0;
  std::string out;
};

// Runs the game inside the test process on the garage scene. The folder, and the save in it, is
// removed at the end, so each script starts without earlier purchases. The output is kept whole
// because it is the only account of what went wrong when a script fails.
ConsoleRun RunScript(const std::string& script) {
  fs::path dir = fs::temp_directory_path() / ("stuntway-garage-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "run.script";
  std::ofstream(file) << script;
  std::vector<std::string> args{"--headless", "--save", (dir / "save.db").string(), "--seed", "1",
                                "--scene",    "Upgrade", "--script", file.string()};
  std::string error;
  auto options = ParseCommandLine(args, error);
  EXPECT_TRUE(options) << error;
  char* buf = nullptr;
  size_t len = 0;
  // The text is read only after the stream is closed, when `buf` and `len` are final, and the
  // buffer is freed after it has been copied.
  std::FILE* out = open_memstream(&buf, &len);
  std::FILE* err = std::fopen("/dev/null", "w");
  ConsoleRun r;
  r.status = RunGame(*options, out, err);
  std::fclose(out);
  std::fclose(err);
  r.out.assign(buf, len);
  std::free(buf);
  fs::remove_all(dir);
  return r;
}

TEST(GarageSceneConsole, TheConsoleBrowsesBuysAndOpensThePanels) {
  // Name and price come from the catalogue, so the script stays right when the content changes.
  const std::string second = Content().vehicles.Find(1, 2)->name;
  const std::string price = std::to_string(Content().vehicles.Find(1, 2)->price);
  // The coins are set first so that the purchase can go through. Next is called as an operation,
  // while the later buttons are pressed, which needs them to be shown. Buying must swap Buy for
  // Play and store the vehicle as owned before the script goes on to the settings and the gift.
  ConsoleRun r = RunScript(
      "store set int totalCoins 100000\n"
      "frames 2\n"
      "call CarSelection.ButtonClick \"Next\"\nframes 1\n"
      "expect text VehicleName \"" + second + "\"\n"
      "expect active BuyBtn true\nexpect active PlayBtn false\n"
      "expect text PriceValue \"" + price + " COINS\"\n"
      "press BuyBtn\nexpect active PlayBtn true\nexpect store Train2 1\n"
      "press SettingsBtn\nexpect active SettingsBg true\nexpect active AllUi false\n"
      "key down escape\nframes 1\nkey up escape\nframes 1\nexpect active SettingsBg false\nexpect active AllUi true\n"
      "press GiftButton\nexpect active GiftText true\npress CloseBox\nexpect active OpenBox true\n"
      "expect store Condition 1\n");
  // The script's own `expect` lines are judged through the status, and the output is shown if it
  // is not 0.
  EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
}  // namespace sw
