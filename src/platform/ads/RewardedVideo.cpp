#include "platform/ads/RewardedVideo.h"

namespace sw {

bool IsWellFormedAppKey(std::string_view key) {
  if (key.size() != 8) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool LocalRewardedVideo::ValidateIntegration(std::string& report) const {
  report = "local service: no network, no placements needed";
  return true;
}

bool LocalRewardedVideo::Init(std::string_view appKey, std::string& error) {
  if (!IsWellFormedAppKey(appKey)) {
    error = "the advertising application key must be 8 lowercase hexadecimal characters, not '" +
            std::string(appKey.substr(0, 32)) + "'";
    return false;
  }
  const bool before = IsRewardedVideoAvailable();
  initialised_ = true;
  AnnounceIfChanged(before);
  return true;
}

void LocalRewardedVideo::OnPause(bool paused) {
  const bool before = IsRewardedVideoAvailable();
  paused_ = paused;
  AnnounceIfChanged(before);
}

void LocalRewardedVideo::SetFill(bool on) {
  const bool before = IsRewardedVideoAvailable();
  fill_ = on;
  AnnounceIfChanged(before);
}

bool LocalRewardedVideo::IsRewardedVideoAvailable() const { return initialised_ && fill_ && !paused_; }

void LocalRewardedVideo::ShowRewardedVideo() {
  if (!IsRewardedVideoAvailable()) {
    if (events_.showFailed) events_.showFailed("no rewarded video is ready");
    return;
  }
  ++shown_;
  for (auto* e : {&events_.opened, &events_.started, &events_.ended})
    if (*e) (*e)();
  if (clientCallbacks_ && events_.rewarded) events_.rewarded();
  if (events_.closed) events_.closed();
}

void LocalRewardedVideo::AnnounceIfChanged(bool before) {
  const bool now = IsRewardedVideoAvailable();
  if (now != before && events_.availabilityChanged) events_.availabilityChanged(now);
}

}  // namespace sw
