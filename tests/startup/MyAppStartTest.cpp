#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/ads/RewardedVideo.h"
#include "platform/scene/EngineFixture.h"
#include "startup/MyAppStart.h"

namespace sw {
namespace {

LocalRewardedVideo& Ads(test::TestEngine& e) { return dynamic_cast<LocalRewardedVideo&>(e->ads()); }

bool Logged(const test::TestEngine& e, const std::string& part) {
  for (const std::string& line : e.events)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

TEST(MyAppStartTest, StartsTheServiceAndForwardsPauses) {
  test::TestEngine e;
  MyAppStart::appKey = "0f1e2d3c";
  std::vector<bool> availability;
  Ads(e).events().availabilityChanged = [&](bool on) { availability.push_back(on); };
  e->CreateObject("App")->AddComponent<MyAppStart>();
  EXPECT_FALSE(e->ads().IsRewardedVideoAvailable());  // nothing before it starts
  e.Frames(1);
  EXPECT_TRUE(Ads(e).initialised());
  EXPECT_TRUE(Ads(e).clientCallbacks());
  EXPECT_TRUE(e->ads().IsRewardedVideoAvailable());

  e->SetApplicationPaused(true);
  EXPECT_TRUE(Ads(e).paused());
  EXPECT_FALSE(e->ads().IsRewardedVideoAvailable());
  e->SetApplicationPaused(false);
  EXPECT_FALSE(Ads(e).paused());
  EXPECT_EQ(availability, (std::vector<bool>{true, false, true}));
}

TEST(MyAppStartTest, ABadKeyLeavesVideosOffWithAWarning) {
  for (const char* key : {"", "0F1E2D3C", "0f1e2d3", "0f1e2d3c4", "0f1e2d3g"}) {
    test::TestEngine e;
    MyAppStart::appKey = key;
    e->CreateObject("App")->AddComponent<MyAppStart>();
    e.Frames(1);
    EXPECT_FALSE(Ads(e).initialised()) << key;
    EXPECT_FALSE(e->ads().IsRewardedVideoAvailable()) << key;
    EXPECT_TRUE(Logged(e, "rewarded videos are off")) << key;
  }
}

TEST(LocalRewardedVideoTest, ShowingRunsTheEventsAndNeedsAReadyVideo) {
  LocalRewardedVideo ads;
  std::string order, error;
  RewardedVideoEvents& ev = ads.events();
  ev.opened = [&] { order += "open "; };
  ev.started = [&] { order += "start "; };
  ev.ended = [&] { order += "end "; };
  ev.rewarded = [&] { order += "reward "; };
  ev.closed = [&] { order += "close "; };
  ev.showFailed = [&](std::string_view) { order += "failed "; };

  ads.ShowRewardedVideo();  // not started
  ASSERT_TRUE(ads.Init("abcdef01", error));
  ads.SetFill(false);
  ads.ShowRewardedVideo();
  ads.SetFill(true);
  ads.ShowRewardedVideo();  // no reward event without the client-side callbacks
  ads.SetClientSideCallbacks(true);
  ads.ShowRewardedVideo();
  EXPECT_EQ(order, "failed failed open start end close open start end reward close ");
  EXPECT_EQ(ads.shown(), 2);
}

struct SettingsCase {
  const char* text;
  const char* error;  // a part of the message; empty when it loads
};

TEST(GameSettingsTest, TheKeyIsReadAndCheckedWithItsPlace) {
  const std::string path = testing::TempDir() + "stuntway-settings.json";
  const SettingsCase cases[] = {
      {R"({"advertisingAppKey": "00ff00aa"})", ""},
      {R"({"advertisingAppKey": "00FF00AA"})", "$.advertisingAppKey: expected 8 lowercase hexadecimal"},
      {R"({"advertisingAppKey": 5})", "$.advertisingAppKey"},
      {R"({})", "advertisingAppKey"},
      {R"({"advertisingAppKey": "00ff00aa", "adKey": "x"})", "adKey"},
      {R"({"advertisingAppKey": )", "line 1"},
  };
  for (const SettingsCase& c : cases) {
    std::ofstream(path) << c.text;
    MyAppStart::appKey = "unchanged";
    std::string error;
    const bool ok = LoadGameSettings(error, path);
    EXPECT_EQ(ok, *c.error == '\0') << c.text << " -> " << error;
    if (ok) {
      EXPECT_EQ(MyAppStart::appKey, "00ff00aa");
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_EQ(MyAppStart::appKey, "unchanged");  // a bad file changes nothing
    }
  }
  std::string error;
  EXPECT_FALSE(LoadGameSettings(error, testing::TempDir() + "no-such-settings.json"));
  EXPECT_NE(error.find("no-such-settings.json"), std::string::npos) << error;
  EXPECT_TRUE(LoadGameSettings(error)) << error;  // the shipped file
  EXPECT_TRUE(IsWellFormedAppKey(MyAppStart::appKey));
}

}  // namespace
}  // namespace sw
