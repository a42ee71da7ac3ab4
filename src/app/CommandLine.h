// The program's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace sw {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool offscreen = false;               // headless, but every frame is rendered (EGL, no display)
  int width = 1280;                     // --size WxH of the rendered image or the window
  int height = 720;
  bool sizeGiven = false;
  bool fullscreen = false;
  bool windowed = false;
  std::string savePath;                 // empty: the default location
  std::optional<uint64_t> seed;
  std::optional<LocalDateTime> clock;
  std::optional<std::string> script;    // a file, or "-" for standard input
  std::string scene;                    // empty: the first scene of the game
  int vehicleCategory = 0;              // --vehicle CATEGORY:NUMBER for test scenes; 0: default
  int vehicleNumber = 0;
  bool touch = false;                   // --touch: the drive-test scene's on-screen controls
  bool autopilot = false;               // --autopilot: the autopilot drives from the first frame
  std::string coursePictures;           // --course-pictures DIR: a picture of every course, then exit
};

// Parses argv (without the program name). Returns nullopt with a one-line `error` on a bad one.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

const char* UsageText();

}  // namespace sw
