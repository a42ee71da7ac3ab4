#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/window/Window.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

TEST(WindowSettingsTest, BadLinesAreReportedWithLineAndKeyAndKeepTheDefault) {
  fs::path p = fs::temp_directory_path() / ("stuntway-settings-" + std::to_string(::getpid()) + ".ini");
  std::ofstream(p) << "# mine\nwidth = 1600\nheight = tall\nfullscreen = yes\nvolume = 3\nnonsense\n";
  std::vector<std::string> problems;
  WindowSettings s = LoadWindowSettings(p.string(), problems);
  EXPECT_EQ(s.width, 1600);
  EXPECT_EQ(s.height, 720);
  EXPECT_TRUE(s.fullscreen);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find(":3: bad value 'tall' for height"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find(":5: unknown key 'volume'"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find(":6: expected key = value"), std::string::npos) << problems[2];

  std::string error;
  WindowSettings w{1024, 600, false, false};
  ASSERT_TRUE(SaveWindowSettings(p.string(), w, error)) << error;
  problems.clear();
  WindowSettings back = LoadWindowSettings(p.string(), problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(back.width, 1024);
  EXPECT_EQ(back.height, 600);
  EXPECT_FALSE(back.fullscreen);
  EXPECT_FALSE(back.vsync);
  fs::remove(p);
}

TEST(WindowSettingsTest, KeyNamesMatchTheConsoleNames) {
  struct Case {
    int code;
    const char* name;
  };
  // SDL keycodes are stable values: letters are ASCII, the rest carry the scancode mask.
  for (const Case& c : {Case{'a', "a"}, Case{'7', "7"}, Case{' ', "space"}, Case{0x400000E1, "left shift"},
                        Case{0x4000004B, "page up"}, Case{0x4000004E, "page down"}, Case{0x40000052, "up"},
                        Case{0x40000045, "f12"}, Case{0x40000068, ""}}) {
    EXPECT_EQ(GameKeyName(c.code), c.name) << c.code;
    if (c.name[0]) {
      EXPECT_TRUE(Input::IsKnownKey(c.name)) << c.name;
    }
  }
}

}  // namespace
}  // namespace sw
