// `--course-pictures DIR` writes one picture of every shipped course, named by its id, that a
// PNG reader opens at the size asked for, showing the road on the ground; a folder it cannot
// make fails the run.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/CommandLine.h"
#include "app/CoursePictures.h"
#include "platform/render/gl/GlRenderer.h"
#include "content/GameContent.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

// Tries to make a tiny renderer and drops it at once, so the answer is only yes or no and the
// reason in `error` goes nowhere. The test below uses it to skip where no picture could be drawn.
bool OffscreenGl() {
  std::string error;
  EglOptions o;
  o.width = 64;
  o.height = 64;
  return CreateOffscreenRenderer(o, error) != nullptr;
}

// The process id keeps two runs at the same time out of each other's folder, and anything left
// under that path is removed first. The path is returned without being created, so the code under
// test has to make the folder itself.
fs::path Fresh(const char* name) {
  fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  return dir;
}

TEST(CoursePicturesTest, OnePictureOfEveryCourseNamedByItsId) {
  std::string error;
  auto options = ParseCommandLine({"--course-pictures", "pics"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->coursePictures, "pics");
  EXPECT_FALSE(ParseCommandLine({"--course-pictures"}, error));
  // The parser checks above need no renderer, so they come before the skip and run on every
  // machine.
  if (!OffscreenGl()) GTEST_SKIP() << "no offscreen GL here";

  const fs::path dir = Fresh("stuntway-course-pictures");
  std::FILE* sink = std::tmpfile();
  ASSERT_EQ(WriteCoursePictures(dir.string(), 256, 144, sink, sink), 0);
  std::fclose(sink);
  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator(dir)) written.insert(entry.path().filename().string());
  const auto content = LoadGameContent(error);
  ASSERT_TRUE(content) << error;
  std::set<std::string> expected;
  for (const Course& c : content->courses.all()) expected.insert(c.id + ".png");
  // Comparing whole sets catches a stray file as well as a missing course.
  EXPECT_EQ(written, expected);
  for (const std::string& name : expected) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels gives RGBA whatever the file stores, so pixel i starts at byte i * 4.
    // The buffer belongs to stb_image and goes back through stbi_image_free.
    uint8_t* rgba = stbi_load((dir / name).string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(rgba, nullptr) << name;
    EXPECT_EQ(w, 256) << name;
    EXPECT_EQ(h, 144) << name;
    // The ground's green and the road's grey are both there.
    int green = 0, grey = 0;
    for (int i = 0; i < w * h; ++i) {
      const uint8_t r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2];
      // Green has to lead both other channels by more than 20, as in (90, 140, 80). A pixel such
      // as (100, 105, 95) counts as grey instead: its differences are 5 and 10 and its red is
      // under 150, a limit that keeps pale pixels out.
      if (g > r + 20 && g > b + 20) ++green;
      if (std::abs(r - g) < 12 && std::abs(g - b) < 16 && r < 150) ++grey;
    }
    stbi_image_free(rgba);
    // At 256 by 144 this asks for more than 9216 green pixels, a quarter of the picture.
    EXPECT_GT(green, w * h / 4) << name;
    EXPECT_GT(grey, 10) << name;
  }
  fs::remove_all(dir);
}

TEST(CoursePicturesTest, AFolderThatCannotBeMadeFailsTheRun) {
  // An ordinary file stands where the parent folder would have to be, so no folder can be made
  // beneath it.
  const fs::path file = Fresh("stuntway-course-pictures-file");
  std::ofstream(file.string()) << "not a folder";
  std::FILE* sink = std::tmpfile();
  EXPECT_EQ(WriteCoursePictures((file / "pics").string(), 64, 36, sink, sink), 1);
  std::fclose(sink);
  fs::remove(file);
}

}  // namespace
}  // namespace sw
