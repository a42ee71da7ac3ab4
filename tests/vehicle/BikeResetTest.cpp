// Putting the vehicle back: placements on a road or checkpoint point, and righting it after it
// has lain overturned for three seconds.
#include <gtest/gtest.h>

#include "vehicle/VehicleWorld.h"

namespace sw {
namespace {

using test::CatalogueEntry;
using test::VehicleWorld;

// Ticks the overturn watch once a frame, as a control of the scene would, and notes the righting.
class OverturnWatch : public Component {
  SW_COMPONENT(OverturnWatch)
 public:
  BikeControl* bike = nullptr;
  float rightedAt = -1;
  Vec3 before, after;
  Quat rotationAfter;

  void Update() override {
    Vec3 p = bike->transform().position();
    float t0 = bike->resetTime;
    bike->ResetCar();
    if (rightedAt < 0 && bike->resetTime < t0) {
      rightedAt = engine().time().timeSinceLevelLoad();
      before = p;
      after = bike->transform().position();
      rotationAfter = bike->transform().rotation();
    }
  }
};

TEST(BikeReset, OverturnedAtRestIsRightedAfterThreeSecondsUnlessACheckpointIsSet) {
  for (bool checkpoint : {false, true}) {
    SCOPED_TRACE(checkpoint ? "with spawn_point" : "without spawn_point");
    VehicleWorld w(CatalogueEntry(3, 1));
    if (checkpoint) w.bike().spawn_point = w.repositionPoint;
    // Crashed, nothing holds the roll: laid on its side it stays there.
    w.bike().crash = true;
    w.root().SetRotation(Quat::Euler(0, 0, 90));
    w.root().SetPosition({0, CatalogueEntry(3, 1).model.bodyWidth * 0.5f + 0.3f, 0});
    w.Seconds(1.5);
    ASSERT_LT(w.bike().speed, 5.0f);
    ASSERT_GT(w.root().eulerAngles().z, 60.0f);
    ASSERT_LT(w.root().eulerAngles().z, 300.0f);
    w.bike().resetTime = 0;
    auto* watch = w.engine().CreateObject("Watch")->AddComponent<OverturnWatch>();
    watch->bike = &w.bike();
    const float start = w.engine().time().timeSinceLevelLoad();
    w.Seconds(3.5);
    if (checkpoint) {
      EXPECT_LT(watch->rightedAt, 0.0f);
      EXPECT_GT(w.bike().resetTime, 3.3f);
      continue;
    }
    ASSERT_GE(watch->rightedAt, 0.0f);
    EXPECT_GT(watch->rightedAt - start, 3.0f);
    EXPECT_LT(watch->rightedAt - start, 3.2f);
    EXPECT_NEAR(watch->after.y - watch->before.y, 3.0f, 1e-4f);
    EXPECT_NEAR(watch->after.x, watch->before.x, 1e-4f);
    EXPECT_LT(Quat::Angle(watch->rotationAfter, Quat::Identity()), 0.01f);  // upright, facing +z
  }
}

TEST(BikeReset, TheWatchIgnoresAMovingOrFrozenVehicle) {
  VehicleWorld w(CatalogueEntry(3, 1));
  w.Seconds(0.5);
  w.root().SetRotation(Quat::Euler(0, 0, 90));  // on its side, as the watch reads it
  w.bike().speed = 5;                           // at the threshold
  w.bike().ResetCar();
  EXPECT_EQ(w.bike().resetTime, 0.0f);
  w.bike().speed = 0;
  w.body().SetKinematic(true);
  w.bike().ResetCar();
  EXPECT_EQ(w.bike().resetTime, 0.0f);
  w.body().SetKinematic(false);
  w.bike().ResetCar();
  EXPECT_GT(w.bike().resetTime, 0.0f);
}

TEST(BikeReset, PlacementsPutTheVehicleOnTheirPointAndFreezeItForEightFrames) {
  struct Case {
    const char* operation;
    bool checkpoint;
  };
  for (const Case c : {Case{"resetCarPosition", false}, Case{"resetCar_at_CheckPoint", true}}) {
    SCOPED_TRACE(c.operation);
    VehicleWorld w(CatalogueEntry(3, 1));
    GameObject* save = w.engine().CreateObject("SavePoint");
    save->transform.localPosition = {-6, 2, 80};
    save->transform.SetEulerAngles({0, 270, 0});
    w.bike().spawn_point = &save->transform;
    Transform& target = c.checkpoint ? save->transform : *w.repositionPoint;
    w.Throttle(1);
    ASSERT_TRUE(w.RunUntil([&] { return w.bike().speed > 100; }, 10.0));
    w.Throttle(0);
    w.bike().resetTime = 2;
    ASSERT_TRUE(w.bike().CallOperation(c.operation));
    EXPECT_EQ(w.bike().speed, 0.0f);
    EXPECT_EQ(w.bike().currentGear, 0);
    EXPECT_EQ(w.bike().accel, 0.0f);
    EXPECT_EQ(w.bike().resetTime, c.checkpoint ? 0.0f : 2.0f);
    int frozen = 0;
    while (w.body().isKinematic() && frozen < 20) {
      EXPECT_NEAR((w.root().position() - target.position()).Length(), 0.0f, 1e-4f);
      EXPECT_LT(Quat::Angle(w.root().rotation(), target.rotation()), 0.01f);
      w.Frames(1);
      ++frozen;
    }
    EXPECT_EQ(frozen, 8);
    // Released at rest: it drops onto the road but does not fly off with its old speed.
    w.Steps(2);
    const Vec3 v = w.body().velocity();
    EXPECT_LT(Vec3(v.x, 0, v.z).Length(), 0.5f);
    EXPECT_LT(Quat::Angle(w.root().rotation(), target.rotation()), 1.0f);
  }
}

TEST(BikeReset, ASecondPlacementDoesNotExtendTheFirstFreeze) {
  VehicleWorld w(CatalogueEntry(3, 1));
  w.Frames(30);
  w.bike().resetCarPosition();
  w.Frames(4);
  w.bike().resetCarPosition();
  w.Frames(3);
  EXPECT_TRUE(w.body().isKinematic());
  w.Frames(1);  // the first routine's eighth frame
  EXPECT_FALSE(w.body().isKinematic());
}

TEST(BikeReset, PlacementWithoutItsPointDoesNothing) {
  VehicleWorld w(CatalogueEntry(3, 1));
  w.Frames(30);
  const Vec3 p = w.root().position();
  w.bike().resetCar_at_CheckPoint();  // no spawn_point in the scene
  EXPECT_FALSE(w.body().isKinematic());
  EXPECT_EQ(w.root().position(), p);
}

}  // namespace
}  // namespace sw
