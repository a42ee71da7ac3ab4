// A course of 400 road tiles, 40 kerbs and a ground volume below, built by the course builder with
// every piece on its own (/0), the still road drawn as one model and one surface (/1), and its
// colliders merged as well (/2), and the drive test's first hill car
// circling on it at full throttle. The time is one engine frame of 0.02 s headless: one physics
// step with the wheel model and the drive controller's FixedUpdate, plus the frame's updates.
// Counters give the collision objects the world holds and the draws the scene asks for.
#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <vector>

#include "content/GameContent.h"
#include "level/CourseBuilder.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SaveStore.h"
#include "scenes/ModelMeshes.h"
#include "support/EngineServices.h"
#include "vehicle/BikeControl.h"
#include "vehicle/PlayerVehicleBuilder.h"
#include "vehicle/VehicleBuilder.h"

namespace sw {
namespace {

constexpr int kTiles = 20;  // 20 x 20 tiles of 8 m
constexpr float kTile = 8;

Course BigCourse() {
  Course c;
  c.id = "bench";
  CoursePiece ground;
  ground.kind = PieceKind::GroundVolume;
  ground.name = "GroundVolume";
  ground.box.position = {0, -20, 0};
  ground.box.size = {400, 1, 400};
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
  for (int i = 0; i < 40; ++i) {  // kerbs round the edge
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
  c.start.position = {4, 0, 4};
  return c;
}

void BM_CourseDriveStep(benchmark::State& state) {
  std::string error;
  const auto content = LoadGameContent(error);
  if (!content) {
    state.SkipWithError(error.c_str());
    return;
  }
  const VehicleSpec* entry = content->vehicles.Find(1, 1);
  auto store = SaveStore::OpenInMemory();
  test::EngineServices services;
  auto engine = services.MakeEngine(*store);
  engine->AdoptFixedStepSystem(std::make_unique<PhysicsWorld>(*engine));
  const Course course = BigCourse();
  CourseBuildOptions co;
  co.rootHeight = VehicleBuilder::RootHeight(*entry);
  co.mergeDraws = state.range(0) >= 1;
  co.mergeColliders = state.range(0) >= 2;
  BuiltCourse built = CourseBuilder::Build(*engine, course, co);
  VehicleBuildOptions vo;
  vo.activeControl = true;
  vo.repositionPoint = built.repositionPoint;
  vo.position = course.start.position;
  std::vector<std::string> errors;
  BuildPlayerVehicle(*engine, *entry, vo, errors);
  AttachModelMeshes(*engine);

  std::set<const void*> objects;  // a body, or a static collider of its own
  int draws = 0;
  for (const auto& go : engine->objects()) {
    for (const auto& comp : go->components())
      if (auto* c = dynamic_cast<const Collider*>(comp.get()))
        objects.insert(c->attachedRigidbody() ? static_cast<const void*>(c->attachedRigidbody()) : c);
    if (go->GetComponent<MeshRenderer>()) ++draws;
  }
  engine->input().SetAxis("Vertical", 1);
  engine->input().SetAxis("Horizontal", 0.5f);
  for (int i = 0; i < 200; ++i) engine->Frame(0.02);
  for (auto _ : state) engine->Frame(0.02);
  state.counters["collision_objects"] = static_cast<double>(objects.size());
  state.counters["draws"] = draws;
  state.counters["pieces"] = static_cast<double>(course.pieces.size());
  const Vec3 at = BikeControl::instance->transform().position();
  state.counters["height_m"] = at.y;  // near 1 while it stays on the road
}
BENCHMARK(BM_CourseDriveStep)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sw

BENCHMARK_MAIN();
