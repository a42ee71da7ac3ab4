// A synthetic course as busy as the largest level: an open square of 400 road tiles of 8 m with
// 40 kerbs round it (where a vehicle can circle for as long as a benchmark runs), then a winding
// road of 250 boxes beyond it, 300 coins along that road, 150 street lamps and 100 barriers.
#pragma once

#include <cmath>

#include "content/CourseCatalogue.h"

namespace sw::bench {

inline Course LargeCourse() {
  constexpr int kTiles = 20;
  constexpr float kTile = 8;
  Course c;
  c.id = "large";
  CoursePiece ground;
  ground.kind = PieceKind::GroundVolume;
  ground.name = "GroundVolume";
  ground.box.position = {0, -20, 300};
  ground.box.size = {1200, 1, 1200};
  c.pieces.push_back(ground);
  for (int x = 0; x < kTiles; ++x)
    for (int z = 0; z < kTiles; ++z) {
      CoursePiece p;
      p.name = "Road";
      p.box.position = {(static_cast<float>(x) - kTiles / 2.0f) * kTile, -0.5f,
                        (static_cast<float>(z) - kTiles / 2.0f) * kTile};
      p.box.size = {kTile, 1, kTile};
      p.strip = true;
      c.pieces.push_back(p);
    }
  for (int i = 0; i < 40; ++i) {
    CoursePiece k;
    k.kind = PieceKind::Obstacle;
    k.name = "Kerb";
    const float along = (static_cast<float>(i % 20) - kTiles / 2.0f) * kTile;
    const float edge = (i < 20 ? -1.0f : 1.0f) * (kTiles / 2.0f + 0.5f) * kTile;
    k.box.position = {along, 0.25f, edge};
    k.box.size = {kTile, 0.5f, 0.5f};
    k.color = Color{0.8f, 0.2f, 0.15f, 1};
    c.pieces.push_back(k);
  }
  // The winding road: 25 times a straight, a curve right, a straight and a curve left (10 boxes).
  CourseTrack track;
  track.start = {{0, 0, 90}, 0};
  for (int i = 0; i < 25; ++i) {
    track.segments.push_back({SegmentKind::Straight, 20});
    track.segments.push_back({SegmentKind::Curve, 30, 50, 4});
    track.segments.push_back({SegmentKind::Slope, 15, 0, 0, i % 2 ? -1.0f : 1.0f});
    track.segments.push_back({SegmentKind::Curve, 30, -50, 4});
  }
  c.tracks.push_back(track);
  // Coins, lamps and barriers in lines to the north of the square, where the road winds (where
  // exactly does not change what they cost).
  for (int i = 0; i < 300; ++i)
    c.coins.push_back({{std::sin(static_cast<float>(i) * 0.3f) * 8, 1, 95 + static_cast<float>(i) * 7}, 0});
  for (int i = 0; i < 150; ++i)
    c.lamps.push_back({{(i % 2 ? 1.0f : -1.0f) * 30, 0, static_cast<float>(i) * 14 - 80}, i % 2 == 0});
  for (int i = 0; i < 100; ++i)
    c.barriers.push_back({"Barrier", {(i % 2 ? 1.0f : -1.0f) * 40, 0, static_cast<float>(i / 2) * 40 - 80}, 20, 0.9f});
  c.start = {{4, 0, 4}, 0};
  return c;
}

}  // namespace sw::bench
