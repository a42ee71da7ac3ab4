// The game's settings file (content/settings.json): the advertising key, for the local
// rewarded-video stand-in whether it has videos and how long one shows, and the privacy-policy
// and terms pages the garage opens in the browser.
#pragma once

#include <optional>
#include <string>

namespace sw {

struct GameSettings {
  std::string advertisingAppKey;  // 8 lowercase hexadecimal characters
  bool rewardedVideoAvailable = true;
  float rewardedVideoSeconds = 5;
  // http(s) URLs only (checked on load); empty: the link opens nothing.
  std::string privacyPolicyUrl;
  std::string termsUrl;
};

// Reads the settings (content/settings.json unless `path` is given); nullopt with the file, the
// JSON path and the reason when the file is bad.
std::optional<GameSettings> ReadGameSettings(std::string& error, const std::string& path = {});

}  // namespace sw
