// An obstacle crash on a real vehicle with its rider: the rider is thrown off (or already lies
// there), the vehicle is marked crashed, the rider's rest countdown starts, the failure panel
// follows a second later and the fallen rider freezes after three.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SaveKeys.h"
#include "level/CheckCollider.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/scene/EngineFixture.h"
#include "support/TestContent.h"
#include "vehicle/BikeAnimation.h"
#include "vehicle/BikeControl.h"
#include "vehicle/RiderBuilder.h"
#include "vehicle/VehicleBuilder.h"

namespace sw {
namespace {

struct CrashCase {
  const char* name;
  bool riderSeated;  // false: already thrown off by an earlier crash
};

TEST(CheckColliderCrashTest, AnObstacleEndsTheRunAndThrowsTheRiderOff) {
  const CrashCase cases[] = {{"rider seated", true}, {"rider already off", false}};
  for (const CrashCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestEngine e;
    auto physics = std::make_unique<PhysicsWorld>(*e);
    VehicleParts car;
    std::vector<std::string> errors;
    GameObject* player = nullptr;
    GameObject* levelFail = nullptr;
    CheckCollider* referee = nullptr;
    e->RegisterScene("InGame", [&](Engine& en) {
      GameObject* road = en.CreateObject("Road");
      road->tag = "street";
      road->AddComponent<BoxCollider>()->size = {200, 1, 400};
      road->transform.localPosition = {0, -0.5f, 0};
      const VehicleSpec* entry = test::Content().vehicles.Find(1, 1);
      ASSERT_NE(entry, nullptr);
      car = VehicleBuilder::Build(en, *entry, {}, errors);
      auto* existing = car.root->GetComponentInChildren<BikeAnimation>(true);
      player = existing ? &existing->gameObject() : BuildRider(en, *car.root, *car.mainBody, errors);
      levelFail = en.CreateObject("LevelFail");
      levelFail->SetActive(false);
      referee = car.root->AddComponent<CheckCollider>();
      referee->LevelFail = levelFail;
    });
    ASSERT_TRUE(e->LoadSceneNow("InGame"));
    ASSERT_TRUE(errors.empty()) << errors[0];
    BikeAnimation* rider = player->GetComponent<BikeAnimation>();
    ASSERT_NE(rider, nullptr);
    e.Seconds(1);  // settle on the road
    if (!c.riderSeated) player->transform.SetParent(nullptr);

    GameObject* wall = e->CreateObject("Wall");
    wall->tag = "Obstacle";
    const Vec3 at = car.root->transform.position();
    wall->transform.localPosition = {at.x, 0.4f, at.z + 6};
    wall->AddComponent<BoxCollider>()->size = {12, 0.8f, 0.3f};
    car.body->SetVelocity(car.root->transform.forward() * 10.0f);
    for (int i = 0; i < 120 && !referee->Yes; ++i) e.Frames(1);
    ASSERT_TRUE(referee->Yes) << "the wall was never hit";
    EXPECT_EQ(player->transform.parent(), nullptr);
    EXPECT_TRUE(car.control->crash);
    EXPECT_GT(rider->timer, rider->RestTime - 0.1f);
    EXPECT_FALSE(player->GetComponent<Animator>()->enabled());
    EXPECT_TRUE(referee->IsInvoking("FalseDoll"));
    EXPECT_FALSE(levelFail->activeSelf());
    e.Seconds(1.1);
    EXPECT_TRUE(levelFail->activeSelf());
    e.Seconds(2);
    // Frozen: no collider under the rider is on.
    std::vector<Collider*> colliders;
    player->GetComponentsInChildren<Collider>(colliders, true);
    EXPECT_FALSE(colliders.empty());
    for (Collider* col : colliders) EXPECT_FALSE(col->enabled()) << col->gameObject().name;
    physics.reset();
    e.engine.reset();
  }
}

}  // namespace
}  // namespace sw
