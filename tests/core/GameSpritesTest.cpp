// The game's sprite library on the CPU: every name there, each an antialiased shape centred in
// its image.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/GameSprites.h"

namespace sw::test {
namespace {

// The sprites reach the interface as the program hands them over.
class Sprites : public testing::Test {
 protected:
  void SetUp() override { RegisterGameSprites(); }
};

TEST_F(Sprites, EveryNameIsFoundAndNothingElse) {
  const std::set<std::string_view> expected{
      "Circle", "Ring", "RoundedRect", "SteeringWheel", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown",
      "Pedal",  "Star", "Coin",        "Pause",         "Gear",      "Soft",       "Check",   "Cross",
      "Lock",   "Gift", "Camera",      "Car",           "Palette",   "Hand",       "Home",    "Video"};
  const auto names = SpriteNames();
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()), expected);
  EXPECT_EQ(names.size(), expected.size()) << "a name is listed twice";
  for (std::string_view name : names) {
    const SpriteImage* s = FindSprite(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->name, name);
    EXPECT_EQ(s->coverage.size(), static_cast<size_t>(s->width) * static_cast<size_t>(s->height)) << name;
    EXPECT_LE(2 * s->border, std::min(s->width, s->height)) << name;
  }
  for (const char* missing : {"circle", "Wheel", "", "Circle "})
    EXPECT_EQ(FindSprite(missing), nullptr) << missing;
}

// Solid inside, empty outside, antialiased between; only the panel reaches its image's edge (it
// is nine-sliced), the rest leave an empty rim so nothing bleeds when filtered.
TEST_F(Sprites, EachIsAnAntialiasedShapeInsideItsImage) {
  for (std::string_view name : SpriteNames()) {
    const SpriteImage& s = *FindSprite(name);
    int full = 0, empty = 0, between = 0, rim = 0;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        const uint8_t c = s.At(x, y);
        (c == 255 ? full : c == 0 ? empty : between)++;
        if ((x == 0 || y == 0 || x == s.width - 1 || y == s.height - 1) && c > 0) ++rim;
      }
    const int texels = s.width * s.height;
    EXPECT_GT(full, name == "Soft" ? 0 : texels / 10) << name;
    EXPECT_GT(empty, name == "RoundedRect" ? 100 : texels / 20) << name;  // the panel: its corners
    EXPECT_GT(between, 40) << name << " has hard edges";
    EXPECT_EQ(rim > 0, name == "RoundedRect") << name;
  }
}

// Mirror-symmetric shapes are centred to the texel: no half-texel slip in where pixels sample.
TEST_F(Sprites, SymmetricShapesAreCentred) {
  struct Mirror {
    const char* name;
    bool leftRight, upDown;
  };
  for (const Mirror& m :
       {Mirror{"Circle", true, true}, Mirror{"Ring", true, true}, Mirror{"RoundedRect", true, true},
        Mirror{"Coin", true, true}, Mirror{"Pause", true, true}, Mirror{"Cross", true, true},
        Mirror{"Soft", true, true}, Mirror{"Gear", true, true}, Mirror{"SteeringWheel", true, false},
        Mirror{"Star", true, false}, Mirror{"Pedal", true, false}, Mirror{"ArrowRight", false, true},
        Mirror{"ArrowUp", true, false}}) {
    const SpriteImage& s = *FindSprite(m.name);
    int worst = 0;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        if (m.leftRight) worst = std::max(worst, std::abs(s.At(x, y) - s.At(s.width - 1 - x, y)));
        if (m.upDown) worst = std::max(worst, std::abs(s.At(x, y) - s.At(x, s.height - 1 - y)));
      }
    // Gear teeth come from a folded angle: a rounding's worth of difference.
    EXPECT_LE(worst, 2) << m.name;
  }
}

// The four arrows are one shape turned texel for texel, so a turned arrow and the arrow it turns
// into look alike.
TEST_F(Sprites, TheArrowsAreTurnsOfOneAnother) {
  const SpriteImage &r = *FindSprite("ArrowRight"), &l = *FindSprite("ArrowLeft"),
                    &u = *FindSprite("ArrowUp"), &d = *FindSprite("ArrowDown");
  ASSERT_EQ(r.width, r.height);
  const int n = r.width;
  int differ = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      differ += l.At(x, y) != r.At(n - 1 - x, y);
      differ += u.At(x, y) != r.At(n - 1 - y, x);
      differ += d.At(x, y) != r.At(y, x);
    }
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace sw::test
