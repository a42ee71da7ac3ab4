#include "level/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Physics.h"
#include "vehicle/BikeControl.h"
#include "vehicle/MoverRotator.h"

namespace sw {

namespace {

constexpr float kDegrees = 57.2957795f;

Vec3 Flat(const Vec3& v) { return {v.x, 0, v.z}; }

constexpr float kLookStep = 0.05f;  // s between the moments it foresees
constexpr float kLookTime = 7;      // s ahead at most
constexpr float kTimeSlack = 0.2f;  // s either side of each moment
// Ways of going on it allows for (m/s²): slowing for a curve, holding the speed, and speeding up
// from the weakest vehicle's pull away to more than the strongest's.
constexpr float kWays[] = {-2, 0, 3, 4.5f, 6.5f, 9};

// How long the obstacle takes to come back to where it is (the longer of its turn and swing).
float CycleOf(const MoverRotator& m) {
  float cycle = 0;
  if (m.isMovable && m.endPos && m.moveSpeed > 0) cycle = 3.14159265f / m.moveSpeed;
  if (m.isRotate && m.rotateSpeed != 0) cycle = std::max(cycle, 36.0f / std::fabs(m.rotateSpeed));
  return std::min(cycle, 60.0f);
}

}  // namespace

Autopilot* Autopilot::Find(Engine& engine) {
  GameObject* go = engine.Find(kObjectName);
  return go ? go->GetComponent<Autopilot>() : nullptr;
}

bool Autopilot::Switch(Engine& engine, bool on, std::string& error) {
  Autopilot* current = Find(engine);
  if (!on) {
    if (current) {
      current->Release();
      engine.Destroy(&current->gameObject());
    }
    return true;
  }
  if (current) return true;
  BikeControl* bike = BikeControl::instance;
  if (!bike || bike->destroyed()) {
    error = "no vehicle in this scene";
    return false;
  }
  GameObject* start = engine.Find("StartPoint");
  RacingLine* course = start ? start->GetComponent<RacingLine>() : nullptr;
  if (!course || course->points.size() < 2) {
    error = "no course with a road in this scene";
    return false;
  }
  GameObject* go = engine.CreateObject(kObjectName);
  Autopilot* pilot = go->AddComponent<Autopilot>();
  pilot->line = course->points;
  return true;
}

void Autopilot::FindHazards() {
  hazards_.clear();
  std::vector<Component*> movers;
  engine().FindComponentsByClass("MoverRotator", movers);
  for (Component* c : movers) {
    auto* m = static_cast<MoverRotator*>(c);
    if (m->gameObject().tag != "Obstacle") continue;
    const auto* box = m->gameObject().GetComponent<BoxCollider>();
    const float cycle = CycleOf(*m);
    if (!box || cycle <= 0) continue;
    // First a ball round the middle of its swing, wide enough for its box in any turn; then,
    // where the line runs through that, every place of the vehicle it meets in a whole cycle.
    const Vec3 here = m->MoveTime() > 0 ? m->StartPosition() : m->transform().position();
    const Vec3 there = m->isMovable && m->endPos ? m->endPos->position() : here;
    const Vec3 middle = (here + there) * 0.5f;
    const float reach = (there - here).Length() / 2 + box->size.Length() / 2 + box->center.Length() +
                        kBodyRadius + kBodyHalfLength;
    // A few centimetres over the box's own reach: far more than the rounding of the test below.
    const float ballReach = (box->size * 0.5f).Length() + box->center.Length() + kBodyRadius + 0.05f;
    Hazard h{m, box, 1e30f, -1e30f, ballReach * ballReach};
    Pose cyclePoses[64];
    for (int j = 0; j < 64; ++j) cyclePoses[j] = PoseOf(h, cycle * static_cast<float>(j) / 64);
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      if (line[i].gapAhead) continue;
      const float len = arc_[i + 1] - arc_[i];
      const int n = std::max(1, static_cast<int>(len / 0.5f));
      for (int k = 0; k <= n; ++k) {
        const float u = static_cast<float>(k) / n;
        const float s = arc_[i] + len * u;
        const Vec3 p = line[i].position + (line[i + 1].position - line[i].position) * u + Vec3{0, kBodyHeight, 0};
        if ((p - middle).Length() > reach || (s >= h.from && s <= h.to)) continue;
        const Balls balls = BallsAt(s);
        for (int j = 0; j < 64; ++j) {
          if (!Meets(h, cyclePoses[j], balls)) continue;
          h.from = std::min(h.from, s);
          h.to = std::max(h.to, s);
          break;
        }
      }
    }
    if (h.from <= h.to) hazards_.push_back(h);
  }
}

Autopilot::Pose Autopilot::PoseOf(const Hazard& h, float t) const {
  const MoverRotator& m = *h.mover;
  const Transform& tr = m.transform();
  // Where MoverRotator will have put it after `t` more seconds.
  Quat q = tr.rotation();
  if (m.isRotate) {
    Vec3 d = Vec3::Forward();
    float factor = 10;
    switch (m.RotationDir) {
      case rotDirection::BackWard: factor = -10; break;
      case rotDirection::Forward: break;
      case rotDirection::Left: d = -Vec3::Right(); break;
      case rotDirection::Right: d = Vec3::Right(); break;
      case rotDirection::Up: d = Vec3::Up(); break;
    }
    q = q * Quat::Euler(d * (t * factor * m.rotateSpeed));
  }
  Vec3 at = tr.position();
  if (m.isMovable && m.endPos) {
    // Before its first frame it stands where it will swing from.
    const Vec3 from = m.MoveTime() > 0 ? m.StartPosition() : tr.position();
    const float clock = m.MoveTime() + 2 * t;
    const float f = std::clamp((std::sin(clock * m.moveSpeed + 1.5707963f) + 1) * 0.5f, 0.0f, 1.0f);
    at = from + (m.endPos->position() - from) * f;
  }
  return {q.Inverse(), at};
}

Autopilot::Balls Autopilot::BallsAt(float s) const {
  // The balls lie in the line's order: each one's segment is found on from the one before's.
  Balls b;
  int k = 0;
  size_t i = segment;
  for (float along : {-kBodyHalfLength, -kBodyHalfLength / 3, kBodyHalfLength / 3, kBodyHalfLength}) {
    b.at[k] = PointFrom(s + along, i, k == 0) + Vec3{0, kBodyHeight, 0};
    ++k;
  }
  return b;
}

bool Autopilot::Meets(const Hazard& h, const Pose& p, const Balls& b) {
  const Vec3 half = h.box->size * 0.5f;
  for (const Vec3& ball : b.at) {
    if ((ball - p.at).SqrLength() > h.reach2) continue;
    const Vec3 local = p.toBox * (ball - p.at) - h.box->center;
    const Vec3 nearest{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                       std::clamp(local.z, -half.z, half.z)};
    if ((local - nearest).SqrLength() < kBodyRadius * kBodyRadius) return true;
  }
  return false;
}

bool Autopilot::PassesClear(const Hazard& h, float s, float v, float a, float top, PoseCache& cache) const {
  const float slowest = std::min(v, 2.5f);
  // Every way steps through the same moments, so the hazard's poses at them are shared.
  auto pose = [&](int k, int which, float t) {
    if (k >= PoseCache::kMoments) return PoseOf(h, t);
    if (!cache.known[k][which]) {
      cache.poses[k][which] = PoseOf(h, t);
      cache.known[k][which] = true;
    }
    return cache.poses[k][which];
  };
  int k = 0;
  for (float t = 0; t < kLookTime; t += kLookStep, ++k) {
    if (s > h.to) return true;
    // A little early or late, as the vehicle keeps to its speed only roughly.
    if (s >= h.from) {
      const Balls b = BallsAt(s);
      if (Meets(h, pose(k, 0, t), b) || Meets(h, pose(k, 1, t + kTimeSlack), b) ||
          Meets(h, pose(k, 2, std::max(0.0f, t - kTimeSlack)), b))
        return false;
    }
    v = std::clamp(v + a * kLookStep, slowest, top);
    s += v * kLookStep;
  }
  return true;  // not there yet when the look ends: decided when nearer
}

void Autopilot::Prepare() {
  const size_t n = line.size();
  arc_.assign(n, 0);
  for (size_t i = 1; i < n; ++i)
    arc_[i] = arc_[i - 1] + Flat(line[i].position - line[i - 1].position).Length();
  // Curvature from the turn between the chords either side of a point, over their mean length.
  curve_.assign(n, 0);
  for (size_t i = 1; i + 1 < n; ++i) {
    if (line[i - 1].gapAhead || line[i].gapAhead) continue;
    const Vec3 a = Flat(line[i].position - line[i - 1].position);
    const Vec3 b = Flat(line[i + 1].position - line[i].position);
    const float la = a.Length(), lb = b.Length();
    if (la < 0.01f || lb < 0.01f) continue;
    const float turn = std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z);
    curve_[i] = std::fabs(turn) / ((la + lb) / 2);
  }
  // Along the last stretch of some length: the finish can sit a hair from a point of the line,
  // and a segment of millimetres points anywhere.
  size_t from = n - 2;
  while (from > 0 && arc_[n - 1] - arc_[from] < 2) --from;
  endDirection_ = Flat(line[n - 1].position - line[from].position).Normalized();
  FindHazards();
}

Vec3 Autopilot::PointAt(float s) const {
  size_t i = segment;
  return PointFrom(s, i, true);
}

Vec3 Autopilot::PointFrom(float s, size_t& i, bool search) const {
  const size_t n = line.size();
  if (s >= arc_[n - 1]) return line[n - 1].position + endDirection_ * (s - arc_[n - 1]);
  // The first segment from `i` on whose end `s` is not past; the last if none.
  if (search) {
    const auto first = arc_.begin() + static_cast<std::ptrdiff_t>(i + 1);
    i = static_cast<size_t>(std::lower_bound(first, arc_.end() - 1, s) - arc_.begin()) - 1;
  } else {
    while (i + 2 < n && arc_[i + 1] < s) ++i;
  }
  const float len = arc_[i + 1] - arc_[i];
  const float t = len > 0 ? std::clamp((s - arc_[i]) / len, 0.0f, 1.0f) : 1.0f;
  return line[i].position + (line[i + 1].position - line[i].position) * t;
}

float Autopilot::WantedSpeed(float s, float v) const {
  // Everything ahead within braking reach of the present speed, and a little more.
  const float reach = v * v / (2 * kBraking) + 20;
  float wanted = kTopSpeed;
  for (size_t i = segment + 1; i < line.size() && arc_[i] < s + reach; ++i) {
    const float d = std::max(0.0f, arc_[i] - s);
    if (line[i].gapAhead || (i > 0 && line[i - 1].gapAhead)) {
      // A gap is taken flat out: nothing before it may slow the run-up.
      if (d < kGapRunUp) return kTopSpeed;
      continue;
    }
    if (curve_[i] <= 0) continue;
    const float corner = std::sqrt(kSideAcceleration / curve_[i]);
    wanted = std::min(wanted, std::sqrt(corner * corner + 2 * kBraking * d));
  }
  return wanted;
}

void Autopilot::Update() {
  BikeControl* bike = BikeControl::instance;
  if (!bike || bike->destroyed() || line.size() < 2) return;
  if (arc_.size() != line.size()) Prepare();
  const Transform& t = bike->transform();
  const Vec3 pos = t.position();

  // The vehicle's point on the line: the nearest of the next few segments, never going back.
  float best = 1e30f;
  size_t bestSeg = segment;
  float bestT = 0;
  for (size_t i = segment; i + 1 < line.size() && i < segment + 12; ++i) {
    const Vec3 a = Flat(line[i].position), ab = Flat(line[i + 1].position) - a;
    const float len2 = ab.SqrLength();
    const float u = len2 > 0 ? std::clamp(Vec3::Dot(Flat(pos) - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = (Flat(pos) - (a + ab * u)).SqrLength();
    if (d < best) {
      best = d;
      bestSeg = i;
      bestT = u;
    }
  }
  // Far from every one of them the vehicle was put somewhere else (the reset button, a
  // checkpoint restart): find it again on the whole line.
  if (best > kLost * kLost) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const Vec3 a = Flat(line[i].position), ab = Flat(line[i + 1].position) - a;
      const float len2 = ab.SqrLength();
      const float u = len2 > 0 ? std::clamp(Vec3::Dot(Flat(pos) - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
      // Height counts here: a line can pass under itself.
      const Vec3 on = line[i].position + (line[i + 1].position - line[i].position) * u;
      const float d = (Flat(pos) - (a + ab * u)).SqrLength() + (pos.y - on.y) * (pos.y - on.y);
      if (d < best) {
        best = d;
        bestSeg = i;
        bestT = u;
      }
    }
  }
  segment = bestSeg;
  progress_ = arc_[segment] + (arc_[segment + 1] - arc_[segment]) * bestT;

  const Vec3 velocity = bike->myRigidbody ? bike->myRigidbody->velocity() : Vec3::Zero();
  const float forwardSpeed = Vec3::Dot(velocity, t.forward());

  // Pure pursuit: the arc through the aim point sets the steering angle for the wheelbase.
  const float lookAhead = std::max(6.0f, std::fabs(forwardSpeed) * 0.7f);
  const Vec3 aim = t.InverseTransformDirection(Flat(PointAt(progress_ + lookAhead) - pos));
  const float aimDistance2 = aim.x * aim.x + aim.z * aim.z;
  const float curvature = aimDistance2 > 0.01f ? 2 * aim.x / aimDistance2 : 0;
  const WheelComponent& front = bike->wheels[0];
  const WheelComponent& rear = bike->wheels[1];
  float wheelbase = 2.5f;
  if (front.collider && rear.collider)
    wheelbase = std::max(0.5f, (front.collider->transform().position() - rear.collider->transform().position()).Length());
  const float angle = std::atan(curvature * wheelbase) * kDegrees;
  // The steering lock narrows with speed as the vehicle's own does.
  const float maxSteer = bike->bikeSetting.maxSteerAngle;
  const float divisor = std::max(1.0f, std::clamp(bike->speed / maxSteer, 1.0f, maxSteer));
  const float lock = front.maxSteer > 0 ? front.maxSteer / divisor : maxSteer;
  steering = std::clamp(angle / lock, -1.0f, 1.0f);

  wantedSpeed = WantedSpeed(progress_, std::max(0.0f, forwardSpeed));
  // A moving obstacle ahead that some way of going on from here would meet: stop short of it
  // and wait until every way passes clear. On its stretch of the line, go on through. Too near
  // to stop before it (landing fast from a jump) it brakes all the same: going on blind took
  // the strongest vehicles into a sweeper; slower, it can stop short or finds a way that passes.
  waiting = false;
  const float v = std::max(0.0f, forwardSpeed);
  const float stopping = v * v / (2 * kBraking);
  for (const Hazard& h : hazards_) {
    if (h.to < progress_ || h.from > progress_ + stopping + 15) continue;
    const float room = h.from - 1 - progress_;  // to where it stops short of it
    if (v > 1.5f && progress_ >= h.from) continue;
    bool clear = true;
    std::fill(&cache_.known[0][0], &cache_.known[0][0] + sizeof cache_.known, false);
    for (float a : kWays)
      if (a > 0 || v > 3) clear = clear && PassesClear(h, progress_, v, a, std::max(v, wantedSpeed), cache_);
    if (clear) continue;
    waiting = true;
    wantedSpeed = std::min(wantedSpeed, std::sqrt(2 * kBraking * 0.7f * std::max(0.0f, room)));
  }
  const float error = wantedSpeed - forwardSpeed;
  if (error > 0)
    throttle = std::clamp(0.3f + error * 0.35f, 0.0f, 1.0f);
  else
    throttle = error < -1.5f ? std::clamp(error * 0.25f, -1.0f, 0.0f) : 0.0f;
  // Held short of an obstacle, it stands on the handbrake rather than roll on towards it.
  handbrake = waiting && wantedSpeed < 1 && forwardSpeed < 3;
  if (handbrake) throttle = 0;
  // Boost on a run-up to a gap while it is short of the speed it wants.
  boost = false;
  for (size_t i = segment; i < line.size() && arc_[i] < progress_ + kGapRunUp; ++i)
    if (line[i].gapAhead) boost = error > 1;

  Input& in = engine().input();
  holding_ = true;
  in.SetAxis("Vertical", throttle);
  in.SetAxis("Horizontal", steering);
  in.SetButton("Jump", handbrake);
  in.SetKey("right shift", boost);
}

void Autopilot::Release() {
  if (!holding_) return;
  holding_ = false;
  // The axes go back to the keys, as a pad left centred does: an axis held at 0 would outvote
  // the arrow keys for the rest of the run, scene loads included.
  Input& in = engine().input();
  in.ClearAxis("Vertical");
  in.ClearAxis("Horizontal");
  in.SetButton("Jump", false);
  in.SetKey("right shift", false);
  throttle = steering = 0;
  handbrake = boost = false;
}

}  // namespace sw
