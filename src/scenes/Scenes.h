// The game's scenes, built in code from the loaded content, registered by name with the engine.
// A scene only composes builders (the course, the vehicle with its rider and kit, the camera, the
// HUD, the lighting); their names are in core/SceneNames.h.
#pragma once

#include <string>
#include <string_view>

#include "content/GameContent.h"
#include "core/SceneNames.h"
#include "platform/scene/Engine.h"

namespace sw {

// What a launch asks of the scenes (test scenes only; the game's scenes read the store).
struct SceneOptions {
  int vehicleCategory = 1;
  int vehicleNumber = 1;
  bool touch = false;  // drive with the on-screen controls instead of keys and pads
};

// The scenes keep a reference to `content`, which must outlive every load of them.
void RegisterScenes(Engine& engine, const GameContent& content, const SceneOptions& options = {});
// The scene a launch starts in.
std::string_view FirstScene();
// The registered names, for messages.
std::string SceneList(const Engine& engine);

}  // namespace sw
