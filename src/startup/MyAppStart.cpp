/*
 * Start hands Init whatever key the static appKey holds at that moment, so ApplyGameSettings has
 * to run first; a later change to the key is not passed on from here.
 */
#include "startup/MyAppStart.h"

#include "platform/ads/RewardedVideo.h"

namespace sw {

void MyAppStart::Start() {
  EventLog& log = engine().log();
  RewardedVideoService& ads = engine().ads();
  log.Debug("MyAppStart: starting the rewarded-video service");
  ads.SetClientSideCallbacks(true);
  log.Debug("advertiser id: " + ads.AdvertiserId());
  std::string report;
  // A failed check is only logged, and Init below is still attempted.
  if (!ads.ValidateIntegration(report)) log.Warn("rewarded videos: integration check failed: " + report);
  log.Debug("rewarded-video service version " + ads.Version());
  std::string error;
  if (!ads.Init(appKey, error)) log.Warn("rewarded videos are off: " + error);
}

void MyAppStart::OnApplicationPause(bool paused) {
  engine().log().Debug(std::string("application paused: ") + (paused ? "true" : "false"));
  engine().ads().OnPause(paused);
}

void ApplyGameSettings(const GameSettings& settings, Engine& engine) {
  MyAppStart::appKey = settings.advertisingAppKey;
  // With any other service the cast gives null, and the availability and seconds settings go
  // unused.
  if (auto* local = dynamic_cast<LocalRewardedVideo*>(&engine.ads())) {
    local->SetFill(settings.rewardedVideoAvailable);
    local->SetSeconds(settings.rewardedVideoSeconds);
  }
}

}  // namespace sw
