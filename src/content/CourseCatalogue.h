// The courses (content/courses/*.json, one course a file, named by the file): the road as a
// sequence of pieces, the coins, the checkpoint, the finish, the start and reposition points, the
// props along the road and, for a course on the level map, the level's values. Loading checks
// every field; a bad file gives one line naming the file, the JSON path and the reason. The course
// builder (level/CourseBuilder.h) turns a course into scene objects.
//
// Everything is in the course's frame, metres and degrees: x right, y up, z along the road.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/math/Color.h"

namespace sw {

// What a piece is decides its tag and how the vehicle meets it.
enum class PieceKind {
  Ground,        // solid open ground, tag "Ground": touching it ends a run
  Road,          // solid road, tag "street"
  Ramp,          // solid road that throws the vehicle, tag "street"; may carry a jump trigger
  Obstacle,      // solid, tag "Obstacle": hitting it throws the rider off; may move
  GroundVolume,  // a trigger volume tagged "Ground" below or beside the road
};

struct CourseBox {
  Vec3 position;  // centre
  Vec3 rotation;  // Euler angles
  Vec3 size{1, 1, 1};
};

// How an obstacle moves (MoverRotator): the axis names are its rotation directions.
enum class MoverAxis { BackWard, Forward, Left, Right, Up };

struct CourseMover {
  bool rotate = false;
  MoverAxis axis = MoverAxis::Forward;
  float rotateSpeed = 0;
  bool move = false;
  Vec3 moveTo;  // the obstacle starts here and swings back to its own position
  float moveSpeed = 0;
};

struct CoursePiece {
  PieceKind kind = PieceKind::Road;
  std::string name;  // the object's name
  CourseBox box;
  std::optional<Color> color;     // drawn as a box of this colour; volumes are never drawn
  bool strip = false;             // a road drawn as a marked strip on its top face instead
  std::optional<CourseBox> jump;  // a ramp's trigger tagged "Jump" (the slow-motion jump)
  std::optional<CourseMover> mover;
};

// A place for the vehicle: on the road under the middle of the vehicle, facing `heading`.
struct CoursePoint {
  Vec3 position;
  float heading = 0;
};

struct CourseCheckpoint {
  CourseBox box;       // the trigger tagged "SavePoint"
  CoursePoint marker;  // where a checkpoint restart puts the vehicle
};

struct CourseCoin {
  Vec3 position;  // centre of the coin standing on its edge
  float heading = 0;
};

struct CourseBarrier {
  std::string name;
  Vec3 position;  // foot of its near end; it runs along +z
  float length = 20;
  float height = 0.9f;
};

// A street lamp beside the road, lit at night; its arm reaches across towards the road.
struct CourseLamp {
  Vec3 position;         // foot of the pole
  bool leftSide = true;  // left of the road (arm towards +x), else right (arm towards -x)
};

// A road laid as a chain of segments, each going on from where the last one ended: the course
// builder turns it into road boxes ("street", drawn as strips) whose top faces make the road.
enum class SegmentKind {
  Straight,  // `length` ahead
  Curve,     // `length` along an arc turning by `turn` degrees (+ right), in `steps` boxes
  Slope,     // `length` ahead rising by `rise` (negative: falling)
  Bank,      // a curve leaning `bank` degrees into its turn
  Bridge,    // a straight `width` wide, narrower than the road
  Gap,       // nothing for `length` ahead, landing `rise` higher: a jump
};

struct TrackSegment {
  SegmentKind kind = SegmentKind::Straight;
  float length = 0;  // metres along the heading (a slope's or gap's run, a curve's arc)
  float turn = 0;    // degrees, curves and banks
  int steps = 0;     // boxes of a curve or bank; 0: one per 15 degrees of turn
  float rise = 0;    // metres, slopes and gaps
  float bank = 0;    // degrees, banks
  float width = 0;   // metres, bridges
};

struct CourseTrack {
  CoursePoint start;  // the middle of the road's top at its start, and its heading
  float width = 10;
  float thickness = 1;
  std::vector<TrackSegment> segments;
};

// The fixed values of a level on the level map and in the driving scene (InfoChangeBtnScript's
// fields and the file's keys, letter for letter).
struct LevelValues {
  int LevelNoValue = 0;     // from 0, shown as this plus 1
  float BestTimeValue = 0;  // target time
  int CoinsValue = 0;       // coin target
  int BonusValue = 0;       // completion bonus in coins
  int SuccessValue = 0;     // success figure
};

struct Course {
  std::string id;                   // the file's name without ".json"
  std::string name;                 // shown to the player, e.g. "First Light"; every level has one
  std::vector<CoursePiece> pieces;  // built in this order
  std::vector<CourseTrack> tracks;  // built after the pieces
  CoursePoint start;
  std::optional<CoursePoint> reposition;  // where resetCarPosition puts the vehicle; else the start
  std::optional<CourseCheckpoint> checkpoint;
  std::optional<CourseBox> finish;  // the trigger tagged "Complete"
  // Decoration only: spinning coins with no tag and no trigger (the drive test's).
  bool coinsAreProps = false;
  std::vector<CourseCoin> coins;
  std::vector<CourseBarrier> barriers;
  std::vector<CourseLamp> lamps;
  std::optional<LevelValues> level;  // set for the courses of the level map
};

class CourseCatalogue {
 public:
  // Every *.json in `folder`, in the order of their names. Level numbers are unique and run from
  // 0 without a gap.
  static std::optional<CourseCatalogue> Load(const std::string& folder, std::string& error);
  static std::optional<Course> LoadCourse(const std::string& path, std::string& error);
  // `name` stands for the file in messages; the course's id is its name without ".json".
  static std::optional<Course> LoadCourseFromString(std::string_view text, const std::string& name,
                                                    std::string& error);
  // The installed courses folder, else the source tree's.
  static std::string DefaultPath();

  const Course* Find(std::string_view id) const;  // nullptr when there is none
  const Course* Level(int number) const;          // nullptr outside 0 .. LevelCount() - 1
  int LevelCount() const { return static_cast<int>(levels_.size()); }
  const std::vector<Course>& all() const { return courses_; }

 private:
  std::vector<Course> courses_;
  std::vector<size_t> levels_;  // level number -> index in courses_
};

}  // namespace sw
