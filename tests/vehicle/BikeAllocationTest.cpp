// The drive step and the frame update allocate nothing once each wheel's skid effect exists and
// each sound has played once (an audio source makes its device voice on its first play). Heap
// allocations are counted by replacing operator new for this program; only the span of the
// vehicle's own callbacks is counted, between two gate components that run before and after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "vehicle/VehicleWorld.h"

namespace {
bool gArmed = false;
bool gInside = false;
long gAllocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (gArmed && gInside) ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace sw {
namespace {

// Opens or closes the counted span; one runs before the vehicle's components, one after.
class AllocationGate : public Component {
  SW_COMPONENT(AllocationGate)
 public:
  bool opens = false;
  void FixedUpdate() override { gInside = opens; }
  void Update() override { gInside = opens; }
};

TEST(BikeAllocation, DrivingBrakingBoostingAndFlyingAllocateNothingAfterWarmUp) {
  test::VehicleWorld w(test::CatalogueEntry(3, 1), {}, [](Engine& en, bool vehicleBuilt) {
    en.CreateObject(vehicleBuilt ? "GateClose" : "GateOpen")->AddComponent<AllocationGate>()->opens =
        !vehicleBuilt;
  });
  // The same run twice: the first makes both skid effects and plays every sound once.
  auto lap = [&] {
    w.Throttle(1);
    w.SteerInput(0);
    w.Seconds(5);
    w.SteerInput(0.7f);
    w.Seconds(1);
    w.Boost(true);
    w.Seconds(1.5);
    EXPECT_TRUE(w.bike().shifting);
    w.Boost(false);
    w.Handbrake(true);
    w.Seconds(0.5);
    w.Throttle(-1);
    w.Seconds(0.5);
    w.Handbrake(false);
    w.Seconds(1);
    w.root().SetPosition(w.root().position() + Vec3{0, 6, 0});
    w.Throttle(1);
    w.Steps(2);
    EXPECT_FALSE(w.bike().wheels[1].collider->isGrounded());
    w.Seconds(2);  // landing
  };
  lap();
  ASSERT_NE(w.bike().Particle[0], nullptr);
  ASSERT_NE(w.bike().Particle[1], nullptr);
  gAllocations = 0;
  gArmed = true;
  lap();
  gArmed = false;
  EXPECT_EQ(gAllocations, 0);
  EXPECT_TRUE(w.bike().wheels[1].collider->isGrounded());
}

}  // namespace
}  // namespace sw
