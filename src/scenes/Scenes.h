// The game's scenes, built in code from content data, registered by name with the engine.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Engine.h"

namespace sw {

void RegisterScenes(Engine& engine);
// The scene a launch starts in.
std::string_view FirstScene();
// The registered names, for messages.
std::string SceneList();

}  // namespace sw
