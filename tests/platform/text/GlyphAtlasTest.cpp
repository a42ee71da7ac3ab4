// Glyph pages: packing without overlap across pages, dirty flags for upload, one entry per key.
#include <gtest/gtest.h>

#include <vector>

#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"

namespace sw {
namespace {

// Checks that GlyphAtlas packs glyph bitmaps into square pages without collisions, and that it
// marks a page dirty when a glyph is added but not when a known one is asked for again. Get tells
// on which page and in which rectangle a glyph lies, and the tests compare those rectangles with
// each other and with the page's pixels. Two small predicates do the rectangle comparison, one for
// shared area and a stricter one for spacing. Pages appear as glyphs need them, and Clear drops
// pages and glyphs together.
bool Overlap(const AtlasRect& a, const AtlasRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Glyphs must also keep a pixel apart, or linear filtering bleeds one into the next.
bool Touch(const AtlasRect& a, const AtlasRect& b) {
  // Using <= makes meeting edges count: a rectangle ending at x 10 touches one starting at 10, but
  // not one starting at 11, if their rows meet too.
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

TEST(GlyphAtlasTest, PacksGlyphsWithoutOverlapAcrossPages) {
  FontLibrary fonts;
  ASSERT_GT(fonts.fontCount(), 0);
  GlyphAtlas atlas(fonts, 128);  // small pages, so the glyphs need several
  std::vector<AtlasGlyph> placed;
  for (int size : {14, 24, 40}) {
    for (uint32_t glyph = 1; glyph < 120; ++glyph) {
      const AtlasGlyph& g = atlas.Get(0, glyph, size);
      // A glyph without a bitmap has a negative page and takes no room, so there is nothing to
      // check for it.
      if (g.page >= 0) placed.push_back(g);
    }
    placed.push_back(atlas.Get(kBoxFont, 0, size));
  }
  ASSERT_GT(atlas.pageCount(), 1);
  // Three sizes of 119 glyphs plus one box each make at most 360 entries, so passing 300 shows
  // that few were left out.
  ASSERT_GT(placed.size(), 300u);

  // One byte per pixel, row by row, marking what belongs to some glyph's rectangle. It is compared
  // with the real pixels once all glyphs are marked.
  std::vector<std::vector<uint8_t>> covered(atlas.pageCount(), std::vector<uint8_t>(128 * 128, 0));
  for (size_t i = 0; i < placed.size(); ++i) {
    const AtlasGlyph& g = placed[i];
    // This has to stop the test on failure, because the page is used as an index into covered.
    ASSERT_LT(g.page, atlas.pageCount());
    EXPECT_LE(g.rect.x + g.rect.w, 128);
    EXPECT_LE(g.rect.y + g.rect.h, 128);
    // Looking only at earlier glyphs checks each pair once.
    for (size_t j = 0; j < i; ++j) {
      if (placed[j].page == g.page) {
        EXPECT_FALSE(Touch(g.rect, placed[j].rect)) << i << " and " << j;
      }
    }
    bool inked = false;
    for (int y = g.rect.y; y < g.rect.y + g.rect.h; ++y) {
      for (int x = g.rect.x; x < g.rect.x + g.rect.w; ++x) {
        covered[g.page][y * 128 + x] = 1;
        inked = inked || atlas.page(g.page).pixels[y * 128 + x] != 0;
      }
    }
    EXPECT_TRUE(inked) << "glyph " << i << " left its rectangle blank";
  }
  for (int p = 0; p < atlas.pageCount(); ++p) {
    EXPECT_TRUE(atlas.page(p).dirty) << p;
    int stray = 0;
    for (int i = 0; i < 128 * 128; ++i) stray += !covered[p][i] && atlas.page(p).pixels[i] != 0;
    EXPECT_EQ(stray, 0) << "coverage written outside every glyph's rectangle on page " << p;
  }
}

TEST(GlyphAtlasTest, DirtyOnlyWhenAGlyphIsAdded) {
  FontLibrary fonts;
  ASSERT_GT(fonts.fontCount(), 0);
  GlyphAtlas atlas(fonts);
  EXPECT_EQ(atlas.pageCount(), 0);
  const AtlasGlyph first = atlas.Get(0, 36, 24);
  ASSERT_EQ(first.page, 0);
  EXPECT_TRUE(atlas.page(0).dirty);
  // Without this the flag raised by the first Get would still be up, and the next check could not
  // tell whether the second Get raised it.
  atlas.ClearDirty(0);

  const AtlasGlyph again = atlas.Get(0, 36, 24);
  EXPECT_FALSE(atlas.page(0).dirty) << "a glyph already packed must not cause an upload";
  EXPECT_EQ(again.rect.x, first.rect.x);
  EXPECT_EQ(again.rect.y, first.rect.y);
  EXPECT_EQ(atlas.glyphCount(), 1u);

  // Size and font are part of the key.
  const AtlasGlyph bigger = atlas.Get(0, 36, 48);
  EXPECT_TRUE(atlas.page(0).dirty);
  EXPECT_GT(bigger.rect.h, first.rect.h);
  const AtlasGlyph box = atlas.Get(kBoxFont, 36, 24);
  EXPECT_FALSE(Overlap(box.rect, first.rect));
  // The three entries are size 24, size 48 and the box; the repeated Get added none.
  EXPECT_EQ(atlas.glyphCount(), 3u);

  atlas.Clear();
  EXPECT_EQ(atlas.pageCount(), 0);
  EXPECT_EQ(atlas.glyphCount(), 0u);
}

}  // namespace
}  // namespace sw
