#include "level/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Physics.h"
#include "vehicle/BikeControl.h"

namespace sw {

namespace {

constexpr float kDegrees = 57.2957795f;

Vec3 Flat(const Vec3& v) { return {v.x, 0, v.z}; }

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
}

Vec3 Autopilot::PointAt(float s) const {
  const size_t n = line.size();
  if (s >= arc_[n - 1]) {
    // Along the last stretch of some length: the finish can sit a hair from a point of the line,
    // and a segment of millimetres points anywhere.
    size_t from = n - 2;
    while (from > 0 && arc_[n - 1] - arc_[from] < 2) --from;
    const Vec3 dir = Flat(line[n - 1].position - line[from].position).Normalized();
    return line[n - 1].position + dir * (s - arc_[n - 1]);
  }
  size_t i = segment;
  while (i + 2 < n && arc_[i + 1] < s) ++i;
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
  const float error = wantedSpeed - forwardSpeed;
  if (error > 0)
    throttle = std::clamp(0.3f + error * 0.35f, 0.0f, 1.0f);
  else
    throttle = error < -1.5f ? std::clamp(error * 0.25f, -1.0f, 0.0f) : 0.0f;
  handbrake = false;
  // Boost on a run-up to a gap while it is short of the speed it wants.
  boost = false;
  for (size_t i = segment; i < line.size() && arc_[i] < progress_ + kGapRunUp; ++i)
    if (line[i].gapAhead) boost = error > 1;

  Input& in = engine().input();
  in.SetAxis("Vertical", throttle);
  in.SetAxis("Horizontal", steering);
  in.SetButton("Jump", handbrake);
  in.SetKey("right shift", boost);
}

void Autopilot::Release() {
  Input& in = engine().input();
  in.SetAxis("Vertical", 0);
  in.SetAxis("Horizontal", 0);
  in.SetButton("Jump", false);
  in.SetKey("right shift", false);
  throttle = steering = 0;
  handbrake = boost = false;
}

}  // namespace sw
