/*
 * Fills a GameSettings from one JSON file, checking values as they are read, and gives nullopt
 * with the reader's error unless the whole file passes.
 */
#include "content/GameSettings.h"

#include "core/ContentPath.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/content/JsonReader.h"
#include "platform/system/Url.h"

namespace sw {

std::optional<GameSettings> ReadGameSettings(std::string& error, const std::string& path) {
  const std::string file = path.empty() ? ContentPath("settings.json") : path;
  JsonReader reader = JsonReader::FromFile(file);
  JsonObjectReader root = reader.RootObject();
  GameSettings s;
  // The form is checked only if the read succeeded; asking for the key a second time gives the
  // value that takes the blame.
  if (root.Required("advertisingAppKey", s.advertisingAppKey) && !IsWellFormedAppKey(s.advertisingAppKey))
    root.Required("advertisingAppKey")
        .Fail("expected 8 lowercase hexadecimal characters, found \"" + s.advertisingAppKey + "\"");
  root.Optional("rewardedVideoAvailable", s.rewardedVideoAvailable);
  root.Optional("rewardedVideoSeconds", s.rewardedVideoSeconds, FloatRange::Between(0, 60));
  // A page the browser is handed must be one it can only show: javascript: or file: never is.
  for (auto [key, url] : {std::pair{"privacyPolicyUrl", &s.privacyPolicyUrl}, std::pair{"termsUrl", &s.termsUrl}}) {
    std::string why;
    if (root.Optional(key, *url) && !IsOpenableUrl(*url, &why)) root.Optional(key).Fail("expected an http or https URL: " + why);
  }
  // Gets no list of keys, so it has to come after the reads that name them.
  root.RejectUnknownKeys();
  if (!reader.Ok()) {
    error = reader.Error();
    return std::nullopt;
  }
  return s;
}

}  // namespace sw
