// One physics step of a driven two-wheel vehicle on a course of 500 static boxes: our world with
// its own wheel model, and beside it Bullet's own btRaycastVehicle with two wheels on the same
// course and a comparable body. BM_SideBySide runs both in alternating blocks and reports the
// ratio. Our world sweeps the moving body every step (continuous collision is always on); Bullet's
// vehicle runs with and without its own. BM_MovingObstacles drives the vehicle on 300 boxes among 20 obstacles (lifts carrying
// crates, spinning bars): standing still, moved as static colliders, or as kinematic bodies. Heap
// allocations are counted with a replaced operator new and the physics library's count of
// blocks taken for Bullet.
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/EngineServices.h"
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/store/SaveStore.h"

namespace sw {
namespace {

constexpr float kDt = 0.02f;
constexpr int kTilesX = 25, kTilesZ = 20;  // 500 boxes
constexpr float kTile = 8;
constexpr float kMass = 300;
constexpr float kWheelBase = 1.4f;
constexpr float kCruise = 8;    // m/s: the drive holds about this, circling
constexpr float kSteer = 10;    // degrees
constexpr float kMotor = 2500;  // newton metres on the rear wheel below cruising speed

Vec3 TileCentre(int i, int tilesX = kTilesX, int tilesZ = kTilesZ) {
  // Tiles with a few centimetres of unevenness, so the wheels really ride over separate boxes.
  int x = i % tilesX, z = i / tilesX;
  float dy = 0.02f * static_cast<float>((x * 7 + z * 3) % 5);
  return {(static_cast<float>(x) - static_cast<float>(tilesX) / 2.0f) * kTile, -0.5f + dy,
          (static_cast<float>(z) - static_cast<float>(tilesZ) / 2.0f) * kTile};
}

// How the obstacles of BM_MovingObstacles are made and moved.
enum class Obstacles { None, Still, Static, Kinematic };
constexpr int kObstacles = 20;
constexpr float kRing = 36;       // metres from the middle: well clear of the vehicle's circle
constexpr float kLiftRise = 1;    // metres, up and down every 4 s
constexpr float kBarTurn = 3;     // degrees a step

// ---------------------------------------------------------------- ours

struct OurCourse {
  std::unique_ptr<SaveStore> store = SaveStore::OpenInMemory();
  test::EngineServices services;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsWorld> world;
  Rigidbody* body = nullptr;
  WheelCollider* front = nullptr;
  WheelCollider* rear = nullptr;
  struct Obstacle {
    Transform* transform;
    Rigidbody* kinematic;  // or null: a static collider moved by its transform
    Vec3 base;
    bool lift;
  };
  std::vector<Obstacle> obstacles;
  Obstacles kind;
  int steps = 0;

  explicit OurCourse(int tilesX = kTilesX, int tilesZ = kTilesZ, Obstacles obstacleKind = Obstacles::None)
      : kind(obstacleKind) {
    engine = services.MakeEngine(*store);
    world = std::make_unique<PhysicsWorld>(*engine);
    for (int i = 0; i < tilesX * tilesZ; ++i) {
      GameObject* tile = engine->CreateObject("Tile");
      tile->tag = "street";
      tile->transform.localPosition = TileCentre(i, tilesX, tilesZ);
      tile->AddComponent<BoxCollider>()->size = {kTile, 1, kTile};
    }
    for (int i = 0; kind != Obstacles::None && i < kObstacles; ++i) {
      float angle = static_cast<float>(i) * 6.2831853f / kObstacles;
      Vec3 at{kRing * std::cos(angle), 0, kRing * std::sin(angle)};
      bool lift = i % 2 == 0;
      GameObject* g = engine->CreateObject(lift ? "Lift" : "Bar");
      g->transform.localPosition = at + Vec3(0, lift ? 0.25f : 0.7f, 0);
      g->AddComponent<BoxCollider>()->size = lift ? Vec3(3, 0.5f, 3) : Vec3(6, 0.4f, 0.4f);
      Rigidbody* rb = nullptr;
      if (kind == Obstacles::Kinematic) {
        rb = g->AddComponent<Rigidbody>();
        rb->SetKinematic(true);
      }
      obstacles.push_back({&g->transform, rb, g->transform.localPosition, lift});
      if (lift) {  // a crate riding it
        GameObject* crate = engine->CreateObject("Crate");
        crate->transform.localPosition = at + Vec3(0, 1, 0);
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<Rigidbody>()->SetMass(50);
      }
    }
    GameObject* root = engine->CreateObject("Vehicle");
    root->transform.localPosition = {0.3f, 0.75f, 0.3f};
    auto* shell = root->AddComponent<BoxCollider>();
    shell->center = {0, 0.25f, 0};
    shell->size = {0.5f, 0.6f, 1.8f};
    body = root->AddComponent<Rigidbody>();
    body->SetMass(kMass);
    body->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    body->SetCenterOfMass({0, -0.6f, 0});
    body->SetAngularDrag(10);
    front = Wheel(*root, kWheelBase / 2);
    rear = Wheel(*root, -kWheelBase / 2);
    for (int i = 0; i < 300; ++i) Step();  // settle, start circling, meet the tiles around
  }

  WheelCollider* Wheel(GameObject& root, float z) {
    GameObject* g = engine->CreateObject("WheelCollider", &root.transform);
    g->transform.localPosition = {0, -0.2f, z};
    auto* w = g->AddComponent<WheelCollider>();
    w->radius = 0.3f;
    w->mass = 1000;
    w->suspensionDistance = 0.2f;
    w->suspensionSpring = {35000, 4000, 0.5f};
    w->forwardFriction = {0.4f, 1, 0.8f, 0.5f, 1};
    w->sidewaysFriction = {0.2f, 1, 0.5f, 0.75f, 1};
    return w;
  }

  float Speed() const { return body->velocity().Length(); }
  float Height() const { return body->position().y - 0.6f; }  // of the centre of mass

  void Step() {
    ++steps;
    if (kind == Obstacles::Static || kind == Obstacles::Kinematic) MoveObstacles();
    rear->motorTorque = body->velocity().Length() < kCruise ? kMotor : 0;
    front->steerAngle = kSteer;
    world->Step(kDt);
    world->DeliverEvents();
  }

  // As an obstacle script would: static ones by their transforms, kinematic bodies by their moves.
  void MoveObstacles() {
    float rise = kLiftRise * 0.5f * (1 - std::cos(static_cast<float>(steps) * 6.2831853f / 200));
    for (Obstacle& o : obstacles) {
      if (o.lift) {
        Vec3 to = o.base + Vec3(0, rise, 0);
        if (o.kinematic)
          o.kinematic->MovePosition(to);
        else
          o.transform->localPosition = to;
      } else if (o.kinematic) {
        o.kinematic->MoveRotation(o.transform->localRotation * Quat::Euler(0, kBarTurn, 0));
      } else {
        o.transform->Rotate({0, kBarTurn, 0});
      }
    }
  }
};

// ---------------------------------------------------------------- Bullet's own vehicle

struct BulletCourse {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape tileShape{btVector3(kTile / 2, 0.5f, kTile / 2)};
  std::vector<std::unique_ptr<btRigidBody>> tiles;
  btBoxShape shellShape{btVector3(0.25f, 0.3f, 0.9f)};
  btCompoundShape chassisShape{false, 1};
  std::unique_ptr<btRigidBody> chassis;
  btDefaultVehicleRaycaster raycaster{&world};
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btRaycastVehicle> vehicle;

  // `ccd`: Bullet's own continuous collision on the chassis, set from its shape as ours is: a
  // sphere as thick as the shell swept whenever a step moves it more than a quarter of that.
  explicit BulletCourse(bool ccd = false) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Configured as our world is, so that the comparison is of the vehicles: static boxes asleep
    // and their bounds left alone.
    world.setForceUpdateAllAabbs(false);
    // Static rigid bodies: btRaycastVehicle's ray caster sees nothing else.
    for (int i = 0; i < kTilesX * kTilesZ; ++i) {
      Vec3 c = TileCentre(i);
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &tileShape);
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z));
      auto tile = std::make_unique<btRigidBody>(info);
      world.addRigidBody(tile.get());  // asleep, as static bodies are
      tiles.push_back(std::move(tile));
    }
    // The same body: the shell box above a centre of mass 0.6 below the origin.
    chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.85f, 0)), &shellShape);
    btVector3 inertia;
    chassisShape.calculateLocalInertia(kMass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &chassisShape, inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(0.3f, 0.15f, 0.3f));
    info.m_angularDamping = 0.9999f;
    chassis = std::make_unique<btRigidBody>(info);
    chassis->setActivationState(DISABLE_DEACTIVATION);
    // Held upright in roll as our vehicle's body is (FreezeRotationZ): no give about its own z.
    btVector3 inverse = chassis->getInvInertiaDiagLocal();
    chassis->setInvInertiaDiagLocal(btVector3(inverse.x(), inverse.y(), 0));
    chassis->setFlags(chassis->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    chassis->updateInertiaTensor();
    if (ccd) {
      btVector3 half = shellShape.getHalfExtentsWithMargin();
      float thinnest = std::min({half.x(), half.y(), half.z()});
      chassis->setCcdSweptSphereRadius(thinnest);
      chassis->setCcdMotionThreshold(0.25f * thinnest);
    }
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

  ~BulletCourse() {
    world.removeAction(vehicle.get());
    world.removeRigidBody(chassis.get());
    for (auto& t : tiles) world.removeRigidBody(t.get());
  }

  float Speed() const { return chassis->getLinearVelocity().length(); }
  float Height() const { return chassis->getCenterOfMassPosition().y(); }

  void Step() {
    float speed = chassis->getLinearVelocity().length();
    vehicle->applyEngineForce(speed < kCruise ? kMotor / 0.3f : 0, 1);
    vehicle->setSteeringValue(-kSteer * 3.14159265f / 180, 0);
    world.stepSimulation(kDt, 0, kDt);
  }
};

template <class Course, class... Args>
void Run(benchmark::State& state, Args... args) {
  Course course(args...);
  long news = test::AllocationCount();
  uint64_t bullet = PhysicsAllocationCount();
  int64_t steps = 0;
  for (auto _ : state) {
    course.Step();
    ++steps;
  }
  state.counters["allocs_per_step"] = static_cast<double>(test::AllocationCount() - news) / static_cast<double>(steps);
  state.counters["bullet_heap_blocks_per_step"] =
      static_cast<double>(PhysicsAllocationCount() - bullet) / static_cast<double>(steps);
  // Still circling on the course at the end: about the cruising speed, wheels on the tiles.
  if constexpr (requires { course.world->followedMoves(); })
    state.counters["follows_per_step"] =
        static_cast<double>(course.world->followedMoves()) / static_cast<double>(steps + 300);
  state.counters["speed_mps"] = course.Speed();
  state.counters["height_m"] = course.Height();
}

void BM_OurVehicleStep(benchmark::State& state) { Run<OurCourse>(state); }
BENCHMARK(BM_OurVehicleStep)->Unit(benchmark::kMicrosecond);

// 300 tiles (20 x 15) and the 20 obstacles: 0 standing still, 1 moved as static colliders by
// their transforms, 2 moved as kinematic bodies by MovePosition / MoveRotation.
void BM_MovingObstacles(benchmark::State& state) {
  static constexpr Obstacles kKinds[] = {Obstacles::Still, Obstacles::Static, Obstacles::Kinematic};
  Run<OurCourse>(state, 20, 15, kKinds[state.range(0)]);
}
BENCHMARK(BM_MovingObstacles)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// /0: Bullet's vehicle as it comes; /1: with Bullet's own continuous collision on its chassis.
void BM_BulletRaycastVehicleStep(benchmark::State& state) { Run<BulletCourse>(state, state.range(0) != 0); }
BENCHMARK(BM_BulletRaycastVehicleStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Both courses in the same run, in alternating blocks of steps, timed here; the ratio is of the
// median block. Ours sweeps its body every step (it moves further than a quarter of the shell's
// thinnest half); /0 against Bullet's vehicle as it comes, /1 with Bullet's own continuous
// collision on its chassis.
void BM_SideBySide(benchmark::State& state) {
  OurCourse ours;
  BulletCourse theirs(state.range(0) != 0);
  constexpr int kBlock = 200;
  std::vector<double> oursUs, theirsUs;
  oursUs.reserve(1 << 16);
  theirsUs.reserve(1 << 16);
  auto time = [](auto& course) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) course.Step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kBlock;
  };
  long news = test::AllocationCount();
  uint64_t bullet = PhysicsAllocationCount();
  for (auto _ : state) {
    double a = time(ours);
    double b = time(theirs);
    oursUs.push_back(a);
    theirsUs.push_back(b);
    state.SetIterationTime((a + b) * kBlock * 1e-6);
  }
  long ourNews = test::AllocationCount() - news;
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  double a = median(oursUs), b = median(theirsUs);
  state.counters["ours_us"] = a;
  state.counters["bullet_vehicle_us"] = b;
  state.counters["ratio"] = a / b;
  state.counters["allocs_per_step"] =
      static_cast<double>(ourNews) / static_cast<double>(oursUs.size() * 2 * kBlock);
  state.counters["bullet_heap_blocks_per_step"] = static_cast<double>(PhysicsAllocationCount() - bullet) /
                                                  static_cast<double>(oursUs.size() * 2 * kBlock);
}
BENCHMARK(BM_SideBySide)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sw

BENCHMARK_MAIN();
