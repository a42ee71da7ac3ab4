// Builds a course (content/CourseCatalogue.h) into the current scene: its pieces in the file's
// order, each a box with the tag of its kind. All still boxes are drawn as one model
// ("CourseModel") and all road strips as one surface ("RoadSurface"); moving obstacles keep their
// own model part. The still pieces of a tag are children of static compounds ("StaticRoad.<tag>"),
// one per 64 m square. Then the trigger volumes (jumps, checkpoint, finish, ground below the
// road), the start and reposition points, the coins (drawn as one spinning set), the barriers and
// the street lamps (instance sets). The thirty courses and the drive-test road are all built here.
#pragma once

#include <vector>

#include "content/CourseCatalogue.h"
#include "platform/render/Effects.h"
#include "platform/scene/Engine.h"

namespace sw {

struct CourseBuildOptions {
  // Height of the vehicle's root above the road (VehicleBuilder::RootHeight): the start,
  // reposition and checkpoint points are where the root goes, so a placement needs no lift.
  float rootHeight = 0;
  // Still pieces drawn as one model and one road surface; off gives each its own (the benchmark's
  // comparison).
  bool mergeDraws = true;
  // Still pieces of a tag within a 64 m square as one static compound ("StaticRoad.<tag>"), and
  // the coins' triggers of a square as one trigger compound ("CoinTriggers"); every piece and
  // coin keeps its own object, collider and tag. Off leaves each a static collider of its own
  // (the benchmark's comparison): on the large course the merged step is about half as long.
  bool mergeColliders = true;
};

// A point of a course's racing line: the middle of the road's top, from the start to the finish.
struct RacePoint {
  Vec3 position;
  float width = 0;        // of the road from here to the next point
  bool gapAhead = false;  // the road stops here and goes on at the next point, after a jump
};

// The racing line of the built course, kept on its "StartPoint" for whoever drives it (the
// autopilot).
class RacingLine : public Component {
  SW_COMPONENT(RacingLine)
 public:
  std::vector<RacePoint> points;
};

struct BuiltCourse {
  std::vector<GameObject*> pieces;        // in the course's order
  Transform* start = nullptr;             // "StartPoint"
  Transform* repositionPoint = nullptr;   // "RepositionPoint", else the start
  Transform* checkpointMarker = nullptr;  // "CheckpointMarker" when the course has a checkpoint
  std::vector<GameObject*> coins;
  std::vector<Light*> lamps;  // switched off: the lighting turns them on at night
  RacingLine* racingLine = nullptr;  // on the start point
};

class CourseBuilder {
 public:
  static BuiltCourse Build(Engine& engine, const Course& course, const CourseBuildOptions& options = {});
  // A track's road boxes, in its order: each segment's top faces go on from where the last one's
  // ended (curves overlap a little on the inside so that their outside has no notch).
  static std::vector<CoursePiece> TrackPieces(const CourseTrack& track);
  // The tracks' centre line in order, a point every 5 m or less and at every segment's ends (a
  // course without tracks: its road pieces' top middles in order), ending at the finish's middle
  // when the course has one.
  static std::vector<RacePoint> RacingLineOf(const Course& course);
};

}  // namespace sw
