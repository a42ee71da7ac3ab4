#include "platform/ui/Sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "platform/scene/Assert.h"

namespace sw {

namespace {

// ---- signed distances in sprite texels (y down), negative inside

struct P2 {
  float x, y;
};
P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
P2 operator*(P2 a, float s) { return {a.x * s, a.y * s}; }
float Dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
float Length(P2 a) { return std::sqrt(Dot(a, a)); }

float Disc(P2 p, P2 c, float r) { return Length(p - c) - r; }

float Annulus(P2 p, P2 c, float radius, float halfWidth) {
  return std::fabs(Length(p - c) - radius) - halfWidth;
}

float RoundBox(P2 p, P2 c, P2 half, float radius) {
  const float qx = std::fabs(p.x - c.x) - half.x + radius, qy = std::fabs(p.y - c.y) - half.y + radius;
  const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Capsule(P2 p, P2 a, P2 b, float r) {
  const P2 pa = p - a, ba = b - a;
  const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Length(pa - ba * h) - r;
}

// Exact distance to a simple polygon (winding and crossings decide the sign).
template <size_t N>
float Polygon(P2 p, const std::array<P2, N>& v) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = N - 1; i < N; j = i, ++i) {
    const P2 e = v[j] - v[i], w = p - v[i];
    const P2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Union(float a, float b) { return std::min(a, b); }
float Minus(float a, float b) { return std::max(a, -b); }

constexpr float kPi = 3.14159265f;

// ---- the shapes (128 x 128 unless said; a few texels of margin keep the antialiased edge and
// the first mipmap levels inside the sprite)

constexpr P2 kMid{64, 64};

float CircleShape(P2 p) { return Disc(p, kMid, 60); }
float RingShape(P2 p) { return Annulus(p, kMid, 50, 10); }
// Edge to edge: stretched nine-sliced, the edge lands on the quad's edge.
constexpr int kRoundedRectRadius = 26;  // about a fifth of the side
float RoundedRectShape(P2 p) { return RoundBox(p, kMid, {64, 64}, kRoundedRectRadius); }

// A bold arrowhead pointing right, rounded, its back notched so it reads turned to any angle;
// nudged towards its tip so it looks centred.
float ArrowRightShape(P2 p) {
  static constexpr std::array<P2, 4> kDart{P2{107, 64}, P2{25, 108}, P2{43, 64}, P2{25, 20}};
  return Polygon(p, kDart) - 6;
}
// The other arrows are exact texel turns of the right one.
float ArrowLeftShape(P2 p) { return ArrowRightShape({128 - p.x, p.y}); }
float ArrowUpShape(P2 p) { return ArrowRightShape({128 - p.y, p.x}); }
float ArrowDownShape(P2 p) { return ArrowRightShape({p.y, p.x}); }

// 96 x 128: a tall pad, narrowing downwards, with grooves across it, on a hinge.
float PedalShape(P2 p) {
  static constexpr std::array<P2, 4> kPad{P2{16, 14}, P2{80, 14}, P2{72, 96}, P2{24, 96}};
  float d = Polygon(p, kPad) - 9;
  for (float y : {26.0f, 41.0f, 56.0f, 71.0f, 86.0f}) d = Minus(d, Capsule(p, {28, y}, {68, y}, 3.5f));
  return Union(d, RoundBox(p, {48, 115}, {20, 6}, 6));
}

float StarShape(P2 p) {
  static const std::array<P2, 10> kPoints = [] {
    std::array<P2, 10> v{};
    for (size_t k = 0; k < v.size(); ++k) {
      const float a = -kPi / 2 + static_cast<float>(k) * kPi / 5, r = k % 2 == 0 ? 58.0f : 24.0f;
      v[k] = {64 + r * std::cos(a), 68 + r * std::sin(a)};  // a little low: the points weigh up
    }
    return v;
  }();
  return Polygon(p, kPoints) - 2;
}

float CoinShape(P2 p) { return Minus(Disc(p, kMid, 60), Annulus(p, kMid, 46, 2.5f)); }

float PauseShape(P2 p) {
  return Union(RoundBox(p, {44, 64}, {12, 40}, 5), RoundBox(p, {84, 64}, {12, 40}, 5));
}

float GearShape(P2 p) {
  constexpr int kTeeth = 8;
  constexpr float kStep = 2 * kPi / kTeeth;
  const P2 q = p - kMid;
  // Fold the point into the frame of its nearest tooth, which points along +x there.
  const float a = std::atan2(q.y, q.x), k = std::round(a / kStep) * kStep;
  const float c = std::cos(-k), s = std::sin(-k);
  const P2 f{q.x * c - q.y * s, q.x * s + q.y * c};
  const float body = Disc(q, {0, 0}, 44);
  const float tooth = RoundBox(f, {50, 0}, {10, 9}, 3);
  return Minus(Union(body, tooth), Disc(q, {0, 0}, 17));
}

float CheckShape(P2 p) {
  return Union(Capsule(p, {28, 66}, {54, 92}, 10), Capsule(p, {54, 92}, {102, 38}, 10));
}

float CrossShape(P2 p) {
  return Union(Capsule(p, {34, 34}, {94, 94}, 11), Capsule(p, {94, 34}, {34, 94}, 11));
}

// 256 x 256: rim, hub and three spokes (left, right, down), so a turn is plain to see.
float SteeringWheelShape(P2 p) {
  constexpr P2 c{128, 128};
  const float rim = Annulus(p, c, 108, 14);
  const float spokes = Union(Union(Capsule(p, {128 - 30, 136}, {128 - 100, 140}, 11),
                                   Capsule(p, {128 + 30, 136}, {128 + 100, 140}, 11)),
                             Capsule(p, {128, 168}, {128, 222}, 13));
  const float hub = Minus(RoundBox(p, {128, 138}, {36, 28}, 16), Annulus(p, {128, 138}, 13, 2.5f));
  return Union(rim, Union(spokes, hub));
}

// A soft dot for glows: full in the middle, fading smoothly to nothing at the edge. Returns
// coverage, not a distance.
float SoftCoverage(P2 p) {
  const float t = std::min(Length(p - kMid) / 62.0f, 1.0f);
  const float k = 1 - t * t;
  return k * k;
}

struct SpriteDef {
  std::string_view name;
  int width, height, border;
  float (*shape)(P2);
  bool coverage = false;  // `shape` gives coverage (0..1) instead of a signed distance
};

constexpr size_t kSpriteCount = 16;
constexpr std::array<SpriteDef, kSpriteCount> kDefs{{
    {"Circle", 128, 128, 0, CircleShape},
    {"Ring", 128, 128, 0, RingShape},
    {"RoundedRect", 128, 128, kRoundedRectRadius, RoundedRectShape},
    {"SteeringWheel", 256, 256, 0, SteeringWheelShape},
    {"ArrowLeft", 128, 128, 0, ArrowLeftShape},
    {"ArrowRight", 128, 128, 0, ArrowRightShape},
    {"ArrowUp", 128, 128, 0, ArrowUpShape},
    {"ArrowDown", 128, 128, 0, ArrowDownShape},
    {"Pedal", 96, 128, 0, PedalShape},
    {"Star", 128, 128, 0, StarShape},
    {"Coin", 128, 128, 0, CoinShape},
    {"Pause", 128, 128, 0, PauseShape},
    {"Gear", 128, 128, 0, GearShape},
    {"Soft", 128, 128, 0, SoftCoverage, true},
    {"Check", 128, 128, 0, CheckShape},
    {"Cross", 128, 128, 0, CrossShape},
}};

constexpr std::array<std::string_view, kSpriteCount> kNames = [] {
  std::array<std::string_view, kSpriteCount> n{};
  for (size_t i = 0; i < kSpriteCount; ++i) n[i] = kDefs[i].name;
  return n;
}();

SpriteImage Rasterise(const SpriteDef& def) {
  SpriteImage img;
  img.name = def.name;
  img.width = def.width;
  img.height = def.height;
  img.border = def.border;
  img.coverage.resize(static_cast<size_t>(def.width) * static_cast<size_t>(def.height));
  for (int y = 0; y < def.height; ++y)
    for (int x = 0; x < def.width; ++x) {
      const P2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      // A distance gives a ramp one texel wide centred on the edge: the antialiasing.
      const float v = def.coverage ? def.shape(p) : 0.5f - def.shape(p);
      img.coverage[static_cast<size_t>(y) * static_cast<size_t>(def.width) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
  return img;
}

const std::vector<SpriteImage>& Library() {
  static const std::vector<SpriteImage> library = [] {
    std::vector<SpriteImage> v;
    v.reserve(kSpriteCount);
    for (size_t i = 0; i < kSpriteCount; ++i) v.push_back(Rasterise(kDefs[i]));
    return v;
  }();
  return library;
}

int RoundUp(int n, int to) { return (n + to - 1) / to * to; }

}  // namespace

std::span<const std::string_view> SpriteNames() { return kNames; }

const SpriteImage* FindSprite(std::string_view name) {
  for (size_t i = 0; i < kSpriteCount; ++i)
    if (kNames[i] == name) return &Library()[i];
  return nullptr;
}

const SpriteAtlas& SpriteAtlas::Get() {
  static const SpriteAtlas atlas;
  return atlas;
}

SpriteAtlas::SpriteAtlas() : pixels_(static_cast<size_t>(kPageSize) * kPageSize, 0) {
  const std::vector<SpriteImage>& library = Library();
  // Shelves, tallest first; the solid block goes last, into whatever gap is left. Every place and
  // size is a multiple of the gutter, so the coarser mip levels never mix two sprites in a texel.
  const size_t count = library.size();
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return library[a].height > library[b].height; });
  std::vector<SpriteRect> placed(count + 1);
  int x = kGutter, y = kGutter, shelf = 0;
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
    for (int row = 0; row < img.height; ++row)
      std::copy_n(img.coverage.begin() + static_cast<std::ptrdiff_t>(row) * img.width, img.width,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(r.y + row) * kPageSize + r.x);
    entries_.push_back({&img, r, r.x * inv, r.y * inv, (r.x + r.w) * inv, (r.y + r.h) * inv});
  }
  for (int row = 0; row < solidRect_.h; ++row)
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(solidRect_.y + row) * kPageSize + solidRect_.x,
                solidRect_.w, uint8_t{255});
  solidU_ = (solidRect_.x + solidRect_.w * 0.5f) * inv;
  solidV_ = (solidRect_.y + solidRect_.h * 0.5f) * inv;
}

const SpriteAtlas::Entry* SpriteAtlas::Find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.image->name == name) return &e;
  return nullptr;
}

}  // namespace sw
