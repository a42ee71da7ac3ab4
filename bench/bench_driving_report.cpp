// The driving report: every vehicle of the catalogue driven headless through the same manoeuvres
// on the report ground, on the real frame loop (engine, physics world, a registered scene built by
// the course and vehicle builders, 60 frames per simulated second), as a player drives with the
// keys: "Vertical" for throttle and brake, "Horizontal" for steering, left shift for the boost.
// Writes the table and its checks into docs/DRIVING.md between the report markers, keeping the
// rest of the file.
//
//   bench_driving_report                 all 35 vehicles, writes docs/DRIVING.md
//   bench_driving_report --print         the same to stdout only
//   bench_driving_report --only 2:3      one vehicle (implies --print); may repeat
//   bench_driving_report --vehicles FILE another catalogue file (implies --print)
//   bench_driving_report --trace 1:1     the first launch of one vehicle, a line per 0.1 s
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "level/CourseBuilder.h"
#include "platform/physics/Physics.h"
#include "platform/store/SaveStore.h"
#include "support/EngineServices.h"
#include "vehicle/BikeControl.h"
#include "vehicle/PlayerVehicleBuilder.h"

#ifndef STUNTWAY_SOURCE_DIR
#define STUNTWAY_SOURCE_DIR "."
#endif

namespace sw {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kPi = 3.14159265f;
constexpr float kDeg = 180.0f / kPi;

// ---------------------------------------------------------------- the report ground

// One flat "street" box 600 m wide and 6 km long (top at y = 0), the drive-test course's ramp on a
// lane of its own, and climbing slopes of rising grade side by side.
constexpr float kRampLaneX = -150;
constexpr float kRampCentreZ = 600;
constexpr float kRampRunUp = 500;  // metres of flat ground before the ramp's foot
constexpr float kSlopeLength = 30;
constexpr float kSlopeRunUp = 40;
constexpr float kSlopeFootZ = 100;
const std::vector<float> kGrades = {10,    12.5f, 15,    17.5f, 20,    22.5f, 25,    27.5f, 30,
                                    32.5f, 35,    37.5f, 40,    42.5f, 45,    47.5f, 50};
float SlopeLaneX(size_t i) { return 60 + 15 * static_cast<float>(i); }

struct Ground {
  Course course;
  float rampFootZ = 0;
  float rampTopZ = 0;
};

Ground BuildGround(const GameContent& content) {
  Ground g;
  g.course.id = "report";
  CoursePiece ground;
  ground.kind = PieceKind::Road;
  ground.name = "ReportGround";
  ground.box.position = {0, -0.5f, 2500};
  ground.box.size = {600, 1, 6000};
  g.course.pieces.push_back(ground);

  // The drive-test ramp, standing on this ground as it stands on the drive-test road.
  const Course* drive = content.courses.Find("drivetest");
  const CoursePiece* ramp = nullptr;
  float roadTop = 0;
  if (drive) {
    for (const CoursePiece& p : drive->pieces) {
      if (p.kind == PieceKind::Ramp && !ramp) ramp = &p;
      if (p.kind == PieceKind::Road && p.name.empty()) roadTop = p.box.position.y + p.box.size.y / 2;
    }
  }
  CoursePiece r;
  if (ramp) {
    r = *ramp;
  } else {
    r.kind = PieceKind::Ramp;
    r.box.position = {0, 0.9f, 60};
    r.box.rotation = {-12, 0, 0};
    r.box.size = {8, 0.4f, 12.5f};
    roadTop = 0.1f;
  }
  r.name = "TestRamp";
  r.jump.reset();
  r.box.position = {kRampLaneX, r.box.position.y - roadTop, kRampCentreZ};
  g.course.pieces.push_back(r);
  const float half = r.box.size.z / 2 * std::cos(r.box.rotation.x / kDeg);
  g.rampFootZ = kRampCentreZ - half;
  g.rampTopZ = kRampCentreZ + half;

  for (size_t i = 0; i < kGrades.size(); ++i) {
    const float a = kGrades[i] / kDeg;
    const float t = 0.4f;
    const Vec3 foot{SlopeLaneX(i), 0, kSlopeFootZ};
    const Vec3 along{0, std::sin(a), std::cos(a)};
    const Vec3 normal{0, std::cos(a), -std::sin(a)};
    CoursePiece s;
    s.kind = PieceKind::Road;
    s.name = "Slope" + std::to_string(i);
    s.box.position = foot + along * (kSlopeLength / 2) - normal * (t / 2);
    s.box.rotation = {-kGrades[i], 0, 0};
    s.box.size = {8, t, kSlopeLength};
    g.course.pieces.push_back(s);
  }
  g.course.start = {{0, 0, 0}, 0};
  return g;
}

// ---------------------------------------------------------------- one run

struct Start {
  Vec3 position;  // on the ground under the middle of the vehicle
  float heading = 0;
};

// A fresh engine, world and scene with one vehicle: every manoeuvre starts as a first launch.
class Run {
 public:
  Run(const Course& course, const VehicleSpec& v, Start start) {
    store_ = SaveStore::OpenInMemory();
    EngineOptions o;
    o.store = store_.get();
    o.seeded = true;
    engine_ = services_.MakeEngine(o);
    engine_->AdoptFixedStepSystem(std::make_unique<PhysicsWorld>(*engine_));
    engine_->RegisterScene("DrivingReport", [&](Engine& e) {
      CourseBuildOptions co;
      co.rootHeight = VehicleBuilder::RootHeight(v);
      CourseBuilder::Build(e, course, co);
      VehicleBuildOptions vo;
      vo.controlMode = ControlMode::simple;
      vo.activeControl = true;
      vo.position = start.position;
      vo.rotation = Quat::Euler(0, start.heading, 0);
      std::vector<std::string> errors;
      parts_ = BuildPlayerVehicle(e, v, vo, errors);
      for (auto& m : errors) std::fprintf(stderr, "%s\n", m.c_str());
    });
    ok_ = engine_->LoadSceneNow("DrivingReport") && parts_.control && parts_.control->drivable();
  }
  ~Run() { engine_.reset(); }

  bool ok() const { return ok_; }
  void Frame() {
    engine_->Frame(kFrame);
    ++frames_;
  }
  double t() const { return frames_ * kFrame; }
  BikeControl& bike() { return *parts_.control; }
  Transform& root() { return parts_.root->transform; }
  Vec3 position() { return root().position(); }
  float kmh() { return bike().speed / 5 * 3.6f; }
  float heading() {
    Vec3 f = root().forward();
    return std::atan2(f.x, f.z) * kDeg;
  }
  bool anyWheelGrounded() {
    return bike().wheels[0].collider->isGrounded() || bike().wheels[1].collider->isGrounded();
  }
  // Roll of the visual body about the vehicle's forward direction, degrees.
  float bodyRoll() {
    Vec3 r = parts_.mainBody->rotation() * Vec3::Right();
    return std::asin(std::clamp(r.y, -1.0f, 1.0f)) * kDeg;
  }
  // Physics time: the ramp's events happen on steps, so they are timed by them.
  double fixedTime() { return engine_->time().fixedTime(); }
  float radius() const { return parts_.control->bikeWheels.setting.Radius; }

  void Throttle(float v) { engine_->input().SetAxis("Vertical", v); }
  void Steer(float v) { engine_->input().SetAxis("Horizontal", v); }
  void Boost(bool on) { engine_->input().SetKey("left shift", on); }

  // Throttle that holds a speed as a driver would: the throttle's size caps the drive wheel's rpm
  // (5500 x throttle), so a small opening sets the wheel speed; lifting off brakes with the engine.
  float Hold(float targetKmh) {
    const float err = targetKmh - kmh();
    if (err < -2) return 0;
    const float wheelRpm = targetKmh / 3.6f / radius() * 60 / (2 * kPi);
    return std::clamp(wheelRpm / 5500 + 0.05f * err, 0.005f, 1.0f);
  }
  // Full throttle until `kmh`; false when it is not reached within `seconds`.
  bool AccelerateTo(float target, double seconds) {
    Throttle(1);
    while (kmh() < target) {
      if (t() > seconds) return false;
      Frame();
    }
    return true;
  }

 private:
  std::unique_ptr<SaveStore> store_;
  test::EngineServices services_;
  std::unique_ptr<Engine> engine_;
  VehicleParts parts_;
  bool ok_ = false;
  long frames_ = 0;
};

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// ---------------------------------------------------------------- the manoeuvres

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

struct Figures {
  float to100 = kNone;  // s
  float top = kNone;    // km/h
  int topGear = 0;
  float flat = kNone;         // s: longest time taken to gain 1 km/h on the way to the top speed
  float flatAt = kNone;       // km/h where it happened
  float brake = kNone;        // m from 100 km/h
  float brakeG = kNone;       // mean deceleration, g
  float coast = kNone;        // m from 100 km/h
  float circle = kNone;       // m, diameter at 50 km/h, full lock
  float lean = kNone;         // degrees, largest roll of the visual body at full lock
  float rampSpeed = kNone;    // km/h at the ramp's foot
  float air = kNone;          // s
  float jump = kNone;         // m
  float boost = kNone;        // % more acceleration with the boost
  float boostWindow = kNone;  // s over which it was compared
  float climb = kNone;        // degrees, steepest slope climbed
};

struct Sample {
  double t;
  float kmh;
  int gear;
};

void Launch(const Ground& g, const VehicleSpec& v, Figures& f, std::vector<Sample>* trace) {
  Run r(g.course, v, {{0, 0, 0}, 0});
  if (!r.ok()) return;
  std::vector<Sample> s;
  r.Throttle(1);
  float top = 0;
  double topAt = 0;
  while (r.t() < 120) {
    r.Frame();
    s.push_back({r.t(), r.kmh(), r.bike().currentGear});
    if (s.back().kmh > top + 0.3f) {
      top = s.back().kmh;
      topAt = r.t();
    }
    f.topGear = std::max(f.topGear, r.bike().currentGear);
    if (r.t() - topAt > 8 && r.t() > 15) break;  // no gain for 8 s: that is its top speed
  }
  f.top = 0;
  for (const Sample& x : s) f.top = std::max(f.top, x.kmh);
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i].kmh >= 100) {
      const float a = s[i - 1].kmh, b = s[i].kmh;
      const double k = b > a ? (100 - a) / (b - a) : 1;
      f.to100 = static_cast<float>(s[i - 1].t + k * (s[i].t - s[i - 1].t));
      break;
    }
  }
  // Flat spots: the longest it takes, from any moment on the way up, to gain 1 km/h.
  f.flat = 0;
  f.flatAt = 0;
  const float climbTo = f.top - 5;
  for (size_t i = 0; i < s.size() && s[i].kmh < climbTo; ++i) {
    size_t j = i + 1;
    while (j < s.size() && s[j].kmh < s[i].kmh + 1) ++j;
    if (j >= s.size()) break;
    const float d = static_cast<float>(s[j].t - s[i].t);
    if (d > f.flat) {
      f.flat = d;
      f.flatAt = s[i].kmh;
    }
  }
  if (trace) *trace = std::move(s);
}

// Full throttle to 100 km/h, then brake (`pedal` -1) or lift off (0) until it stands.
void Stop(const Ground& g, const VehicleSpec& v, float pedal, float& distance, float* meanG) {
  Run r(g.course, v, {{0, 0, 0}, 0});
  if (!r.ok() || !r.AccelerateTo(100, 60)) return;
  const float v0 = r.bike().speed / 5;
  const Vec3 dir = r.root().forward();
  r.Throttle(pedal);
  Vec3 last = r.position();
  float d = 0;
  const double t0 = r.t();
  while (r.t() - t0 < 120) {
    r.Frame();
    const Vec3 p = r.position();
    const float step = Vec3::Dot(p - last, dir);
    if (step < 0) break;  // rolling back: it has stopped
    d += step;
    last = p;
    if (r.kmh() < 0.5f) break;
  }
  distance = d;
  if (meanG) *meanG = v0 * v0 / (2 * d) / 9.81f;
}

// Full lock at a held speed: the turning circle from the speed and the yaw rate, and the visual
// body's largest roll.
void Turn(const Ground& g, const VehicleSpec& v, float kmh, float* circle, float* lean) {
  Run r(g.course, v, {{0, 0, 0}, 0});
  if (!r.ok() || !r.AccelerateTo(kmh - 1, 60)) return;
  const double settle = r.t() + 3;
  while (r.t() < settle) {
    r.Throttle(r.Hold(kmh));
    r.Frame();
  }
  r.Steer(1);
  float worst = 0;
  double t0 = r.t();
  float yaw = 0, lastHeading = r.heading(), speed = 0;
  int n = 0;
  Vec3 last = r.position();
  while (r.t() - t0 < 7) {
    r.Throttle(r.Hold(kmh));
    r.Frame();
    worst = std::max(worst, std::fabs(r.bodyRoll()));
    float h = r.heading();
    float dh = h - lastHeading;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
    lastHeading = h;
    Vec3 p = r.position();
    if (r.t() - t0 > 3) {  // settled into the circle
      yaw += dh;
      speed += Flat(p, last);
      ++n;
    }
    last = p;
  }
  if (circle && n > 0 && std::fabs(yaw) > 1) {
    // Distance over angle turned is the radius.
    *circle = 2 * speed / (std::fabs(yaw) / kDeg);
  }
  if (lean) *lean = worst;
}

void Ramp(const Ground& g, const VehicleSpec& v, Figures& f) {
  Run r(g.course, v, {{kRampLaneX, 0, g.rampFootZ - kRampRunUp}, 0});
  if (!r.ok()) return;
  bool atFoot = false, flying = false;
  double takeoff = 0;
  Vec3 from;
  while (r.t() < 90) {
    r.Throttle(r.Hold(80));
    r.Frame();
    const Vec3 p = r.position();
    if (!atFoot && p.z >= g.rampFootZ - 3) {
      atFoot = true;
      f.rampSpeed = r.kmh();
    }
    if (!atFoot) continue;
    const bool ground = r.anyWheelGrounded();
    if (!flying && !ground && p.z > g.rampFootZ) {
      flying = true;
      takeoff = r.fixedTime();
      from = p;
    } else if (flying && ground) {
      f.air = static_cast<float>(r.fixedTime() - takeoff);
      f.jump = Flat(p, from);
      return;
    }
  }
}

// Boost held from 60 km/h against the same run without it, over the time the reserve lasts
// (or until the boosted run is within 10 km/h of the top speed).
void Boost(const Ground& g, const VehicleSpec& v, Figures& f) {
  auto run = [&](bool boost, double window, double* used) -> float {
    Run r(g.course, v, {{0, 0, 0}, 0});
    if (!r.ok() || !r.AccelerateTo(60, 60)) return kNone;
    const float v0 = r.kmh();
    const double t0 = r.t();
    r.Boost(boost);
    while (true) {
      r.Frame();
      const double dt = r.t() - t0;
      if (window > 0 ? dt >= window - 1e-9
                     : (dt > 0.2 && (r.bike().powerShift <= 0 || r.kmh() > f.top - 10 || dt > 10))) {
        if (used) *used = dt;
        return r.kmh() - v0;
      }
    }
  };
  double window = 0;
  const float with = run(true, 0, &window);
  const float without = run(false, window, nullptr);
  if (std::isnan(with) || std::isnan(without) || without <= 0) return;
  f.boost = (with / without - 1) * 100;
  f.boostWindow = static_cast<float>(window);
}

// From a run-up at 20 km/h, full throttle at the slope's foot: made when it reaches the top.
bool Climbs(const Ground& g, const VehicleSpec& v, size_t grade) {
  const float x = SlopeLaneX(grade);
  const float a = kGrades[grade] / kDeg;
  Run r(g.course, v, {{x, 0, kSlopeFootZ - kSlopeRunUp}, 0});
  if (!r.ok()) return false;
  const float topZ = kSlopeFootZ + (kSlopeLength - 1.5f) * std::cos(a);
  float furthest = -1e9f;
  double stuck = 0;
  while (r.t() < 40) {
    const Vec3 p = r.position();
    const bool onSlope = p.z > kSlopeFootZ - 4;
    r.Throttle(onSlope ? 1.0f : r.Hold(20));
    r.Frame();
    const Vec3 q = r.position();
    if (q.z >= topZ) return true;
    if (std::fabs(q.x - x) > 4) return false;  // off the side
    if (onSlope) {
      furthest = std::max(furthest, q.z);
      if (q.z < furthest - 1) return false;  // sliding back
      stuck = r.kmh() < 0.5f ? stuck + kFrame : 0;
      if (stuck > 1.5) return false;
    }
  }
  return false;
}

void Climb(const Ground& g, const VehicleSpec& v, Figures& f) {
  // Grades rise monotonically in difficulty: bisect for the steepest one made.
  int lo = -1, hi = static_cast<int>(kGrades.size());
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (Climbs(g, v, static_cast<size_t>(mid)))
      lo = mid;
    else
      hi = mid;
  }
  f.climb = lo >= 0 ? kGrades[static_cast<size_t>(lo)] : 0;
}

Figures Measure(const Ground& g, const VehicleSpec& v) {
  Figures f;
  Launch(g, v, f, nullptr);
  Stop(g, v, -1, f.brake, &f.brakeG);
  Stop(g, v, 0, f.coast, nullptr);
  float leanAt50 = 0;
  Turn(g, v, 50, &f.circle, &leanAt50);
  Turn(g, v, 80, nullptr, &f.lean);
  if (!std::isnan(f.lean)) f.lean = std::max(f.lean, leanAt50);
  Ramp(g, v, f);
  Boost(g, v, f);
  Climb(g, v, f);
  return f;
}

// ---------------------------------------------------------------- the report

std::string Fmt(float v, int decimals) {
  if (std::isnan(v)) return "–";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

const char* kCategory[] = {"Hill cars", "Sports cars", "Sedans"};

struct Row {
  const VehicleSpec* v;
  Figures f;
};

// A figure, which way is better, and how much noise "holds" allows.
struct Column {
  const char* name;
  float Figures::*field;
  int better;  // +1 higher is better, -1 lower is better
  float tolerance;
};
const Column kColumns[] = {
    {"0–100 km/h", &Figures::to100, -1, 0.05f},      {"top speed", &Figures::top, +1, 0.5f},
    {"braking distance", &Figures::brake, -1, 0.3f}, {"coasting distance", &Figures::coast, +1, 0.3f},
    {"turning circle", &Figures::circle, -1, 0.2f},  {"body lean", &Figures::lean, -1, 0.1f},
    {"airtime", &Figures::air, +1, 0.025f},          {"jump length", &Figures::jump, +1, 0.5f},
    {"boost gain", &Figures::boost, +1, 2.0f},       {"steepest climb", &Figures::climb, +1, 0.0f},
};

std::string Table(const std::vector<Row>& rows) {
  std::ostringstream o;
  for (int c = 1; c <= 3; ++c) {
    o << "\n### " << kCategory[c - 1] << "\n\n";
    o << "| # | vehicle | price | 0–100 km/h s | top km/h | top gear | flat spot s (at km/h) | "
         "brake 100–0 m (g) | coast 100–0 m | circle ⌀ m | lean ° | ramp: at km/h, air s, length m | "
         "boost % (over s) | climb ° |\n";
    o << "|--:|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n";
    for (const Row& r : rows) {
      if (r.v->category != c) continue;
      const Figures& f = r.f;
      o << "| " << r.v->number << " | " << r.v->name << " | " << r.v->price << " | " << Fmt(f.to100, 2)
        << " | " << Fmt(f.top, 1) << " | " << f.topGear << " | " << Fmt(f.flat, 2) << " (" << Fmt(f.flatAt, 0)
        << ") | " << Fmt(f.brake, 1) << " (" << Fmt(f.brakeG, 2) << ") | " << Fmt(f.coast, 1) << " | "
        << Fmt(f.circle, 1) << " | " << Fmt(f.lean, 1) << " | " << Fmt(f.rampSpeed, 0) << ", "
        << Fmt(f.air, 2) << ", " << Fmt(f.jump, 1) << " | " << Fmt(f.boost, 0) << " ("
        << Fmt(f.boostWindow, 1) << ") | " << Fmt(f.climb, 1) << " |\n";
    }
  }
  return o.str();
}

float Best(const std::vector<Row>& rows, int c, float Figures::*field, int better) {
  float best = kNone;
  for (const Row& r : rows) {
    if (c && r.v->category != c) continue;
    const float x = r.f.*field;
    if (std::isnan(x)) continue;
    if (std::isnan(best) || (better > 0 ? x > best : x < best)) best = x;
  }
  return best;
}
float Worst(const std::vector<Row>& rows, int c, float Figures::*field, int better) {
  return Best(rows, c, field, -better);
}
float BestOutside(const std::vector<Row>& rows, int c, float Figures::*field, int better) {
  float best = kNone;
  for (int k = 1; k <= 3; ++k) {
    if (k == c) continue;
    const float x = Best(rows, k, field, better);
    if (std::isnan(best) || (better > 0 ? x > best : x < best)) best = x;
  }
  return best;
}
float Mean(const std::vector<Row>& rows, int c, float Figures::*field) {
  float sum = 0;
  int n = 0;
  for (const Row& r : rows)
    if (r.v->category == c && !std::isnan(r.f.*field)) {
      sum += r.f.*field;
      ++n;
    }
  return n ? sum / static_cast<float>(n) : kNone;
}

std::string Checks(const std::vector<Row>& rows, int& failures) {
  std::ostringstream o;
  auto check = [&](bool ok, const std::string& what) {
    o << "- " << (ok ? "met" : "**not met**") << ": " << what << "\n";
    if (!ok) ++failures;
  };
  auto all = [&](const char* what, auto pred, float Figures::*field, int decimals) {
    std::string bad;
    for (const Row& r : rows)
      if (!pred(r.f.*field)) {
        bad += ' ';
        bad += std::to_string(r.v->category);
        bad += ':';
        bad += std::to_string(r.v->number);
        bad += " (";
        bad += Fmt(r.f.*field, decimals);
        bad += ')';
      }
    check(bad.empty(), std::string(what) + (bad.empty() ? "" : ";  outside:" + bad));
  };
  o << "\n### Checks\n\n";
  all(
      "braking from 100 km/h in 25–45 m, every vehicle", [](float x) { return x >= 25 && x <= 45; },
      &Figures::brake, 1);
  all(
      "coasting from 100 km/h over 60 m, every vehicle", [](float x) { return x > 60; }, &Figures::coast, 1);
  all(
      "body lean at full lock under 8°, every vehicle", [](float x) { return x < 8; }, &Figures::lean, 1);
  all(
      "boost worth at least +15 % acceleration while it lasts, every vehicle",
      [](float x) { return x >= 15; }, &Figures::boost, 0);
  all(
      "no first-launch stall (no flat spot of 0.5 s or more on the way up), every vehicle",
      [](float x) { return x < 0.5f; }, &Figures::flat, 2);

  const float sport100 = Best(rows, 2, &Figures::to100, -1), sportTop = Best(rows, 2, &Figures::top, +1);
  check(sport100 < 5, "best sports car 0–100 km/h under 5 s (" + Fmt(sport100, 2) + " s)");
  check(sportTop > 220, "best sports car top speed over 220 km/h (" + Fmt(sportTop, 1) + " km/h)");
  {
    const float other100 = BestOutside(rows, 2, &Figures::to100, -1);
    const float otherTop = BestOutside(rows, 2, &Figures::top, +1);
    const float slow = Worst(rows, 2, &Figures::top, +1);
    check(sport100 < other100 && sportTop > otherTop,
          "sports cars the fastest: best 0–100 km/h " + Fmt(sport100, 2) + " s against " + Fmt(other100, 2) +
              " s elsewhere, best top speed " + Fmt(sportTop, 1) + " against " + Fmt(otherTop, 1) +
              " km/h (slowest sports car " + Fmt(slow, 1) + " km/h)");
  }
  {
    const float hillWorst = Worst(rows, 1, &Figures::climb, +1);
    const float otherBest = BestOutside(rows, 1, &Figures::climb, +1);
    check(hillWorst >= otherBest, "hill cars the best climbers: every hill car climbs " + Fmt(hillWorst, 1) +
                                      "° or more, no other vehicle more than " + Fmt(otherBest, 1) + "°");
    // Forgiving: it goes where it is pointed and the body stays calm.
    const float hillCircle = Worst(rows, 1, &Figures::circle, -1);
    const float otherCircle = BestOutside(rows, 1, &Figures::circle, -1);
    const float hillLean = Worst(rows, 1, &Figures::lean, -1);
    const float otherLean = BestOutside(rows, 1, &Figures::lean, -1);
    check(hillCircle <= otherCircle && hillLean <= otherLean,
          "hill cars the most forgiving: turning circles at most " + Fmt(hillCircle, 1) + " m (others " +
              Fmt(otherCircle, 1) + " m or more), lean at most " + Fmt(hillLean, 1) + "° (others " +
              Fmt(otherLean, 1) + "° or more)");
  }
  {
    // Between the other two categories on the figures that set them apart.
    std::string off;
    for (auto field : {&Figures::to100, &Figures::top, &Figures::climb, &Figures::circle}) {
      const float h = Mean(rows, 1, field), s = Mean(rows, 2, field), m = Mean(rows, 3, field);
      if (m < std::min(h, s) - 1e-3f || m > std::max(h, s) + 1e-3f) {
        for (const Column& c : kColumns)
          if (c.field == field) off += std::string(" ") + c.name;
      }
    }
    check(off.empty(),
          "sedans balanced: their mean 0–100 km/h, top speed, climb and turning circle lie between "
          "the hill cars' and the sports cars'" +
              (off.empty() ? std::string() : ";  not between:" + off));
  }
  for (int c = 1; c <= 3; ++c) {
    std::string bad;
    for (const Column& col : kColumns) {
      const Row* prev = nullptr;
      for (const Row& r : rows) {
        if (r.v->category != c) continue;
        if (prev) {
          const float a = prev->f.*col.field, b = r.f.*col.field;
          const bool worse = std::isnan(b)    ? !std::isnan(a)
                             : std::isnan(a)  ? false
                             : col.better > 0 ? b < a - col.tolerance
                                              : b > a + col.tolerance;
          if (worse)
            bad += std::string(" ") + col.name + " " + std::to_string(prev->v->number) + "→" +
                   std::to_string(r.v->number) + ";";
        }
        prev = &r;
      }
    }
    check(bad.empty(), std::string(kCategory[c - 1]) + ": every figure improves or holds with price" +
                           (bad.empty() ? "" : ";  worse:" + bad));
  }
  return o.str();
}

const char* kMethod = R"(### How each figure is measured

Every figure comes from a run of its own from a fresh scene (a first launch): a new engine and physics
world, the vehicle built by the game's builders (`BuildPlayerVehicle`: body, wheels, rider, kit) on
the *report ground*, driven through the engine's input as a keyboard player drives
("Vertical" +1 full throttle, −1 brake pedal, 0 lifted; "Horizontal" +1 full lock right; left shift
the boost), on the real frame loop at 60 frames per simulated second (physics at 50 steps a second).
km/h = `BikeControl.speed` / 5 × 3.6.

The report ground: one flat "street" box, 600 m × 6 km, top at y = 0; on a lane of its own the
drive-test course's ramp (content/courses/drivetest.json: 8 × 12.5 m, 12°) standing on it as it
stands on the drive-test road; slopes 30 m long from 10° to 50° in steps of 2.5° side by side.

- **0–100 km/h, top speed, top gear**: full throttle from rest; the top speed is the highest speed
  once it has gained nothing for 8 s (at most 120 s).
- **flat spot**: on the same launch, the longest time taken, from any moment on the way to 5 km/h
  under the top speed, to gain 1 km/h. A first-launch stall shows here; 0.5 s or more fails.
- **brake 100–0**: full throttle to 100 km/h, then the brake pedal held until it stands (under
  0.5 km/h, or the first step backwards); the distance along the heading, and the mean deceleration
  v²/2d in g.
- **coast 100–0**: the same with the throttle lifted (the drive controller's engine braking).
- **circle ⌀**: held at 50 km/h (a driver's throttle: the throttle's size caps the drive wheel's
  rpm), full lock right for 7 s; from the fourth second, the distance driven over the angle turned,
  times two: the diameter.
- **lean**: the visual body's largest roll at full lock, over the 50 km/h run and a run at 80 km/h
  (the lean is `maxTurn` × the visual steering × speed/100 clamped to 1, so 80 km/h is its worst).
- **ramp**: a 500 m run-up held at 80 km/h to the test ramp, the throttle still held; the speed at
  its foot, the airtime (both wheels off the ground until either touches, counted in physics steps) and the length (flat
  distance between the root at take-off and at landing).
- **boost**: full throttle to 60 km/h, then boost and throttle held until the reserve is spent (or
  within 10 km/h of the top speed); the same run without the boost over the same time; the gain in
  speed with it over the gain without, less 1.
- **climb**: a 40 m run-up at 20 km/h, full throttle from the slope's foot; made when it reaches the
  top; the steepest slope made (bisection over the slopes).

"Improves or holds with price" compares each vehicle with the cheaper one before it, allowing for
noise: 0.05 s, 0.5 km/h, 0.3 m (distances), 0.2 m (circle), 0.1° (lean), one physics step for the ramp (0.02 s of
airtime, 0.5 m of length at up to 90 km/h), 2 points of boost gain (the gear changes fall at other moments
with the boost than without it), nothing (climb). Better is: shorter 0–100, braking distance, circle,
and lean; higher top speed, coasting distance, airtime, length, boost and climb.
)";

constexpr const char* kBegin =
    "<!-- driving report: generated by bench_driving_report, do not edit by hand -->";
constexpr const char* kEnd = "<!-- end of driving report -->";

std::string Report(const std::vector<Row>& rows, int& failures) {
  std::ostringstream o;
  o << kBegin
    << "\n\n## Figures\n\nRegenerate with `cmake --build --preset release --target "
       "bench_driving_report && build/release/bench/bench_driving_report` (a few seconds; `--print` writes "
       "to the terminal instead, `--only C:N` measures one vehicle).\n";
  o << Table(rows);
  o << Checks(rows, failures);
  o << "\n" << kMethod << "\n" << kEnd << "\n";
  return o.str();
}

bool WriteInto(const std::string& path, const std::string& report) {
  std::string before = "# Driving report\n\n", after;
  if (std::ifstream in{path}) {
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const size_t b = text.find(kBegin), e = text.find(kEnd);
    if (b != std::string::npos && e != std::string::npos && e > b) {
      before = text.substr(0, b);
      after = text.substr(e + std::strlen(kEnd) + 1);
    } else {
      before = text + "\n";
    }
  }
  std::ofstream out{path};
  out << before << report << after;
  return static_cast<bool>(out);
}

}  // namespace
}  // namespace sw

int main(int argc, char** argv) {
  using namespace sw;
  bool print = false;
  std::vector<std::pair<int, int>> only;
  std::optional<std::pair<int, int>> trace;
  ContentPaths paths;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto vehicle = [&](const char* s) {
      int c = 0, n = 0;
      if (std::sscanf(s, "%d:%d", &c, &n) != 2) {
        std::fprintf(stderr, "expected CATEGORY:NUMBER, found %s\n", s);
        std::exit(2);
      }
      return std::pair{c, n};
    };
    if (a == "--print") {
      print = true;
    } else if (a == "--only" && i + 1 < argc) {
      only.push_back(vehicle(argv[++i]));
      print = true;
    } else if (a == "--trace" && i + 1 < argc) {
      trace = vehicle(argv[++i]);
    } else if (a == "--vehicles" && i + 1 < argc) {
      paths.vehicles = argv[++i];
      print = true;
    } else {
      std::fprintf(stderr, "usage: %s [--print] [--only C:N]... [--vehicles FILE] [--trace C:N]\n", argv[0]);
      return 2;
    }
  }
  std::string error;
  const auto content = LoadGameContent(error, paths);
  if (!content) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const Ground ground = BuildGround(*content);

  if (trace) {
    const VehicleSpec* v = content->vehicles.Find(trace->first, trace->second);
    if (!v) return 2;
    Figures f;
    std::vector<Sample> s;
    Launch(ground, *v, f, &s);
    for (size_t i = 0; i < s.size(); i += 6)
      std::printf("%6.2f s  %6.1f km/h  gear %d\n", s[i].t, s[i].kmh, s[i].gear);
    return 0;
  }

  std::vector<Row> rows;
  for (const VehicleSpec& v : content->vehicles.all()) {
    if (!only.empty() && std::find(only.begin(), only.end(), std::pair{v.category, v.number}) == only.end())
      continue;
    Row r{&v, Measure(ground, v)};
    const Figures& f = r.f;
    std::fprintf(stderr,
                 "%d:%-2d %-16s 0-100 %5s top %6s g%d flat %4s@%3s brake %5s (%4s g) coast %5s circle %5s "
                 "lean %4s ramp %3s air %4s len %5s boost %4s climb %4s\n",
                 v.category, v.number, v.name.c_str(), Fmt(f.to100, 2).c_str(), Fmt(f.top, 1).c_str(),
                 f.topGear, Fmt(f.flat, 2).c_str(), Fmt(f.flatAt, 0).c_str(), Fmt(f.brake, 1).c_str(),
                 Fmt(f.brakeG, 2).c_str(), Fmt(f.coast, 1).c_str(), Fmt(f.circle, 1).c_str(),
                 Fmt(f.lean, 1).c_str(), Fmt(f.rampSpeed, 0).c_str(), Fmt(f.air, 2).c_str(),
                 Fmt(f.jump, 1).c_str(), Fmt(f.boost, 0).c_str(), Fmt(f.climb, 1).c_str());
    rows.push_back(r);
  }
  int failures = 0;
  const std::string report = Report(rows, failures);
  if (print) {
    std::fputs(report.c_str(), stdout);
    return 0;
  }
  const std::string path = std::string(STUNTWAY_SOURCE_DIR) + "/docs/DRIVING.md";
  if (!WriteInto(path, report)) {
    std::fprintf(stderr, "could not write %s\n", path.c_str());
    return 1;
  }
  std::fprintf(stderr, "wrote %s (%d checks not met)\n", path.c_str(), failures);
  return 0;
}
