#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/ads/RewardedVideo.h"
#include "platform/scene/EngineFixture.h"
#include "platform/ui/Pointers.h"
#include "startup/MyAppStart.h"
#include "support/TestContent.h"

namespace sw {
namespace {

// The cast is to a reference, so an engine with another ad service throws std::bad_cast here
// instead of handing back a null.
LocalRewardedVideo& Ads(test::TestEngine& e) { return dynamic_cast<LocalRewardedVideo&>(e->ads()); }

bool Logged(const test::TestEngine& e, const std::string& part) {
  for (const std::string& line : e.events)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// The listener is attached before the first frame because starting the service already reports
// availability. The expected list is therefore true at the start, false on the pause and true on
// the resume.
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
  // In turn: empty, upper case, seven characters, nine characters, and eight with a letter that is
  // not hexadecimal. Each key gets a new engine, so a warning logged for one cannot satisfy the
  // check for the next.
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

// The first two calls fail, one before Init and one without fill. The third plays without a
// reward, and the fourth puts the reward between end and close. Failed calls do not count, so
// shown() is 2.
TEST(LocalRewardedVideoTest, ShowingRunsTheEventsAndNeedsAReadyVideo) {
  LocalRewardedVideo ads;  // no engine: a video runs at once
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

TEST(LocalRewardedVideoTest, AVideoCoversTheScreenForItsSecondsEvenWhileTheGameIsPaused) {
  test::TestEngine e;
  LocalRewardedVideo& ads = Ads(e);
  std::string error, order;
  ASSERT_TRUE(ads.Init("abcdef01", error));
  ads.SetSeconds(2);
  ads.events().closed = [&] { order += "close "; };
  // Attached after Init, so the service's first "ready" is not in the order. It begins with "busy"
  // when the video opens, and "close" comes before "ready".
  ads.events().availabilityChanged = [&](bool on) { order += on ? "ready " : "busy "; };
  auto* under = e->CreateObject("Under")->AddComponent<Button>();  // a button the video covers
  under->rect.sizeDelta = {400, 400, 0};
  e.Frames(1);

  ads.ShowRewardedVideo();
  e->time().SetTimeScale(0);  // the game paused behind the video
  e.Frames(1);
  EXPECT_TRUE(ads.showing());
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  ASSERT_NE(e->Find("RewardedVideo"), nullptr);
  EXPECT_EQ(e->Find("RewardedVideoCountdown")->GetComponent<Text>()->text, "Video ends in 2");
  ads.ShowRewardedVideo();  // one at a time: refused
  EXPECT_EQ(ads.shown(), 1);
  UiPointers pointers;  // a tap on the covered button does not reach it
  e->input().SetMousePosition({640, 360, 0});
  e->input().SetKey("mouse 0", true);
  e.Frames(1);
  pointers.Update(*e, 1280, 720);
  EXPECT_FALSE(under->held());
  e->input().SetKey("mouse 0", false);

  // The time scale is still 0, so the countdown must run on unscaled time. About 1.9 s is short of
  // the two seconds, and 0.2 s more passes them.
  e.Seconds(1.9);
  EXPECT_TRUE(ads.showing());
  e.Seconds(0.2);
  EXPECT_FALSE(ads.showing());
  EXPECT_EQ(e->Find("RewardedVideo"), nullptr);
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
  EXPECT_EQ(order, "busy close ready ");
}

// The overlay must survive the change of scene and its countdown must carry on, ending the
// one-second video within 1.1 s.
TEST(LocalRewardedVideoTest, AVideoOutlivesASceneLoad) {
  test::TestEngine e;
  LocalRewardedVideo& ads = Ads(e);
  std::string error;
  ASSERT_TRUE(ads.Init("abcdef01", error));
  ads.SetSeconds(1);
  e->RegisterScene("Next", [](Engine&) {});
  ads.ShowRewardedVideo();
  ASSERT_TRUE(e->LoadSceneNow("Next"));
  EXPECT_NE(e->Find("RewardedVideo"), nullptr);
  e.Seconds(1.1);
  EXPECT_FALSE(ads.showing());
}

struct SettingsCase {
  const char* text;
  const char* error;  // a part of the message; empty when it loads
};

TEST(GameSettingsTest, TheSettingsAreReadAndCheckedWithTheirPlace) {
  const std::string path = testing::TempDir() + "stuntway-settings.json";
  const SettingsCase cases[] = {
      {R"({"advertisingAppKey": "00ff00aa"})", ""},
      {R"({"advertisingAppKey": "00FF00AA"})", "$.advertisingAppKey: expected 8 lowercase hexadecimal"},
      {R"({"advertisingAppKey": 5})", "$.advertisingAppKey"},
      {R"({})", "advertisingAppKey"},
      {R"({"advertisingAppKey": "00ff00aa", "adKey": "x"})", "adKey"},
      {R"({"advertisingAppKey": "00ff00aa", "rewardedVideoSeconds": 90})", "$.rewardedVideoSeconds"},
      {R"({"advertisingAppKey": "00ff00aa", "rewardedVideoAvailable": "yes"})", "$.rewardedVideoAvailable"},
      {R"({"advertisingAppKey": )", "line 1"},
  };
  for (const SettingsCase& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read. Opening it again empties the previous case's file.
    std::ofstream(path) << c.text;
    std::string error;
    auto settings = ReadGameSettings(error, path);
    EXPECT_EQ(settings.has_value(), *c.error == '\0') << c.text << " -> " << error;
    if (settings) {
      EXPECT_EQ(settings->advertisingAppKey, "00ff00aa");
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  std::string error;
  EXPECT_FALSE(ReadGameSettings(error, testing::TempDir() + "no-such-settings.json"));
  EXPECT_NE(error.find("no-such-settings.json"), std::string::npos) << error;

  // The shipped file, loaded as start-up loads it and put in place.
  const GameContent* content = test::LoadedContent(&error);
  ASSERT_TRUE(content) << error;
  // A copy, because the loaded content is const; the overrides below leave it unchanged.
  GameSettings shipped = content->settings;
  shipped.rewardedVideoAvailable = false;
  shipped.rewardedVideoSeconds = 3;
  test::TestEngine e;
  ApplyGameSettings(shipped, *e);
  EXPECT_TRUE(IsWellFormedAppKey(MyAppStart::appKey));
  EXPECT_FLOAT_EQ(Ads(e).seconds(), 3.0f);
  // Having no fill does not make Init fail; it only keeps videos unavailable.
  ASSERT_TRUE(e->ads().Init(MyAppStart::appKey, error));
  EXPECT_FALSE(e->ads().IsRewardedVideoAvailable());  // no fill
}

}  // namespace
}  // namespace sw
