// Drives the player's vehicle along the course's racing line through the engine's input only, as a
// player at the keyboard would: the "Vertical" axis (throttle, brake), "Horizontal" (steering), the
// handbrake button "Jump" and the boost key "right shift". It never touches a body, so a run it
// drives is a run a player could drive, and the referee sees it as one.
//
// Steering is pure pursuit: aim at the point of the line a look-ahead distance past the vehicle's
// own point on it. The wanted speed is the lowest the curves ahead allow, given how hard the
// vehicle can brake before reaching them; towards a gap it is full throttle and boost.
//
// Moving obstacles it times as a careful player would: it reads every moving obstacle of the
// scene (a MoverRotator on an "Obstacle") that can reach the line, foresees where it will be
// while the vehicle goes by, and goes on only when every way the vehicle may speed up from here
// passes clear of it; otherwise it stops short of it and waits.
#pragma once

#include <string>
#include <vector>

#include "level/CourseBuilder.h"
#include "platform/scene/Engine.h"

namespace sw {
class BoxCollider;
class MoverRotator;
}  // namespace sw

namespace sw {

class Autopilot : public Component {
  SW_COMPONENT(Autopilot)
 public:
  static constexpr const char* kObjectName = "Autopilot";
  static constexpr float kTopSpeed = 40;         // m/s, the most it asks for
  static constexpr float kSideAcceleration = 7;  // m/s², what a curve may ask of the tyres
  static constexpr float kBraking = 5;           // m/s², what it counts on when slowing for one
  static constexpr float kGapRunUp = 60;         // m before a gap from which it goes flat out
  static constexpr float kLost = 12;             // m off the line ahead: the vehicle was moved
  // The vehicle as the obstacles see it: balls along the line round its body.
  static constexpr float kBodyRadius = 1.5f;     // m, half the widest body and some room
  static constexpr float kBodyHalfLength = 2.3f;  // m from the middle to the outer balls' centres
  static constexpr float kBodyHeight = 1.1f;     // m of the balls' centres over the road

  std::vector<RacePoint> line;

  // What it wrote this frame.
  float throttle = 0;
  float steering = 0;
  bool handbrake = false;
  bool boost = false;
  float wantedSpeed = 0;  // m/s
  bool waiting = false;   // held short of a moving obstacle until it is clear to go
  // The line's segment the vehicle is on: it goes forward only, unless the vehicle is put back
  // (more than kLost from the next few segments), when it is found again on the whole line.
  size_t segment = 0;

  // Switches the current scene's autopilot on (on its own object, with the line of the course on
  // "StartPoint") or off, releasing what it held. False with the reason when it cannot drive.
  static bool Switch(Engine& engine, bool on, std::string& error);
  static Autopilot* Find(Engine& engine);

  void Update() override;
  // Lets go of what it held; once let go it touches the input no more, so a player (or a script)
  // taking over in the same frame as `autopilot off` keeps what they set.
  void OnDisable() override { Release(); }

  // Arc length from the line's start of the vehicle's point on it (metres, over the ground plan).
  float Progress() const { return progress_; }
  // On the line by arc length from its start; past its end it goes straight on.
  Vec3 PointAt(float s) const;

 private:
  void Prepare();
  void Release();
  float WantedSpeed(float s, float v) const;

  // A moving obstacle that can reach the vehicle somewhere on the line.
  struct Hazard {
    const MoverRotator* mover;
    const BoxCollider* box;
    float from, to;  // the stretch of the line (arc lengths) where it can meet the vehicle
    float reach2;    // squared: a ball farther than this from the box's place cannot touch it
  };
  void FindHazards();
  // Where a hazard's box will be after some seconds: the turn into its frame and its place.
  struct Pose {
    Quat toBox;
    Vec3 at;
  };
  // The vehicle's balls with its middle at arc `s`.
  struct Balls {
    Vec3 at[4];
  };
  // The poses one hazard takes at the moments PassesClear foresees, worked out once a frame
  // for all the ways of going on: at each moment, and that moment late and early.
  struct PoseCache {
    static constexpr int kMoments = 160;
    Pose poses[kMoments][3];
    bool known[kMoments][3];
  };
  // Whether the vehicle, from arc `s` at speed `v` speeding up at `a` to at most `top`, passes
  // the hazard without meeting it.
  bool PassesClear(const Hazard& h, float s, float v, float a, float top, PoseCache& cache) const;
  Pose PoseOf(const Hazard& h, float t) const;
  Balls BallsAt(float s) const;
  // PointAt from segment `i` on, left at the segment it used: by binary search, or (`search`
  // false, when `i` was the segment of a point not farther along) by stepping on.
  Vec3 PointFrom(float s, size_t& i, bool search) const;
  static bool Meets(const Hazard& h, const Pose& p, const Balls& b);

  std::vector<Hazard> hazards_;
  std::vector<float> arc_;  // arc length at each point
  std::vector<float> curve_;  // curvature (1/m) at each point
  Vec3 endDirection_;  // past the line's end it goes on this way
  PoseCache cache_;
  float progress_ = 0;
  bool holding_ = false;  // it has written the input since it last let go
};

}  // namespace sw
