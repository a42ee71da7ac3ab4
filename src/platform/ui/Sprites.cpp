/*
 * Turns shape recipes into coverage images and packs them onto one page, with all shared state in
 * a single function-local registry. Registering only checks and stores the recipes; the first
 * FindSprite or SpriteAtlas::Get after that rasterises every sprite and builds the atlas, and
 * later calls reuse both. Lookups made before registration build nothing and leave the registry
 * untouched, so they do not spoil a later build.
 */
#include "platform/ui/Sprites.h"

#include <memory>
#include <numeric>
#include <string>

#include "platform/scene/Assert.h"

namespace sw {

namespace {

// The registered sprites, rasterised the first time one is asked for and kept for the
// program's life: renderers hold on to the atlas and the images it points at.
struct Registry {
  std::span<const SpriteRecipe> recipes;
  std::vector<std::string_view> names;
  std::vector<SpriteImage> images;
  std::unique_ptr<SpriteAtlas> atlas;
  bool registered = false;

  const SpriteAtlas* Built() {
    if (!registered) return nullptr;
    if (!atlas) {
      // All images are in place before the atlas is built, because its entries keep pointers into
      // this vector; it must not grow or move afterwards.
      images.reserve(recipes.size());
      for (const SpriteRecipe& recipe : recipes) images.push_back(RasteriseSprite(recipe));
      atlas = std::make_unique<SpriteAtlas>(images);
    }
    return atlas.get();
  }
};

Registry& Registered() {
  static Registry registry;
  return registry;
}

// Rounds up to a multiple for non-negative n: with 8, 13 gives 20 / 8 * 8 = 16, and 16 stays 16.
int RoundUp(int n, int to) { return (n + to - 1) / to * to; }

}  // namespace

SpriteImage RasteriseSprite(const SpriteRecipe& def) {
  SpriteImage img;
  img.name = def.name;
  img.width = def.width;
  img.height = def.height;
  img.border = def.border;
  img.coverage.resize(static_cast<size_t>(def.width) * static_cast<size_t>(def.height));
  for (int y = 0; y < def.height; ++y)
    for (int x = 0; x < def.width; ++x) {
      const sdf::P2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      // A distance of 0 becomes half coverage, stored as 128; half a texel inside or deeper gives
      // 255, half a texel outside or further gives 0.
      const float v = def.coverage ? def.shape(p) : 0.5f - def.shape(p);
      img.coverage[static_cast<size_t>(y) * static_cast<size_t>(def.width) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
  return img;
}

void RegisterSprites(std::span<const SpriteRecipe> recipes) {
  Registry& r = Registered();
  if (r.registered) {
    // Sameness is judged by address and count, not contents, so an equal copy of the recipes held
    // elsewhere does not pass.
    SW_ASSERT(recipes.data() == r.recipes.data() && recipes.size() == r.recipes.size(),
              "the sprites are registered once, at start-up");
    return;
  }
  for (const SpriteRecipe& recipe : recipes)
    SW_ASSERT(recipe.shape != nullptr && recipe.width > 0 && recipe.height > 0,
              "the sprite recipe \"" + std::string(recipe.name) + "\" has no shape or no size");
  // Only the span is stored, and the shapes are first called when the sprites are built.
  r.recipes = recipes;
  for (const SpriteRecipe& recipe : recipes) r.names.push_back(recipe.name);
  r.registered = true;
}

std::span<const std::string_view> SpriteNames() { return Registered().names; }

// The first request pays for building every sprite. If two recipes share a name, the earlier one
// is found.
const SpriteImage* FindSprite(std::string_view name) {
  Registry& r = Registered();
  if (!r.Built()) return nullptr;
  for (const SpriteImage& img : r.images)
    if (img.name == name) return &img;
  return nullptr;
}

// The empty atlas is a separate object: a reference kept from before registration goes on showing
// no sprites, so call again afterwards.
const SpriteAtlas& SpriteAtlas::Get() {
  if (const SpriteAtlas* atlas = Registered().Built()) return *atlas;
  static const SpriteAtlas empty{std::span<const SpriteImage>()};
  return empty;
}

SpriteAtlas::SpriteAtlas(std::span<const SpriteImage> library)
    : pixels_(static_cast<size_t>(kPageSize) * kPageSize, 0) {
  // Shelves, tallest first; the solid block goes last, into whatever gap is left. Every place and
  // size is a multiple of the gutter, so the coarser mip levels never mix two sprites in a texel.
  const size_t count = library.size();
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  // Sorting indices leaves the library in its own order, and the stable sort makes equal heights
  // pack the same way each time.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return library[a].height > library[b].height; });
  std::vector<SpriteRect> placed(count + 1);
  int x = kGutter, y = kGutter, shelf = 0;
  // Places one block and moves the cursor. A first sprite of 100x60 lands at 8,8 and takes up
  // 104x64, so the next starts at x = 8 + 104 + 8 = 120, and a new shelf would start at y = 80.
  // The returned rect keeps the true 100x60.
  auto place = [&](int w, int h) {
    const int rw = RoundUp(w, kGutter), rh = RoundUp(h, kGutter);
    if (x + rw + kGutter > kPageSize) {
      x = kGutter;
      y += shelf + kGutter;
      shelf = 0;
    }
    SW_ASSERT(y + rh + kGutter <= kPageSize, "the sprites do not fit on one atlas page");
    const SpriteRect r{x, y, w, h};
    x += rw + kGutter;
    shelf = std::max(shelf, rh);
    return r;
  };
  for (size_t i : order) placed[i] = place(library[i].width, library[i].height);
  constexpr int kSolid = 2 * kGutter;  // still one full texel at the last mip level
  solidRect_ = place(kSolid, kSolid);

  const float inv = 1.0f / static_cast<float>(kPageSize);
  entries_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const SpriteImage& img = library[i];
    const SpriteRect& r = placed[i];
    // Copied row by row because the page's rows are longer than the image's.
    for (int row = 0; row < img.height; ++row)
      std::copy_n(img.coverage.begin() + static_cast<std::ptrdiff_t>(row) * img.width, img.width,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(r.y + row) * kPageSize + r.x);
    // Texture coordinates are the rect's outer edges, not texel centres: x = 120 gives 120 / 1024
    // = 0.1171875.
    entries_.push_back({&img, r, r.x * inv, r.y * inv, (r.x + r.w) * inv, (r.y + r.h) * inv});
  }
  for (int row = 0; row < solidRect_.h; ++row)
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(solidRect_.y + row) * kPageSize + solidRect_.x,
                solidRect_.w, uint8_t{255});
  // The middle of the block is 8 texels from each of its edges, which keeps filtered samples
  // within full coverage.
  solidU_ = (solidRect_.x + solidRect_.w * 0.5f) * inv;
  solidV_ = (solidRect_.y + solidRect_.h * 0.5f) * inv;
}

const SpriteAtlas::Entry* SpriteAtlas::Find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.image->name == name) return &e;
  return nullptr;
}

}  // namespace sw
