// Colour pictures on the interface: a PNG decoded (and refused with its reason when it is not
// one), drawn in its own colours stretched over the image's rect, and a file that cannot be read
// drawn as a plain tile with one warning, the frame going on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "platform/render/gl/Png.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Widgets.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 640, kH = 360;  // half the reference canvas

// A picture of four quadrants: red, green (top), blue, white (bottom), 8x4 pixels.
fs::path WriteQuadrants(const fs::path& dir) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool right = x >= 4, bottom = y >= 2;
      const bool red = (!bottom && !right) || (bottom && right), green = right;
      const uint8_t px[4] = {static_cast<uint8_t>(red ? 255 : 0), static_cast<uint8_t>(green ? 255 : 0),
                             static_cast<uint8_t>(bottom ? 255 : 0), 255};
      rgba.insert(rgba.end(), px, px + 4);
    }
  fs::create_directories(dir);
  const fs::path path = dir / "quadrants.png";
  std::string error;
  EXPECT_TRUE(WritePng(path.string(), 8, 4, rgba.data(), error)) << error;
  return path;
}

fs::path TempDir() { return fs::temp_directory_path() / ("stuntway-pictures-" + std::to_string(getpid())); }

TEST(UiPicture, APngIsDecodedAndWhatIsNotOneIsRefusedWithItsReason) {
  const fs::path dir = TempDir();
  const fs::path path = WriteQuadrants(dir);
  std::string error;
  auto image = LoadPicture(path.string(), error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 8);
  EXPECT_EQ(image->height, 4);
  ASSERT_EQ(image->rgba.size(), 8u * 4u * 4u);
  EXPECT_EQ(image->rgba[0], 255);                  // top left red
  EXPECT_EQ(image->rgba[(3 * 8 + 7) * 4 + 2], 255);  // bottom right white

  std::ofstream(dir / "notes.png") << "not a picture";
  EXPECT_FALSE(LoadPicture((dir / "notes.png").string(), error));
  EXPECT_NE(error.find("notes.png"), std::string::npos) << error;
  EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;
  EXPECT_FALSE(LoadPicture((dir / "missing.png").string(), error));
  EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
  fs::remove_all(dir);
}

struct PictureScene : RenderScene {
  PictureScene() {
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
  }
  ::sw::Image* Add(const char* name, const std::string& picture, Vec3 at) {
    auto* image = e->CreateObject(name)->AddComponent<::sw::Image>();
    image->rect.sizeDelta = {320, 160, 0};  // 160x80 target pixels
    image->rect.anchoredPosition = at;
    image->picture = picture;
    return image;
  }
};

TEST(UiPicture, APictureDrawsItsColoursStretchedOverTheRect) {
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  const fs::path dir = TempDir();
  const std::string path = WriteQuadrants(dir).string();
  PictureScene s;
  s.Add("Picture", path, {0, 0, 0});  // target pixels 240..400 across, 140..220 down
  auto* half = s.Add("Half", path, {0, 240, 0});  // 20..100 down
  half->filled = true;
  half->fillAmount = 0.5f;
  Image img = s.Render(*renderer);
  auto near = [](Rgb c, float r, float g, float b) {
    return std::abs(c.r - r) < 0.1f && std::abs(c.g - g) < 0.1f && std::abs(c.b - b) < 0.1f;
  };
  EXPECT_TRUE(near(img.At(260, 160), 1, 0, 0));  // top left
  EXPECT_TRUE(near(img.At(380, 160), 0, 1, 0));  // top right
  EXPECT_TRUE(near(img.At(260, 200), 0, 0, 1));  // bottom left
  EXPECT_TRUE(near(img.At(380, 200), 1, 1, 1));  // bottom right
  EXPECT_TRUE(near(img.At(230, 180), 0, 0, 0));  // outside
  // Filled halfway from the left: its left half shows, its right half does not.
  EXPECT_TRUE(near(img.At(260, 40), 1, 0, 0));
  EXPECT_TRUE(near(img.At(380, 40), 0, 0, 0));
  fs::remove_all(dir);
}

TEST(UiPicture, AMissingPictureIsAPlainTileWarnedOfOnce) {
  SW_RENDERER_OR_SKIP(renderer, kW, kH);
  PictureScene s;
  s.Add("Gone", "/nonexistent/level-99.png", {0, 0, 0});
  s.Add("GoneToo", "/nonexistent/level-99.png", {0, 240, 0});
  Image img;
  for (int i = 0; i < 3; ++i) img = s.Render(*renderer);
  int warnings = 0;
  for (const std::string& line : s.e.events)
    if (line.find("warning") != std::string::npos && line.find("level-99.png") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
  // A tile, evenly coloured, where the picture would be.
  const Rgb a = img.At(250, 150), b = img.At(390, 210);
  EXPECT_GT(a.Luma(), 0.2f);
  EXPECT_NEAR(a.Luma(), b.Luma(), 0.02f);
  EXPECT_LT(img.At(230, 180).Luma(), 0.02f);
}

}  // namespace
}  // namespace sw::test
