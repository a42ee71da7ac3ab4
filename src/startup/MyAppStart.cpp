#include "startup/MyAppStart.h"

#include "core/ContentPath.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/content/JsonReader.h"

namespace sw {

void MyAppStart::Start() {
  EventLog& log = engine().log();
  RewardedVideoService& ads = engine().ads();
  log.Debug("MyAppStart: starting the rewarded-video service");
  ads.SetClientSideCallbacks(true);
  log.Debug("advertiser id: " + ads.AdvertiserId());
  std::string report;
  if (!ads.ValidateIntegration(report)) log.Warn("rewarded videos: integration check failed: " + report);
  log.Debug("rewarded-video service version " + ads.Version());
  std::string error;
  if (!ads.Init(appKey, error)) log.Warn("rewarded videos are off: " + error);
}

void MyAppStart::OnApplicationPause(bool paused) {
  engine().log().Debug(std::string("application paused: ") + (paused ? "true" : "false"));
  engine().ads().OnPause(paused);
}

bool LoadGameSettings(std::string& error, const std::string& path) {
  const std::string file = path.empty() ? ContentPath("settings.json") : path;
  JsonReader reader = JsonReader::FromFile(file);
  JsonObjectReader root = reader.RootObject();
  std::string key;
  if (root.Required("advertisingAppKey", key) && !IsWellFormedAppKey(key))
    root.Required("advertisingAppKey").Fail("expected 8 lowercase hexadecimal characters, found \"" + key + "\"");
  root.RejectUnknownKeys();
  if (!reader.Ok()) {
    error = reader.Error();
    return false;
  }
  MyAppStart::appKey = key;
  return true;
}

}  // namespace sw
