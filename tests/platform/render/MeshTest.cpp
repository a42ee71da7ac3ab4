// The mesh builders: well-formed, faces turned outwards, the road's markings where a driver
// expects them; materials and render settings as lighting code uses them.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/EngineFixture.h"

namespace sw::test {
namespace {

// One row of the table below. The test calls make itself, so each case builds its own mesh; min
// and max are the corners its bounds must have, and name becomes part of the test's name, so it
// must be unique and hold only letters and digits.
struct Built {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  Vec3 min, max;
  bool convex;  // every face turned away from the centre
};

class MeshBuilders : public ::testing::TestWithParam<Built> {};

TEST_P(MeshBuilders, AreWellFormedWithFacesTurnedOut) {
  auto mesh = GetParam().make();
  // Both checks are fatal: the loop below indexes the arrays straight from the mesh, and an empty
  // mesh would pass it with nothing checked.
  ASSERT_TRUE(mesh->Valid());
  ASSERT_GT(mesh->triangleCount(), 0u);
  MeshBounds b = mesh->bounds();
  for (auto [got, want] : {std::pair{b.min, GetParam().min}, std::pair{b.max, GetParam().max}}) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
  }
  Vec3 centre = b.Centre();
  for (size_t t = 0; t < mesh->triangleCount(); ++t) {
    uint32_t i0 = mesh->indices[t * 3], i1 = mesh->indices[t * 3 + 1], i2 = mesh->indices[t * 3 + 2];
    const Vec3 &a = mesh->positions[i0], &p1 = mesh->positions[i1], &p2 = mesh->positions[i2];
    Vec3 n = Vec3::Cross(p1 - a, p2 - a);
    // The cross product is as long as twice the triangle's area, so below this limit its direction
    // is only rounding noise. Such triangles are skipped, not failed.
    if (n.SqrLength() < 1e-12f) continue;
    // The winding agrees with the normals the lighting uses.
    EXPECT_GT(Vec3::Dot(n, mesh->normals[i0]), 0) << GetParam().name << " triangle " << t;
    // Facing away from the middle of the bounds is a fair test only for convex shapes; one made of
    // separate parts can have a correct face that looks back towards that middle.
    if (GetParam().convex) {
      EXPECT_GE(Vec3::Dot(n, (a + p1 + p2) / 3 - centre), -1e-5f) << GetParam().name << " triangle " << t;
    }
  }
}

// The bounds also pin where each shape has its origin: the box is centred, so a width of 2 gives x
// from -1 to 1, while the ramp stands on y = 0 and starts at z = 0. The barrier reaches 0.06 past
// both ends of its 10 m.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshBuilders,
    ::testing::Values(Built{"box", [] { return meshes::Box({2, 1, 4}); }, {-1, -0.5f, -2}, {1, 0.5f, 2}, true},
                      Built{"cylinder", [] { return meshes::CylinderX(0.3f, 0.8f, 16); }, {-0.15f, -0.4f, -0.4f},
                            {0.15f, 0.4f, 0.4f}, true},
                      Built{"ramp", [] { return meshes::Ramp(8, 12, 2.6f); }, {-4, 0, 0}, {4, 2.6f, 12}, true},
                      Built{"coin", [] { return meshes::CoinDisc(1, 0.1f, 16); }, {-0.5f, -0.5f, -0.05f},
                            {0.5f, 0.5f, 0.05f}, false},
                      Built{"barrier", [] { return meshes::Barrier(10, 1); }, {-0.06f, 0, -0.06f}, {0.06f, 1, 10.06f},
                            false},
                      Built{"road", [] { return meshes::RoadStrip(300, 10); }, {-5, 0, 0}, {5, 0, 300}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The colour of the road surface at (x, z), from the triangle under it.
Color SurfaceAt(const Mesh& m, float x, float z) {
  for (size_t t = 0; t < m.triangleCount(); ++t) {
    const Vec3& a = m.positions[m.indices[t * 3]];
    const Vec3& b = m.positions[m.indices[t * 3 + 1]];
    const Vec3& c = m.positions[m.indices[t * 3 + 2]];
    // Seen from above, with y ignored: the sign tells on which side of the line from p to q the
    // point lies. From (0, 0) to (1, 0), the point (0, 1) gives 1.
    auto side = [&](const Vec3& p, const Vec3& q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
    float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    // Either winding is accepted, and a point on a shared edge goes to the first triangle found.
    // Only the first corner's colour is read, so a triangle must have one colour throughout.
    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return m.colors[m.indices[t * 3]];
  }
  // This does not end the test: the caller gets a default colour and goes on to its next probe.
  ADD_FAILURE() << "no road at " << x << ", " << z;
  return {};
}

TEST(RoadStrip, EdgeLinesRunThroughAndTheCentreLineIsDashed) {
  // The colours compared below come from these same markings, but the probe positions are fixed
  // numbers, so a change to the default dashes or lines means moving the probes too.
  RoadMarkings k;
  auto road = meshes::RoadStrip(100, 10, k);
  struct Probe {
    float x, z;
    bool paint;
  } probes[] = {
      {0, 1.5f, true},          // in the first dash
      {0, 5.0f, false},         // in the gap after it
      {0, 7.5f + 1, true},      // the next dash
      {4.68f, 50, true},        // the right edge line
      {-4.68f, 50, true},       // the left edge line
      {2.5f, 50, false},        // a lane
      {4.9f, 50, false},        // the shoulder outside the line
  };
  for (const Probe& p : probes) {
    Color c = SurfaceAt(*road, p.x, p.z);
    EXPECT_EQ(c == k.paint, p.paint) << "at x " << p.x << ", z " << p.z;
    // The second check catches a third colour: off the paint it would pass the line above and fail
    // here.
    EXPECT_EQ(c == k.asphalt, !p.paint) << "at x " << p.x << ", z " << p.z;
  }
}

TEST(Mesh, MarkChangedFillsWhatIsMissingAndCountsVersions) {
  Mesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // In this order the face points up: (0, 0, 1) cross (1, 0, 0) is (0, 1, 0).
  m.indices = {0, 2, 1};
  EXPECT_FALSE(m.Valid());
  uint32_t v = m.version();
  m.MarkChanged();
  EXPECT_TRUE(m.Valid());
  EXPECT_GT(m.version(), v);
  // MarkChanged is not called again, so Valid has to judge the arrays as they are now.
  m.indices.push_back(7);
  EXPECT_FALSE(m.Valid()) << "an index out of range and a broken triangle";
}

TEST(Material, NamedPropertiesAndTheBuiltInOnes) {
  Material m;
  EXPECT_EQ(m.GetFloat("_Exposure", 1.5f), 1.5f);
  // Asking with a fallback must not create the property.
  EXPECT_FALSE(m.HasProperty("_Exposure"));
  m.SetFloat("_Exposure", 1.3f);
  m.SetFloat("_Exposure", 0.4f);
  EXPECT_EQ(m.GetFloat("_Exposure"), 0.4f);
  m.SetColor("_Tint", {0.11f, 0.11f, 0.11f, 1});
  EXPECT_EQ(m.GetColor("_Tint"), (Color{0.11f, 0.11f, 0.11f, 1}));
  // These names reach the material's own fields, so code using either the name or the field sees
  // one value.
  m.SetColor("_Color", {1, 0, 0, 1});
  EXPECT_EQ(m.color, (Color{1, 0, 0, 1}));
  m.SetColor("_EmissionColor", {0, 1, 0, 1});
  EXPECT_EQ(m.emission, (Color{0, 1, 0, 1}));
  m.SetFloat("_Glossiness", 0.9f);
  EXPECT_EQ(m.glossiness, 0.9f);
  EXPECT_TRUE(m.HasProperty("_Tint"));
  EXPECT_FALSE(m.HasProperty("_Other"));
}

TEST(RenderSettings, OnePerSceneMadeWhenMissing) {
  TestEngine e;
  EXPECT_EQ(RenderSettings::Find(*e), nullptr);
  RenderSettings& made = RenderSettings::Ensure(*e);
  EXPECT_EQ(&RenderSettings::Ensure(*e), &made);
  EXPECT_EQ(RenderSettings::Find(*e), &made);
  // The component still exists here; Find passes over it because its object is switched off.
  made.gameObject().SetActive(false);
  EXPECT_EQ(RenderSettings::Find(*e), nullptr);
}

}  // namespace
}  // namespace sw::test
