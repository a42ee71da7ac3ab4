// The shadow patch lies on what is straight below its object, past the object's own body: as big
// and as dark as set while the object rests, larger and fainter as it rises, along a slope it
// lies on, and gone beyond its reach.
#include <cmath>

#include "platform/physics/GroundShadow.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace sw {
namespace {

using test::PhysicsScene;

TEST(GroundShadowTest, LiesOnWhatIsBelowLargerAndFainterHigherUp) {
  PhysicsScene s;
  s.Ground(0);
  GameObject* slope = s.StaticBox("Slope", {40, 0, 0}, {10, 1, 10});
  slope->transform.localRotation = Quat::Euler(0, 0, 20);
  // A kinematic box (its own collider in the way of the cast) that rests with its origin 0.5 m up.
  GameObject* thing = s->CreateObject("Thing");
  thing->AddComponent<BoxCollider>()->size = {2, 1, 4};
  auto* body = thing->AddComponent<Rigidbody>();
  body->SetKinematic(true);
  thing->transform.localPosition = {0, 0.5f, 0};
  auto* shadow = thing->AddComponent<GroundShadow>();
  s.Steps(2);
  ASSERT_NE(shadow->patch(), nullptr);
  const struct {
    Vec3 at;
    bool shown;
    float groundY;  // where the patch lies (before its lift)
    float growth;   // its size over the resting one
  } cases[] = {
      {{0, 0.5f, 0}, true, 0, 1},
      {{0, 5.5f, 0}, true, 0, 1 + 5 * shadow->spread},
      {{0, 12.5f, 0}, true, 0, 1 + 12 * shadow->spread},
      {{0, 40, 0}, false, 0, 0},  // beyond its reach
  };
  const Vec3 rest = shadow->patch()->transform.localScale;
  EXPECT_NEAR(rest.x, 2 * 1.15f, 1e-4f);  // the body's box, a little wider
  EXPECT_NEAR(rest.z, 4 * 1.1f, 1e-4f);
  float last = 2;
  for (const auto& c : cases) {
    thing->transform.localPosition = c.at;
    s.Steps(2);
    GameObject* patch = shadow->patch();
    EXPECT_EQ(shadow->shown(), c.shown) << c.at.y;
    if (!c.shown) {
      EXPECT_EQ(shadow->opacity(), 0) << c.at.y;
      continue;
    }
    EXPECT_NEAR(patch->transform.localPosition.y, c.groundY + 0.03f, 1e-3f) << c.at.y;
    EXPECT_NEAR(patch->transform.localScale.x / rest.x, c.growth, 1e-3f) << c.at.y;
    EXPECT_LT(shadow->opacity(), last) << c.at.y;
    if (c.growth == 1) {
      EXPECT_NEAR(shadow->opacity(), shadow->darkness, 1e-4f);
    }
    last = shadow->opacity();
  }
  // Over the slope it lies along it.
  thing->transform.localPosition = {40, 4, 0};
  s.Steps(2);
  ASSERT_TRUE(shadow->shown());
  const Vec3 up = shadow->patch()->transform.localRotation * Vec3::Up();
  EXPECT_NEAR(std::acos(std::clamp(up.y, -1.0f, 1.0f)) * 57.29578f, 20, 0.5f);
  // Switched off with its object, and gone with it.
  thing->SetActive(false);
  EXPECT_FALSE(shadow->shown());
  thing->SetActive(true);
  s.Steps(1);
  EXPECT_TRUE(shadow->shown());
  s->Destroy(thing);
  s.Steps(2);
  EXPECT_EQ(s->Find("Thing.GroundShadow"), nullptr);
}

}  // namespace
}  // namespace sw
