// The driving scene "InGame" as the game builds it from the store: built on a headless engine
// with the shipped content, and through the console and the program as a tester runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/Game.h"
#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "level/CheckCollider.h"
#include "level/DriveControls.h"
#include "platform/audio/Audio.h"
#include "level/UIData.h"
#include "platform/physics/Physics.h"
#include "platform/scene/EngineFixture.h"
#include "platform/ui/ButtonFocus.h"
#include "scenes/Scenes.h"
#include "startup/Langauge.h"

namespace sw {

void RegisterInGameScene(Engine& engine, const GameContent& content, const SceneOptions& options);

namespace {

namespace fs = std::filesystem;

const GameContent& Content() {
  static const std::optional<GameContent> content = [] {
    std::string error;
    auto c = LoadGameContent(error);
    EXPECT_TRUE(c) << error;
    return c;
  }();
  return *content;
}

// The scene built on a headless engine with a physics world, after `setup` wrote the store.
// `garage`: every scene is registered (an empty stand-in "Upgrade" where the game has none), so
// the panels offer their Home buttons; without it only "InGame" is.
struct InGame {
  test::TestEngine e;
  std::vector<std::string> errors;
  bool loaded = false;

  template <class F>
  explicit InGame(F setup, bool touch = false, bool garage = true) {
    e->AdoptFixedStepSystem(std::make_unique<PhysicsWorld>(*e));
    SceneOptions options;
    options.touch = touch;
    // Without a garage: the driving scene alone, with no "Upgrade" for its Home buttons.
    if (garage) RegisterScenes(*e, Content(), options);
    else RegisterInGameScene(*e, Content(), options);
    if (garage && !e->HasScene(SceneNames::Upgrade)) e->RegisterScene(std::string(SceneNames::Upgrade), [](Engine&) {});
    setup(e->store());
    loaded = e->LoadSceneNow(SceneNames::InGame, &errors);
    e.Frames(1);
  }
  InGame() : InGame([](SaveStore&) {}) {}

  GameObject* Object(const char* name) const { return e.engine->FindIncludingInactive(name); }
  bool Active(const char* name) const {
    GameObject* go = Object(name);
    return go && go->activeInHierarchy();
  }
  // Holds a key or an input button for one frame.
  void Tap(const std::string& input) {
    const bool key = Input::IsKnownKey(input);
    key ? e->input().SetKey(input, true) : e->input().SetButton(input, true);
    e.Frames(1);
    key ? e->input().SetKey(input, false) : e->input().SetButton(input, false);
    e.Frames(1);
  }
  // The name of the last button pressed, from the log.
  std::string LastButton() const {
    for (auto it = e.events.rbegin(); it != e.events.rend(); ++it)
      if (it->find("\"event\":\"button\"") != std::string::npos) {
        const size_t at = it->find("\"name\":\"") + 8;
        return it->substr(at, it->find('"', at) - at);
      }
    return "";
  }
  int Warnings(const std::string& about) const {
    int n = 0;
    for (const std::string& line : e.events)
      if (line.find("\"warning\"") != std::string::npos && line.find(about) != std::string::npos) ++n;
    return n;
  }
};

struct ChoiceCase {
  int levelToBeOpen, carType, selection;
  int level, category, number;  // what is built
};

TEST(InGameScene, BuildsTheStoredLevelAndVehicleMappingStoredNumbersIntoRange) {
  const int last = Content().courses.LevelCount() - 1;
  const int second = std::min(1, last);
  const ChoiceCase cases[] = {
      {0, 1, 1, 0, 1, 1},           {second, 2, 4, second, 2, 4},   {last, 3, 10, last, 3, 10},
      {second, 1, 15, second, 1, 15}, {-3, 0, 0, 0, 3, 1},          {999, 2, 11, last, 2, 1},
      {last + 1, 7, 2, last, 3, 2}, {0, 1, -1, 0, 1, 1},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "LevelToBeOpen " << c.levelToBeOpen << ", CarType " << c.carType
                                    << ", selection " << c.selection);
    InGame g([&](SaveStore& s) {
      s.SetInt(keys::LevelToBeOpen, c.levelToBeOpen);
      s.SetInt(keys::CarType, c.carType);
      s.SetInt(keys::CarSelected(c.category), c.selection);
    });
    ASSERT_TRUE(g.loaded) << (g.errors.empty() ? "" : g.errors[0]);
    const VehicleSpec* entry = Content().vehicles.Find(c.category, c.number);
    ASSERT_TRUE(entry);
    GameObject* player = g.e->FindWithTag("Player");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->name, entry->name);
    EXPECT_TRUE(player->GetComponent<CheckCollider>());
    // The level's values reach the store, as its info object writes them.
    const LevelValues& values = *Content().courses.Level(c.level)->level;
    SaveStore& s = g.e->store();
    EXPECT_EQ(s.GetInt(keys::CoinsToBeCollected), values.CoinsValue);
    EXPECT_EQ(s.GetInt(keys::BonusValue), values.BonusValue);
    EXPECT_EQ(s.GetFloat(keys::BestTime), values.BestTimeValue);
    EXPECT_EQ(g.Object("LevelNumberText")->GetComponent<Text>()->text, std::to_string(c.level + 1));
    EXPECT_EQ(g.Object("Coins")->GetComponent<Text>()->text, "0/" + std::to_string(values.CoinsValue));
    // The scene reports each number it mapped once; numbers in range are not reported.
    EXPECT_EQ(g.Warnings("InGame: LevelToBeOpen"), c.level != c.levelToBeOpen ? 1 : 0);
    EXPECT_EQ(g.Warnings("InGame: CarType"), c.category != c.carType ? 1 : 0);
    EXPECT_EQ(g.Warnings("InGame: " + keys::CarSelected(c.category)), c.number != c.selection ? 1 : 0);
    // The store keeps what it had: nothing is rewritten behind the player's back.
    EXPECT_EQ(s.GetInt(keys::LevelToBeOpen), c.levelToBeOpen);
  }
}

// A save that never held a choice (a first launch straight into the level) drives hill car 1,
// the vehicle every player owns, and stores that choice so that every part reads the same one.
TEST(InGameScene, AFreshSaveDrivesHillCarOneWithoutWarnings) {
  InGame g([](SaveStore&) {});
  ASSERT_TRUE(g.loaded) << (g.errors.empty() ? "" : g.errors[0]);
  const VehicleSpec* first = Content().vehicles.Find(1, 1);
  ASSERT_TRUE(first);
  GameObject* player = g.e->FindWithTag("Player");
  ASSERT_TRUE(player);
  EXPECT_EQ(player->name, first->name);
  EXPECT_EQ(g.e->store().GetInt(keys::CarType), 1);
  EXPECT_EQ(g.e->store().GetInt(keys::CarSelected(1)), 1);
  EXPECT_EQ(g.Warnings("\"warning\""), 0);
}

// Every button of the HUD and the panels, and the operation it calls.
struct BindingCase {
  const char* button;
  const TypeInfo& (*type)();
  const char* operation;
  OpArg arg;
};

TEST(InGameScene, EveryButtonIsBoundToAnOperationItsClassDeclares) {
  const BindingCase cases[] = {
      {"PauseBtn", &UIData::StaticType, "Pause", {}},
      {"NightModeBtn", &UIData::StaticType, "NightMode", {}},
      {"DayModeBtn", &UIData::StaticType, "DayMode", {}},
      {"FlashLightBtn", &UIData::StaticType, "LightOn", {}},
      {"Resume", &UIData::StaticType, "Play", {}},
      {"RetryPause", &UIData::StaticType, "Retry", {}},
      {"SettingsPause", &UIData::StaticType, "SettingsBtn", {}},
      {"HomePause", &UIData::StaticType, "Home", {}},
      {"SettingsClose", &UIData::StaticType, "SettingsBtnClose", {}},
      {"LanguageLeft", &Langauge::StaticType, "LeftClick", {}},
      {"LanguageRight", &Langauge::StaticType, "RightClick", {}},
      {"QualityLeft", &Langauge::StaticType, "QualityLeft", {}},
      {"QualityRight", &Langauge::StaticType, "QualityRight", {}},
      {"ControllersBtn", &UIData::StaticType, "SettingsBtns", std::string("ControllersBtn")},
      {"StearingPrev", &UIData::StaticType, "SettingsBtns", std::string("StearingPrev")},
      {"StearingNext", &UIData::StaticType, "SettingsBtns", std::string("StearingNext")},
      {"OkSelectStearing", &UIData::StaticType, "SettingsBtns", std::string("OkSelectStearing")},
      {"HomeFail", &CheckCollider::StaticType, "Home", {}},
      {"RetryFail", &CheckCollider::StaticType, "RetryFail", {}},
      {"FreeOnVideoReplay", &UIData::StaticType, "FreeOnVideoReplay", {}},
      {"FreeOn100CoinsReplay", &UIData::StaticType, "FreeOn100CoinsReplay", {}},
      {"RetryCheckPoint", &CheckCollider::StaticType, "RetryFail", {}},
      {"HomeCheckPoint", &CheckCollider::StaticType, "Home", {}},
      {"Home", &CheckCollider::StaticType, "Home", {}},
      {"RetryComp", &CheckCollider::StaticType, "RetryComp", {}},
      {"NextComp", &CheckCollider::StaticType, "NextComp", {}},
      {"GET3XCoins", &CheckCollider::StaticType, "GET3XCoins", {}},
      {"WatchVidForTry", &CheckCollider::StaticType, "WatchVidForTry", {}},
      {"PlayBtn", &CheckCollider::StaticType, "NextComp", {}},
      {"NoThanks", &CheckCollider::StaticType, "NoThanks", {}},
      {"OkBtn", &CheckCollider::StaticType, "OkBtn", {}},
  };
  InGame g;
  ASSERT_TRUE(g.loaded) << (g.errors.empty() ? "" : g.errors[0]);
  std::vector<std::string> waiting;
  for (const BindingCase& c : cases) {
    SCOPED_TRACE(c.button);
    GameObject* go = g.Object(c.button);
    ASSERT_TRUE(go) << "no button " << c.button;
    auto* button = go->GetComponent<Button>();
    ASSERT_TRUE(button);
    const TypeInfo& type = c.type();
    if (!type.Find(c.operation)) {
      // Not declared by its class yet: the button waits, unbound, and the scene says so.
      EXPECT_TRUE(button->onClick.empty());
      waiting.push_back(type.name + "." + c.operation);
      EXPECT_EQ(g.Warnings(type.name + "." + c.operation), 1);
      continue;
    }
    ASSERT_EQ(button->onClick.size(), 1u);
    const Binding& b = button->onClick[0];
    EXPECT_EQ(b.component, type.name);
    ASSERT_TRUE(b.resolvedOp) << c.button << " -> " << b.component << "." << b.operation << " does not resolve";
    EXPECT_EQ(b.resolvedOp->name, c.operation);
    EXPECT_EQ(b.resolvedArg, c.arg);
  }
  // Every binding of every button under the interface resolves; every button that is tapped
  // (not held, as the driving controls are) calls something or is in the table above.
  std::vector<Button*> all;
  g.Object("InGameCanvas")->GetComponentsInChildren(all, true);
  for (Button* b : all) {
    for (const Binding& binding : b->onClick)
      EXPECT_TRUE(binding.resolvedOp) << b->gameObject().Path() << " -> " << binding.component << "."
                                      << binding.operation << " does not resolve";
    const std::string& name = b->gameObject().name;
    const bool listed = std::any_of(std::begin(cases), std::end(cases),
                                    [&](const BindingCase& c) { return name == c.button; });
    // The panels' backdrops stop taps and call nothing.
    const bool backdrop = name == "PausePopUp" || name == "PopUpBg" || name == "LevelFail" ||
                          name == "CheckPoint" || name == "LevelComplete";
    EXPECT_TRUE(listed || (backdrop && b->onClick.empty()) ||
                b->gameObject().Path().find("DriveControls") != std::string::npos)
        << b->gameObject().Path() << " is not in the table";
  }
  if (!waiting.empty()) {
    std::string list;
    for (auto& w : waiting) list += " " + w;
    RecordProperty("waiting", list);
  }
}

TEST(InGameScene, TheLocaliserWritesEveryTextOfTheScenesPanelsInTheStoredLanguage) {
  // Slots of these panels the scene does not show: settings is reached from the pause menu only,
  // and the settings panel names the layout in the chooser.
  const Slot unshown[] = {Slot::SettingsLC, Slot::SettingsE, Slot::OutStearingType};
  for (int language : {1, 4, 12, 15}) {
    SCOPED_TRACE(language);
    InGame g([&](SaveStore& s) {
      s.SetInt(keys::Langauge, language);
      s.SetInt(keys::Stearing, 2);
    });
    ASSERT_TRUE(g.loaded);
    Langauge* lang = Langauge::instance;
    ASSERT_TRUE(lang);
    const int quality = g.e->store().GetInt(keys::Quality);
    for (size_t i = 0; i < slotTable.size(); ++i) {
      const auto slot = static_cast<Slot>(i);
      const SlotInfo& info = GetSlotInfo(slot);
      if (info.scope != SlotScope::InLevel && info.scope != SlotScope::SettingsPanel) continue;
      SCOPED_TRACE(std::string(info.name));
      Text* text = lang->Field(slot);
      if (std::find(std::begin(unshown), std::end(unshown), slot) != std::end(unshown)) {
        EXPECT_FALSE(text);
        continue;
      }
      ASSERT_TRUE(text);
      EXPECT_EQ(text->text, SlotText(language, slot, quality, 0));
    }
    // The chooser names the stored layout in the stored language.
    EXPECT_EQ(g.Object("StearingTextABCD")->GetComponent<Text>()->text, SlotText(language, Slot::InStreaingTypeC, quality, 0));
  }
}

struct EnterCase {
  const char* panel;  // opened as its outcome would open it
  std::vector<std::string> inputs;
  const char* pressed;
};

TEST(InGameScene, EnterAndThePadPressTheOpenPanelsFocusedButton) {
  const EnterCase cases[] = {
      {"PausePopUp", {"return"}, "Resume"},
      {"LevelComplete", {"return"}, "NextComp"},
      {"LevelFail", {"enter"}, "RetryFail"},
      {"CheckPoint", {"return"}, "FreeOn100CoinsReplay"},
      {"PausePopUp", {"down", "return"}, "RetryPause"},
      {"PausePopUp", {"up", "return"}, "HomePause"},  // wraps round
      {"PausePopUp", {"Focus Down", "Focus Down", "Submit"}, "SettingsPause"},
      {"LevelFail", {"left", "Submit"}, "HomeFail"},
      {"LevelComplete", {"Focus Left", "return"}, "RetryComp"},
      // Past the tripled reward the showcase's hidden buttons are skipped: round to home.
      {"LevelComplete", {"right", "right", "return"}, "Home"},
  };
  for (const EnterCase& c : cases) {
    SCOPED_TRACE(c.panel);
    InGame g;
    ASSERT_TRUE(g.loaded);
    g.Object("UIAll")->SetActive(false);
    g.Object(c.panel)->SetActive(true);
    g.e.Frames(1);
    auto* focus = g.Object("InGameCanvas")->GetComponent<ButtonFocus>();
    ASSERT_TRUE(focus->focused());
    // The frame shows round the focused button.
    EXPECT_TRUE(g.Active("FocusFrame"));
    for (const std::string& input : c.inputs) g.Tap(input);
    EXPECT_EQ(g.LastButton(), c.pressed);
  }
  // Nothing open: Enter presses nothing and the frame is away.
  InGame g;
  g.Tap("return");
  EXPECT_EQ(g.LastButton(), "");
  EXPECT_FALSE(g.Active("FocusFrame"));
}

TEST(InGameScene, TouchPutsTheDrivingControlsUnderTheHud) {
  InGame g([](SaveStore& s) { s.SetInt(keys::Stearing, 3); }, true);
  ASSERT_TRUE(g.loaded);
  EXPECT_TRUE(g.Active("ArrowsD"));
  EXPECT_TRUE(g.Active("PedalsSecond"));
  g.Tap("escape");
  EXPECT_TRUE(g.Active("PausePopUp"));
  EXPECT_FALSE(g.Active("ArrowsD"));  // hidden with the HUD, so a resting finger lets go
}

// Until the game has a garage, no panel offers the way home that leads nowhere; with one, all do.
TEST(InGameScene, TheHomeButtonsShowOnlyWhenThereIsAGarageToGoTo) {
  const char* homes[] = {"HomePause", "HomeFail", "HomeCheckPoint", "Home"};
  for (bool garage : {false, true}) {
    SCOPED_TRACE(garage ? "with a garage" : "without");
    InGame g([](SaveStore&) {}, false, garage);
    ASSERT_TRUE(g.loaded);
    ASSERT_EQ(g.e->HasScene(SceneNames::Upgrade), garage);
    for (const char* name : homes) {
      GameObject* home = g.Object(name);
      ASSERT_TRUE(home) << name;
      EXPECT_EQ(home->activeSelf(), garage) << name;
    }
    // The pause menu's focus goes round the buttons shown: up from Resume is the last of them.
    g.Object("UIAll")->SetActive(false);
    g.Object("PausePopUp")->SetActive(true);
    g.e.Frames(1);
    g.Tap("up");
    g.Tap("return");
    EXPECT_EQ(g.LastButton(), garage ? "HomePause" : "SettingsPause");
  }
}

// Escape steps back one overlay at a time: the chooser, then the settings, then the pause menu;
// resuming leaves none open for the next pause. On the HUD it closes the quick chooser first.
TEST(InGameScene, EscapeStepsBackOutOfTheSettingsAndTheChooserThenResumes) {
  InGame g([](SaveStore&) {}, true);
  ASSERT_TRUE(g.loaded);
  UIData* hud = UIData::instance;
  ASSERT_NE(hud, nullptr);
  // The settings' volume reaches the engine's idle loop; the controls have no sounds.
  ASSERT_NE(hud->CarVol, nullptr);
  EXPECT_NE(hud->CarVol->GetComponent<AudioSource>(), nullptr);
  EXPECT_EQ(hud->StearingAVol, nullptr);
  ASSERT_NE(hud->driveControls, nullptr);
  hud->driveControls->OpenChooser();
  g.Tap("escape");
  EXPECT_FALSE(hud->driveControls->chooser->activeInHierarchy());
  EXPECT_FALSE(g.Active("PausePopUp"));
  g.Tap("escape");
  ASSERT_TRUE(g.Active("PausePopUp"));
  hud->SettingsBtn();
  hud->SettingsBtns("ControllersBtn");
  const struct {
    bool chooser, settings, pause;
  } steps[] = {{false, true, true}, {false, false, true}, {false, false, false}};
  for (const auto& step : steps) {
    g.Tap("escape");
    EXPECT_EQ(g.Active("StearingBg"), step.chooser);
    EXPECT_EQ(g.Active("SettingsBg"), step.settings);
    EXPECT_EQ(g.Active("PausePopUp"), step.pause);
    EXPECT_EQ(g.e->time().timeScale(), step.pause ? 0 : 1);
  }
  // Resumed from inside the chooser: the next pause opens on the menu alone.
  g.Tap("escape");
  hud->SettingsBtn();
  hud->SettingsBtns("ControllersBtn");
  hud->Play();
  g.Tap("escape");
  EXPECT_TRUE(g.Active("PausePopUp"));
  EXPECT_FALSE(g.Active("PopUpBg"));
  EXPECT_FALSE(g.Active("SettingsBg"));
  EXPECT_FALSE(g.Active("StearingBg"));
}

// ---- through the console and the program

struct ConsoleRun {
  int status = 0;
  std::string out;
};

ConsoleRun RunScript(const std::string& script, const std::vector<std::string>& extra = {}) {
  fs::path dir = fs::temp_directory_path() / ("stuntway-ingame-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "run.script";
  std::ofstream(file) << script;
  std::vector<std::string> args{"--headless", "--save", (dir / "save.db").string(), "--seed", "1",
                                "--scene",    "InGame", "--script", file.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  std::string error;
  auto options = ParseCommandLine(args, error);
  EXPECT_TRUE(options) << error;
  char* buf = nullptr;
  size_t len = 0;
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

TEST(InGameSceneConsole, PauseAndPlayByCallAndEscapeAndEnterByKey) {
  ConsoleRun r = RunScript(
      "frames 2\n"
      "call UIData.Pause\nexpect timescale 0\nexpect active PausePopUp true\nexpect active UIAll false\n"
      "call UIData.Play\nexpect timescale 1\nexpect active PausePopUp false\nexpect active UIAll true\n"
      "key down escape\nframes 1\nkey up escape\nframes 1\nexpect timescale 0\nexpect active PausePopUp true\n"
      "key down return\nframes 1\nkey up return\nframes 1\nexpect timescale 1\nexpect active PausePopUp false\n"
      "press PauseBtn\nexpect timescale 0\npress Resume\nexpect timescale 1\n"
      // A tap on the settings panel where the pause menu's retry lies under it reaches nothing.
      "press PauseBtn\npress SettingsPause\nexpect active SettingsBg true\n"
      "pointer down 640 368\nframes 1\npointer up 640 368\nframes 2\n"
      "expect timescale 0\nexpect active SettingsBg true\nexpect active PausePopUp true\n");
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST(InGameSceneConsole, TheAutopilotFinishesLevelOneAndTheResultsOpen) {
  // A new player's store: level 1 (LevelToBeOpen 0).
  ConsoleRun r = RunScript("expect active LevelComplete false\nrun 90\n"
                     "expect active LevelComplete true\nexpect active MainObj true\nexpect active UIAll false\n"
                     "expect active LevelFail false\n",
                     {"--autopilot"});
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST(InGameSceneProgram, HeadlessRunOfTheSceneEndsWell) {
  std::string save = (fs::temp_directory_path() / ("stuntway-ingame-prog-" + std::to_string(::getpid()) + ".db")).string();
  std::string cmd = std::string(STUNTWAY_BINARY) + " --headless --save " + save + " --scene InGame 2>&1";
  std::FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("\"event\":\"scene\",\"name\":\"InGame\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"event\":\"end\",\"status\":0"), std::string::npos) << out;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save + suffix);
}

}  // namespace
}  // namespace sw
