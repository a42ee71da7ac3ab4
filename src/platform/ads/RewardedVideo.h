// The rewarded-video advertising service as the game reaches it: started once with the game's
// application key, told when the application is paused and resumed, asked whether a video is
// ready and asked to show one. The game grants a reward right after asking and subscribes to the
// service's events without acting on them.
//
// This desktop build has no advertising network. `LocalRewardedVideo` stands in for one: once
// started with a well-formed key it has a "video" ready unless its fill is switched off (a
// setting; tests and the console use it to try the paths without one), and showing one covers
// the screen with a countdown of a few seconds that swallows every tap, then closes. Nothing is
// ready while the application is paused or a video is showing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sw {

class Engine;
class GameObject;

struct RewardedVideoEvents {
  std::function<void()> opened, closed, started, ended, rewarded;
  std::function<void(bool available)> availabilityChanged;
  std::function<void(std::string_view reason)> showFailed;
};

class RewardedVideoService {
 public:
  virtual ~RewardedVideoService() = default;

  // Start-up, in the order the game calls them.
  virtual void SetClientSideCallbacks(bool on) = 0;
  virtual std::string AdvertiserId() const = 0;
  // The service's integration self-check; false with the reason when something is missing.
  virtual bool ValidateIntegration(std::string& report) const = 0;
  virtual std::string Version() const = 0;
  // False, with the reason, for a key that is not 8 lowercase hexadecimal characters; the
  // service then stays without videos.
  virtual bool Init(std::string_view appKey, std::string& error) = 0;

  virtual void OnPause(bool paused) = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual void ShowRewardedVideo() = 0;

  RewardedVideoEvents& events() { return events_; }

 protected:
  RewardedVideoEvents events_;
};

// True for exactly 8 characters of 0-9 and a-f.
bool IsWellFormedAppKey(std::string_view key);

class LocalRewardedVideo : public RewardedVideoService {
 public:
  // With an engine a shown video is a countdown overlay in its interface; without one (or with
  // 0 seconds) it opens, runs and closes at once.
  explicit LocalRewardedVideo(Engine* engine = nullptr) : engine_(engine) {}
  // The program makes the service before the engine (which is handed it) and then shows it the
  // engine; the service outlives the engine.
  void SetEngine(Engine* engine) { engine_ = engine; }

  void SetClientSideCallbacks(bool on) override { clientCallbacks_ = on; }
  std::string AdvertiserId() const override { return "local-desktop"; }
  bool ValidateIntegration(std::string& report) const override;
  std::string Version() const override { return "local 1.0"; }
  bool Init(std::string_view appKey, std::string& error) override;
  void OnPause(bool paused) override;
  bool IsRewardedVideoAvailable() const override;
  void ShowRewardedVideo() override;

  // Whether a video is ready once started (for trying the paths without one).
  void SetFill(bool on);
  // How long a video shows, in real seconds (0 to 60).
  void SetSeconds(float seconds);
  float seconds() const { return seconds_; }
  bool initialised() const { return initialised_; }
  bool paused() const { return paused_; }
  bool clientCallbacks() const { return clientCallbacks_; }
  bool showing() const { return overlay_ != nullptr; }
  int shown() const { return shown_; }

  // ---- for the overlay
  void Finish();                      // the countdown ran out: the video ends and closes
  void OverlayGone(GameObject* gone);  // destroyed without finishing (the engine shut down)

 private:
  void AnnounceIfChanged(bool before);

  Engine* engine_;
  GameObject* overlay_ = nullptr;
  float seconds_ = 5;
  bool initialised_ = false;
  bool paused_ = false;
  bool fill_ = true;
  bool clientCallbacks_ = false;
  int shown_ = 0;
};

}  // namespace sw
