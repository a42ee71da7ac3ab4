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

std::optional<GameSettings> ReadGameSettings(std::string& error, const std::string& path) {
  const std::string file = path.empty() ? ContentPath("settings.json") : path;
  JsonReader reader = JsonReader::FromFile(file);
  JsonObjectReader root = reader.RootObject();
  GameSettings s;
  if (root.Required("advertisingAppKey", s.advertisingAppKey) && !IsWellFormedAppKey(s.advertisingAppKey))
    root.Required("advertisingAppKey")
        .Fail("expected 8 lowercase hexadecimal characters, found \"" + s.advertisingAppKey + "\"");
  root.Optional("rewardedVideoAvailable", s.rewardedVideoAvailable);
  root.Optional("rewardedVideoSeconds", s.rewardedVideoSeconds, FloatRange::Between(0, 60));
  root.RejectUnknownKeys();
  if (!reader.Ok()) {
    error = reader.Error();
    return std::nullopt;
  }
  return s;
}

void ApplyGameSettings(const GameSettings& settings, Engine& engine) {
  MyAppStart::appKey = settings.advertisingAppKey;
  if (auto* local = dynamic_cast<LocalRewardedVideo*>(&engine.ads())) {
    local->SetFill(settings.rewardedVideoAvailable);
    local->SetSeconds(settings.rewardedVideoSeconds);
  }
}

}  // namespace sw
