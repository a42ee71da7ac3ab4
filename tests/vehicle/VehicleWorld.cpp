/*
 * Puts a vehicle into a drivable test scene and looks up catalogue entries for the tests. The
 * constructor attaches physics, registers the scene callback and loads the scene at once; on every
 * load the callback replaces ground, repositionPoint, errors and car, so pointers kept from before
 * a reload are stale.
 */
#include "vehicle/VehicleWorld.h"

#include "support/TestContent.h"

namespace sw::test {

const VehicleCatalogue& Catalogue() { return Content().vehicles; }

const VehicleSpec& CatalogueEntry(int category, int number) {
  const VehicleSpec* entry = Catalogue().Find(category, number);
  if (!entry) {
    ADD_FAILURE() << "no vehicle " << category << "/" << number << " in the catalogue";
    // Static, so the returned reference stays valid after the call.
    static const VehicleSpec fallback;
    return fallback;
  }
  return *entry;
}

VehicleWorld::VehicleWorld(const VehicleSpec& entry, VehicleBuildOptions options, SceneExtra extra)
    : spec_(entry), options_(std::move(options)), extra_(std::move(extra)) {
  physics = std::make_unique<PhysicsWorld>(*e);  // it serves the engine from now on
  // Reloading the scene builds everything anew, as a level restart does.
  e->RegisterScene("InGame", [this](Engine& en) {
    ground = en.CreateObject("Road");
    ground->tag = "street";
    auto* box = ground->AddComponent<BoxCollider>();
    box->size = {400, 1, 4000};
    // The box is 1 high and centred at -0.5, which puts the road surface at y = 0; along z it runs
    // from -1000 to 3000.
    ground->transform.localPosition = {0, -0.5f, 1000};
    GameObject* point = en.CreateObject("RepositionPoint");
    point->transform.localPosition = {5, 1, 40};
    point->transform.SetEulerAngles({0, 90, 0});
    repositionPoint = &point->transform;
    if (extra_) extra_(en, false);
    // Copied on each load, because the default reposition point belongs to the scene being built.
    VehicleBuildOptions options = options_;
    if (!options.repositionPoint) options.repositionPoint = repositionPoint;
    errors.clear();
    car = VehicleBuilder::Build(en, spec_, options, errors);
    if (extra_) extra_(en, true);
  });
  std::vector<std::string> sceneErrors;
  EXPECT_TRUE(e->LoadSceneNow("InGame", &sceneErrors)) << (sceneErrors.empty() ? "" : sceneErrors[0]);
}

VehicleWorld::~VehicleWorld() {
  // The world goes first; the objects then simply leave physics.
  physics.reset();
  e.engine.reset();
}

void VehicleWorld::Steps(int n) {
  // Aiming half a step short absorbs rounding in the clock: for n = 2 the target is 1.5 steps
  // ahead, passed only by the second step.
  const double target = e->time().fixedTime() + n * Time::kFixedDeltaTime - Time::kFixedDeltaTime * 0.5;
  while (e->time().fixedTime() < target) e.Frames(1);
}

void VehicleWorld::Tap(const char* key) {
  e->input().SetKey(key, true);
  e.Frames(1);
  e->input().SetKey(key, false);
  e.Frames(1);
}

void VehicleWorld::SetSpeed(float speedUnits) { body().SetVelocity(root().forward() * (speedUnits / 5.0f)); }

const VehicleSpec& EachCatalogueVehicle::entry() const {
  const auto& all = Catalogue().all();
  // A negative parameter becomes a huge index here and fails the bounds check.
  const auto index = static_cast<size_t>(GetParam());
  if (index < all.size()) return all[index];
  ADD_FAILURE() << "no vehicle " << GetParam() << " in a catalogue of " << all.size();
  return all.front();
}

std::string CatalogueVehicleName(const testing::TestParamInfo<int>& info) {
  const auto& all = Catalogue().all();
  std::string name = "missing";
  if (static_cast<size_t>(info.param) >= all.size()) return name.append(std::to_string(info.param));
  const VehicleSpec& s = all[static_cast<size_t>(info.param)];
  name = "c";
  return name.append(std::to_string(s.category)).append("n").append(std::to_string(s.number));
}

}  // namespace sw::test
