/*
 * Keeps the window's size, full-screen and vsync choices in a small text file. One path serves
 * both directions: loading starts from the defaults and overwrites them key by key, and saving
 * writes the same four keys in a spelling the loader accepts. When no folder can be found the path
 * is empty, and saving then fails with a message.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/system/Files.h"
#include "platform/window/Window.h"

namespace sw {

std::string WindowSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') base = xdg;
  else if (std::string home = UserHomeFolder(); !home.empty()) base = home + "/.config";
  else return {};  // nowhere of our own: the settings are not kept (never a shared folder)
  return base + "/stuntway/settings.ini";
}

namespace {

// getline leaves the '\r' of a Windows line ending, so it is trimmed too. A blank string returns
// early because substr would throw on npos.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// The whole text must be a number: "800px" stops at 'p' and is refused. The range is checked as a
// long before the cast, and strtol caps huge numbers, so they fail it too. On failure `out` keeps
// its default.
bool ParseSize(const std::string& v, int lo, int hi, int& out) {
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end != '\0' || n < lo || n > hi) return false;
  out = static_cast<int>(n);
  return true;
}

bool ParseBool(const std::string& v, bool& out) {
  if (v == "true" || v == "1" || v == "yes") out = true;
  else if (v == "false" || v == "0" || v == "no") out = false;
  else return false;
  return true;
}

}  // namespace

WindowSettings LoadWindowSettings(const std::string& path, std::vector<std::string>& problems) {
  WindowSettings s;
  std::ifstream in(path);
  if (!in) return s;  // no file yet: the defaults
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Without a '#', find gives npos and substr takes the whole line.
    std::string t = Trim(line.substr(0, line.find('#')));
    if (t.empty()) continue;
    // The first '=' splits the line, so "width = 8=9" yields the value "8=9", which is refused. If
    // a key is repeated, the last good value wins.
    size_t eq = t.find('=');
    std::string where = path + ":" + std::to_string(number) + ": ";
    if (eq == std::string::npos) {
      problems.push_back(where + "expected key = value");
      continue;
    }
    std::string key = Trim(t.substr(0, eq));
    std::string value = Trim(t.substr(eq + 1));
    bool ok = true;
    if (key == "width") ok = ParseSize(value, 320, 16384, s.width);
    else if (key == "height") ok = ParseSize(value, 240, 16384, s.height);
    else if (key == "fullscreen") ok = ParseBool(value, s.fullscreen);
    else if (key == "vsync") ok = ParseBool(value, s.vsync);
    else {
      problems.push_back(where + "unknown key '" + key + "'");
      continue;
    }
    if (!ok) problems.push_back(where + "bad value '" + value + "' for " + key);
  }
  return s;
}

bool SaveWindowSettings(const std::string& path, const WindowSettings& s, std::string& error) {
  if (path.empty()) {
    error = "no home folder: the window settings are not kept";
    return false;
  }
  if (!EnsurePrivateFolder(std::filesystem::path(path).parent_path().string(), error)) return false;
  std::ostringstream text;
  text << "# Stuntway window settings\n"
       << "width = " << s.width << "\nheight = " << s.height << "\nfullscreen = " << (s.fullscreen ? "true" : "false")
       << "\nvsync = " << (s.vsync ? "true" : "false") << "\n";
  // Written beside and renamed, so a crash never leaves half a file.
  return WriteFileReplacing(path, text.str(), error);
}

}  // namespace sw
