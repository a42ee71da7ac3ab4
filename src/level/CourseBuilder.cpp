#include "level/CourseBuilder.h"

#include <cmath>
#include <algorithm>
#include <map>
#include <tuple>
#include <memory>
#include <string>
#include <utility>

#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/ModelPart.h"
#include "vehicle/MoverRotator.h"

namespace sw {

namespace {

constexpr const char* kTags[] = {"Ground", "street", "street", "Obstacle", "Ground"};  // by PieceKind

GameObject* Placed(Engine& e, const std::string& name, const char* tag, const CourseBox& box) {
  GameObject* go = e.CreateObject(name);
  go->tag = tag;
  go->transform.localPosition = box.position;
  go->transform.localRotation = Quat::Euler(box.rotation);
  return go;
}

GameObject* Trigger(Engine& e, const std::string& name, const char* tag, const CourseBox& box) {
  GameObject* go = Placed(e, name, tag, box);
  auto* collider = go->AddComponent<BoxCollider>();
  collider->size = box.size;
  collider->isTrigger = true;
  return go;
}

Transform* Point(Engine& e, const char* name, const CoursePoint& p, float rootHeight) {
  GameObject* go = e.CreateObject(name);
  go->transform.localPosition = p.position + Vec3{0, rootHeight, 0};
  go->transform.localRotation = Quat::Euler(0, p.heading, 0);
  return &go->transform;
}

rotDirection Direction(MoverAxis axis) {
  switch (axis) {
    case MoverAxis::BackWard:
      return rotDirection::BackWard;
    case MoverAxis::Forward:
      return rotDirection::Forward;
    case MoverAxis::Left:
      return rotDirection::Left;
    case MoverAxis::Right:
      return rotDirection::Right;
    case MoverAxis::Up:
      return rotDirection::Up;
  }
  return rotDirection::Forward;
}

// One object per tag and square of the ground plan holds the still pieces of that tag there as
// children, and its StaticCompound makes their boxes one static shape with a tree of bounds: the
// world holds, pairs and wakes a few objects instead of one per piece, checks none of them for
// moves each step, and each box keeps its own object, name and tag for the events, the wheels and
// the ray casts. A vehicle's contacts with a compound visit each of its parts that it has touched
// once every step, so the squares keep a compound to a few dozen pieces.
constexpr float kMergeCell = 64;

using CellKey = std::tuple<std::string, int, int>;  // tag, square
CellKey CellOf(const std::string& tag, const Vec3& at) {
  return {tag, static_cast<int>(std::floor(at.x / kMergeCell)), static_cast<int>(std::floor(at.z / kMergeCell))};
}

// What is drawn is grouped by squares of the ground plan of this size: a group behind the camera
// or outside a band of the screen is left out whole. (One model of a whole 2 km course would cost
// every vertex of it in every band of every frame.)
constexpr float kDrawCell = 64;
// Beyond this a coin (0.8 m) is two pixels or less of a 720-line picture: not drawn.
constexpr float kCoinsSeenTo = 250;
using DrawCell = std::pair<int, int>;
DrawCell DrawCellOf(const Vec3& at) {
  return {static_cast<int>(std::floor(at.x / kDrawCell)), static_cast<int>(std::floor(at.z / kDrawCell))};
}

struct StaticRoad {
  std::map<CellKey, std::vector<GameObject*>> still;
  struct Drawn {
    std::shared_ptr<Mesh> boxes = std::make_shared<Mesh>();   // coloured per vertex
    std::shared_ptr<Mesh> strips = std::make_shared<Mesh>();  // the marked road surfaces
  };
  std::map<DrawCell, Drawn> drawn;  // by square
};

// Objects under one static compound named `name`; a single one stays as it is (a plain static
// collider meets the vehicle exactly as before).
void Merge(Engine& e, const std::string& name, const std::string& tag, const std::vector<GameObject*>& objects,
           bool triggers) {
  if (objects.size() < 2) return;
  GameObject* root = e.CreateObject(name);
  root->tag = tag;
  for (GameObject* go : objects) go->transform.SetParent(&root->transform, false);
  root->AddComponent<StaticCompound>()->triggers = triggers;
}

void MergeStill(Engine& e, StaticRoad& road) {
  for (auto& [key, pieces] : road.still) Merge(e, "StaticRoad." + std::get<0>(key), std::get<0>(key), pieces, false);
}

// Appends `part` as placed by the piece's box (and `offset` in the piece's frame) to `into`.
void AppendPlaced(Mesh& into, const Mesh& part, const CourseBox& box, const Vec3& offset = {}) {
  const Quat q = Quat::Euler(box.rotation);
  const auto base = static_cast<uint32_t>(into.positions.size());
  for (size_t i = 0; i < part.positions.size(); ++i) {
    into.positions.push_back(box.position + q * (part.positions[i] + offset));
    into.normals.push_back(q * part.normals[i]);
    into.uvs.push_back(part.uvs[i]);
    into.colors.push_back(part.colors[i]);
  }
  for (uint32_t index : part.indices) into.indices.push_back(base + index);
}

GameObject* BuildPiece(Engine& e, const CoursePiece& p, StaticRoad& road, const CourseBuildOptions& o) {
  const char* tag = kTags[static_cast<int>(p.kind)];
  if (p.kind == PieceKind::GroundVolume) return Trigger(e, p.name, tag, p.box);
  GameObject* go = Placed(e, p.name, tag, p.box);
  go->AddComponent<BoxCollider>()->size = p.box.size;
  if (p.jump) Trigger(e, p.name + "Jump", "Jump", *p.jump);
  if (!p.mover && o.mergeColliders) road.still[CellOf(tag, p.box.position)].push_back(go);
  if (!p.mover && o.mergeDraws) {
    StaticRoad::Drawn& drawn = road.drawn[DrawCellOf(p.box.position)];
    if (p.color) AppendPlaced(*drawn.boxes, *meshes::Box(p.box.size, *p.color), p.box);
    // From the near end of the top face, a hair above it.
    if (p.strip)
      AppendPlaced(*drawn.strips, *meshes::RoadStrip(p.box.size.z, p.box.size.x), p.box,
                   {0, p.box.size.y / 2 + 0.001f, -p.box.size.z / 2});
    return go;
  }
  if (p.color) {
    auto* part = go->AddComponent<ModelPart>();
    part->size = p.box.size;
    part->color = *p.color;
  }
  if (p.strip) {
    GameObject* strip = e.CreateObject("RoadSurface", &go->transform);
    strip->transform.localPosition = {0, p.box.size.y / 2 + 0.001f, -p.box.size.z / 2};
    auto* mesh = strip->AddComponent<MeshRenderer>();
    mesh->mesh = meshes::RoadStrip(p.box.size.z, p.box.size.x);
    mesh->material = MakeMaterial({1, 1, 1, 1}, "Road");
  }
  if (!p.mover) return go;
  auto* mover = go->AddComponent<MoverRotator>();
  mover->isRotate = p.mover->rotate;
  mover->RotationDir = Direction(p.mover->axis);
  mover->rotateSpeed = p.mover->rotateSpeed;
  if (p.mover->move) {
    GameObject* end = e.CreateObject(p.name + "End");
    end->transform.localPosition = p.mover->moveTo;
    mover->isMovable = true;
    mover->moveSpeed = p.mover->moveSpeed;
    mover->endPos = &end->transform;
  }
  return go;
}

// The still road's drawn faces: per square, one model of its boxes and one surface of its strips.
void DrawStaticRoad(Engine& e, StaticRoad& road) {
  auto material = MakeMaterial({1, 1, 1, 1}, "Road");
  for (auto& [cell, drawn] : road.drawn) {
    if (!drawn.boxes->indices.empty()) {
      drawn.boxes->MarkChanged();
      auto* part = e.CreateObject("CourseModel")->AddComponent<ModelPart>();
      part->shape = ModelShape::Mesh;
      part->mesh = drawn.boxes;
      part->color = {1, 1, 1, 1};
    }
    if (!drawn.strips->indices.empty()) {
      drawn.strips->MarkChanged();
      auto* mesh = e.CreateObject("RoadSurface")->AddComponent<MeshRenderer>();
      mesh->mesh = drawn.strips;
      mesh->material = material;
    }
  }
}

// Copies of one mesh in one look, drawn one call per square (MeshRenderer::instances) by objects
// named `name`, made when a square first needs one.
struct InstanceSets {
  Engine& e;
  std::string name;
  MeshPtr mesh;
  MaterialPtr material;
  float spin = 0;
  bool glow = false;  // with the lights of its links
  float cullDistance = 0;
  std::map<DrawCell, MeshInstancesPtr> sets;

  InstanceSets(Engine& engine, std::string n, MeshPtr m, const Color& color)
      : e(engine), name(std::move(n)), mesh(std::move(m)), material(MakeMaterial(color, name)) {}

  MeshInstancesPtr& At(const Vec3& at) {
    MeshInstancesPtr& set = sets[DrawCellOf(at)];
    if (!set) {
      set = std::make_shared<MeshInstances>();
      set->spin = spin;
      auto* r = e.CreateObject(name)->AddComponent<MeshRenderer>();
      r->mesh = mesh;
      r->material = material;
      r->instances = set;
      r->emissionFromLight = glow;
      r->cullDistance = cullDistance;
    }
    return set;
  }
};

// Every coin keeps its object, tag and trigger, still; all of them are drawn in one call and spin
// together, half a turn a second about their upright axis, each as the file turns it. A collected
// coin (its object switched off) is no longer drawn.
void BuildCoins(Engine& e, const Course& course, const CourseBuildOptions& o, BuiltCourse& built) {
  if (course.coins.empty()) return;
  std::map<CellKey, std::vector<GameObject*>> triggers;
  InstanceSets drawn(e, "CoinModels", meshes::CoinDisc(0.8f, 0.1f), {1, 1, 1, 1});
  drawn.spin = 180;
  drawn.cullDistance = kCoinsSeenTo;
  drawn.material->glossiness = 0.8f;
  drawn.material->emission = {0.15f, 0.1f, 0.0f, 1};
  for (const CourseCoin& c : course.coins) {
    GameObject* coin = e.CreateObject("Coin");
    coin->transform.localPosition = c.position;
    coin->transform.localRotation = Quat::Euler(0, c.heading, 0);
    if (!course.coinsAreProps) {
      coin->tag = "Coins";
      auto* trigger = coin->AddComponent<SphereCollider>();
      trigger->radius = 0.75f;  // a little wider than the coin, whichever way it faces
      trigger->isTrigger = true;
      if (o.mergeColliders) triggers[CellOf("Coins", c.position)].push_back(coin);
    }
    auto* link = coin->AddComponent<MeshInstanceLink>();
    link->set = drawn.At(c.position);
    link->index = link->set->Add(c.position, coin->transform.localRotation);
    built.coins.push_back(coin);
  }
  // Their triggers as one volume per square, each coin entered on its own.
  for (auto& [key, coins] : triggers) Merge(e, "CoinTriggers", "Coins", coins, true);
}

// Poles, arms and heads are three draws for the lamps of a square; each lamp keeps its post and
// its light, and the heads glow while the lights are on.
void BuildLamps(Engine& e, const Course& course, BuiltCourse& built) {
  if (course.lamps.empty()) return;
  const Color grey{0.4f, 0.4f, 0.42f, 1};
  InstanceSets poles(e, "LampPoles", meshes::Box({0.15f, 5, 0.15f}), grey);
  InstanceSets arms(e, "LampArms", meshes::Box({1.4f, 0.1f, 0.1f}), grey);
  InstanceSets heads(e, "LampHeads", meshes::Box({0.5f, 0.12f, 0.3f}), {1, 0.95f, 0.8f, 1});
  heads.glow = true;
  for (const CourseLamp& l : course.lamps) {
    const float side = l.leftSide ? -1.0f : 1.0f;  // the arm reaches the other way
    const Vec3 post = l.position + Vec3{0, 2.5f, 0};
    GameObject* p = e.CreateObject("LampPost");
    p->transform.localPosition = post;
    poles.At(post)->Add(post, Quat::Identity());
    arms.At(post)->Add(post + Vec3{-side * 0.7f, 2.45f, 0}, Quat::Identity());
    GameObject* lamp = e.CreateObject("Lamp", &p->transform);
    lamp->transform.localPosition = {-side * 1.3f, 2.4f, 0};
    auto* link = lamp->AddComponent<MeshInstanceLink>();
    link->set = heads.At(post);
    link->index = link->set->Add(post + lamp->transform.localPosition, Quat::Identity());
    link->glow = true;
    auto* light = lamp->AddComponent<Light>();
    light->color = {1, 0.82f, 0.55f, 1};
    light->intensity = 1.6f;
    light->range = 16;
    light->SetEnabled(false);
    built.lamps.push_back(light);
  }
}

constexpr float kDegrees = 57.2957795f;

// A curve or bank is laid as chords of its arc, one per step of its turn; the road and the
// racing line follow the same chords.
struct CurveSteps {
  int steps;
  float step;   // degrees of heading per chord
  float chord;  // metres
};
CurveSteps CurveStepsOf(const TrackSegment& s) {
  const int steps = s.steps > 0 ? s.steps : std::max(1, static_cast<int>(std::ceil(std::fabs(s.turn) / 15)));
  const float step = s.turn / static_cast<float>(steps);
  const float radius = s.length / (std::fabs(s.turn) / kDegrees);
  return {steps, step, 2 * radius * std::sin(std::fabs(step) / 2 / kDegrees)};
}

}  // namespace

std::vector<CoursePiece> CourseBuilder::TrackPieces(const CourseTrack& track) {
  std::vector<CoursePiece> out;
  Vec3 at = track.start.position;  // the middle of the road's top
  float heading = track.start.heading;
  // A box whose top face runs from `at` by `run` ahead and `rise` up, turned by `roll`.
  auto box = [&](const char* name, float run, float rise, float width, float extra, float roll) {
    CoursePiece p;
    p.kind = PieceKind::Road;
    p.name = name;
    p.strip = true;
    const float pitch = -std::atan2(rise, run) * kDegrees;
    p.box.rotation = {pitch, heading, roll};
    p.box.size = {width, track.thickness, std::sqrt(run * run + rise * rise) + extra};
    const Quat q = Quat::Euler(p.box.rotation);
    const Vec3 ahead = Quat::Euler(0, heading, 0) * Vec3{0, 0, run} + Vec3{0, rise, 0};
    p.box.position = at + ahead * 0.5f - q * Vec3{0, track.thickness / 2, 0};
    at = at + ahead;
    out.push_back(std::move(p));
  };
  for (const TrackSegment& s : track.segments) {
    switch (s.kind) {
      case SegmentKind::Straight:
        box("Straight", s.length, 0, track.width, 0, 0);
        break;
      case SegmentKind::Slope:
        box("Slope", s.length, s.rise, track.width, 0, 0);
        break;
      case SegmentKind::Bridge:
        box("Bridge", s.length, 0, s.width, 0, 0);
        break;
      case SegmentKind::Gap:
        at = at + Quat::Euler(0, heading, 0) * Vec3{0, 0, s.length} + Vec3{0, s.rise, 0};
        break;
      case SegmentKind::Curve:
      case SegmentKind::Bank: {
        // Each box is a chord of its part of the arc, heading along the middle of that part.
        const auto [steps, step, chord] = CurveStepsOf(s);
        const float extra = track.width * std::tan(std::fabs(step) / 2 / kDegrees);
        const float roll = s.kind == SegmentKind::Bank ? (s.turn > 0 ? -s.bank : s.bank) : 0;
        const char* name = s.kind == SegmentKind::Bank ? "Bank" : "Curve";
        for (int i = 0; i < steps; ++i) {
          heading += step / 2;
          box(name, chord, 0, track.width, extra, roll);
          heading += step / 2;
        }
        break;
      }
    }
  }
  return out;
}

std::vector<RacePoint> CourseBuilder::RacingLineOf(const Course& course) {
  std::vector<RacePoint> out;
  for (const CourseTrack& track : course.tracks) {
    Vec3 at = track.start.position;
    float heading = track.start.heading;
    out.push_back({at, track.width, false});
    // Points every 5 m or less along a straight run, so a look-ahead finds one near where it aims.
    auto run = [&](float length, float rise, float width) {
      const int n = std::max(1, static_cast<int>(std::ceil(length / 5)));
      const Vec3 ahead = Quat::Euler(0, heading, 0) * Vec3{0, 0, length} + Vec3{0, rise, 0};
      const Vec3 from = at;
      out.back().width = width;
      for (int i = 1; i <= n; ++i) out.push_back({from + ahead * (static_cast<float>(i) / n), width, false});
      at = from + ahead;
    };
    for (const TrackSegment& s : track.segments) {
      switch (s.kind) {
        case SegmentKind::Straight: run(s.length, 0, track.width); break;
        case SegmentKind::Slope: run(s.length, s.rise, track.width); break;
        case SegmentKind::Bridge: run(s.length, 0, s.width); break;
        case SegmentKind::Gap:
          out.back().gapAhead = true;
          at = at + Quat::Euler(0, heading, 0) * Vec3{0, 0, s.length} + Vec3{0, s.rise, 0};
          out.push_back({at, track.width, false});
          break;
        case SegmentKind::Curve:
        case SegmentKind::Bank: {
          // The same chords as the road's.
          const auto [steps, step, chord] = CurveStepsOf(s);
          for (int i = 0; i < steps; ++i) {
            heading += step / 2;
            run(chord, 0, track.width);
            heading += step / 2;
          }
          break;
        }
      }
    }
  }
  if (course.tracks.empty()) {
    // A course of pieces only: the top middle of each road piece from end to end, in the file's
    // order, leaving out what lies behind the line so far (a ramp laid on a longer road).
    for (const CoursePiece& p : course.pieces) {
      if (p.kind != PieceKind::Road && p.kind != PieceKind::Ramp) continue;
      const Quat q = Quat::Euler(p.box.rotation);
      const Vec3 top = p.box.position + q * Vec3{0, p.box.size.y / 2, 0};
      for (float end : {-0.5f, 0.5f}) {
        const Vec3 at = top + q * Vec3{0, 0, p.box.size.z * end};
        const size_t n = out.size();
        if (n >= 2 && Vec3::Dot(at - out[n - 1].position, out[n - 1].position - out[n - 2].position) <= 0) continue;
        if (n == 1 && (at - out[0].position).Length() < 0.5f) continue;
        out.push_back({at, p.box.size.x, false});
      }
    }
  }
  if (course.finish && !out.empty()) {
    // The finish stands across the road: the line stops at its middle, at the road's height.
    const Vec3 f = course.finish->position;
    size_t k = 0;
    auto flat = [&](size_t i) { return Vec3{out[i].position.x - f.x, 0, out[i].position.z - f.z}.Length(); };
    for (size_t i = 1; i < out.size(); ++i)
      if (flat(i) < flat(k)) k = i;
    out.resize(k + 1);
    const Vec3 end{f.x, out[k].position.y, f.z};
    const bool pastFinish =
        k > 0 && Vec3::Dot(end - out[k - 1].position, out[k].position - out[k - 1].position) <
                     Vec3::Dot(out[k].position - out[k - 1].position, out[k].position - out[k - 1].position);
    if (pastFinish) out[k].position = end;
    else out.push_back({end, out[k].width, false});
  }
  return out;
}

BuiltCourse CourseBuilder::Build(Engine& e, const Course& course, const CourseBuildOptions& options) {
  BuiltCourse built;
  StaticRoad road;
  for (const CoursePiece& p : course.pieces) built.pieces.push_back(BuildPiece(e, p, road, options));
  for (const CourseTrack& t : course.tracks)
    for (const CoursePiece& p : TrackPieces(t)) built.pieces.push_back(BuildPiece(e, p, road, options));
  MergeStill(e, road);
  DrawStaticRoad(e, road);
  built.start = Point(e, "StartPoint", course.start, options.rootHeight);
  built.racingLine = built.start->gameObject().AddComponent<RacingLine>();
  built.racingLine->points = RacingLineOf(course);
  built.repositionPoint =
      course.reposition ? Point(e, "RepositionPoint", *course.reposition, options.rootHeight) : built.start;
  if (course.checkpoint) {
    Trigger(e, "Checkpoint", "SavePoint", course.checkpoint->box);
    built.checkpointMarker = Point(e, "CheckpointMarker", course.checkpoint->marker, options.rootHeight);
  }
  if (course.finish) Trigger(e, "Finish", "Complete", *course.finish);
  BuildCoins(e, course, options, built);
  std::map<std::pair<float, float>, InstanceSets> barriers;  // one draw per size of barrier and square
  for (const CourseBarrier& b : course.barriers) {
    auto found = barriers.find({b.length, b.height});
    if (found == barriers.end())
      found = barriers.try_emplace({b.length, b.height}, e, "Barriers", meshes::Barrier(b.length, b.height), Color{1, 1, 1, 1}).first;
    found->second.At(b.position)->Add(b.position, Quat::Identity());
  }
  BuildLamps(e, course, built);
  return built;
}

}  // namespace sw
