// The level map driven through the program's console, as a tester scripts it: every button
// operation called by class and name, buttons pressed by name, and the program reaching the
// driving scene after play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Game.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

struct ScriptRun {
  int status = 0;
  std::string out, err;
};

ScriptRun RunScript(const std::string& script) {
  const fs::path dir = fs::temp_directory_path() / ("stuntway-levelmap-console-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << script;
  std::string error;
  // The console's own scene first, so that the store is set before the map is built.
  auto options = ParseCommandLine({"--headless", "--save", (dir / "save.db").string(), "--seed", "7", "--clock",
                                   "2024-05-17T14:03:09+02:00", "--script", (dir / "script.txt").string(),
                                   "--scene", "ConsoleTest"},
                                  error);
  EXPECT_TRUE(options) << error;
  char* outBuf = nullptr;
  char* errBuf = nullptr;
  size_t outLen = 0, errLen = 0;
  std::FILE* out = open_memstream(&outBuf, &outLen);
  std::FILE* err = open_memstream(&errBuf, &errLen);
  ScriptRun r;
  r.status = RunGame(*options, out, err);
  std::fclose(out);
  std::fclose(err);
  r.out.assign(outBuf, outLen);
  r.err.assign(errBuf, errLen);
  std::free(outBuf);
  std::free(errBuf);
  fs::remove_all(dir);
  return r;
}

TEST(LevelMapConsole, EveryButtonOperationWorksByClassAndName) {
  const ScriptRun r = RunScript(
      "store set int Langauge 1\n"
      "store set int UnloackedLevelsCount 6\n"
      "store set string 3 \"01:7:420\"\n"
      "call ConsoleProbe.Load \"LevelSelection\"\n"
      "run 0.2\n"
      "expect scene LevelSelection\n"
      "expect store LevelToBeOpen 6\n"
      "expect text LevelNoTxt \"7\"\n"
      "expect store TipsCount 5\n"
      "press Level4\n"
      "expect store LevelToBeOpen 3\n"
      "expect text YourTimeTxt \"01:7:420\"\n"
      // The class's instance is the last button that started, the last level's: its
      // preselection, then its press.
      "call InfoChangeBtnScript.Run\n"
      "expect store LevelToBeOpen 29\n"
      "expect text LevelNoTxt \"30\"\n"
      "expect text YourTimeTxt \"\"\n"
      "press Level4\n"
      "call InfoChangeBtnScript.OnButtonClick\n"
      "expect store LevelToBeOpen 29\n"
      "expect text LevelNoTxt \"30\"\n"
      "call LevelSelection.OpenExitPopup\n"
      "expect active ExitPopup true\n"
      "call LevelSelection.ExitNo\n"
      "expect active ExitPopup false\n"
      "call LevelSelection.OpenExitPopup\n"
      "press ExitNo\n"
      "expect active ExitPopup false\n"
      "call InfoBgAllData.Tips 1\n"
      "expect text TipsTxt \"NEED MORE COINS ? WATCH VIDEO AND EARN COINS.\"\n"
      "call InfoBgAllData.Tips 99\n"
      "expect text TipsTxt \"NEED MORE COINS ? WATCH VIDEO AND EARN COINS.\"\n"
      "call InfoBgAllData.PlayBtn\n"
      "expect active BG true\n"
      "run 3.9\n"
      "expect scene LevelSelection\n"
      "run 0.2\n"
      "expect scene InGame\n"
      "expect store LevelToBeOpen 29\n"
      "expect text LevelNumberText \"30\"\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("\"passed\":false"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("{\"event\":\"button\",\"name\":\"Level4\"}"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace sw
