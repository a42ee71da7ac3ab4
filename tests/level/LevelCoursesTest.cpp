// The obstacles of the level courses, still or moving, keep out of a lane either side of the
// racing line through their whole motion, yet stand on the road: a driver who keeps to the line
// never has to time one, and one who strays from it is hit. The sweepers alone cross the line,
// slowly, leaving it free most of their swing: those are timed (the autopilot waits for them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "level/CourseBuilder.h"
#include "support/TestContent.h"

namespace sw {
namespace {

constexpr float kLane = 2.35f;      // metres either side of the line; the files keep 2.4
constexpr float kOverhead = 4.0f;   // an obstacle this far above the road is over every vehicle
constexpr float kDegrees = 57.2957795f;

// Where an obstacle can be over the ground plan: a rectangle about its centre (turned by its
// heading) or, spinning flat, a circle; and how low it can reach.
struct Footprint {
  float halfX = 0, halfZ = 0;  // in its own frame
  float radius = -1;           // a circle when >= 0
  float lowest = 0;            // below its centre
};

Footprint FootprintOf(const CoursePiece& p) {
  const Vec3 s = p.box.size;
  Footprint f{s.x / 2, s.z / 2, -1, s.y / 2};
  if (!p.mover || !p.mover->rotate) return f;
  switch (p.mover->axis) {
    case MoverAxis::Up:
      f.radius = std::hypot(s.x, s.z) / 2;
      break;
    case MoverAxis::Forward:
    case MoverAxis::BackWard:  // turning in its own x-y plane
      f.halfX = f.lowest = std::hypot(s.x, s.y) / 2;
      break;
    case MoverAxis::Left:
    case MoverAxis::Right:  // turning in its own y-z plane
      f.halfZ = f.lowest = std::hypot(s.y, s.z) / 2;
      break;
  }
  return f;
}

// Flat distance from `q` to the footprint placed at `centre`, turned by `heading` degrees.
float DistanceTo(const Footprint& f, const Vec3& centre, float heading, const Vec3& q) {
  const float dx = q.x - centre.x, dz = q.z - centre.z;
  if (f.radius >= 0) return std::hypot(dx, dz) - f.radius;
  const float h = heading / kDegrees;
  const float lx = dx * std::cos(h) - dz * std::sin(h);  // along its own x (right)
  const float lz = dx * std::sin(h) + dz * std::cos(h);  // along its own z (forward)
  return std::hypot(std::max(std::fabs(lx) - f.halfX, 0.0f), std::max(std::fabs(lz) - f.halfZ, 0.0f));
}

TEST(LevelCoursesTest, ObstaclesKeepTheLaneOfTheRacingLineFreeAndStandOnTheRoad) {
  const GameContent& content = test::Content();
  ASSERT_EQ(content.courses.LevelCount(), 30);
  int obstacles = 0, moving = 0, sweepers = 0;
  for (int level = 0; level < content.courses.LevelCount(); ++level) {
    const Course& course = *content.courses.Level(level);
    SCOPED_TRACE(course.id);
    const std::vector<RacePoint> line = CourseBuilder::RacingLineOf(course);
    ASSERT_GE(line.size(), 2u);
    for (const CoursePiece& p : course.pieces) {
      if (p.kind != PieceKind::Obstacle) continue;
      ++obstacles;
      moving += p.mover ? 1 : 0;
      ASSERT_EQ(p.box.rotation.x, 0);  // the footprints below hold for pieces turned about y only
      ASSERT_EQ(p.box.rotation.z, 0);
      const Footprint f = FootprintOf(p);
      // Through its whole swing between its own place and its mover's end, evenly in time.
      const bool sweeper = p.name == "Sweeper";
      std::vector<Vec3> places;
      const int n = p.mover && p.mover->move ? 40 : 1;
      for (int k = 0; k < n; ++k) {
        const float f = (std::sin(6.2831853f * static_cast<float>(k) / n) + 1) / 2;
        places.push_back(n > 1 ? p.box.position + (p.mover->moveTo - p.box.position) * f : p.box.position);
      }
      float nearest = 1e9f;  // to the line where the obstacle is low enough to meet a vehicle
      float roadHalfWidth = 0;
      int clearPlaces = 0;
      for (const Vec3& c : places) {
        float here = 1e9f;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
          if (line[i].gapAhead) continue;
          const Vec3 a = line[i].position, b = line[i + 1].position;
          if (std::hypot(a.x - c.x, a.z - c.z) > 40) continue;
          const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.z - a.z) / 0.25f));
          for (int k = 0; k <= steps; ++k) {
            const Vec3 q = a + (b - a) * (static_cast<float>(k) / steps);
            if (c.y - f.lowest - q.y >= kOverhead) continue;
            const float d = DistanceTo(f, c, p.box.rotation.y, q);
            here = std::min(here, d);
            if (d < nearest) {
              nearest = d;
              roadHalfWidth = line[i].width / 2;
            }
          }
        }
        if (!sweeper) {
          EXPECT_GE(here, kLane) << p.name << " at " << c.x << " " << c.y << " " << c.z << " comes within " << here
                                 << " m of the line";
        }
        clearPlaces += here >= kLane ? 1 : 0;
      }
      if (sweeper) {
        ++sweepers;
        EXPECT_LT(nearest, 0.1f) << "a sweeper at " << p.box.position.x << " " << p.box.position.z << " misses the line";
        EXPECT_GE(clearPlaces * 2, n) << "a sweeper at " << p.box.position.x << " " << p.box.position.z
                                      << " leaves the lane free for less than half its swing";
      }
      // Overhead bars aside, every obstacle reaches onto the road it guards.
      if (nearest < 1e9f) {
        EXPECT_LE(nearest, roadHalfWidth) << p.name << " at " << p.box.position.x << " " << p.box.position.z;
      }
    }
  }
  // The later levels have plenty of both kinds.
  EXPECT_GT(obstacles, 200);
  EXPECT_GT(moving, 100);
  EXPECT_GT(sweepers, 10);
}

// The drive controller holds the body level in roll, so across a bank the uphill edge of the body
// comes down by half its width times the bank's tangent. Every bank of every level leaves every
// vehicle's body above the road: a steeper one had the low sports cars drag on it until they
// stopped (a 12 degree bank on level 3 stood the four lowest still).
TEST(LevelCoursesTest, EveryBankLeavesEveryVehiclesBodyClearOfTheRoad) {
  const GameContent& content = test::Content();
  int banks = 0;
  for (int level = 0; level < content.courses.LevelCount(); ++level) {
    const Course& course = *content.courses.Level(level);
    for (const CourseTrack& track : course.tracks)
      for (const TrackSegment& s : track.segments) {
        if (s.kind != SegmentKind::Bank) continue;
        ++banks;
        for (const VehicleSpec& v : content.vehicles.all()) {
          const float drop = v.model.bodyWidth / 2 * std::tan(s.bank / kDegrees);
          EXPECT_LT(drop, v.model.groundClearance)
              << course.id << ": a " << s.bank << " degree bank brings the uphill edge of " << v.name << " down "
              << drop << " m, its body is " << v.model.groundClearance << " m over the road";
        }
      }
  }
  EXPECT_GT(banks, 0) << "the levels have banks to check";
}

}  // namespace
}  // namespace sw
