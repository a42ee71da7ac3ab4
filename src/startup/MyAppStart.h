// Starts the rewarded-video service once and forwards the application's pause and resume to
// it. Lives in the first scene and is kept across scene loads, so it is there before any video
// is offered.
#pragma once

#include <string>

#include "platform/scene/Engine.h"

namespace sw {

class MyAppStart : public Component {
  SW_COMPONENT(MyAppStart)
 public:
  // The service's application key for this game: 8 lowercase hexadecimal characters. Filled
  // from the game's settings file at start-up (see LoadGameSettings).
  static inline std::string appKey;

  void Start() override;
  void OnApplicationPause(bool paused) override;
};

// Reads the game's settings (content/settings.json unless `path` is given) into the static
// settings above; false with the file, the JSON path and the reason when the file is bad.
bool LoadGameSettings(std::string& error, const std::string& path = {});

}  // namespace sw
