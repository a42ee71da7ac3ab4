// The vehicle template: what the builder puts in the scene, what it reports missing, and that
// every vehicle of the catalogue drives.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "vehicle/VehicleWorld.h"

namespace sw {
namespace {

using test::Catalogue;
using test::CatalogueEntry;
using test::VehicleWorld;

// Builds catalogue vehicles through VehicleWorld and checks both the parts the builder hands back
// and the way the result drives. The VehicleWorld constructor loads the scene and builds the
// vehicle, so a test can inspect w.car and w.errors at once; input such as Throttle shows its
// effect only as frames are run. The single-vehicle tests cover wiring, missing references,
// templates built switched off and the shared BikeControl::instance, while the last test drives
// one catalogue entry per case.
TEST(VehicleBuilder, BuildsAPlayerVehicleTheControllerCanDrive) {
  const VehicleSpec& entry = CatalogueEntry(1, 1);
  VehicleWorld w(entry);
  EXPECT_TRUE(w.errors.empty());
  VehicleParts& p = w.car;
  EXPECT_EQ(p.root->tag, "Player");
  EXPECT_EQ(w.engine().FindWithTag("Player"), p.root);
  EXPECT_FLOAT_EQ(p.body->mass(), entry.mass);
  EXPECT_EQ(BikeControl::instance, p.control);
  EXPECT_TRUE(p.control->drivable());
  EXPECT_EQ(p.control->reposition_point, w.repositionPoint);
  EXPECT_EQ(p.control->bikeSetting.LimitForwardSpeed, entry.bike.LimitForwardSpeed);
  EXPECT_EQ(p.control->bikeSetting.gears, entry.bike.gears);
  EXPECT_TRUE(p.control->activeControl);
  EXPECT_EQ(p.control->controlMode, ControlMode::simple);

  // Two physics wheels on the centre line at the wheel base; four visible ones at the track.
  for (const char* name : {"wheelFrontWheelCollider", "wheelBackWheelCollider"}) {
    Transform* t = p.root->transform.Find(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_NE(t->gameObject().GetComponent<WheelCollider>(), nullptr);
    EXPECT_EQ(t->localPosition.x, 0.0f);
  }
  // The difference is taken along world z, so it equals the axle offset only while the vehicle
  // still faces along that axis, as it does straight after the build.
  EXPECT_NEAR(p.wheelFront->position().z - p.root->transform.position().z, entry.model.frontAxleZ, 1e-3f);
  EXPECT_NEAR(p.wheelBack->position().z - p.root->transform.position().z, entry.model.rearAxleZ, 1e-3f);
  for (Transform* wheel : {p.wheelFront, p.wheelBack}) {
    auto* crashCollider = wheel->gameObject().GetComponent<SphereCollider>();
    ASSERT_NE(crashCollider, nullptr);
    EXPECT_FALSE(crashCollider->enabled());
    EXPECT_FLOAT_EQ(crashCollider->radius, entry.wheel.Radius);
  }
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_NE(p.sideWheels[i], nullptr);
    float x = p.sideWheels[i]->transform.localPosition.x;
    // The absolute value lets one check serve both sides: a track of 1.6 puts each wheel 0.8 from
    // the centre line.
    EXPECT_FLOAT_EQ(std::fabs(x), entry.model.track / 2);
    EXPECT_EQ(p.sideWheels[i]->GetComponent<Collider>(), nullptr);  // decoration only
    EXPECT_NE(p.sideWheels[i]->GetComponent<ModelPart>(), nullptr);
  }

  // Paint, lights and sounds as the scene and the feedback need them.
  ASSERT_NE(p.paintPart, nullptr);
  EXPECT_TRUE(p.paintPart->GetComponent<ModelPart>()->paintSlot);
  EXPECT_EQ(p.paintPart->GetComponent<ModelPart>()->color, entry.model.bodyColor);
  EXPECT_EQ(p.brakeLights.size(), 2u);
  ASSERT_NE(p.headlights, nullptr);
  EXPECT_FALSE(p.headlights->activeSelf());
  std::vector<Light*> heads;
  // The headlights are switched off at this point, so the search has to include inactive objects
  // to reach the two lamps.
  p.headlights->GetComponentsInChildren(heads, true);
  EXPECT_EQ(heads.size(), 2u);
  for (Light* l : heads) EXPECT_EQ(l->type, LightType::Spot);
  ASSERT_NE(p.skidTemplate, nullptr);
  EXPECT_FALSE(p.skidTemplate->activeSelf());
  EXPECT_NE(p.skidTemplate->GetComponent<ParticleSystem>(), nullptr);
  const BikeSounds& s = p.control->bikeSounds;
  for (AudioSource* loop : {s.IdleEngine, s.LowEngine, s.HighEngine}) {
    EXPECT_TRUE(loop->loop);
    EXPECT_TRUE(loop->isPlaying());
  }
  EXPECT_FALSE(s.nitro->isPlaying());
  std::vector<std::string> tags;
  for (const HitGround& h : p.control->bikeSetting.hitGround) tags.push_back(h.tag);
  // Comparing whole vectors fixes the number and the order of the ground entries as well as their
  // tags.
  EXPECT_EQ(tags, (std::vector<std::string>{"street", "Ground"}));
  ASSERT_NE(p.riderMount, nullptr);
  EXPECT_EQ(p.riderMount->parent(), p.mainBody);

  // At rest on the road, level, nothing but the wheels touching.
  w.Seconds(2);
  EXPECT_GT(w.Up(), 0.999f);
  EXPECT_LT(w.body().velocity().Length(), 0.05f);
  EXPECT_TRUE(w.front().isGrounded());
  EXPECT_TRUE(w.rear().isGrounded());
}

// Each case breaks one thing through the adjust hook and expects exactly one error, which must
// contain both the vehicle's name and the field's path. A second error caused by the same gap
// would fail the case.
TEST(VehicleBuilder, ReportsEveryMissingReferenceNamingTheVehicleAndTheField) {
  struct Case {
    const char* field;
    std::function<void(BikeControl&)> drop;
    // Tells what the vehicle can do without from what stops it: losing the nitro sound leaves it
    // drivable, losing the front wheel or having a gear list of one entry does not.
    bool drivable;
  };
  const Case cases[] = {
      {"bikeSetting.MainBody", [](BikeControl& b) { b.bikeSetting.MainBody = nullptr; }, true},
      {"bikeWheels.wheels.wheelFront", [](BikeControl& b) { b.bikeWheels.wheels.wheelFront = nullptr; },
       false},
      {"bikeWheels.wheels.AxleBack", [](BikeControl& b) { b.bikeWheels.wheels.AxleBack = nullptr; }, true},
      {"bikeSounds.nitro", [](BikeControl& b) { b.bikeSounds.nitro = nullptr; }, true},
      {"bikeParticles.shiftParticle2", [](BikeControl& b) { b.bikeParticles.shiftParticle2 = nullptr; },
       true},
      {"bikeSetting.gears", [](BikeControl& b) { b.bikeSetting.gears = {3}; }, false},
  };
  const VehicleSpec& entry = CatalogueEntry(2, 4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // Fresh options and a fresh world for each case keep one case's damage out of the next.
    VehicleBuildOptions o;
    o.adjust = c.drop;
    VehicleWorld w(entry, o);
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_NE(w.errors[0].find(entry.name), std::string::npos) << w.errors[0];
    EXPECT_NE(w.errors[0].find(c.field), std::string::npos) << w.errors[0];
    EXPECT_EQ(w.bike().drivable(), c.drivable);
    // It never takes the game down: it drives if it can, and stands if it cannot.
    w.Throttle(1);
    w.Boost(true);
    w.Seconds(3);
    if (c.drivable)
      EXPECT_GT(w.bike().speed, 20.0f);
    else
      EXPECT_EQ(w.bike().speed, 0.0f);
  }
}

TEST(VehicleBuilder, TheFirstControllerOfTheCurrentSceneIsTheInstance) {
  VehicleWorld w(CatalogueEntry(3, 2));
  BikeControl* first = w.car.control;
  EXPECT_EQ(BikeControl::instance, first);
  std::vector<std::string> errors;
  // The second vehicle joins the same scene while the first still exists, so it must not take over
  // the instance.
  VehicleParts second = VehicleBuilder::Build(w.engine(), CatalogueEntry(3, 3), {}, errors);
  EXPECT_EQ(BikeControl::instance, first);
  // A restart builds the scene anew: the old controller goes, the new one takes the place.
  w.engine().LoadScene("InGame");
  // The requested load is carried out as the frame runs, and the scene callback then refills
  // w.car. After that, first is only compared, never dereferenced.
  w.Frames(1);
  EXPECT_NE(w.car.control, first);
  EXPECT_EQ(BikeControl::instance, w.car.control);
  (void)second;
}

// While the template is off there is neither an instance nor a wheel collider. Both must exist as
// soon as SetActive returns, since no frame is run before the checks.
TEST(VehicleBuilder, ASwitchedOffTemplateSetsItselfUpWhenSwitchedOn) {
  VehicleBuildOptions o;
  o.active = false;
  VehicleWorld w(CatalogueEntry(1, 2), o);
  EXPECT_EQ(BikeControl::instance, nullptr);
  EXPECT_EQ(w.car.root->transform.Find("wheelFrontWheelCollider"), nullptr);
  w.car.root->SetActive(true);
  EXPECT_EQ(BikeControl::instance, w.car.control);
  EXPECT_TRUE(w.bike().drivable());
  w.Throttle(1);
  w.Seconds(2);
  EXPECT_GT(w.bike().speed, 20.0f);
}

TEST(VehicleBuilder, ACopyOfATemplateDrivesOnItsOwnParts) {
  VehicleBuildOptions o;
  o.active = false;
  VehicleWorld w(CatalogueEntry(3, 4), o);
  GameObject* copy = w.engine().Instantiate(*w.car.root);
  // Placed before it is switched on, so the copy sets itself up where it will drive. It stands 20
  // to the side of the template, at the same height and still on the road, which reaches 200 each
  // way.
  copy->transform.SetPosition({20, copy->transform.position().y, 0});
  copy->SetActive(true);
  auto* bike = copy->GetComponent<BikeControl>();
  ASSERT_NE(bike, nullptr);
  ASSERT_TRUE(bike->drivable());
  // Every reference points into the copy, none back into the template.
  for (Transform* t :
       {bike->bikeSetting.MainBody, bike->bikeWheels.wheels.wheelFront, bike->bikeWheels.wheels.AxleBack,
        bike->wheels[0].collider ? &bike->wheels[0].collider->transform() : nullptr})
    ASSERT_TRUE(t && t->root() == &copy->transform);
  EXPECT_EQ(&bike->bikeSounds.nitro->transform().root()->gameObject(), copy);
  EXPECT_EQ(bike->myRigidbody, copy->GetComponent<Rigidbody>());
  w.Throttle(1);
  w.Seconds(3);
  // Speed is read from the copy, because w.bike() still means the switched-off template.
  EXPECT_GT(bike->speed, 20.0f);
  EXPECT_EQ(w.car.root->transform.Find("wheelFrontWheelCollider"), nullptr);  // the template stays unset
}

// ---------------------------------------------------------------- the whole catalogue

class EveryVehicle : public test::EachCatalogueVehicle {};

TEST_P(EveryVehicle, DrivesForwardOnFlatGroundWithoutFlipping) {
  const VehicleSpec& entry = this->entry();
  SCOPED_TRACE(entry.name);
  VehicleWorld w(entry);
  // The message is evaluated only when the assertion fails, so errors[0] is not touched on an
  // empty list.
  ASSERT_TRUE(w.errors.empty()) << w.errors[0];
  w.Seconds(1);
  ASSERT_GT(w.Up(), 0.999f);
  const Vec3 start = w.root().position();
  w.Throttle(1);
  float minUp = 1;
  // Running 300 frames one at a time, five seconds at 60 a second, records the worst tilt on the
  // way. A vehicle that tips and recovers would pass a check made only at the end.
  for (int i = 0; i < 5 * 60; ++i) {
    w.Frames(1);
    minUp = std::min(minUp, w.Up());
  }
  const Vec3 moved = w.root().position() - start;
  EXPECT_GT(moved.z, 20.0f);
  EXPECT_LT(std::fabs(moved.x), 1.0f);
  EXPECT_GT(minUp, 0.99f);
  EXPECT_GT(w.bike().speed, 45.0f);
  EXPECT_GE(w.bike().currentGear, 1);
  EXPECT_TRUE(w.rear().isGrounded());
}

// Range leaves out its upper end, so the indexes are 0 to 34. The bound has to follow the
// catalogue's size: entry() fails a case whose index is not there.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryVehicle, testing::Range(0, 35), test::CatalogueVehicleName);

}  // namespace
}  // namespace sw
