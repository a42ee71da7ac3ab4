// Start-up's one loader: everything shipped loads, and a bad file anywhere stops it with that
// file's line.
#include <gtest/gtest.h>

#include <fstream>

#include "content/GameContent.h"
#include "platform/ads/RewardedVideo.h"
#include "support/TestContent.h"

namespace sw {
namespace {

TEST(GameContentTest, TheShippedContentLoadsWhole) {
  std::string error;
  const GameContent* content = test::LoadedContent(&error);
  ASSERT_TRUE(content) << error;
  // 15 hill cars, 10 sports cars and 10 sedans.
  EXPECT_EQ(content->vehicles.all().size(), 35u);
  EXPECT_NE(content->courses.Find("drivetest"), nullptr);
  EXPECT_TRUE(IsWellFormedAppKey(content->settings.advertisingAppKey));
}

// Each case points one path at bad content, and the exact message shows that the failure came from
// there and was passed on unchanged.
TEST(GameContentTest, ABadFileAnywhereStopsTheLoadWithItsLine) {
  const std::string vehicles = testing::TempDir() + "stuntway-bad-vehicles.json";
  std::ofstream(vehicles) << R"({"vehicles": []})";
  const std::string settings = testing::TempDir() + "stuntway-bad-settings.json";
  // The key has the right length and only hexadecimal digits; its capital letters alone make it
  // bad.
  std::ofstream(settings) << R"({"advertisingAppKey": "00FF00AA"})";
  // Only named, never created, so loading it must fail as a missing folder.
  const std::string folder = testing::TempDir() + "stuntway-no-courses";
  struct Case {
    ContentPaths paths;
    std::string expected;
  };
  const Case cases[] = {
      {{vehicles, "", ""}, vehicles + ": $.vehicles: expected 15 hill cars, found 0"},
      {{"", folder, ""}, folder + ": cannot read the folder: No such file or directory"},
      {{"", "", settings},
       settings + R"(: $.advertisingAppKey: expected 8 lowercase hexadecimal characters, found "00FF00AA")"},
  };
  // On failure LoadGameContent returns something false and leaves the reason in `error`, as the
  // single loaders do.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(LoadGameContent(error, c.paths)) << c.expected;
    EXPECT_EQ(error, c.expected);
  }
}

}  // namespace
}  // namespace sw
