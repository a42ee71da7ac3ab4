/*
 * Simulates a rewarded video locally, with a timed overlay in place of real footage. Showing one
 * builds the overlay, whose countdown ends in Finish, which sends the closing events. Availability
 * is computed from four conditions: initialised, filled, not paused and no overlay up. Methods
 * that change one of them sample availability first and then announce only a real difference, so
 * the sample must come before the change.
 */
#include "platform/ads/RewardedVideo.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Widgets.h"

namespace sw {

namespace {

// The stand-in video: a dark screen with a countdown. Counts real time, so a paused game (time
// scale 0) still sees it end; a clear, non-interactable button over everything takes every tap.
class RewardedVideoOverlay : public Component {
  SW_COMPONENT(RewardedVideoOverlay)
 public:
  LocalRewardedVideo* service = nullptr;
  Text* countdown = nullptr;
  float left = 0;

  void Update() override {
    left -= engine().time().unscaledDeltaTime();
    if (left <= 0) {
      // The service pointer is cleared before the destroy so that OnDestroy does not report an
      // early removal as well; Finish releases the overlay itself.
      LocalRewardedVideo* s = service;
      service = nullptr;
      engine().Destroy(&gameObject());
      if (s) s->Finish();
      return;
    }
    // Rounding up shows 3 at 2.2 seconds left and keeps 1 on screen until the end, never 0.
    const std::string text = "Video ends in " + std::to_string(static_cast<int>(std::ceil(left)));
    if (countdown && countdown->text != text) countdown->text = text;
  }
  void OnDestroy() override {
    // Still has a service only when the overlay is removed before its countdown ends; the service
    // then forgets it, and no reward is sent.
    if (service) service->OverlayGone(&gameObject());
  }
};

RectLayout FullScreen() {
  RectLayout r;
  r.anchorMin = {0, 0, 0};
  r.anchorMax = {1, 1, 0};
  r.sizeDelta = {};
  return r;
}

}  // namespace

// Checks the form only: "0a1b2c3d" passes, while "0A1B2C3D" and anything shorter or longer fail.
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
    // The message quotes at most 32 characters, so an overlong key cannot flood it.
    error = "the advertising application key must be 8 lowercase hexadecimal characters, not '" +
            std::string(appKey.substr(0, 32)) + "'";
    return false;
  }
  // On a repeated Init the state is already set, so before and after match and nothing is
  // announced.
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

void LocalRewardedVideo::SetSeconds(float seconds) {
  // NaN and infinity are caught first, because clamp would let NaN through and turn infinity into
  // 60. So 75 gives 60 and -1 gives 0, which means no overlay at all.
  seconds_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, 60.0f) : 0.0f;
}

bool LocalRewardedVideo::IsRewardedVideoAvailable() const {
  return initialised_ && fill_ && !paused_ && !overlay_;
}

void LocalRewardedVideo::ShowRewardedVideo() {
  // A refused request is answered through the showFailed event alone and is not counted in shown_.
  if (!IsRewardedVideoAvailable()) {
    if (events_.showFailed) events_.showFailed("no rewarded video is ready");
    return;
  }
  ++shown_;
  // Without an engine or a duration nothing is built, overlay_ stays null and the video finishes
  // within this same call.
  if (engine_ && seconds_ > 0) {
    // Kept across scene loads: the game may move on while the video plays.
    Engine& e = *engine_;
    GameObject* go = e.CreateObject("RewardedVideo");
    e.DontDestroyOnLoad(go);
    auto* backdrop = go->AddComponent<Image>();
    backdrop->color = {0.02f, 0.02f, 0.04f, 0.94f};
    backdrop->rect = FullScreen();
    // The tap-taker sits on a clear image of its own, so its faded look leaves the backdrop alone.
    GameObject* blockerObject = e.CreateObject("RewardedVideoBlocker", &go->transform);
    auto* clear = blockerObject->AddComponent<Image>();
    clear->color = {0, 0, 0, 0};
    clear->rect = FullScreen();
    auto* blocker = blockerObject->AddComponent<Button>();
    blocker->interactable = false;
    blocker->rect = clear->rect;
    auto* title = e.CreateObject("RewardedVideoTitle", &go->transform)->AddComponent<Text>();
    title->text = "Rewarded video";
    title->fontSize = 44;
    title->rect.sizeDelta = {900, 80, 0};
    title->rect.anchoredPosition = {0, 40, 0};
    auto* count = e.CreateObject("RewardedVideoCountdown", &go->transform)->AddComponent<Text>();
    count->fontSize = 28;
    count->color = {0.8f, 0.85f, 0.9f, 1};
    count->rect.sizeDelta = {900, 50, 0};
    count->rect.anchoredPosition = {0, -40, 0};
    auto* overlay = go->AddComponent<RewardedVideoOverlay>();
    overlay->service = this;
    overlay->countdown = count;
    overlay->left = seconds_;
    overlay_ = go;
  }
  // Listeners hear opened, then started, before any closing event, even when the video has no
  // duration.
  for (auto* e : {&events_.opened, &events_.started})
    if (*e) (*e)();
  if (!overlay_) Finish();
  else if (events_.availabilityChanged) events_.availabilityChanged(false);  // one at a time
}

void LocalRewardedVideo::Finish() {
  // After a timed video this is false because the overlay still counts, so clearing it lets the
  // last line announce availability again, unless paused or unfilled. Without an overlay it is
  // already true and nothing is announced. The order is ended, rewarded, closed, with the reward
  // sent only while clientCallbacks_ is on.
  const bool before = IsRewardedVideoAvailable();
  overlay_ = nullptr;
  if (events_.ended) events_.ended();
  if (clientCallbacks_ && events_.rewarded) events_.rewarded();
  if (events_.closed) events_.closed();
  AnnounceIfChanged(before);
}

void LocalRewardedVideo::OverlayGone(GameObject* gone) {
  // The comparison keeps the removal of an old overlay from clearing a newer one.
  if (overlay_ == gone) overlay_ = nullptr;
}

void LocalRewardedVideo::AnnounceIfChanged(bool before) {
  const bool now = IsRewardedVideoAvailable();
  if (now != before && events_.availabilityChanged) events_.availabilityChanged(now);
}

}  // namespace sw
