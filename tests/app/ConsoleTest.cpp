// The program end to end: a script against the console's own scene, on a save file of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Game.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

// What one launch left behind. `All` joins both streams, so a message can be looked for without
// knowing which one it went to, and it doubles as the text of a failed assertion.
struct RunResult {
  int status = 0;
  std::vector<std::string> lines;  // standard output
  std::string err;
  std::string All() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s + err;
  }
  // Searches standard output only, one line at a time: a fragment that spans two lines, or that
  // went to the error stream, is not found.
  bool Has(const std::string& fragment) const {
    for (const auto& l : lines)
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }
};

// Each test gets a directory of its own, and each `Run` within a test uses the same save.db in it.
// A second `Run` therefore sees what the first one stored, which some tests rely on and others
// undo by deleting the file.
class ConsoleRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart. A parameterised test's name contains a
    // slash, so this can be a nested path, which is why the parents are created too.
    dir = fs::temp_directory_path() / ("stuntway-console-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers of an earlier run are cleared before the
    // directory is used.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the game inside the test process with a fixed seed and clock, so output can be compared
  // word for word. `extra` goes after the standard arguments.
  RunResult Run(const std::string& script, std::vector<std::string> extra = {}) {
    fs::path file = dir / "script.txt";
    // The unnamed stream closes at the end of this statement, so the script is wholly on disk
    // before the game opens it.
    std::ofstream(file) << script;
    // The console's own stand-in scene: a launch without --scene starts on the loading scene.
    std::vector<std::string> args{"--headless", "--save", (dir / "save.db").string(), "--seed", "7", "--clock",
                                  "2024-05-17T14:03:09+02:00", "--script", file.string(), "--scene", "ConsoleTest"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    auto options = ParseCommandLine(args, error);
    EXPECT_TRUE(options) << error;
    char* outBuf = nullptr;
    char* errBuf = nullptr;
    size_t outLen = 0, errLen = 0;
    std::FILE* out = open_memstream(&outBuf, &outLen);
    std::FILE* err = open_memstream(&errBuf, &errLen);
    RunResult r;
    r.status = RunGame(*options, out, err);
    // A memory stream's buffer pointer and length are only dependable after a flush or close, so
    // both streams are closed before the buffers are read. The buffers then belong to the caller
    // and are freed below.
    std::fclose(out);
    std::fclose(err);
    std::istringstream s(std::string(outBuf, outLen));
    for (std::string line; std::getline(s, line);) r.lines.push_back(line);
    r.err.assign(errBuf, errLen);
    std::free(outBuf);
    std::free(errBuf);
    return r;
  }

  fs::path dir;
};

// The press and the call each add one to the counter, hence ProbeCount 2 on a fresh save. The
// quotes are escaped twice, once for C++ and once for the script, so the label ends up with plain
// quotes around "you".
TEST_F(ConsoleRun, PressCallStoreAndExpectationsReportAsJsonLines) {
  RunResult r = Run(
      "expect scene ConsoleTest\n"
      "expect store Volume 1\n"          // the sound bank seeded it
      "press CountButton\n"
      "call ConsoleProbe.Count\n"
      "expect store ProbeCount 2\n"
      "call ConsoleProbe.SetLabel \"Hello \\\"you\\\"\"\n"
      "expect text Label \"Hello \\\"you\\\"\"\n"
      "store set float Volume 0.25\n"
      "store get Volume\n"
      "store has Nothing\n"
      "expect missing Nothing\n"
      "expect active HiddenButton false\n"
      "hold CountButton on\n"
      "call ConsoleProbe.Pause true\n"
      "expect timescale 0\n"
      "print scene\n");
  EXPECT_EQ(r.status, 0) << r.All();
  // Seeding the volume is reported before the output of any script command, so it has to be the
  // very first line.
  EXPECT_EQ(r.lines.front(), R"({"event":"store","key":"Volume","type":"float","value":1})");
  // The end event shows zero frames because no command in this script advances the game: presses,
  // calls and store commands act at once.
  for (const char* want : {R"({"event":"scene","name":"ConsoleTest"})", R"({"event":"button","name":"CountButton"})",
                           R"({"event":"call","target":"ConsoleProbe.Count"})",
                           R"({"event":"store","key":"ProbeCount","type":"int","value":2})",
                           R"({"event":"value","key":"Volume","type":"float","value":0.25})",
                           R"({"event":"has","key":"Nothing","value":false})",
                           R"({"event":"hold","name":"CountButton","held":true})",
                           R"({"event":"call","target":"ConsoleProbe.Pause","arg":true})",
                           R"({"event":"print","what":"scene","value":"ConsoleTest"})",
                           R"({"event":"end","status":0,"frames":0})"})
    EXPECT_TRUE(r.Has(want)) << want << "\n" << r.All();
}

// `name` becomes the suffix of the test's name, so it must be unique and made of letters, digits
// and underscores. `status` is 1 for a command that fails while running and 2 for a script that
// does not parse.
struct FailCase {
  const char* name;
  const char* line;
  int status;
  const char* fragment;
};

// The fixture already derives from the gtest base class, so only the parameter interface is added
// here.
class ConsoleFailTest : public ConsoleRun, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ConsoleFailTest, FailuresStopTheRunWithStatusAndMessage) {
  RunResult r = Run(std::string("run 0.1\n") + GetParam().line + "\ncall ConsoleProbe.Count\n");
  EXPECT_EQ(r.status, GetParam().status) << r.All();
  EXPECT_NE(r.All().find(GetParam().fragment), std::string::npos) << r.All();
  // Only a store event can match: the call's own event spells it ConsoleProbe.Count, with a dot.
  EXPECT_FALSE(r.Has("ProbeCount")) << "nothing after the failing line runs";
}

// Columns count from 1: in `pad down q` the q is the tenth character, and in `wait 0 scene
// Upgrade` the zero is the sixth. A wait of zero seconds is refused while parsing, with status 2,
// whereas a wait that runs out of time fails with status 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleFailTest,
    ::testing::Values(
        FailCase{"expect_value", "expect store Volume 0.5", 1,
                 R"("line":2,"passed":false,"command":"expect store Volume 0.5","expected":"0.5","found":"float 1")"},
        FailCase{"expect_scene", "expect scene Upgrade", 1, R"("expected":"Upgrade","found":"ConsoleTest")"},
        FailCase{"hidden_button", "press HiddenButton", 1, "is not active"},
        FailCase{"locked_button", "press LockedButton", 1, "is not interactable"},
        FailCase{"no_button", "press Label", 1, "is not a button"},
        FailCase{"no_object", "press Nobody", 1, "no object named 'Nobody'"},
        FailCase{"unknown_class", "call Nobody.Count", 1, "no live component of class Nobody"},
        FailCase{"unknown_op", "call ConsoleProbe.Fly", 1, "declares no operation 'Fly'"},
        FailCase{"wrong_arg", "call ConsoleProbe.Roll \"six\"", 1, "takes int, given string"},
        FailCase{"parse_error", "fly away", 2, "line 2, column 1: unknown command 'fly'"},
        FailCase{"tap_label", "tap Label", 1, "is not a button"},
        FailCase{"tap_hidden", "tap HiddenButton", 1, "is not shown"},
        FailCase{"tap_locked", "tap LockedButton", 1, "is not interactable"},
        FailCase{"wait_timeout", "wait 0.5 active HiddenButton true", 1, R"("found":"not after 0.5 s")"},
        FailCase{"wait_scene", "wait 0.2 scene Upgrade", 1, R"("found":"scene ConsoleTest after 0.2 s")"},
        FailCase{"wait_zero", "wait 0 scene Upgrade", 2, "line 2, column 6: expected a number of seconds above 0"},
        FailCase{"pad_unknown", "pad down q", 2, "line 2, column 10: unknown pad button 'q'"},
        FailCase{"paint_none", "print paint", 1, "no vehicle in this scene"}),
    [](const auto& info) { return std::string(info.param.name); });

// An operation that reports an error stops the script with a failing status; the ones before it
// took effect, the ones after it never run. The counter saturates instead of overflowing.
TEST_F(ConsoleRun, CallThatReportsAnErrorFailsTheRun) {
  // 2147483647 is the largest 32-bit int, so one more count has to leave the stored value as it
  // is.
  RunResult r = Run(
      "store set int ProbeCount 2147483647\n"
      "call ConsoleProbe.Count\n"
      "expect store ProbeCount 2147483647\n"
      "call ConsoleProbe.Load \"Nowhere\"\n"
      "call ConsoleProbe.Count\n");
  EXPECT_EQ(r.status, 1) << r.All();
  EXPECT_TRUE(r.Has("no scene named 'Nowhere'")) << r.All();
  EXPECT_TRUE(r.Has("ConsoleProbe.Load reported an error")) << r.All();
  EXPECT_TRUE(r.Has("\"passed\":true")) << r.All();
  int calls = 0;
  // Adds one for each matching line. The script holds two such calls, and a total of 2 would mean
  // it carried on past the failed Load.
  for (const std::string& line : r.lines) calls += line.find("\"target\":\"ConsoleProbe.Count\"") != std::string::npos;
  EXPECT_EQ(calls, 1) << r.All();
}

// A tap goes down and up at the middle of the button as drawn, through the pointers: a button
// under a popup is not reached. A pad's buttons act through the game's pad table (Start is
// Escape, A presses the focused button); `wait` runs until what it waits for holds.
TEST_F(ConsoleRun, TapPadWaitAndPaintInTheGarage) {
  // These three lines open every script here, so they count towards the line numbers in its
  // output.
  const std::string garage = "call ConsoleProbe.Load \"Upgrade\"\nwait 0.1 scene Upgrade\nframes 2\n";
  RunResult r = Run(garage +
                    "print paint\ntap Next\nexpect active Prev true\n"
                    "pad down start\nframes 1\npad up start\nframes 1\nexpect active ExitPopup true\n"
                    "pad down a\nframes 1\npad up a\nframes 1\nexpect active ExitPopup false\n"
                    "tap PrivacyBtn\nexpect active PrivacyBg true\nwait 0.5 active PrivacyBg true\n");
  ASSERT_EQ(r.status, 0) << r.All();
  EXPECT_TRUE(r.Has(R"({"event":"button","name":"Next"})")) << r.All();
  EXPECT_TRUE(r.Has(R"({"event":"tap","name":"Next",)")) << r.All();
  // The script never names ExitNo: this event shows that pad A pressed the button that had the
  // focus in the popup.
  EXPECT_TRUE(r.Has(R"({"event":"button","name":"ExitNo"})")) << r.All();
  EXPECT_TRUE(r.Has(R"("what":"paint","vehicle":")")) << r.All();
  EXPECT_TRUE(r.Has(R"({"event":"wait","line":19,"passed":true,"frames":0})")) << r.All();
  // The first tap opens PrivacyBg over the settings button, so the second must fail, and without a
  // button event.
  RunResult covered = Run(garage + "tap PrivacyBtn\ntap SettingsBtn\ncall ConsoleProbe.Count\n");
  EXPECT_EQ(covered.status, 1) << covered.All();
  EXPECT_TRUE(covered.Has("button 'GarageCanvas/AllUi/SettingsBtn' is under 'GarageCanvas/PrivacyBg'")) << covered.All();
  EXPECT_FALSE(covered.Has(R"({"event":"button","name":"SettingsBtn"})")) << covered.All();
}

TEST_F(ConsoleRun, DelayedCallWaitsForGameTimeAndPersistsAcrossRuns) {
  // `run` counts unscaled seconds while the delayed call counts game time. At scale 0.2 the last
  // `run 0.2` adds 0.04 s, taking 0.98 to 1.02 and past the 1.0 asked for. The scene change after
  // NextButton likewise shows only once a frame has run.
  RunResult r = Run(
      "call ConsoleProbe.CountLater 1.0\n"
      "run 0.9\n"
      "expect missing ProbeCount\n"
      "call ConsoleProbe.Scale 0.2\n"
      "run 0.4\n"   // 0.08 s of game time: 0.98 in all
      "expect missing ProbeCount\n"
      "run 0.2\n"
      "expect store ProbeCount 1\n"
      "press NextButton\n"
      "expect scene ConsoleTest\n"
      "frames 1\n"
      "expect scene ConsoleTest2\n");
  ASSERT_EQ(r.status, 0) << r.All();
  // Same save file, new launch: both values must come from disk.
  RunResult again = Run("expect store ProbeCount 1\nexpect store Volume 1\n");
  EXPECT_EQ(again.status, 0) << again.All();
  EXPECT_FALSE(again.Has(R"("key":"Volume")")) << "a second launch does not seed the volume again";
}

TEST_F(ConsoleRun, SeedCommandRestartsTheRandomSequence) {
  // Rolling out of a million makes it very unlikely that two unrelated rolls agree by chance.
  RunResult r = Run("seed 99\ncall ConsoleProbe.Roll 1000000\nstore get ProbeRoll\nseed 99\n"
                    "call ConsoleProbe.Roll 1000000\nstore get ProbeRoll\n");
  ASSERT_EQ(r.status, 0) << r.All();
  std::vector<std::string> values;
  // Keeps the answers to `store get` only; the events of the calls and of their store writes are
  // left out.
  for (const auto& l : r.lines)
    if (l.find("\"event\":\"value\"") != std::string::npos) values.push_back(l);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0], values[1]);
}

TEST_F(ConsoleRun, SameSaveSeedClockAndScriptGiveTheSameOutput) {
  const char* script =
      "call ConsoleProbe.Roll 1000\ncall ConsoleProbe.Roll 1000\nclock advance 3600\ncall ConsoleProbe.Stamp\n"
      "run 2\ncall ConsoleProbe.Stamp\nstore dump\n";
  RunResult a = Run(script);
  // Both runs must start from an empty save at the same path: with the old one kept, the volume
  // would not be seeded again and the outputs would differ. The -wal and -shm files are SQLite's
  // companions to the database and have to go with it.
  fs::remove(dir / "save.db");
  fs::remove(dir / "save.db-wal");
  fs::remove(dir / "save.db-shm");
  RunResult b = Run(script);
  ASSERT_EQ(a.status, 0) << a.All();
  EXPECT_EQ(a.lines, b.lines);
  // 14:03:09 advanced by 3600 s gives 15:03:09, and `run 2` moves the same clock on to 15:03:11.
  EXPECT_TRUE(a.Has(R"("key":"ProbeTime","type":"string","value":"2024-05-17T15:03:09.0000000+02:00")")) << a.All();
  EXPECT_TRUE(a.Has(R"("key":"ProbeTime","type":"string","value":"2024-05-17T15:03:11.0000000+02:00")")) << a.All();
}

TEST(CommandLineTest, OptionsAreCheckedWithClearErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // nullptr: accepted
  };
  // Some rows have the right shape but a value out of range, such as 10x10 or category 4, and must
  // get the same message as a malformed one.
  for (const Case& c : std::vector<Case>{
           {{"--headless", "--seed", "42", "--scene", "ConsoleTest"}, nullptr},
           {{"--clock", "2024-05-17T14:03:09-05:30"}, nullptr},
           {{"--seed", "-3"}, "--seed needs a whole number"},
           {{"--vehicle", "2:4"}, nullptr},
           {{"--offscreen", "--size", "640x360"}, nullptr},
           {{"--size", "640"}, "--size needs WIDTHxHEIGHT"},
           {{"--size", "10x10"}, "--size needs WIDTHxHEIGHT"},
           {{"--vehicle", "4:1"}, "--vehicle needs CATEGORY:NUMBER"},
           {{"--vehicle", "2"}, "--vehicle needs CATEGORY:NUMBER"},
           {{"--seed"}, "--seed needs a number"},
           {{"--clock", "yesterday"}, "--clock needs a date and time"},
           {{"--save", ""}, "--save needs a path"},
           {{"--fly"}, "unknown option '--fly'"}}) {
    std::string error;
    auto o = ParseCommandLine(c.args, error);
    if (!c.error) {
      EXPECT_TRUE(o) << error;
    } else {
      EXPECT_FALSE(o);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(ProgramTest, HelpVersionAndUnknownSceneFromTheRealBinary) {
  // The shell merges the error stream into the pipe. Output is read to its end before `pclose`,
  // whose result is a wait status that still has to be unpacked into the exit code.
  auto run = [](const std::string& args) {
    std::string cmd = std::string(STUNTWAY_BINARY) + " " + args + " 2>&1";
    std::FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    return std::make_pair(WEXITSTATUS(status), out);
  };
  auto [helpStatus, help] = run("--help");
  EXPECT_EQ(helpStatus, 0);
  EXPECT_NE(help.find("--headless"), std::string::npos);
  auto [versionStatus, version] = run("--version");
  EXPECT_EQ(versionStatus, 0);
  // Finding the text at position 0 makes this a check of how the output starts.
  EXPECT_EQ(version.rfind("stuntway ", 0), 0u);
  std::string save = (fs::temp_directory_path() / ("stuntway-prog-" + std::to_string(::getpid()) + ".db")).string();
  auto [sceneStatus, scene] = run("--headless --save " + save + " --scene Nowhere");
  // An unknown scene on the command line ends with status 2, unlike a failed Load inside a script,
  // which gives 1.
  EXPECT_EQ(sceneStatus, 2);
  EXPECT_NE(scene.find("no scene named 'Nowhere'"), std::string::npos) << scene;
  // There is no fixture to clean up here; the empty suffix stands for the database file itself.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save + suffix);
}

}  // namespace
}  // namespace sw
