// A headless engine with real physics, a flat "street" ground and one vehicle from the
// catalogue, driven through the engine's input as a player would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/scene/EngineFixture.h"
#include "vehicle/BikeControl.h"
#include "vehicle/VehicleBuilder.h"
#include "content/VehicleCatalogue.h"

namespace sw::test {

// The shipped catalogue, loaded once through the game's loader; a load failure fails the calling
// test with the reason.
const VehicleCatalogue& Catalogue();
const VehicleSpec& CatalogueEntry(int category, int number);

// A test for each catalogue vehicle, by its index: entry() is the vehicle (an index past the
// catalogue fails the test and gives the first). CatalogueVehicleName names a case "c1n5".
class EachCatalogueVehicle : public testing::TestWithParam<int> {
 protected:
  const VehicleSpec& entry() const;
};
std::string CatalogueVehicleName(const testing::TestParamInfo<int>& info);

class VehicleWorld {
 public:
  // `extra` adds objects to the scene, before the vehicle (false) and after it (true).
  using SceneExtra = std::function<void(Engine&, bool vehicleBuilt)>;
  explicit VehicleWorld(const VehicleSpec& entry, VehicleBuildOptions options = {}, SceneExtra extra = {});
  ~VehicleWorld();

  Engine& engine() { return *e; }
  BikeControl& bike() { return *car.control; }
  Rigidbody& body() { return *car.body; }
  Transform& root() { return car.root->transform; }
  WheelCollider& front() { return *bike().wheels[0].collider; }
  WheelCollider& rear() { return *bike().wheels[1].collider; }

  void Frames(int n) { e.Frames(n); }
  void Seconds(double s) { e.Seconds(s); }
  // Runs frames until exactly `n` more physics steps have run.
  void Steps(int n);

  void Throttle(float v) { e->input().SetAxis("Vertical", v); }
  void SteerInput(float v) { e->input().SetAxis("Horizontal", v); }
  void Handbrake(bool on) { e->input().SetButton("Jump", on); }
  void Boost(bool on) { e->input().SetKey("left shift", on); }
  // Taps a key for one frame.
  void Tap(const char* key);
  // Puts the body at `speedUnits` (5 x m/s) along its forward direction.
  void SetSpeed(float speedUnits);
  // Runs frames until `done` or `maxSeconds` of game time; true when `done` was reached.
  template <class F>
  bool RunUntil(F done, double maxSeconds) {
    int frames = static_cast<int>(maxSeconds * 60.0);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      e.Frames(1);
    }
    return done();
  }

  float Up() { return root().up().y; }

  const VehicleSpec spec_;
  const VehicleBuildOptions options_;
  const SceneExtra extra_;
  TestEngine e;
  std::unique_ptr<PhysicsWorld> physics;
  VehicleParts car;
  std::vector<std::string> errors;
  GameObject* ground = nullptr;
  Transform* repositionPoint = nullptr;
};

}  // namespace sw::test
