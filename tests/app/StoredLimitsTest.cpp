// Every stored number the game steps or picks something with, put at the limits of its 32-bit
// type (and, where the game tests the key's presence, as a value of another type), then played
// through the scenes that read it as the game builds them. The save is outside input: whatever a
// damaged disk or an edited file holds under a key, no scene may overflow, index past an array,
// show a number no player could have, or store back anything but that value or one in range.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "core/GameEnums.h"
#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "garage/CarSelection.h"
#include "level/CheckCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/EngineFixture.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"

namespace sw {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

const GameContent& Content() {
  static const std::optional<GameContent> content = [] {
    std::string error;
    auto c = LoadGameContent(error);
    EXPECT_TRUE(c) << error;
    return c;
  }();
  return *content;
}

int32_t LastLevel() { return Content().courses.LevelCount() - 1; }

// A row's top that is the last level, known once the content is loaded.
constexpr int32_t kLastLevel = -1000;

// ---- what is played

// A part of a scene that reads stored numbers, played through its buttons and the physics.
enum Flow : uint32_t {
  kLoading = 1u << 0,           // the loading scene from its start to the garage
  kGarageBrowse = 1u << 1,      // the garage's start, Next and Prev in each category
  kGarageBuy = 1u << 2,         // Buy, the paint shop: ColorBuy, a swatch, ColorBuy
  kGarageGift = 1u << 3,        // the gift box opened, the gift video, the coin video, the countdown
  kGarageTrial = 1u << 4,       // the trial video and Play, into the level map
  kGarageSettings = 1u << 5,    // the steering chooser, language and quality arrows, Play
  kMap = 1u << 6,               // the map's start, two selections, Play, into the level
  kLevelSettings = 1u << 7,     // pause, settings, arrows, the steering chooser, the quick chooser
  kLevelLights = 1u << 8,       // night, the headlights on and off, day
  kLevelCoins = 1u << 9,        // three coins
  kLevelCheckpoint = 1u << 10,  // the checkpoint, failures and both checkpoint restarts, a retry
  kLevelResults = 1u << 11,     // a coin, the finish, the count-ups, two rewards, the showcase, Retry, Next
  kTrialNo = 1u << 12,          // the end of a trial: "not now"
  kTrialOk = 1u << 13,          // the end of a trial: OK, which starts the level over
};

// The store of a returning player, under every row's own value.
void WriteReturningPlayer(SaveStore& s) {
  s.SetInt(keys::totalCoins, 1000);
  s.SetInt(keys::DayMode, 1);
  s.SetInt(keys::Langauge, 1);
  s.SetFloat(keys::Volume, 1);
  s.SetInt(keys::Quality, 1);
  s.SetInt(keys::TipsCount1, 1);
  s.SetInt(keys::TipsCount, 5);
  s.SetInt(keys::CarType, 1);
  for (int c = 1; c <= 3; ++c) {
    s.SetInt(keys::CarSelected(c), 1);
    s.SetInt(keys::Ownership(c, 1), 1);
  }
}

// One stored number. Afterwards it holds the value put there, or an int within low..high (a
// float within 0..1 for the float records: paint, stars, volume).
struct Row {
  std::string key;  // a store key, or "GameEnums N": the vehicle shown in category N this launch
  uint32_t flows;
  int32_t low, high;
  bool otherTypes = false;  // also put there as a float and as a text (the game tests the key's presence)
  bool again = false;       // the scene writes it itself first: put there again (with `with`) after
                            // its start and before the results' rewards, as the console's "store set" can
  std::vector<std::pair<std::string, int32_t>> with = {};  // written first, so the readers reach it
  bool isFloat = false;
  std::string tag = {};  // tells two rows of one key apart
};

int CategoryOf(const Row& row) { return row.key.rfind("GameEnums ", 0) == 0 ? row.key.back() - '0' : 0; }

std::vector<StoreValue> ValuesOf(const Row& row) {
  if (row.isFloat)
    return {std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f, std::numeric_limits<float>::infinity(),
            kMax};
  std::vector<StoreValue> values{kMax, kMin, -1, 1000000};
  if (row.otherTypes) {
    values.emplace_back(1e9f);
    values.emplace_back(std::string("x"));
  }
  return values;
}

std::string Describe(const StoreValue& v) {
  if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
  return "text \"" + std::get<std::string>(v) + "\"";
}

void PrintTo(const Row& row, std::ostream* os) { *os << row.key; }

int32_t HighOf(const Row& row) { return row.high == kLastLevel ? LastLevel() : row.high; }

std::vector<Row> Rows() {
  const int32_t last = kLastLevel;
  const uint32_t garage = kGarageBrowse | kGarageTrial;
  auto category = [](int c) { return std::pair<std::string, int32_t>{std::string(keys::CarType), c}; };
  auto trial = [](int c) { return std::pair<std::string, int32_t>{keys::TrialCar(c), 1}; };
  std::vector<Row> rows = {
      {"totalCoins",
       kLoading | kGarageBuy | kGarageGift | kMap | kLevelCoins | kLevelCheckpoint | kLevelResults, 0, kMax,
       true},
      {"CoinsCollected", kMap | kLevelCoins | kLevelCheckpoint | kLevelResults, 0, kMax},
      {.key = "CoinsCollected",
       .flows = kLevelCoins | kLevelResults,
       .low = 0,
       .high = kMax,
       .again = true,
       .with = {{"CoinsToBeCollected", kMax}},
       .tag = "WithTheTargetAtTheLimit"},
      {"CoinsToBeCollected", kMap | kLevelCoins | kLevelResults, 0, kMax, false, true},
      {"BonusValue", kMap | kLevelResults, 0, kMax, false, true},
      {"TotalEarned", kLevelResults, 0, kMax, false, true},
      {"UnloackedLevelsCount", kMap | kLevelResults, 0, last},
      {"LevelToBeOpen", kMap | kLevelLights | kLevelCheckpoint | kLevelResults, 0, last},
      {.key = "LevelToBeOpen",
       .flows = kLevelResults,
       .low = 0,
       .high = last,
       .with = {{"UnloackedLevelsCount", kMax}},
       .tag = "WithTheOpenLevelsAtTheTop"},
      {.key = "LevelToBeOpen",
       .flows = kLevelResults,
       .low = 0,
       .high = last,
       .with = {{"UnloackedLevelsCount", -1}},
       .tag = "WithTheOpenLevelsBelowZero"},
      {"TipsCount", kMap, 1, 15, true},
      {"TipsCount1", kLoading, 1, 15, true},
      {"Langauge", kLoading | kGarageSettings | kMap | kLevelSettings, 1, 15, true},
      {"Quality", kGarageSettings | kLevelSettings, 1, 3, true},
      {"Stearing", kGarageSettings | kLevelSettings, 0, 3},
      {"CarType", garage | kGarageBuy | kLevelLights | kLevelResults | kTrialOk, 1, 3, true},
      {"CarSelected", garage | kLevelLights | kTrialNo | kTrialOk, 1, 15, true},
      {"CarSelected2", garage | kLevelLights | kTrialNo | kTrialOk, 1, 10, true, false, {category(2)}},
      {"CarSelected3", garage | kLevelLights | kTrialNo | kTrialOk, 1, 10, true, false, {category(3)}},
      {"CarTy", kLevelResults, 1, 3},
      // The finish steps the showcase category and draws its car; put back over that before the
      // rewards, the category and number are what the showcase's Buy reads.
      {"CarSel1", kLevelResults, 1, 8, false, true, {{"CarTy", 1}}},
      {"CarSel2", kLevelResults, 1, 8, false, true, {{"CarTy", 2}}},
      {"CarSel3", kLevelResults, 1, 8, false, true, {{"CarTy", 3}}},
      {"TrialCar", garage | kLevelResults | kTrialNo | kTrialOk, 0, 1},
      {"TrialCar2", garage | kLevelResults | kTrialNo | kTrialOk, 0, 1, false, false, {category(2)}},
      {"TrialCar3", garage | kLevelResults | kTrialNo | kTrialOk, 0, 1, false, false, {category(3)}},
      {"TrialCarNo", garage | kTrialOk, 1, 15, false, false, {trial(1)}},
      {"TrialCarNo2", garage | kTrialOk, 1, 10, false, false, {trial(2), category(2)}},
      {"TrialCarNo3", garage | kTrialOk, 1, 10, false, false, {trial(3), category(3)}},
      {"PrevCar", kGarageTrial | kTrialNo, 1, 15, false, false, {trial(1)}},
      {"PrevCarType", kGarageTrial | kTrialNo, 1, 3, false, false, {trial(1)}},
      {"CarTypeForTryIt", kGarageTrial | kTrialOk, 1, 3, false, false, {trial(1)}},
      {"CarSelectedForTryIt", kGarageTrial | kTrialOk, 1, 15, false, false, {trial(1)}},
      {"GiftPrice", kGarageGift | kGarageSettings, kGiftPriceLowest, kGiftPriceHighest, false, true},
      {"Condition", kGarageGift, 0, 1},
      {"UpDateRun", kGarageGift, 0, 2},
      {"ColorCount", kGarageBuy, 1, 12},
      {"SavePoint", kLevelCoins | kLevelCheckpoint, 0, 1},
      {"GivenMoneyForReplay", kLevelCheckpoint, 0, 1, false, false, {{"SavePoint", 1}}},
      {"DayMode", kLoading | kLevelLights, 0, 1},
      {"NightMode", kLevelLights | kLevelSettings, 0, 1},
      // Ownership and paint records are compared, never stepped: any value is safe to read.
      {keys::Ownership(1, 2), garage | kGarageBuy, 0, 1},
      {keys::Ownership(2, 2), garage | kGarageBuy, 0, 1, false, false, {category(2)}},
      {keys::Ownership(3, 2), garage | kGarageBuy | kLevelResults, 0, 1, false, false, {category(3)}},
      {keys::CarColorBought(1, 1, 1), kGarageBuy | kLevelCoins, 0, 1},
      {keys::DefaultValue(1), kGarageBuy, 0, 1},
      {keys::CarColorComponent(1, 1, 'R'),
       kGarageBuy | kLevelCoins,
       0,
       1,
       false,
       false,
       {{keys::CarColorBought(1, 1, 1), 1}},
       true},
      {keys::Star(0), kMap, 0, 1, false, false, {}, true},
      {"Volume", kGarageSettings | kMap | kLevelSettings, 0, 1, false, false, {}, true},
  };
  // The shown vehicle of each category, which the garage steps and the end of a trial hands back.
  for (int c = 1; c <= 3; ++c)
    rows.push_back({"GameEnums " + std::to_string(c),
                    garage | kTrialNo | kLevelCoins,
                    1,
                    c == 1 ? 15 : 10,
                    false,
                    false,
                    {category(c), trial(c)}});
  return rows;
}

// ---- one play of a flow on a fresh engine

struct Play {
  test::TestEngine e;
  const Row& row;
  const StoreValue& value;
  std::vector<std::string> errors;
  std::vector<std::string> problems;  // numbers that reached a key builder outside the save format
  std::set<std::string> notSane;      // texts showing a number no play can make

  Play(const Row& r, const StoreValue& v) : row(r), value(v) {
    GameEnums::ResetForLaunch();
    keys::SetProblemSink([this](std::string_view kind, std::string_view message) {
      problems.push_back(std::string(kind) + ": " + std::string(message));
    });
    e->AdoptFixedStepSystem(std::make_unique<PhysicsWorld>(*e));
    SceneOptions options;
    options.touch = true;  // the on-screen controls read the stored layout too
    RegisterScenes(*e, Content(), options);
    // Videos are ready and over at once, so every reward is paid.
    std::string error;
    EXPECT_TRUE(e.services.ads.Init("5a1f0c3e", error)) << error;
    e.services.ads.SetSeconds(0);
    SaveStore& s = e->store();
    WriteReturningPlayer(s);
    for (const auto& [key, number] : row.with) s.SetInt(key, number);
    Put();
  }
  ~Play() { keys::SetProblemSink({}); }

  SaveStore& store() { return e->store(); }

  void Put() {
    if (const int c = CategoryOf(row)) {
      GameEnums::SetCurrentVehicle(c, std::get<int32_t>(value));
      return;
    }
    SaveStore& s = store();
    if (const auto* i = std::get_if<int32_t>(&value))
      s.SetInt(row.key, *i);
    else if (const auto* f = std::get_if<float>(&value))
      s.SetFloat(row.key, *f);
    else
      s.SetString(row.key, std::get<std::string>(value));
  }
  void Again() {
    if (!row.again) return;
    for (const auto& [key, number] : row.with) store().SetInt(key, number);
    Put();
  }

  void Load(std::string_view scene) {
    EXPECT_TRUE(e->LoadSceneNow(scene, &errors)) << scene << ": " << (errors.empty() ? "" : errors[0]);
    e.Frames(2);
    Again();
    Look();
  }
  // Game time in frames of a twentieth of a second (the engine takes up to five physics steps
  // a frame, so the physics is the same).
  void Wait(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5); ++i) e->Frame(0.05);
    Look();
  }
  // A button tapped as a finger would when it is shown; a hidden one called by name, as the
  // console's "call" reaches it.
  void Tap(const std::string& name) {
    GameObject* go = e->FindIncludingInactive(name);
    Button* button = go ? go->GetComponent<Button>() : nullptr;
    ASSERT_TRUE(button) << "no button " << name << " in " << e->activeSceneName();
    if (!button->Press())
      for (const Binding& b : button->onClick) InvokeBinding(b, nullptr);
    e.Frames(1);
    Look();
  }
  // A trigger volume tagged `tag` round the player's vehicle, met in the physics step.
  void Meet(const char* tag) {
    GameObject* player = e->FindWithTag("Player");
    ASSERT_TRUE(player) << "no vehicle in " << e->activeSceneName();
    GameObject* go = e->CreateObject(std::string("Volume_") + tag);
    go->tag = tag;
    go->transform.localPosition = player->transform.position();
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {8, 8, 8};
    box->isTrigger = true;
    e.Frames(4);
    e->Destroy(go);
    e.Frames(1);
    Look();
  }
  bool Active(const char* name) const {
    GameObject* go = e.engine->FindIncludingInactive(name);
    return go && go->activeInHierarchy();
  }
  int Category() {
    const int32_t stored = store().GetInt(keys::CarType);
    return stored == 1 || stored == 2 ? stored : 3;
  }

  // Every text shown: no negative number, none past the 32-bit limit; level numbers are levels;
  // the coin balance is the one stored, never below 0.
  void Look() {
    for (const auto& go : e->objects()) {
      if (go->destroyed() || !go->activeInHierarchy()) continue;
      const Text* t = go->GetComponent<Text>();
      if (!t || t->text.empty()) continue;
      if (!SaneNumbers(t->text)) notSane.insert(go->Path() + " \"" + t->text + "\"");
      const std::string& name = go->name;
      if (name == "LevelNumberText" || name == "LevelNoTxt" || name == "LoadingNumber") {
        const long long level = std::atoll(t->text.c_str());
        if (level < 1 || level > LastLevel() + 1)
          notSane.insert(go->Path() + " is no level: \"" + t->text + "\"");
      }
      if (name == "TotalCoins" && e->activeSceneName() == SceneNames::Upgrade && CarSelection::instance &&
          t->text != std::to_string(CoinBalance(store())))
        notSane.insert("the garage shows " + t->text + " coins; the balance is " +
                       std::to_string(CoinBalance(store())));
    }
  }
  static bool SaneNumbers(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        continue;
      }
      const size_t start = i;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
      const bool negative = start > 0 && text[start - 1] == '-' &&
                            (start < 2 || !std::isdigit(static_cast<unsigned char>(text[start - 2])));
      if (negative || i - start > 10 || std::stoll(text.substr(start, i - start)) > kMax) return false;
    }
    return true;
  }
};

// ---- the flows

void Loading(Play& p) {
  p.Load(SceneNames::Loading);
  p.Wait(10);  // the logo, the loading page and its tip, then the garage
  EXPECT_EQ(p.e->activeSceneName(), SceneNames::Upgrade);
}

void GarageBrowse(Play& p) {
  p.Load(SceneNames::Upgrade);
  for (const char* category : {"HillCars", "SportsCar", "SedanCars"}) {
    p.Tap(category);
    for (const char* arrow : {"Next", "Next", "Prev", "Prev", "Prev"}) p.Tap(arrow);
  }
  p.Tap("CarTypes");
  p.Tap("Home");
}

void GarageBuy(Play& p) {
  p.Load(SceneNames::Upgrade);
  const std::string c = std::to_string(p.Category());
  const std::string price = c == "1" ? "PriceBtn" : "PriceBtn" + c;
  p.Tap("Coloring");
  p.Tap(price);  // the stored swatch, before any is tapped
  p.Tap("Swatch" + c + "_5");
  p.Tap(price);
  p.Tap("Swatch" + c + "_5");
  p.Tap("Next");
  p.Tap("BuyBtn");
  p.Tap("TryBuyBtn");
  p.Tap("Coloring");
  p.Tap("Swatch" + c + "_2");
  p.Tap(price);
  p.Tap("NewGames");
  p.Tap("Home");
}

void GarageGift(Play& p) {
  p.Load(SceneNames::Upgrade);
  p.Tap("GiftButton");
  p.Tap("CloseBox");  // opens the gift
  p.Wait(1.6);
  p.Tap("MoreGiftBtn");
  p.Tap("CloseBox");
  p.Wait(1.6);
  p.Tap("NoThanksBtn");
  p.Tap("Closebtn");
  p.Tap("FreeCoinsBtn");
  p.Tap("WatchVideoAd");
  p.Tap("CloseAd");
  p.Wait(1);  // the countdown runs
}

void GarageTrial(Play& p) {
  p.Load(SceneNames::Upgrade);
  p.Tap("Next");
  p.Tap("TrialBtn");
  p.Tap("PlayBtn");
  p.Wait(0.5);
  EXPECT_EQ(p.e->activeSceneName(), SceneNames::LevelSelection);
}

void GarageSettings(Play& p) {
  p.Load(SceneNames::Upgrade);
  p.Tap("SettingsBtn");
  for (const char* b : {"LanguageRight", "LanguageLeft", "LanguageLeft", "QualityRight", "QualityLeft",
                        "QualityLeft", "ControllersBtn", "StearingNext", "StearingPrev", "StearingPrev",
                        "OkSelectStearing", "CloseSettings", "PlayBtn"})
    p.Tap(b);
  p.Wait(0.5);
}

void Map(Play& p) {
  p.Load(SceneNames::LevelSelection);
  p.Wait(0.3);  // the highest open level is selected
  p.Tap("Level1");
  const int32_t open = std::clamp(p.store().GetInt(keys::UnloackedLevelsCount), 0, LastLevel());
  p.Tap("Level" + std::to_string(open + 1));
  p.Tap("PlayBtn");
  p.Wait(4.5);
  EXPECT_EQ(p.e->activeSceneName(), SceneNames::InGame);
}

void LevelSettings(Play& p) {
  p.Load(SceneNames::InGame);
  for (const char* b : {"PauseBtn", "SettingsPause", "LanguageRight", "LanguageLeft", "LanguageLeft",
                        "QualityRight", "QualityLeft", "QualityLeft", "ControllersBtn", "StearingNext",
                        "StearingPrev", "StearingPrev", "OkSelectStearing", "SettingsClose", "Resume",
                        "ChooserOpen", "ChooseArrows", "ChooserOpen", "ChooseWheel"})
    p.Tap(b);
}

void LevelLights(Play& p) {
  p.Load(SceneNames::InGame);
  p.Tap("NightModeBtn");
  p.Wait(3.5);
  p.Tap("FlashLightBtn");
  p.Wait(0.5);
  p.Tap("FlashLightBtn");
  p.Tap("DayModeBtn");
  p.Wait(3);
}

void LevelCoins(Play& p) {
  p.Load(SceneNames::InGame);
  for (int i = 0; i < 3; ++i) p.Meet("Coins");
  p.Wait(1.2);
}

void LevelCheckpoint(Play& p) {
  p.Load(SceneNames::InGame);
  for (const char* restart : {"FreeOn100CoinsReplay", "FreeOnVideoReplay"}) {
    p.Meet("SavePoint");
    p.Meet("Coins");
    p.Meet("Ground");
    p.Wait(1.3);
    EXPECT_TRUE(p.Active("CheckPoint"));
    p.Tap(restart);
    if (p.Active("CheckPoint")) p.Tap("FreeOnVideoReplay");  // too few coins for the first
    p.Wait(0.5);
  }
  p.Meet("Ground");
  p.Wait(1.3);
  // The restart stands on the checkpoint, which it passes again: its panel, not the failure's.
  EXPECT_TRUE(p.Active("CheckPoint"));
  p.Tap("RetryCheckPoint");
  p.Wait(0.3);
}

void Finish(Play& p) {
  p.Meet("Complete");
  p.Wait(3 + CheckCollider::kTwoDelay + 0.5);  // the results and every count-up
  EXPECT_TRUE(p.Active("LevelComplete"));
}

void LevelResults(Play& p) {
  p.Load(SceneNames::InGame);
  p.Meet("Coins");
  Finish(p);
  p.Again();
  p.Tap("GET3XCoins");
  p.Tap("GET3XCoins");
  p.Tap("WatchVidForTry");
  p.Tap("RetryComp");
  p.Wait(0.3);
  Finish(p);
  p.Tap("NextComp");
  p.Wait(0.3);
  EXPECT_EQ(p.e->activeSceneName(), SceneNames::InGame);
}

void TrialNo(Play& p) {
  p.Load(SceneNames::InGame);
  p.Tap("NoThanks");
}

void TrialOk(Play& p) {
  p.Load(SceneNames::InGame);
  p.Tap("OkBtn");
  p.Wait(0.3);
}

struct FlowEntry {
  Flow flow;
  const char* name;
  void (*play)(Play&);
};

constexpr FlowEntry kFlows[] = {
    {kLoading, "loading", Loading},
    {kGarageBrowse, "garage browse", GarageBrowse},
    {kGarageBuy, "garage buy", GarageBuy},
    {kGarageGift, "garage gift", GarageGift},
    {kGarageTrial, "garage trial", GarageTrial},
    {kGarageSettings, "garage settings", GarageSettings},
    {kMap, "level map", Map},
    {kLevelSettings, "level settings", LevelSettings},
    {kLevelLights, "level lights", LevelLights},
    {kLevelCoins, "level coins", LevelCoins},
    {kLevelCheckpoint, "level checkpoint", LevelCheckpoint},
    {kLevelResults, "level results", LevelResults},
    {kTrialNo, "trial: not now", TrialNo},
    {kTrialOk, "trial: OK", TrialOk},
};

// ---- the table

class StoredLimitsTest : public ::testing::TestWithParam<Row> {};

TEST_P(StoredLimitsTest, EveryValueOfTheKeyPlaysThroughTheScenesThatReadIt) {
  const Row& row = GetParam();
  ASSERT_NE(row.flows, 0u);
  for (const StoreValue& value : ValuesOf(row)) {
    for (const FlowEntry& flow : kFlows) {
      if (!(row.flows & flow.flow)) continue;
      SCOPED_TRACE(row.key + " = " + Describe(value) + ", " + flow.name);
      Play p(row, value);
      flow.play(p);
      EXPECT_TRUE(p.errors.empty()) << p.errors.front();
      for (const std::string& problem : p.problems) ADD_FAILURE() << "a key was built from " << problem;
      for (const std::string& text : p.notSane) ADD_FAILURE() << "shown: " << text;
      // What the key holds afterwards: the value put there, or one within range.
      if (const int c = CategoryOf(row)) {
        const int32_t now = GameEnums::CurrentVehicle(c);
        EXPECT_TRUE(now == std::get<int32_t>(value) || (now >= row.low && now <= HighOf(row))) << now;
        continue;
      }
      const StoreValue* now = p.store().Find(row.key);
      ASSERT_TRUE(now);
      const bool unchanged =
          *now == value || (std::holds_alternative<float>(value) && std::isnan(std::get<float>(value)) &&
                            std::holds_alternative<float>(*now) && std::isnan(std::get<float>(*now)));
      bool inRange = false;
      if (const auto* i = std::get_if<int32_t>(now))
        inRange = !row.isFloat && *i >= row.low && *i <= HighOf(row);
      if (const auto* f = std::get_if<float>(now)) inRange = row.isFloat && *f >= 0 && *f <= 1;
      EXPECT_TRUE(unchanged || inRange) << "holds " << Describe(*now);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, StoredLimitsTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           std::string name;
                           for (char ch : info.param.key + info.param.tag)
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
                         });

// ---- the whole program on a save where every one of them is at the same limit

class WholeSaveAtALimitTest : public ::testing::TestWithParam<int32_t> {};

// From the launch through the loading page, the garage (a browse, a purchase, the gift, Play),
// the map and into the level, its results and the next level, then home: the program's own
// console, on a save file written beforehand, as a damaged disk would leave it.
TEST_P(WholeSaveAtALimitTest, TheProgramPlaysFromLaunchToTheNextLevelAndHome) {
  namespace fs = std::filesystem;
  const int32_t limit = GetParam();
  const fs::path dir = fs::temp_directory_path() /
                       ("stuntway-limits-" + std::to_string(::getpid()) + "-" + std::to_string(limit));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string save = (dir / "save.db").string();
  {
    StoreOpenReport report;
    std::string error;
    auto store = SaveStore::Open(save, report, error);
    ASSERT_TRUE(store) << error;
    for (const Row& row : Rows()) {
      if (CategoryOf(row)) continue;
      if (row.isFloat)
        store->SetFloat(row.key, std::numeric_limits<float>::quiet_NaN());
      else
        store->SetInt(row.key, limit);
    }
    ASSERT_TRUE(store->Commit(&error)) << error;
  }
  const fs::path script = dir / "run.script";
  std::ofstream(script) << "run 10\n"
                           "expect scene Upgrade\n"
                           "call CarSelection.ButtonClick \"Next\"\n"
                           "call CarSelection.ButtonClick \"Buy\"\n"
                           "call CarSelection.ButtonClick \"Prev\"\n"
                           "call CarSelection.GiftBoxBtn \"ClickOnGift\"\n"
                           "call CarSelection.ButtonClick \"Play\"\n"
                           "run 0.5\n"
                           "expect scene LevelSelection\n"
                           "press PlayBtn\n"
                           "run 4.5\n"
                           "expect scene InGame\n"
                           "call CheckCollider.DelayComplete\n"
                           "run 5\n"
                           "press GET3XCoins\n"
                           "call CheckCollider.NextComp\n"  // shown unless the last level was played
                           "run 1\n"
                           "expect scene InGame\n"
                           "press PauseBtn\n"
                           "press HomePause\n"
                           "run 1\n"
                           "expect scene Upgrade\n";
  std::string error;
  auto options = ParseCommandLine({"--headless", "--save", save, "--seed", "3", "--clock",
                                   "2024-05-17T14:03:09+02:00", "--script", script.string()},
                                  error);
  ASSERT_TRUE(options) << error;
  char* buf = nullptr;
  size_t len = 0;
  std::FILE* out = open_memstream(&buf, &len);
  std::FILE* err = std::fopen("/dev/null", "w");
  const int status = RunGame(*options, out, err);
  std::fclose(out);
  std::fclose(err);
  const std::string lines(buf, len);
  std::free(buf);
  fs::remove_all(dir);
  EXPECT_EQ(status, 0) << lines;
  // Every number the program stored under one of the rows' keys is the limit it found there or
  // one within the key's range (the console reports each write).
  const std::vector<Row> rows = Rows();
  std::istringstream stream(lines);
  int writes = 0;
  for (std::string line; std::getline(stream, line);) {
    const std::string head = R"({"event":"store","key":")";
    if (line.rfind(head, 0) != 0) continue;
    const size_t keyEnd = line.find('"', head.size());
    const std::string key = line.substr(head.size(), keyEnd - head.size());
    const std::string intValue = R"(","type":"int","value":)";
    if (line.compare(keyEnd, intValue.size(), intValue) != 0) continue;
    const long long value = std::atoll(line.c_str() + keyEnd + intValue.size());
    for (const Row& row : rows)
      if (row.key == key && !row.isFloat) {
        ++writes;
        EXPECT_TRUE(value == limit || (value >= row.low && value <= HighOf(row))) << line;
      }
  }
  EXPECT_GT(writes, 10);
  // No number reached a key builder outside the save format.
  for (const char* said : {"in a save key", "share a save key", "category 3 is used"})
    EXPECT_EQ(lines.find(said), std::string::npos) << said << "\n" << lines;
}

INSTANTIATE_TEST_SUITE_P(Limits, WholeSaveAtALimitTest, ::testing::Values(kMax, kMin, -1),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           return info.param == kMax   ? std::string("Highest")
                                  : info.param == kMin ? std::string("Lowest")
                                                       : std::string("MinusOne");
                         });

}  // namespace
}  // namespace sw
