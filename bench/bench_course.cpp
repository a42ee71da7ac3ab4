// A course of 400 road tiles, 40 kerbs and a ground volume below, built by the course builder with
// every piece on its own (/0), the still road drawn as one model and one surface (/1), and its
// colliders merged as well (/2), and the drive test's first hill car
// circling on it at full throttle. The time is one engine frame of 0.02 s headless: one physics
// step with the wheel model and the drive controller's FixedUpdate, plus the frame's updates.
// Counters give the collision objects the world holds and the draws the scene asks for.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "LargeCourse.h"
#include "support/AllocationCounter.h"

#include "content/GameContent.h"
#include "level/Autopilot.h"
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

// ---------------------------------------------------------------- the large course, side by side

// Hill car 1 on a built course at full throttle, steering at 0.5: it circles on the square of
// tiles. One Step is either one engine frame of 0.02 s headless (a physics step with the wheel
// model and the drive controller, and the frame's updates of everything the course holds), or
// the physics step alone with the drive step: PhysicsWorld::Step, the FixedUpdate of the
// vehicle's components (the drive controller's) and the step's events, as the engine runs them.
struct OurDrive {
  bool physicsOnly = false;
  std::vector<Component*> vehicle;  // the components on the vehicle's objects
  Autopilot* pilot = nullptr;       // driving the course's line instead of circling
  float lineLength = 0;
  const Course* course = nullptr;
  std::optional<GameContent> content;
  std::unique_ptr<SaveStore> store = SaveStore::OpenInMemory();
  test::EngineServices services;
  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;

  OurDrive(const Course& course, bool mergeColliders, bool physicsStepOnly = false, bool autopilot = false)
      : course(&course) {
    std::string error;
    content = LoadGameContent(error);
    const VehicleSpec* entry = content->vehicles.Find(1, 1);
    engine = services.MakeEngine(*store);
    auto physics = std::make_unique<PhysicsWorld>(*engine);
    world = physics.get();
    engine->AdoptFixedStepSystem(std::move(physics));
    CourseBuildOptions co;
    co.rootHeight = VehicleBuilder::RootHeight(*entry);
    co.mergeColliders = mergeColliders;
    BuiltCourse built = CourseBuilder::Build(*engine, course, co);
    VehicleBuildOptions vo;
    vo.activeControl = true;
    vo.repositionPoint = built.repositionPoint;
    vo.position = course.start.position;
    vo.rotation = Quat::Euler(0, course.start.heading, 0);
    std::vector<std::string> errors;
    BuildPlayerVehicle(*engine, *entry, vo, errors);
    if (autopilot) {
      engine->Frame(0.02);  // the racing line joins its start point
      Autopilot::Switch(*engine, true, error);
      pilot = Autopilot::Find(*engine);
      const auto line = CourseBuilder::RacingLineOf(course);
      for (size_t i = 1; i < line.size(); ++i) lineLength += (line[i].position - line[i - 1].position).Length();
    } else {
      engine->input().SetAxis("Vertical", 1);
      engine->input().SetAxis("Horizontal", 0.5f);
    }
    for (int i = 0; i < 300; ++i) Step();
    Transform* root = &BikeControl::instance->transform();
    while (root->parent()) root = root->parent();
    Gather(root->gameObject());
    physicsOnly = physicsStepOnly;
  }
  void Gather(GameObject& go) {
    for (const auto& c : go.components()) vehicle.push_back(c.get());
    for (Transform* child : go.transform.children()) Gather(child->gameObject());
  }
  void Step() {
    if (pilot && pilot->Progress() > lineLength - 10) Restart();
    if (!physicsOnly) {
      engine->Frame(0.02);
      return;
    }
    if (pilot) pilot->Update();  // what it writes is the drive controller's input in the step
    world->Step(0.02f);
    for (Component* c : vehicle)
      if (c->isActiveAndEnabled()) c->FixedUpdate();
    world->DeliverEvents();
  }
  float Height() const { return BikeControl::instance->transform().position().y; }
  // Near the finish: back to the start, at rest, and the autopilot from the line's start again.
  void Restart() {
    std::string error;
    Autopilot::Switch(*engine, false, error);
    Transform& root = BikeControl::instance->transform();
    root.SetPosition(course->start.position + Vec3{0, VehicleBuilder::RootHeight(*content->vehicles.Find(1, 1)), 0});
    root.SetRotation(Quat::Euler(0, course->start.heading, 0));
    if (auto* rb = root.gameObject().GetComponent<Rigidbody>()) {
      rb->SetVelocity({});
      rb->SetAngularVelocity({});
    }
    Autopilot::Switch(*engine, true, error);
    pilot = Autopilot::Find(*engine);
  }
};

// Bullet's own btRaycastVehicle with two wheels on the same course's boxes, each a static rigid
// body as its ray caster needs, with the world set up as ours is (static boxes asleep, their
// bounds left alone) and a body like the hill car's: 300 kg, its shell over a centre of mass
// 0.6 m below its origin, held upright in roll, 35,000 N/m springs. Full engine force below
// 12 m/s, 10 degrees of steer: it circles on the square too.
struct BulletDrive {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> boxes;
  btBoxShape shellShape{btVector3(0.5f, 0.4f, 1.1f)};
  btCompoundShape chassisShape{false, 1};
  std::unique_ptr<btRigidBody> chassis;
  btDefaultVehicleRaycaster raycaster{&world};
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btRaycastVehicle> vehicle;
  static constexpr float kMass = 300, kWheelBase = 1.4f;
  // Following the course's racing line (an aim point 8 m ahead, flat out to 12 m/s), else
  // circling on the square.
  std::vector<RacePoint> line;
  size_t next = 0;
  btTransform start;

  explicit BulletDrive(const Course& course, bool follow = false) {
    if (follow) line = CourseBuilder::RacingLineOf(course);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    auto add = [&](const CourseBox& b) {
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
      const Quat q = Quat::Euler(b.rotation);
      info.m_startWorldTransform =
          btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(b.position.x, b.position.y, b.position.z));
      boxes.push_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(boxes.back().get());
    };
    for (const CoursePiece& p : course.pieces)
      if (p.kind != PieceKind::GroundVolume) add(p.box);
    for (const CourseTrack& t : course.tracks)
      for (const CoursePiece& p : CourseBuilder::TrackPieces(t)) add(p.box);
    chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.85f, 0)), &shellShape);
    btVector3 inertia;
    chassisShape.calculateLocalInertia(kMass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &chassisShape, inertia);
    const Quat heading = Quat::Euler(0, course.start.heading, 0);
    const Vec3 at = follow ? course.start.position + Vec3{0, 0.6f, 0} : Vec3{4, 0.6f, 4};
    start = btTransform(btQuaternion(heading.x, heading.y, heading.z, heading.w), btVector3(at.x, at.y, at.z));
    info.m_startWorldTransform = start;
    info.m_angularDamping = 0.9999f;
    chassis = std::make_unique<btRigidBody>(info);
    chassis->setActivationState(DISABLE_DEACTIVATION);
    btVector3 inverse = chassis->getInvInertiaDiagLocal();
    chassis->setInvInertiaDiagLocal(btVector3(inverse.x(), inverse.y(), 0));
    chassis->setFlags(chassis->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    chassis->updateInertiaTensor();
    world.addRigidBody(chassis.get());
    tuning.m_suspensionStiffness = 35000 / kMass;
    tuning.m_suspensionCompression = 4000 / kMass;
    tuning.m_suspensionDamping = 4000 / kMass;
    tuning.m_maxSuspensionTravelCm = 20;
    tuning.m_frictionSlip = 1;
    tuning.m_maxSuspensionForce = 20000;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), &raycaster);
    vehicle->setCoordinateSystem(0, 1, 2);
    world.addAction(vehicle.get());
    for (float z : {kWheelBase / 2, -kWheelBase / 2})
      vehicle->addWheel(btVector3(0, 0.4f, z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.2f, 0.3f, tuning,
                        z > 0);
    for (int i = 0; i < 300; ++i) Step();
  }
  ~BulletDrive() {
    world.removeAction(vehicle.get());
    world.removeRigidBody(chassis.get());
    for (auto& b : boxes) world.removeRigidBody(b.get());
  }
  void Step() {
    float speed = chassis->getLinearVelocity().length();
    vehicle->applyEngineForce(speed < 12 ? 2500 / 0.3f : 0, 1);
    vehicle->setSteeringValue(line.empty() ? -10 * 3.14159265f / 180 : Steer(), 0);
    world.stepSimulation(0.02f, 0, 0.02f);
  }
  float Steer() {
    const btVector3 p = chassis->getCenterOfMassPosition();
    auto flat = [&](const Vec3& q) { return btVector3(q.x - p.x(), 0, q.z - p.z()); };
    while (next < line.size() && flat(line[next].position).length() < 8) ++next;
    if (next >= line.size() || p.y() < line[std::min(next, line.size() - 1)].position.y - 5) {
      // At the end of the line or off the road: back to the start.
      chassis->setWorldTransform(start);
      chassis->setInterpolationWorldTransform(start);
      chassis->setLinearVelocity(btVector3(0, 0, 0));
      chassis->setAngularVelocity(btVector3(0, 0, 0));
      vehicle->resetSuspension();
      next = 0;
      return 0;
    }
    const btVector3 to = flat(line[next].position);
    const btVector3 forward = chassis->getWorldTransform().getBasis().getColumn(2);
    const float error = std::atan2(to.x(), to.z()) - std::atan2(forward.x(), forward.z());
    const float wrapped = std::atan2(std::sin(error), std::cos(error));
    return -std::clamp(wrapped, -0.5f, 0.5f);  // negative turns this vehicle towards +x
  }
  float Height() const { return chassis->getCenterOfMassPosition().y(); }
};

// The large course (bench/LargeCourse.h), ours and Bullet's vehicle in the same run in
// alternating blocks of 100 steps; the ratio is of the median blocks. First argument 0: every
// still piece a static collider of its own; 1: merged into one static compound per tag
// (mergeColliders). Second: 0 our physics step with the drive step, 1 our whole engine frame.
void BM_LargeCourseSideBySide(benchmark::State& state) {
  const Course course = bench::LargeCourse();
  OurDrive ours(course, state.range(0) != 0, state.range(1) == 0);
  BulletDrive theirs(course);
  constexpr int kBlock = 100;
  std::vector<double> oursUs, theirsUs;
  oursUs.reserve(1 << 16);
  theirsUs.reserve(1 << 16);
  auto time = [](auto& drive) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) drive.Step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kBlock;
  };
  long news = 0;
  for (auto _ : state) {
    long before = test::AllocationCount();
    double a = time(ours);
    news += test::AllocationCount() - before;
    double b = time(theirs);
    oursUs.push_back(a);
    theirsUs.push_back(b);
    state.SetIterationTime((a + b) * kBlock * 1e-6);
  }
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double a = median(oursUs), b = median(theirsUs);
  state.counters["ours_us"] = a;
  state.counters["bullet_vehicle_us"] = b;
  state.counters["ratio"] = a / b;
  state.counters["allocs_per_step"] = static_cast<double>(news) / static_cast<double>(oursUs.size() * kBlock);
  state.counters["pieces"] = static_cast<double>(theirs.boxes.size());
  state.counters["height_m"] = ours.Height();
  state.counters["bullet_height_m"] = theirs.Height();
}
BENCHMARK(BM_LargeCourseSideBySide)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The shipped course with the most collision boxes, ours driven by the autopilot along its line
// (merged colliders, the physics step with the drive step and the autopilot's input), Bullet's
// vehicle following the same line beside it; both start again from the start near the end.
void BM_ShippedCourseSideBySide(benchmark::State& state) {
  std::string error;
  auto content = LoadGameContent(error);
  if (!content) {
    state.SkipWithError(error.c_str());
    return;
  }
  const Course* busiest = nullptr;
  size_t most = 0;
  for (const Course& c : content->courses.all()) {
    if (!c.finish) continue;
    size_t n = c.pieces.size();
    for (const CourseTrack& t : c.tracks) n += CourseBuilder::TrackPieces(t).size();
    if (n > most) {
      most = n;
      busiest = &c;
    }
  }
  if (!busiest) {
    state.SkipWithError("no course with a finish");
    return;
  }
  OurDrive ours(*busiest, true, true, true);
  BulletDrive theirs(*busiest, true);
  constexpr int kBlock = 100;
  std::vector<double> oursUs, theirsUs;
  oursUs.reserve(1 << 16);
  theirsUs.reserve(1 << 16);
  auto time = [](auto& drive) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) drive.Step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kBlock;
  };
  for (auto _ : state) {
    double a = time(ours);
    double b = time(theirs);
    oursUs.push_back(a);
    theirsUs.push_back(b);
    state.SetIterationTime((a + b) * kBlock * 1e-6);
  }
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double a = median(oursUs), b = median(theirsUs);
  state.counters["ours_us"] = a;
  state.counters["bullet_vehicle_us"] = b;
  state.counters["ratio"] = a / b;
  state.counters["pieces"] = static_cast<double>(theirs.boxes.size());
  state.counters["progress_m"] = ours.pilot ? ours.pilot->Progress() : 0;
  state.SetLabel(busiest->id);
}
BENCHMARK(BM_ShippedCourseSideBySide)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- a whole course by the autopilot

// The autopilot drives hill car 1 over the longest shipped course with a finish (the longest
// racing line), headless, from the start until its root crosses the finish's plane: one
// iteration is the whole run (the scene's build is not timed). `times_real_time` is the run's
// simulated seconds over the wall time it took.
void BM_AutopilotWholeCourse(benchmark::State& state) {
  std::string error;
  auto content = LoadGameContent(error);
  if (!content) {
    state.SkipWithError(error.c_str());
    return;
  }
  const Course* longest = nullptr;
  float longestLine = 0;
  for (const Course& c : content->courses.all()) {
    if (!c.finish) continue;
    const auto line = CourseBuilder::RacingLineOf(c);
    float length = 0;
    for (size_t i = 1; i < line.size(); ++i) length += (line[i].position - line[i - 1].position).Length();
    if (length > longestLine) {
      longestLine = length;
      longest = &c;
    }
  }
  if (!longest) {
    state.SkipWithError("no course with a finish");
    return;
  }
  const VehicleSpec* entry = content->vehicles.Find(1, 1);
  double simulated = 0, wall = 0;
  int finished = 0, runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto store = SaveStore::OpenInMemory();
    test::EngineServices services;
    auto engine = services.MakeEngine(*store);
    engine->AdoptFixedStepSystem(std::make_unique<PhysicsWorld>(*engine));
    engine->RegisterScene("InGame", [&](Engine& e) {
      CourseBuildOptions co;
      co.rootHeight = VehicleBuilder::RootHeight(*entry);
      BuiltCourse built = CourseBuilder::Build(e, *longest, co);
      VehicleBuildOptions vo;
      vo.repositionPoint = built.repositionPoint;
      vo.position = longest->start.position;
      vo.rotation = Quat::Euler(0, longest->start.heading, 0);
      std::vector<std::string> errors;
      BuildPlayerVehicle(e, *entry, vo, errors);
    });
    engine->LoadSceneNow("InGame");
    if (!Autopilot::Switch(*engine, true, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const CourseBox& finish = *longest->finish;
    const Quat toFinish = Quat::Euler(finish.rotation).Inverse();
    Transform& root = BikeControl::instance->transform();
    auto ahead = [&] { return (toFinish * (root.position() - finish.position)).z; };
    const float startSide = ahead();
    int frames = 0;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    bool crossed = false;
    while (frames < 60 * 600 && !crossed) {
      engine->Frame(1.0 / 60.0);
      ++frames;
      crossed = (ahead() > 0) != (startSide > 0);
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    simulated += frames / 60.0;
    finished += crossed ? 1 : 0;
    ++runs;
  }
  state.counters["simulated_s"] = simulated / runs;
  state.counters["times_real_time"] = simulated / wall;
  state.counters["finished"] = static_cast<double>(finished) / runs;
  state.counters["line_m"] = longestLine;
  state.SetLabel(longest->id);
}
BENCHMARK(BM_AutopilotWholeCourse)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace sw

BENCHMARK_MAIN();
