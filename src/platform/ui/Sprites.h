// The interface's sprites, drawn in code: white shapes as single-channel coverage (0..255, rows
// from the top), antialiased from signed distances, meant to be tinted by an image's colour. No
// image files: the game hands its recipes over once at start-up (RegisterSprites); they are
// rasterised on the CPU the first time one is asked for and all of them share one atlas page,
// so a renderer binds a single texture for every sprite.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sw {

// ---- signed distances in sprite texels (x right, y down from the top left), negative inside

namespace sdf {

struct P2 {
  float x, y;
};
inline P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
inline P2 operator*(P2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(P2 a) { return std::sqrt(Dot(a, a)); }

inline float Disc(P2 p, P2 centre, float radius) { return Length(p - centre) - radius; }

inline float Annulus(P2 p, P2 centre, float radius, float halfWidth) {
  return std::fabs(Length(p - centre) - radius) - halfWidth;
}

// A box of half extents `half` with corners rounded by `radius`.
inline float RoundBox(P2 p, P2 centre, P2 half, float radius) {
  const float qx = std::fabs(p.x - centre.x) - half.x + radius, qy = std::fabs(p.y - centre.y) - half.y + radius;
  const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A segment from a to b, thickened by r.
inline float Capsule(P2 p, P2 a, P2 b, float r) {
  const P2 pa = p - a, ba = b - a;
  const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Length(pa - ba * h) - r;
}

// Exact distance to a simple polygon (winding and crossings decide the sign).
inline float Polygon(P2 p, std::span<const P2> v) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const P2 e = v[j] - v[i], w = p - v[i];
    const P2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Minus(float a, float b) { return std::max(a, -b); }

inline constexpr float kPi = 3.14159265f;

}  // namespace sdf

// How one sprite is drawn: its size in texels, a nine-slice border, and its shape as a signed
// distance (or, with `coverage`, straight coverage 0..1) at each texel centre.
struct SpriteRecipe {
  std::string_view name;  // exact, PascalCase by convention
  int width = 0, height = 0;
  int border = 0;
  float (*shape)(sdf::P2) = nullptr;
  bool coverage = false;
};

struct SpriteImage {
  std::string_view name;
  int width = 0, height = 0;
  // Nine-slice: texels kept at their size at each edge when the sprite is stretched (0: the
  // whole sprite stretches). The corners of a panel stay round whatever its aspect.
  int border = 0;
  std::vector<uint8_t> coverage;  // width * height

  uint8_t At(int x, int y) const {
    return coverage[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// A distance gives a ramp one texel wide centred on the edge: the antialiasing.
SpriteImage RasteriseSprite(const SpriteRecipe& recipe);

// Hands the game's sprites to the interface, once at start-up before anything draws; they are
// rasterised and packed the first time one is asked for, and SpriteAtlas::Get() is their atlas
// from then on. Registering the same recipes again does nothing; other recipes after the first
// are a programming error. The recipes (and their names) must live as long as the program.
void RegisterSprites(std::span<const SpriteRecipe> recipes);

// Every registered sprite's name, in the order of the recipes.
std::span<const std::string_view> SpriteNames();
// Null for a name that is not a registered sprite (names are exact).
const SpriteImage* FindSprite(std::string_view name);

struct SpriteRect {
  int x = 0, y = 0, w = 0, h = 0;  // page texels, y down
};

// Sprites placed on one square R8 page, apart by a gutter of empty texels wide enough for the
// first mipmap levels not to bleed one sprite into the next.
class SpriteAtlas {
 public:
  static constexpr int kPageSize = 1024;
  // Gutter and alignment of every placement; mip level log2(kGutter) is the last that keeps
  // sprites apart.
  static constexpr int kGutter = 8;
  static constexpr int kMipLevels = 3;

  struct Entry {
    const SpriteImage* image = nullptr;
    SpriteRect rect;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // rect / page size
  };

  // The atlas of the registered sprites; before any are registered, one holding only the solid
  // block (every sprite then draws as a plain rect).
  static const SpriteAtlas& Get();

  // Packs the images, which must outlive the atlas.
  explicit SpriteAtlas(std::span<const SpriteImage> images);

  const Entry* Find(std::string_view name) const;
  std::span<const Entry> entries() const { return entries_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // kPageSize², rows from the top
  // A texel inside a block of full coverage: plain quads sample it, so they batch with sprites.
  float solidU() const { return solidU_; }
  float solidV() const { return solidV_; }
  SpriteRect solidRect() const { return solidRect_; }

 private:
  std::vector<Entry> entries_;
  std::vector<uint8_t> pixels_;
  SpriteRect solidRect_;
  float solidU_ = 0, solidV_ = 0;
};

}  // namespace sw
