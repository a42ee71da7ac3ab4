// The whole game as a player goes through it, headless, on a fixed clock and seed, with no
// --scene: the first launch from the studio logo through the thirtieth level by taps on the
// buttons alone (the autopilot drives, through the input), a vehicle bought and painted on the
// way, the save it leaves, and a second launch on that save. Then keys alone and a pad alone
// through the main path of every screen, with Escape a step back wherever there is one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "content/GameContent.h"
#include "core/SaveKeys.h"
#include "platform/store/SaveStore.h"
#include "startup/LocalisationTable.h"
#include "startup/SelectLangauge.h"
#include "startup/Tips.h"

namespace sw {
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

constexpr int kLevels = 30;
constexpr int kGerman = 6;
constexpr int kEnglish = 1;
// The garage is visited after this level (from 0): by then the coins buy the last sports car,
// the strongest vehicle and the lowest body, which drives the rest.
constexpr int kShopAfter = 10;
constexpr int kBoughtCategory = 2;
constexpr int kBoughtNumber = 10;
constexpr int kSwatch = 5;
constexpr int kPaintPrice = 200;

// A text as a script's quoted string.
std::string Quoted(std::string_view text) {
  std::string q = "\"";
  for (const char c : text) {
    if (c == '\n') q += "\\n";
    else if (c == '"' || c == '\\') q += std::string("\\") + c;
    else q += c;
  }
  return q + "\"";
}

// The value of `"name":` in a JSON line, as written (a string without its quotes).
std::optional<std::string> Field(const std::string& line, const std::string& name) {
  const std::string tag = "\"" + name + "\":";
  size_t at = line.find(tag);
  if (at == std::string::npos) return std::nullopt;
  at += tag.size();
  if (line[at] == '"') {
    const size_t end = line.find('"', at + 1);
    return line.substr(at + 1, end - at - 1);
  }
  size_t end = at;
  int depth = 0;
  while (end < line.size() && (depth > 0 || (line[end] != ',' && line[end] != '}'))) {
    depth += line[end] == '[' ? 1 : line[end] == ']' ? -1 : 0;
    ++end;
  }
  return line.substr(at, end - at);
}

struct Launch {
  int status = -1;
  std::vector<std::string> lines;
  std::string All() const {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }
  bool Has(const std::string& part) const {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // Every value the run wrote under `key`, in order, as written.
  std::vector<std::string> Writes(std::string_view key) const {
    std::vector<std::string> out;
    const std::string head = R"({"event":"store","key":")" + std::string(key) + "\"";
    for (const std::string& l : lines)
      if (l.rfind(head, 0) == 0) out.push_back(*Field(l, "value"));
    return out;
  }
  std::string Last(std::string_view key) const {
    const std::vector<std::string> w = Writes(key);
    return w.empty() ? "" : w.back();
  }
  // The lines of an event ("print" lines by what they print).
  std::vector<std::string> Events(const std::string& event, const std::string& what = "") const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (Field(l, "event") == event && (what.empty() || Field(l, "what") == what)) out.push_back(l);
    return out;
  }
};

class WholeGame : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("stuntway-wholegame-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A launch as a player's: no --scene, so the loading scene first; the same clock and seed.
  Launch Run(const std::string& script, const std::string& save = "save.db") {
    const fs::path file = dir / "run.script";
    std::ofstream(file) << script;
    std::string error;
    auto options = ParseCommandLine({"--headless", "--save", (dir / save).string(), "--seed", "11", "--clock",
                                     "2024-05-17T14:03:09+02:00", "--script", file.string()},
                                    error);
    EXPECT_TRUE(options) << error;
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* out = open_memstream(&buf, &len);
    std::FILE* err = std::fopen("/dev/null", "w");
    Launch r;
    r.status = RunGame(*options, out, err);
    std::fclose(out);
    std::fclose(err);
    std::istringstream s(std::string(buf, len));
    for (std::string line; std::getline(s, line);) r.lines.push_back(line);
    std::free(buf);
    return r;
  }

  fs::path dir;
};

// Seconds of a level clock's text "MM:S:ms".
int ClockSeconds(const std::string& text) {
  const size_t colon = text.find(':');
  return std::stoi(text.substr(0, colon)) * 60 + std::stoi(text.substr(colon + 1));
}

std::string Text(int language, Slot slot) { return std::string(FixedText(language, slot)); }

// The first launch on an empty save, through all thirty levels by taps, then the save and a
// second launch on it.
TEST_F(WholeGame, FromTheFirstLaunchThroughTheThirtiethLevelAndBackOnTheSameSave) {
  const VehicleSpec* first = Content().vehicles.Find(1, 1);
  const VehicleSpec* bought = Content().vehicles.Find(kBoughtCategory, kBoughtNumber);
  ASSERT_TRUE(first && bought);
  const std::string swatch = "Swatch" + std::to_string(kBoughtCategory) + "_" + std::to_string(kSwatch);
  const std::string priceButton = "PriceBtn" + std::to_string(kBoughtCategory);

  std::ostringstream s;
  // The logo, then the privacy notice; the first-launch values are written before it shows.
  s << "expect scene Loading\nrun 1.45\nexpect active CompanyLogo true\nexpect active PRIVACY false\n"
       "expect store totalCoins 1000\nexpect store DayMode 1\nexpect store Langauge 1\n"
       "wait 0.2 active PRIVACY true\nexpect active LoadingPages false\n"
       "tap PrivacyContinue\nexpect active LANGUAGE true\nexpect active PRIVACY false\n";
  // The language screen follows each choice: German, English again, German to keep.
  for (const int language : {kGerman, kEnglish, kGerman}) {
    const SelectLangaugeTexts& t = selectLangaugeTexts[static_cast<size_t>(language - 1)];
    s << "tap SelectBtn" << language << "\nexpect store Langauge " << language << "\n"
      << "expect text SelLangauge " << Quoted(t.heading) << "\nexpect text NextLC " << Quoted(t.nextLabel) << "\n";
  }
  // The loading page with a German tip, and the garage eight seconds later.
  s << "tap LanguageNext\nexpect active LANGUAGE false\nexpect active LoadingPages true\n"
       "expect text TipsTxt " << Quoted(TipText(1, kGerman)) << "\n"
       "run 7.9\nexpect scene Loading\nwait 0.2 scene Upgrade\nframes 1\n"
       "expect text VehicleName " << Quoted(first->name) << "\nexpect text TotalCoins \"1000\"\n"
       "expect text PlayCS " << Quoted(Text(kGerman, Slot::PlayCS)) << "\n"
       "tap PlayBtn\nwait 0.1 scene LevelSelection\nrun 0.2\n"
       "expect text LevelNoTxt \"1\"\nexpect text PlayLS " << Quoted(Text(kGerman, Slot::PlayLS)) << "\n"
       "expect text TipsTxt " << Quoted(TipText(5, kGerman)) << "\n"
       "tap PlayBtn\nexpect active BG true\nrun 3.9\nexpect scene LevelSelection\nwait 0.2 scene InGame\nframes 1\n";
  for (int level = 0; level < kLevels; ++level) {
    const Course* course = Content().courses.Level(level);
    ASSERT_TRUE(course && course->level);
    const bool last = level + 1 == kLevels;
    // The autopilot drives to the finish; the HUD goes at the line, the results 3 s later.
    s << "expect text LevelNumberText \"" << level + 1 << "\"\n"
      << "expect text NextLC " << Quoted(Text(kGerman, Slot::NextLC)) << "\n"
      << "autopilot on\nwait " << 3 * course->level->BestTimeValue + 30 << " active UIAll false\nautopilot off\n"
      << "wait 3.5 active MainObj true\nexpect active LevelFail false\nexpect active CheckPoint false\n"
      << "expect store UnloackedLevelsCount " << (last ? level : level + 1) << "\n"
      << "expect store LevelToBeOpen " << (last ? level : level + 1) << "\n";
    if (last) {
      // Past the last course no next level is offered; retry plays it again, and the pause
      // menu leads home.
      s << "expect active NextComp false\ntap RetryComp\nexpect active MainObj false\nframes 1\n"
        << "expect text LevelNumberText \"" << kLevels << "\"\nexpect store LevelToBeOpen " << level << "\n"
        << "tap PauseBtn\nexpect timescale 0\ntap HomePause\nwait 0.1 scene Upgrade\nframes 1\nexpect timescale 1\n"
        << "expect text VehicleName " << Quoted(bought->name) << "\nprint text TotalCoins\nprint paint\n";
    } else if (level == kShopAfter) {
      // Home to the garage: the sports cars, Next to the last, buy it, paint it, play it.
      s << "tap Home\nwait 0.1 scene Upgrade\nframes 1\nprint text TotalCoins\n"
        << "tap NewGames\ntap SportsCar\ntap Home\n";
      for (int n = 1; n < kBoughtNumber; ++n) s << "tap Next\n";
      s << "expect text VehicleName " << Quoted(bought->name) << "\nexpect active PlayBtn false\n"
        << "tap BuyBtn\nexpect active PlayBtn true\nexpect store "
        << keys::Ownership(kBoughtCategory, kBoughtNumber) << " 1\nprint text TotalCoins\n"
        << "tap Coloring\ntap " << swatch << "\nexpect active " << priceButton << " true\n"
        << "tap " << priceButton << "\nexpect active " << priceButton << " false\nexpect store "
        << keys::CarColorBought(kBoughtCategory, kBoughtNumber, kSwatch) << " 1\n"
        << "print text TotalCoins\nprint paint\ntap Home\ntap PlayBtn\nwait 0.1 scene LevelSelection\nrun 0.2\n"
        << "expect text LevelNoTxt \"" << level + 2 << "\"\n"
        << "expect text TipsTxt " << Quoted(TipText(6, kGerman)) << "\n"
        << "tap PlayBtn\nwait 4.1 scene InGame\nframes 1\nprint paint\n";
    } else {
      s << "tap NextComp\nexpect scene InGame\nframes 1\nexpect active MainObj false\n";
    }
  }
  const Launch run = Run(s.str());
  ASSERT_EQ(run.status, 0) << run.All();
  EXPECT_FALSE(run.Has("\"passed\":false")) << run.All();

  // Every level's records as the referee and the results wrote them: the clock's text within
  // three times the target, its star, and the coins paid.
  int64_t earned = 0;
  for (int level = 0; level < kLevels; ++level) {
    SCOPED_TRACE(level);
    const std::vector<std::string> times = run.Writes(keys::LevelTime(level));
    ASSERT_EQ(times.size(), 1u);
    const int seconds = ClockSeconds(times[0]);
    EXPECT_LE(seconds, 3 * Content().courses.Level(level)->level->BestTimeValue) << times[0];
    const int secondsPart = std::stoi(times[0].substr(times[0].find(':') + 1));
    const float star = secondsPart >= 10 ? 1.0f : secondsPart >= 5 ? 0.7f : 0.3f;
    const std::vector<std::string> stars = run.Writes(keys::Star(level));
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_FLOAT_EQ(std::stof(stars[0]), star);
  }
  const std::vector<std::string> totals = run.Writes("TotalEarned");
  ASSERT_EQ(totals.size(), static_cast<size_t>(kLevels));
  for (const std::string& t : totals) earned += std::stoi(t);
  const int coins = static_cast<int>(1000 + earned - bought->price - kPaintPrice);
  EXPECT_EQ(run.Last(keys::totalCoins), std::to_string(coins));
  // The garage showed the balance the levels left, and what buying took off it.
  const std::vector<std::string> shown = run.Events("print", "text");
  ASSERT_EQ(shown.size(), 4u);
  const int beforeShop = std::stoi(*Field(shown[0], "value"));
  int64_t earnedBeforeShop = 0;
  for (int level = 0; level <= kShopAfter; ++level) earnedBeforeShop += std::stoi(totals[static_cast<size_t>(level)]);
  EXPECT_EQ(beforeShop, 1000 + earnedBeforeShop);
  EXPECT_EQ(*Field(shown[1], "value"), std::to_string(beforeShop - bought->price));
  EXPECT_EQ(*Field(shown[2], "value"), std::to_string(beforeShop - bought->price - kPaintPrice));
  EXPECT_EQ(*Field(shown[3], "value"), std::to_string(coins));
  // The paint bought is the one stored, in the garage and then in every level driven with it.
  const std::string r = run.Last(keys::CarColorComponent(kBoughtCategory, kBoughtNumber, 'R'));
  const std::string g = run.Last(keys::CarColorComponent(kBoughtCategory, kBoughtNumber, 'G'));
  const std::string b = run.Last(keys::CarColorComponent(kBoughtCategory, kBoughtNumber, 'B'));
  const std::string paint = "[" + r + "," + g + "," + b + "]";
  const std::vector<std::string> painted = run.Events("print", "paint");
  ASSERT_EQ(painted.size(), 3u);
  for (const std::string& p : painted) {
    EXPECT_EQ(*Field(p, "vehicle"), bought->name) << p;
    EXPECT_EQ(*Field(p, "color"), paint) << p;
  }

  // The save holds every record.
  {
    StoreOpenReport report;
    std::string error;
    auto store = SaveStore::Open((dir / "save.db").string(), report, error);
    ASSERT_TRUE(store) << error;
    for (int level = 0; level < kLevels; ++level) {
      EXPECT_EQ(store->GetString(keys::LevelTime(level)), run.Writes(keys::LevelTime(level)).front()) << level;
      EXPECT_FLOAT_EQ(store->GetFloat(keys::Star(level)), std::stof(run.Writes(keys::Star(level)).front())) << level;
    }
    EXPECT_EQ(store->GetInt(keys::UnloackedLevelsCount), kLevels - 1);
    EXPECT_EQ(store->GetInt(keys::LevelToBeOpen), kLevels - 1);
    EXPECT_EQ(store->GetInt(keys::totalCoins), coins);
    EXPECT_EQ(store->GetInt(keys::Langauge), kGerman);
    EXPECT_EQ(store->GetInt(keys::CarType), kBoughtCategory);
    EXPECT_EQ(store->GetInt(keys::CarSelected(kBoughtCategory)), kBoughtNumber);
    EXPECT_EQ(store->GetInt(keys::Ownership(kBoughtCategory, kBoughtNumber)), 1);
    EXPECT_EQ(store->GetInt(keys::CarColorBought(kBoughtCategory, kBoughtNumber, kSwatch)), 1);
    EXPECT_EQ(store->GetInt(keys::ColorCount), kSwatch);
    for (const auto& [rgb, text] : {std::pair{'R', r}, std::pair{'G', g}, std::pair{'B', b}})
      EXPECT_FLOAT_EQ(store->GetFloat(keys::CarColorComponent(kBoughtCategory, kBoughtNumber, rgb)), std::stof(text));
  }

  int starsWon = 0;
  for (int level = 0; level < kLevels; ++level) {
    const float star = std::stof(run.Writes(keys::Star(level)).front());
    starsWon += star >= 1.0f ? 3 : star >= 0.7f ? 2 : 1;
  }

  // A second launch on the same save: no notice, no language screen, the next tip, the garage at
  // 9.5 s with the bought vehicle in its paint and the stored coins, every level open on the map.
  std::ostringstream next;
  next << "run 1.45\nexpect active CompanyLogo true\nexpect active LoadingPages false\nrun 0.1\n"
          "expect active PRIVACY false\nexpect active LANGUAGE false\nexpect active LoadingPages true\n"
          "expect text TipsTxt " << Quoted(TipText(2, kGerman)) << "\n"
          "run 7.9\nexpect scene Loading\nwait 0.2 scene Upgrade\nframes 1\n"
          "expect text VehicleName " << Quoted(bought->name) << "\nexpect text TotalCoins \"" << coins << "\"\n"
          "expect text PlayCS " << Quoted(Text(kGerman, Slot::PlayCS)) << "\nprint paint\n"
          "tap PlayBtn\nwait 0.1 scene LevelSelection\nrun 0.2\n"
          "expect text TotalCoins \"" << coins << "\"\nexpect text StarsWon \"" << starsWon << "/" << 3 * kLevels << "\"\n";
  // Left from the last level to the first, one open level at a time, each with its records (the
  // preselected one shows no last time: only a choice of the level does).
  for (int level = kLevels - 1; level >= 0; --level) {
    const std::string time = level + 1 == kLevels ? "" : run.Writes(keys::LevelTime(level)).front();
    next << "expect text LevelNoTxt \"" << level + 1 << "\"\nexpect text YourTimeTxt " << Quoted(time) << "\n";
    if (level > 0) next << "key down left\nframes 1\nkey up left\nframes 1\n";
  }
  next << "run 1\ntap Level1\ntap Level2\nexpect text LevelNoTxt \"2\"\n";
  const Launch again = Run(next.str());
  ASSERT_EQ(again.status, 0) << again.All();
  EXPECT_FALSE(again.Has("\"passed\":false")) << again.All();
  const std::vector<std::string> repainted = again.Events("print", "paint");
  ASSERT_EQ(repainted.size(), 1u);
  EXPECT_EQ(*Field(repainted[0], "color"), paint);
  EXPECT_EQ(*Field(repainted[0], "vehicle"), bought->name);
}

// The inputs of one way of playing without a pointer: the keyboard's keys, or a pad's buttons as
// the game's pad table maps them (A presses, the d-pad moves, Start steps back).
struct InputWay {
  const char* name;
  const char* command;  // "key" or "pad"
  const char* confirm;
  const char* previous;
  const char* next;
  const char* up;
  const char* down;
  const char* back;
  bool drivesOff;  // steers off the road past the checkpoint (the keys steer), then restarts there
};

// Keys alone, then a pad alone: launch, the notice and the language screen, the garage, the
// map, a level and its results, Next, and home again from the pause, with Escape (Start) a step
// back everywhere there is one and nothing where there is none.
TEST_F(WholeGame, KeysAloneAndAPadAloneReachEveryScreensMainPathAndEscapeStepsBack) {
  const InputWay ways[] = {
      {"keys", "key", "return", "left", "right", "up", "down", "escape", true},
      {"pad", "pad", "a", "dpadleft", "dpadright", "dpadup", "dpaddown", "start", false},
  };
  for (const InputWay& w : ways) {
    SCOPED_TRACE(w.name);
    auto press = [&](const char* input, int times = 1) {
      std::string out;
      for (int i = 0; i < times; ++i)
        out += std::string(w.command) + " down " + input + "\nframes 1\n" + w.command + " up " + input + "\nframes 1\n";
      return out;
    };
    const SelectLangaugeTexts& german = selectLangaugeTexts[kGerman - 1];
    std::ostringstream s;
    // The notice and the language screen have nothing to go back to; the focus starts on
    // continue and wraps round to the first language.
    s << "wait 1.6 active PRIVACY true\n" << press(w.back) << "expect active PRIVACY true\n"
      << press(w.confirm) << "expect active LANGUAGE true\n"
      << press(w.next, kGerman) << press(w.confirm) << "expect store Langauge " << kGerman << "\n"
      << "expect text SelLangauge " << Quoted(german.heading) << "\n"
      << press(w.back) << "expect active LANGUAGE true\n"
      << press(w.previous, kGerman) << press(w.confirm) << "expect active LoadingPages true\n"
      << "expect text TipsTxt " << Quoted(TipText(1, kGerman)) << "\nwait 8.1 scene Upgrade\nframes 1\n";
    // The garage: Escape asks to leave and closes the question again; so does its focused No.
    s << press(w.back) << "expect active ExitPopup true\n" << press(w.back) << "expect active ExitPopup false\n"
      << press(w.back) << "expect active ExitPopup true\n" << press(w.confirm) << "expect active ExitPopup false\n"
      << "expect scene Upgrade\n" << press(w.confirm) << "wait 0.1 scene LevelSelection\nrun 0.2\n";
    // The map: the same question, then Play.
    s << press(w.back) << "expect active ExitPopup true\n" << press(w.back) << "expect active ExitPopup false\n"
      << press(w.back) << "expect active ExitPopup true\n" << press(w.confirm) << "expect active ExitPopup false\n"
      << "expect scene LevelSelection\nexpect text LevelNoTxt \"1\"\n"
      << press(w.confirm) << "expect active BG true\nwait 4.1 scene InGame\nframes 1\n";
    // The level: Escape pauses and resumes; in the settings it steps back to the pause menu.
    s << press(w.back) << "expect active PausePopUp true\nexpect timescale 0\n"
      << press(w.back) << "expect active PausePopUp false\nexpect timescale 1\n"
      << press(w.back) << press(w.down, 2) << press(w.confirm) << "expect active PopUpBg true\n"
      << press(w.back) << "expect active PopUpBg false\nexpect active PausePopUp true\n"
      << press(w.back) << "expect active PausePopUp false\nexpect timescale 1\n";
    // Past the checkpoint the player takes over and steers off the road: the checkpoint panel's
    // main button restarts there (Escape does nothing on it).
    if (w.drivesOff)
      s << "autopilot on\nrun 11\nexpect store SavePoint 1\nautopilot off\nkey down up\nkey down right\n"
        << "wait 10 active UIAll false\nkey up up\nkey up right\nwait 2 active CheckPoint true\n"
        << press(w.back) << "expect active CheckPoint true\n" << press(w.confirm)
        << "expect active CheckPoint false\nframes 1\nexpect active UIAll true\n"
        << "expect store GivenMoneyForReplay 0\nprint vehicle\n";
    // Driven to the finish, Next from the results, and home from the next level's pause.
    const int target = Content().courses.Level(0)->level->BestTimeValue;
    s << "autopilot on\nwait " << 3 * target + 30 << " active UIAll false\nautopilot off\n"
      << "wait 3.5 active MainObj true\nexpect store UnloackedLevelsCount 1\n"
      << press(w.confirm) << "expect active MainObj false\nexpect text LevelNumberText \"2\"\n"
      << "expect store LevelToBeOpen 1\n"
      << press(w.back) << press(w.up) << press(w.confirm) << "wait 0.1 scene Upgrade\nframes 1\nexpect timescale 1\n";
    const Launch run = Run(s.str(), std::string(w.name) + ".db");
    EXPECT_EQ(run.status, 0) << run.All();
    EXPECT_FALSE(run.Has("\"passed\":false")) << run.All();
    EXPECT_FALSE(run.Has("\"event\":\"tap\"")) << "no pointer";
    if (w.drivesOff) {
      // Put back on the checkpoint's marker.
      EXPECT_TRUE(run.Has(R"({"event":"button","name":"FreeOn100CoinsReplay"})")) << run.All();
      const std::vector<std::string> at = run.Events("print", "vehicle");
      ASSERT_EQ(at.size(), 1u);
      const std::string p = *Field(at[0], "position");
      float x = 0, y = 0, z = 0;
      ASSERT_EQ(std::sscanf(p.c_str(), "[%f,%f,%f]", &x, &y, &z), 3) << p;
      const Vec3 marker = Content().courses.Level(0)->checkpoint->marker.position;
      EXPECT_LT(std::hypot(x - marker.x, z - marker.z), 1.0f) << p;
    }
    for (const char* pressed : {"PrivacyContinue", "SelectBtn6", "LanguageNext", "ExitNo", "PlayBtn",
                                "SettingsPause", "NextComp", "HomePause"})
      EXPECT_TRUE(run.Has(std::string(R"({"event":"button","name":")") + pressed + "\"}")) << pressed;
  }
}

}  // namespace
}  // namespace sw
