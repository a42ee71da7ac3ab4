// The procedural models of the whole catalogue: each builds cheap and inside its colliders, carries
// its paint on the body, seats the rider under its roof, and rolls and steers its visible wheels
// with the physics wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/physics/Physics.h"
#include "vehicle/ModelPart.h"
#include "vehicle/RiderBuilder.h"
#include "vehicle/VehicleMeshes.h"
#include "vehicle/VehicleWorld.h"

namespace sw {
namespace {

using test::Catalogue;
using test::CatalogueEntry;
using test::VehicleWorld;

// How far a ray from `p` along `dir` runs before it meets one of the mesh's triangles (same
// frame); infinity when it meets none.
float RayToMesh(const Mesh& m, const Vec3& p, const Vec3& dir) {
  float best = std::numeric_limits<float>::infinity();
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3& a = m.positions[m.indices[t]];
    const Vec3 e1 = m.positions[m.indices[t + 1]] - a, e2 = m.positions[m.indices[t + 2]] - a;
    const Vec3 q = Vec3::Cross(dir, e2);
    const float det = Vec3::Dot(e1, q);
    if (std::fabs(det) < 1e-12f) continue;  // edge-on
    const Vec3 s = p - a;
    const float u = Vec3::Dot(s, q) / det;
    const Vec3 r = Vec3::Cross(s, e1);
    const float v = Vec3::Dot(dir, r) / det;
    if (u < 0 || v < 0 || u + v > 1) continue;
    const float d = Vec3::Dot(e2, r) / det;
    if (d > 0) best = std::min(best, d);
  }
  return best;
}

bool CoveredFromAbove(const Mesh& m, const Vec3& p) { return std::isfinite(RayToMesh(m, p, Vec3::Up())); }

std::vector<Vec3> Corners(const Transform& t, const Vec3& size) {
  std::vector<Vec3> out;
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) out.push_back(t.TransformPoint(Vec3::Scale(size, {x, y, z})));
  return out;
}

// Distance from `p` to the nearest of the boxes (0 inside one).
float DistanceToBoxes(const Vec3& p, const std::vector<BoxCollider*>& boxes) {
  float best = 1e9f;
  for (const BoxCollider* b : boxes) {
    const Vec3 lo = b->center - b->size * 0.5f, hi = b->center + b->size * 0.5f;
    const Vec3 d{std::max({lo.x - p.x, 0.0f, p.x - hi.x}), std::max({lo.y - p.y, 0.0f, p.y - hi.y}),
                 std::max({lo.z - p.z, 0.0f, p.z - hi.z})};
    best = std::min(best, d.Length());
  }
  return best;
}

size_t Triangles(const ModelPart& p) {
  switch (p.shape) {
    case ModelShape::Box:
      return 12;
    case ModelShape::Cylinder:
      return 80;  // the renderer's 20 segments
    case ModelShape::Mesh:
      return p.mesh ? p.mesh->triangleCount() : 0;
  }
  return 0;
}

class EveryModel : public test::EachCatalogueVehicle {};

TEST_P(EveryModel, BuildsCheapInsideItsCollidersWithThePaintOnTheBodyAndTheRiderUnderTheRoof) {
  const VehicleSpec& entry = this->entry();
  SCOPED_TRACE(entry.name);
  VehicleWorld w(entry);
  ASSERT_TRUE(w.errors.empty()) << w.errors[0];
  GameObject* player = BuildRider(w.engine(), *w.car.root, *w.car.mainBody, w.errors);
  ASSERT_TRUE(w.errors.empty()) << w.errors[0];
  const Transform& body = *w.car.mainBody;  // the meshes' frame, level at rest
  EXPECT_EQ(body.localPosition, BuildVehicleModelMeshes(entry).origin);

  // About twenty draws and a thousand-odd triangles, rider and wheels included.
  std::vector<ModelPart*> parts;
  w.car.root->GetComponentsInChildren(parts, true);
  size_t triangles = 0;
  int paintSlots = 0;
  for (const ModelPart* p : parts) {
    triangles += Triangles(*p);
    if (p->shape == ModelShape::Mesh) {
      ASSERT_NE(p->mesh, nullptr) << p->gameObject().Path();
      EXPECT_TRUE(p->mesh->Valid()) << p->gameObject().Path();
      EXPECT_GT(p->mesh->triangleCount(), 0u) << p->gameObject().Path();
    }
    paintSlots += p->paintSlot ? 1 : 0;
  }
  EXPECT_LE(parts.size(), 24u);
  EXPECT_LE(triangles, 1400u);

  // The paint goes to the body shell and nothing else.
  EXPECT_EQ(paintSlots, 1);
  ASSERT_NE(w.car.paintPart, nullptr);
  const auto* paint = w.car.paintPart->GetComponent<ModelPart>();
  ASSERT_NE(paint, nullptr);
  EXPECT_TRUE(paint->paintSlot);
  EXPECT_EQ(paint->color, entry.model.bodyColor);
  EXPECT_EQ(&w.car.paintPart->transform,
            entry.model.paintOnModelRoot ? w.car.mainBody : w.car.mainBody->Find("Body"));

  // Every vertex of the body, trim, glass and lamps within a hand's breadth of the colliders
  // (which are in the root's frame).
  std::vector<BoxCollider*> boxes;
  w.car.root->transform.Find("Colliders")->gameObject().GetComponentsInChildren(boxes);
  ASSERT_FALSE(boxes.empty());
  const VehicleModelMeshes model = BuildVehicleModelMeshes(entry);
  for (const Mesh* m : {model.paint.get(), model.trim.get(), model.glass.get(), model.lenses.get()}) {
    float worst = 0;
    Vec3 where;
    for (const Vec3& v : m->positions)
      if (float d = DistanceToBoxes(v + model.origin, boxes); d > worst) {
        worst = d;
        where = v;
      }
    EXPECT_LE(worst, 0.2f) << "at " << where.x << ", " << where.y << ", " << where.z;
  }
  // The lamps on the body's ends, facing out: the body just behind a headlight's glass (and just
  // ahead of a brake light), nothing of it in front.
  auto lampsOn = [&](const char* path, float facing) {
    const Transform* lamp = w.car.mainBody->Find(path);
    ASSERT_NE(lamp, nullptr) << path;
    const Vec3 at = body.InverseTransformPoint(lamp->position());
    EXPECT_LT(RayToMesh(*model.paint, at, {0, 0, -facing}), 0.06f) << path;
    EXPECT_FALSE(std::isfinite(RayToMesh(*model.paint, at, {0, 0, facing}))) << path;
  };
  lampsOn("Headlights/HeadlightLeft", 1);
  lampsOn("Headlights/HeadlightRight", 1);
  lampsOn("BrakeLightLeft", -1);
  lampsOn("BrakeLightRight", -1);
  const float halfWidth = entry.model.bodyWidth * 0.5f;
  EXPECT_LE(entry.model.track * 0.5f + entry.model.wheelWidth * 0.5f, halfWidth + 0.01f);

  // The rider inside: every corner of every part has the body or the glass above it, none is
  // wider than the body or below its floor, and the head clears the roof.
  std::vector<ModelPart*> riderParts;
  player->GetComponentsInChildren(riderParts, true);
  ASSERT_GE(riderParts.size(), 6u);
  const float floorY = entry.model.groundClearance - VehicleBuilder::RootHeight(entry) - model.origin.y;
  for (const ModelPart* p : riderParts)
    for (const Vec3& world : Corners(p->transform(), p->size)) {
      const Vec3 c = body.InverseTransformPoint(world);
      EXPECT_TRUE(CoveredFromAbove(*model.paint, c) || CoveredFromAbove(*model.glass, c))
          << p->gameObject().name << " at " << c.x << ", " << c.y << ", " << c.z;
      EXPECT_LT(std::fabs(c.x), halfWidth) << p->gameObject().name;
      EXPECT_GT(c.y, floorY) << p->gameObject().name;
    }
  const Transform* head = player->transform.Find("Head");
  ASSERT_NE(head, nullptr);
  float headTop = -1e9f;
  for (const Vec3& world : Corners(*head, head->gameObject().GetComponent<ModelPart>()->size))
    headTop = std::max(headTop, body.InverseTransformPoint(world).y);
  EXPECT_LT(headTop, model.layout.roofY - 0.03f);
  EXPECT_GT(headTop, model.layout.beltY) << "the head shows through the side windows";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryModel, testing::Range(0, 35), test::CatalogueVehicleName);

// ---------------------------------------------------------------- wheels

struct WheelCase {
  int category, number;
  float steer;  // the steering axis
};

class VisibleWheels : public testing::TestWithParam<WheelCase> {};

TEST_P(VisibleWheels, RollTheWayTheVehicleGoesAndSteerWithThePhysicsWheel) {
  VehicleWorld w(CatalogueEntry(GetParam().category, GetParam().number));
  ASSERT_TRUE(w.errors.empty()) << w.errors[0];
  w.Seconds(0.5);
  w.Throttle(1);
  w.SteerInput(GetParam().steer);
  w.Seconds(1.5);
  ASSERT_GT(w.bike().speed, 10.0f);
  const Transform& root = w.root();
  const float r = CatalogueEntry(GetParam().category, GetParam().number).wheel.Radius;
  // The points of each tyre that are at its top and its bottom now, in the tyre's own frame.
  std::array<Vec3, 4> top{}, bottom{};
  for (size_t i = 0; i < 4; ++i) {
    const Transform& t = w.car.sideWheels[i]->transform;
    top[i] = t.rotation().Inverse() * (root.up() * r);
    bottom[i] = t.rotation().Inverse() * (root.up() * -r);
  }
  w.Steps(1);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(w.car.sideWheels[i]->name);
    // Rolling forwards, the top of the tyre goes ahead of its axle and the bottom behind it.
    const Transform& t = w.car.sideWheels[i]->transform;
    const float centre = root.InverseTransformPoint(t.position()).z;
    EXPECT_GT(root.InverseTransformPoint(t.TransformPoint(top[i])).z - centre, 0.02f);
    EXPECT_LT(root.InverseTransformPoint(t.TransformPoint(bottom[i])).z - centre, -0.02f);
  }

  // The front tyres turn with the physics wheel's heading, the rear ones stay square.
  const float steerAngle = w.front().steerAngle;
  if (GetParam().steer != 0) {
    EXPECT_GT(std::fabs(steerAngle), 3.0f);
    EXPECT_EQ(steerAngle > 0, GetParam().steer > 0);
  }
  Vec3 pos;
  Quat pose;
  w.front().GetWorldPose(pos, pose);
  const Vec3 physicsAxle = pose * Vec3::Right();
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(w.car.sideWheels[i]->name);
    const Vec3 axle = w.car.sideWheels[i]->transform.rotation() * Vec3::Right();
    const Vec3 expected = i < 2 ? physicsAxle : root.right();
    EXPECT_GT(Vec3::Dot(axle, expected), std::cos(1.0f * 3.14159265f / 180)) << "steer " << steerAngle;
  }
}

// In a wheelie the body pitches up about the rear axle: the wheels go with it and stay in their
// arches, where they would otherwise stay on the road under a raised nose.
TEST(VisibleWheels, StayInTheirArchesInAWheelie) {
  VehicleWorld w(CatalogueEntry(2, 3));
  ASSERT_TRUE(w.errors.empty()) << w.errors[0];
  w.Seconds(1);
  const Transform& body = *w.car.mainBody;
  std::array<Vec3, 4> atRest{};
  for (size_t i = 0; i < 4; ++i)
    atRest[i] = body.InverseTransformPoint(w.car.sideWheels[i]->transform.position());
  w.bike().Wheelie = w.bike().bikeSetting.maxWheelie;
  w.Frames(1);
  ASSERT_GT(w.bike().Wheelie, 20.0f);
  const Vec3 nose = body.TransformPoint({0, 0, 3}) - body.TransformPoint({0, 0, 0});
  ASSERT_GT(nose.y, 1.0f) << "the body is not pitched up";
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(w.car.sideWheels[i]->name);
    const Vec3 inBody = body.InverseTransformPoint(w.car.sideWheels[i]->transform.position());
    EXPECT_LT((inBody - atRest[i]).Length(), 0.05f);
    // Turned with the body too: its axle is the body's x axis.
    EXPECT_GT(Vec3::Dot(w.car.sideWheels[i]->transform.rotation() * Vec3::Right(), body.right()), 0.999f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VisibleWheels,
    testing::Values(WheelCase{1, 1, 0}, WheelCase{1, 15, 1}, WheelCase{2, 3, -1}, WheelCase{3, 10, 1}),
    [](const testing::TestParamInfo<WheelCase>& info) {
      const WheelCase& c = info.param;
      std::string name = "c";
      name.append(std::to_string(c.category)).append("n").append(std::to_string(c.number));
      return name.append(c.steer > 0 ? "Right" : c.steer < 0 ? "Left" : "Straight");
    });

}  // namespace
}  // namespace sw
