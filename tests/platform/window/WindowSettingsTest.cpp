/*
 * Checks that window settings are read line by line with a default for each bad line, that they
 * survive a save and reload, and that they are never saved where other users can write. The file
 * tests work in temporary folders that they remove at the end, and the environment is changed only
 * around one call. A last test ties SDL key codes to the key names Input knows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

#include "platform/window/Window.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

// A folder of our own (0700): the settings are never written into a shared one like /tmp.
fs::path PrivateTempFolder() {
  // mkdtemp replaces the X's in place, so it needs a writable buffer, and the same string then
  // names the new folder.
  std::string name = (fs::temp_directory_path() / "stuntway-settings-XXXXXX").string();
  EXPECT_NE(::mkdtemp(name.data()), nullptr);
  return name;
}

TEST(WindowSettingsTest, BadLinesAreReportedWithLineAndKeyAndKeepTheDefault) {
  const fs::path folder = PrivateTempFolder();
  fs::path p = folder / "settings.ini";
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
  // Emptied so that the next check sees only what the second load reports.
  problems.clear();
  WindowSettings back = LoadWindowSettings(p.string(), problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(back.width, 1024);
  EXPECT_EQ(back.height, 600);
  EXPECT_FALSE(back.fullscreen);
  EXPECT_FALSE(back.vsync);
  fs::remove_all(folder);
}

TEST(WindowSettingsTest, NeverKeptInASharedFolder) {
  std::string error;
  // /tmp is everybody's: a link planted there could make us overwrite another user's file.
  const fs::path shared = fs::temp_directory_path() / ("stuntway-shared-" + std::to_string(::getpid()));
  fs::create_directories(shared);
  // Set explicitly because the umask usually strips write permission for others at creation, and
  // that permission is what the save must refuse.
  fs::permissions(shared, fs::perms::all);
  EXPECT_FALSE(SaveWindowSettings((shared / "settings.ini").string(), WindowSettings{}, error));
  EXPECT_NE(error.find("other users can write into it"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(shared / "settings.ini"));
  fs::remove_all(shared);
  // Without XDG_CONFIG_HOME and HOME the password database names the home folder; never /tmp.
  const char* home = std::getenv("HOME");
  // Copied before the variables are unset, since the pointer from getenv may not stay valid after
  // that. The pointer itself is later only tested for null.
  const std::string savedHome = home ? home : "";
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string savedXdg = xdg ? xdg : "";
  ::unsetenv("HOME");
  ::unsetenv("XDG_CONFIG_HOME");
  const std::string path = WindowSettingsPath();
  // Restored before any check, so later tests in this process find their environment again. A
  // variable that was not set stays unset.
  if (home) ::setenv("HOME", savedHome.c_str(), 1);
  if (xdg) ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  EXPECT_EQ(path.rfind("/tmp", 0), std::string::npos) << path;
  // An empty path is an acceptable answer when no home folder is found; saving to it then fails
  // with a message, as checked next.
  if (!path.empty()) EXPECT_NE(path.find("/.config/stuntway/settings.ini"), std::string::npos) << path;
  EXPECT_FALSE(SaveWindowSettings("", WindowSettings{}, error));
  EXPECT_NE(error.find("not kept"), std::string::npos) << error;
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
    // For example, 0x400000E1 is scancode 0xE1 with bit 30 set, the left shift key. The last case
    // expects an empty name, meaning a key without one, so it is not looked up in Input.
    EXPECT_EQ(GameKeyName(c.code), c.name) << c.code;
    if (c.name[0]) {
      EXPECT_TRUE(Input::IsKnownKey(c.name)) << c.name;
    }
  }
}

}  // namespace
}  // namespace sw
