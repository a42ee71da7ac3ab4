// The game's content model and its one loader. Start-up loads it once (the vehicle catalogue, the
// courses and the settings); the scenes are registered with it and read it, never the files. A bad
// file stops the program with the loader's one line: the file, the JSON path and the reason.
//
// This library sits between core and the game subsystems: it uses core and platform only, and
// the subsystems, scenes and the app may use it.
#pragma once

#include <optional>
#include <string>

#include "content/CourseCatalogue.h"
#include "content/GameSettings.h"
#include "content/VehicleCatalogue.h"

namespace sw {

struct GameContent {
  VehicleCatalogue vehicles;
  CourseCatalogue courses;
  GameSettings settings;
};

// Where the content is read from; an empty path is the shipped file or folder.
struct ContentPaths {
  std::string vehicles;  // vehicles.json
  std::string courses;   // the courses folder
  std::string settings;  // settings.json
};

// Reads everything, first problem first; nullopt with that one line in `error`.
std::optional<GameContent> LoadGameContent(std::string& error, const ContentPaths& paths = {});

}  // namespace sw
