// The atlas page holding the game's sprites (registered as the program does, see
// GameSpritesEnvironment.cpp) all apart on one page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Sprites.h"

namespace sw::test {
namespace {

bool Overlap(const SpriteRect& a, const SpriteRect& b, int gap) {
  return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

TEST(SpriteAtlas, HoldsEverySpriteApartOnOnePage) {
  const SpriteAtlas& atlas = SpriteAtlas::Get();
  EXPECT_EQ(&atlas, &SpriteAtlas::Get()) << "built once";
  constexpr int kPage = SpriteAtlas::kPageSize, kGutter = SpriteAtlas::kGutter;
  ASSERT_EQ(atlas.pixels().size(), static_cast<size_t>(kPage) * kPage);
  ASSERT_FALSE(SpriteNames().empty());
  ASSERT_EQ(atlas.entries().size(), SpriteNames().size());
  std::vector<SpriteRect> rects{atlas.solidRect()};
  for (std::string_view name : SpriteNames()) {
    const SpriteAtlas::Entry* e = atlas.Find(name);
    ASSERT_NE(e, nullptr) << name;
    ASSERT_EQ(e->image, FindSprite(name)) << name;
    const SpriteRect& r = e->rect;
    EXPECT_EQ(r.w, e->image->width);
    EXPECT_EQ(r.h, e->image->height);
    // Inside the page with a gutter all round, on the gutter's grid (so coarser mip levels keep
    // sprites apart too).
    EXPECT_GE(r.x, kGutter) << name;
    EXPECT_GE(r.y, kGutter) << name;
    EXPECT_LE(r.x + r.w + kGutter, kPage) << name;
    EXPECT_LE(r.y + r.h + kGutter, kPage) << name;
    EXPECT_EQ(r.x % kGutter, 0) << name;
    EXPECT_EQ(r.y % kGutter, 0) << name;
    EXPECT_FLOAT_EQ(e->u0, static_cast<float>(r.x) / kPage);
    EXPECT_FLOAT_EQ(e->v1, static_cast<float>(r.y + r.h) / kPage);
    int wrong = 0;
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x)
        wrong += atlas.pixels()[static_cast<size_t>(r.y + y) * kPage + static_cast<size_t>(r.x + x)] !=
                 e->image->At(x, y);
    EXPECT_EQ(wrong, 0) << name;
    rects.push_back(r);
  }
  EXPECT_EQ(atlas.Find("Nope"), nullptr);
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j)
      EXPECT_FALSE(Overlap(rects[i], rects[j], kGutter)) << i << " and " << j;

  // The solid block is full where plain quads sample it, and every texel outside a rect is empty.
  const SpriteRect solid = atlas.solidRect();
  EXPECT_EQ(atlas.pixels()[static_cast<size_t>(atlas.solidV() * kPage) * kPage +
                           static_cast<size_t>(atlas.solidU() * kPage)],
            255);
  for (int y = 0; y < solid.h; ++y)
    for (int x = 0; x < solid.w; ++x)
      ASSERT_EQ(atlas.pixels()[static_cast<size_t>(solid.y + y) * kPage + static_cast<size_t>(solid.x + x)],
                255);
  int stray = 0;
  for (int y = 0; y < kPage; ++y)
    for (int x = 0; x < kPage; ++x) {
      bool inside = false;
      for (const SpriteRect& r : rects)
        inside = inside || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
      stray += !inside && atlas.pixels()[static_cast<size_t>(y) * kPage + static_cast<size_t>(x)] != 0;
    }
  EXPECT_EQ(stray, 0);
}

// The sprites are handed over once: the same table again changes nothing, another is refused.
TEST(SpriteAtlas, TakesOneTableOfSprites) {
  const SpriteAtlas& atlas = SpriteAtlas::Get();
  const std::span<const std::string_view> names = SpriteNames();
  ASSERT_FALSE(names.empty());
  static constexpr SpriteRecipe kOther[] = {{"Dot", 8, 8, 0, [](sdf::P2 p) { return sdf::Disc(p, {4, 4}, 3); }}};
  EXPECT_DEATH(RegisterSprites(kOther), "registered once");
  EXPECT_EQ(&SpriteAtlas::Get(), &atlas);
  EXPECT_EQ(SpriteNames().size(), names.size());
  EXPECT_EQ(FindSprite("Dot"), nullptr);
}

}  // namespace
}  // namespace sw::test
