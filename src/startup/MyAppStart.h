// Starts the rewarded-video service once and forwards the application's pause and resume to
// it. Lives in the first scene and is kept across scene loads, so it is there before any video
// is offered.
#pragma once

#include <optional>
#include <string>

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

// The game's settings file (content/settings.json): the advertising key, and for the local
// rewarded-video stand-in whether it has videos and how long one shows.
struct GameSettings {
  std::string advertisingAppKey;
  bool rewardedVideoAvailable = true;
  float rewardedVideoSeconds = 5;
};

// Reads the settings (content/settings.json unless `path` is given); nullopt with the file, the
// JSON path and the reason when the file is bad.
std::optional<GameSettings> ReadGameSettings(std::string& error, const std::string& path = {});
// Puts them in place: MyAppStart::appKey, and the engine's service when it is the local one.
void ApplyGameSettings(const GameSettings& settings, Engine& engine);

}  // namespace sw
