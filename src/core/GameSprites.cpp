// The game's sprites: how each of its interface shapes is drawn, as signed distances on the
// engine's rasteriser.
#include "core/GameSprites.h"

#include <array>
#include <cmath>

namespace sw {

namespace {

using namespace sdf;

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

// ---- the garage's pictures

// A padlock: the shackle's arch over a body with a keyhole.
float LockShape(P2 p) {
  const float shackle = std::max(Annulus(p, {64, 52}, 24, 7), p.y - 62);
  const float body = RoundBox(p, {64, 84}, {36, 28}, 8);
  const float keyhole = Union(Disc(p, {64, 78}, 7), Capsule(p, {64, 78}, {64, 96}, 3.5f));
  return Minus(Union(shackle, body), keyhole);
}

// A wrapped box under its lid with a bow, the ribbon a gap down the middle.
float GiftShape(P2 p) {
  const float box = Union(RoundBox(p, {64, 88}, {40, 28}, 5), RoundBox(p, {64, 52}, {48, 9}, 4));
  const float ribbon = Union(RoundBox(p, {64, 74}, {5, 46}, 1), RoundBox(p, {64, 62}, {50, 1.5f}, 0));
  const float bow = Union(Annulus(p, {50, 30}, 10, 4), Annulus(p, {78, 30}, 10, 4));
  return Union(Minus(box, ribbon), bow);
}

// A camera body with its lens ring, the viewfinder's bump and the flash.
float CameraShape(P2 p) {
  const float body = Union(RoundBox(p, {64, 72}, {52, 32}, 10), RoundBox(p, {50, 38}, {18, 8}, 4));
  const float lens = Union(Minus(body, Disc(p, {64, 72}, 22)), Disc(p, {64, 72}, 13));
  return Minus(lens, Disc(p, {98, 54}, 5));
}

// A car from the side, facing right: body, cabin with its windows, two wheels.
float CarShape(P2 p) {
  static constexpr std::array<P2, 4> kCabin{P2{30, 66}, P2{44, 38}, P2{84, 38}, P2{102, 66}};
  static constexpr std::array<P2, 4> kWindow{P2{40, 64}, P2{51, 45}, P2{82, 45}, P2{96, 64}};
  float car = Union(RoundBox(p, {64, 78}, {58, 14}, 8), Polygon(p, kCabin) - 3);
  car = Minus(car, Polygon(p, kWindow) - 1);
  car = Minus(car, RoundBox(p, {66, 54}, {2, 10}, 0));  // the pillar between the windows
  for (float x : {34.0f, 94.0f}) car = Union(Minus(car, Disc(p, {x, 92}, 17)), Disc(p, {x, 92}, 12));
  return car;
}

// A painter's palette with its thumb hole and four wells of paint.
float PaletteShape(P2 p) {
  float d = Disc(p, {64, 64}, 56);
  d = Minus(d, Disc(p, {82, 88}, 11));
  for (P2 c : {P2{38, 50}, P2{62, 34}, P2{88, 42}, P2{36, 78}}) d = Minus(d, Disc(p, c, 9));
  return d;
}

// A hand pointing up with its index finger.
float HandShape(P2 p) {
  float d = RoundBox(p, {70, 90}, {28, 26}, 12);
  d = Union(d, Capsule(p, {54, 74}, {54, 18}, 10));
  d = Union(d, Capsule(p, {76, 72}, {76, 58}, 9));
  d = Union(d, Capsule(p, {94, 76}, {94, 64}, 8));
  return Union(d, Capsule(p, {46, 96}, {28, 76}, 9));
}

// A house: roof, chimney, walls and a door.
float HomeShape(P2 p) {
  static constexpr std::array<P2, 3> kRoof{P2{64, 16}, P2{114, 62}, P2{14, 62}};
  float d = Union(Polygon(p, kRoof) - 2, RoundBox(p, {64, 86}, {36, 28}, 3));
  d = Union(d, RoundBox(p, {92, 32}, {7, 14}, 1));
  return Minus(d, RoundBox(p, {64, 100}, {11, 16}, 3));
}

// A video: a screen with the play triangle cut out of it.
float VideoShape(P2 p) {
  static constexpr std::array<P2, 3> kPlay{P2{52, 44}, P2{86, 64}, P2{52, 84}};
  return Minus(RoundBox(p, {64, 64}, {54, 40}, 12), Polygon(p, kPlay) - 2);
}

// A soft dot for glows: full in the middle, fading smoothly to nothing at the edge. Returns
// coverage, not a distance.
float SoftCoverage(P2 p) {
  const float t = std::min(Length(p - kMid) / 62.0f, 1.0f);
  const float k = 1 - t * t;
  return k * k;
}

constexpr std::array<SpriteRecipe, 24> kSprites{{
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
    {"Soft", 128, 128, 0, SoftCoverage, true},  // coverage, not a distance
    {"Check", 128, 128, 0, CheckShape},
    {"Cross", 128, 128, 0, CrossShape},
    {"Lock", 128, 128, 0, LockShape},
    {"Gift", 128, 128, 0, GiftShape},
    {"Camera", 128, 128, 0, CameraShape},
    {"Car", 128, 128, 0, CarShape},
    {"Palette", 128, 128, 0, PaletteShape},
    {"Hand", 128, 128, 0, HandShape},
    {"Home", 128, 128, 0, HomeShape},
    {"Video", 128, 128, 0, VideoShape},
}};

}  // namespace

std::span<const SpriteRecipe> GameSprites() { return kSprites; }

void RegisterGameSprites() { RegisterSprites(kSprites); }

}  // namespace sw
