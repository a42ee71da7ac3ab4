// Starts the rewarded-video service once and forwards the application's pause and resume to
// it. Lives in the first scene and is kept across scene loads, so it is there before any video
// is offered.
#pragma once

#include <string>

#include "content/GameSettings.h"
#include "platform/scene/Engine.h"

namespace sw {

class MyAppStart : public Component {
  SW_COMPONENT(MyAppStart)
 public:
  // The service's application key for this game: 8 lowercase hexadecimal characters. Filled
  // from the game's settings file at start-up (see ApplyGameSettings).
  static inline std::string appKey;

  void Start() override;
  void OnApplicationPause(bool paused) override;
};

// Puts the game's settings in place: MyAppStart::appKey, and the engine's service when it is the
// local one.
void ApplyGameSettings(const GameSettings& settings, Engine& engine);

}  // namespace sw
