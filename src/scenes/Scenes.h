// The game's scenes, built in code from content data, registered by name with the engine.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Engine.h"

namespace sw {

// What a launch asks of the scenes (test scenes only; the game's scenes read the store).
struct SceneOptions {
  int vehicleCategory = 1;
  int vehicleNumber = 1;
  bool touch = false;  // drive with the on-screen controls instead of keys and pads
};

void RegisterScenes(Engine& engine, const SceneOptions& options = {});
// The scene a launch starts in.
std::string_view FirstScene();
// The registered names, for messages.
std::string SceneList();

}  // namespace sw
