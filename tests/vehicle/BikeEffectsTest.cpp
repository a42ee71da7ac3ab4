// What the player sees and hears of the drive: brake lights, engine loops, boost sound and
// flames, skid effects by surface, spinning wheels and axles on the suspension.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Mathf.h"
#include "vehicle/VehicleWorld.h"

namespace sw {
namespace {

using test::CatalogueEntry;
using test::VehicleWorld;

// Each row gets a fresh vehicle, so no brightness carries over from the row before. Only the
// standing row skips the run-up; the other three start above speed 80, so that 25 steps of braking
// or coasting are judged on a vehicle that was really moving.
TEST(BikeEffects, BrakeLightsGlowWhileStandingOrBrakingAndDarkenUnderThrottle) {
  struct Case {
    const char* name;
    float throttle;
    bool handbrake;
    bool lit;
  };
  const Case cases[] = {
      {"standing in first", 0, false, true},
      {"braking by throttle", -1, false, true},
      {"driving", 1, false, false},
      {"handbrake alone while moving", 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleWorld w(CatalogueEntry(3, 1));
    ASSERT_FALSE(w.bike().bikeLights.brakeLights.empty());
    // Comparing with a std::string matches the text; two bare char pointers would only compare
    // addresses.
    if (c.name != std::string("standing in first")) {
      w.Throttle(1);
      ASSERT_TRUE(w.RunUntil([&] { return w.bike().speed > 80; }, 10.0));
    } else {
      // A vehicle at rest would otherwise sit in gear 0, so first gear is set by hand to get the
      // row's state.
      w.bike().currentGear = 1;
    }
    w.Throttle(c.throttle);
    w.Handbrake(c.handbrake);
    // Each step closes a tenth of the gap, and 0.9^25 is about 0.072. A light rising from 0 to 8
    // reaches 7.43, and one fading from 8 at that rate would be at 0.57. Both bounds below are
    // that tight: after 24 steps the values would be 7.36 and 0.64, and both checks would fail.
    w.Steps(25);
    // Confirms that the row's state still holds after the 25 steps. An unlit row must still be
    // rolling, because a standing vehicle lights its brake lights.
    ASSERT_TRUE(c.lit ? (w.bike().accel < 0 || w.bike().speed < 1) : w.bike().speed > 1);
    for (Light* l : w.bike().bikeLights.brakeLights) {
      if (c.lit)
        EXPECT_GT(l->intensity, 7.4f);  // 8 x (1 - 0.9^25)
      else
        EXPECT_LT(l->intensity, 0.6f);
    }
  }
}

TEST(BikeEffects, EngineLoopsMixForIdleInGearZeroAndForThrottleInGear) {
  struct Case {
    const char* name;
    bool manual;
    bool drive;
    float idle, low, high;  // volumes after the mix settles
  };
  const Case cases[] = {
      {"reverse gear at rest", false, false, 1, 0.5f, 0},
      {"neutral at rest", true, false, 1, 0.5f, 0},
      {"pulling in gear", false, true, -1, 0, 1},  // idle follows the pitch
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleBuildOptions o;
    if (c.manual) o.adjust = [](BikeControl& b) { b.bikeSetting.automaticGear = false; };
    VehicleWorld w(CatalogueEntry(3, 1), o);
    BikeSounds& s = w.bike().bikeSounds;
    // The three volumes start well away from every settled value in the table, so a mix that never
    // ran cannot pass.
    s.IdleEngine->volume = 0.2f;
    s.LowEngine->volume = 0.9f;
    s.HighEngine->volume = 0.7f;
    if (c.drive) {
      w.Throttle(1);
      // An upshift lifts the low loop for a while, so the sample waits until no shift is running;
      // otherwise the expected low volume of 0 would not hold.
      ASSERT_TRUE(w.RunUntil([&] { return w.bike().speed > 30 && w.bike().shiftTime == 0; }, 10.0));
      w.Steps(5);
    } else {
      w.Seconds(2);
    }
    EXPECT_EQ(w.bike().currentGear == 0, !c.drive);
    if (c.idle >= 0) {
      EXPECT_NEAR(s.IdleEngine->volume, c.idle, 0.01f);
    }
    EXPECT_NEAR(s.LowEngine->volume, c.low, 0.01f);
    EXPECT_NEAR(s.HighEngine->volume, c.high, 0.01f);
    EXPECT_TRUE(s.IdleEngine->isPlaying());
    EXPECT_TRUE(s.HighEngine->isPlaying());
    if (c.drive) {
      EXPECT_GT(w.bike().Pitch, 1.2f);
      EXPECT_FLOAT_EQ(s.HighEngine->pitch, w.bike().Pitch);
      EXPECT_FLOAT_EQ(s.LowEngine->pitch, w.bike().Pitch);
      EXPECT_GE(s.IdleEngine->volume, 0.0f);
    }
  }
}

TEST(BikeEffects, GearChangesPlayTheSwitchSoundAndHoldTheLowLoop) {
  VehicleWorld w(CatalogueEntry(3, 1));
  w.Throttle(1);
  ASSERT_TRUE(w.RunUntil([&] { return w.bike().currentGear == 1; }, 1.0));
  EXPECT_TRUE(w.bike().bikeSounds.switchGear->isPlaying());
  ASSERT_TRUE(w.RunUntil([&] { return w.bike().currentGear == 2; }, 10.0));
  // An upshift holds the low loop for ten steps.
  EXPECT_GT(w.bike().shiftTime, 0.0f);
  float lowBefore = w.bike().bikeSounds.LowEngine->volume;
  w.Steps(3);
  EXPECT_GT(w.bike().bikeSounds.LowEngine->volume, lowBefore);
  // With the three steps above this makes 13, past the ten-step hold, so shiftTime must have run
  // out to exactly zero.
  w.Steps(10);
  EXPECT_EQ(w.bike().shiftTime, 0.0f);
}

TEST(BikeEffects, SkidEffectsFollowTheBrakeTheWheelAndTheSurface) {
  struct Case {
    const char* name;
    const char* surface;
    float throttle;
    bool handbrake;
    bool frontEmits, rearEmits;
    bool skidClip;  // the surface's skid sound, else its rolling sound
    float volume;   // < 0: speed / 60
  };
  const Case cases[] = {
      {"handbrake alone", "street", 0, true, false, true, true, -1},
      {"handbrake with back held", "street", -1, true, true, true, true, -1},
      {"back alone, no side slip", "street", -1, false, false, false, false, 0},
      {"rolling on dirt", "Ground", 1, false, true, true, false, 0.5f},
      {"rolling on the street", "street", 1, false, false, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleWorld w(CatalogueEntry(3, 1));
    w.ground->tag = c.surface;
    const HitGround* surface = nullptr;
    // The expected colour and clips come from the vehicle's own surface list, looked up by the tag
    // just given to the ground. A tag without an entry leaves the pointer null, and the assertion
    // then ends the whole test, later rows included.
    for (const HitGround& h : w.bike().bikeSetting.hitGround)
      if (h.tag == c.surface) surface = &h;
    ASSERT_NE(surface, nullptr);
    w.Throttle(1);
    ASSERT_TRUE(w.RunUntil([&] { return w.bike().speed > 30; }, 10.0));
    w.Throttle(c.throttle);
    w.Handbrake(c.handbrake);
    // Only the row rolling on the street gets 60 steps. The others are read after three, while a
    // braking vehicle is still faster than the 5 required below.
    w.Steps(c.volume == 0 && c.throttle > 0 ? 60 : 3);
    ASSERT_GT(w.bike().speed, 5.0f);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i == 0 ? "front" : "rear");
      GameObject* fx = w.bike().Particle[static_cast<size_t>(i)];
      ASSERT_NE(fx, nullptr);
      EXPECT_EQ(fx->name, "WheelParticle");
      EXPECT_TRUE(fx->activeInHierarchy());
      EXPECT_EQ(fx->transform.parent(), &w.root());
      auto* ps = fx->GetComponent<ParticleSystem>();
      auto* src = fx->GetComponent<AudioSource>();
      ASSERT_NE(ps, nullptr);
      ASSERT_NE(src, nullptr);
      EXPECT_EQ(ps->emissionEnabled, i == 0 ? c.frontEmits : c.rearEmits);
      // Checked before the skip below, so the surface's brake colour is expected even on a wheel
      // that emits nothing and on one that merely rolls.
      EXPECT_EQ(ps->startColor, surface->brakeColor);
      bool emits = i == 0 ? c.frontEmits : c.rearEmits;
      // Clip and volume are compared only for an emitting wheel. The rows with volume 0 emit on
      // neither wheel, so their 0 serves only to choose the step count above.
      if (!emits) continue;
      EXPECT_EQ(src->clip, c.skidClip ? surface->brakeSound : surface->groundSound);
      // A speed of 30 gives 0.5, and from 60 upwards the volume stays at 1.
      float volume = c.volume < 0 ? Mathf::Clamp(w.bike().speed / 60, 0, 1) : c.volume;
      EXPECT_NEAR(src->volume, volume, 0.01f);
      EXPECT_TRUE(src->isPlaying());
    }
    EXPECT_EQ(w.bike().Particle[2], nullptr);
    EXPECT_EQ(w.bike().Particle[3], nullptr);
  }
}

TEST(BikeEffects, WheelsRestOnTheGroundAndTheirAxlesDropWhenContactIsLost) {
  VehicleWorld w(CatalogueEntry(2, 1));
  w.Seconds(1.5);
  const float travel = w.bike().bikeWheels.setting.Distance;
  const float r = w.bike().bikeWheels.setting.Radius;
  for (const WheelComponent& wc : w.bike().wheels) {
    // The visible wheel sits on the road: the axle follows the suspension onto it.
    EXPECT_NEAR(wc.wheel->position().y - r, 0.0f, 0.03f);
    EXPECT_GE(wc.axle->localPosition.y, wc.startPos.y - travel);
    EXPECT_LE(wc.axle->localPosition.y, wc.startPos.y + travel);
  }
  w.Throttle(1);
  w.Seconds(1);
  // Lifted 20 units, the wheels are still far out of reach of the road two steps later.
  w.root().SetPosition(w.root().position() + Vec3{0, 20, 0});
  w.Steps(2);
  for (size_t i = 0; i < 2; ++i) {
    const WheelComponent& wc = w.bike().wheels[i];
    // The axle must be at full droop at once, with no easing, and only its height may change.
    EXPECT_FLOAT_EQ(wc.axle->localPosition.y, wc.startPos.y - travel);
    EXPECT_FLOAT_EQ(wc.axle->localPosition.x, wc.startPos.x);
    EXPECT_FLOAT_EQ(wc.axle->localPosition.z, wc.startPos.z);
    ASSERT_NE(w.bike().Particle[i], nullptr);
    EXPECT_FALSE(w.bike().Particle[i]->GetComponent<ParticleSystem>()->emissionEnabled);
  }
}

TEST(BikeEffects, InAWheelieTheFrontWheelHangsButTheBodyIsNotPushedDown) {
  VehicleWorld w(CatalogueEntry(3, 1));
  w.Seconds(1);
  const WheelComponent& front = w.bike().wheels[0];
  const float travel = w.bike().bikeWheels.setting.Distance;
  // The front axle has to start above full droop, or the drop checked below would prove nothing.
  ASSERT_GT(front.axle->localPosition.y, front.startPos.y - travel + 0.01f);
  w.bike().Wheelie = 10;  // the frame update eases it back down over several frames
  w.Steps(1);
  ASSERT_GT(w.bike().Wheelie, 0.0f);
  // The collider still touches the road, so the hanging axle comes from the wheelie and not from
  // lost contact.
  EXPECT_TRUE(w.front().isGrounded());
  EXPECT_FLOAT_EQ(front.axle->localPosition.y, front.startPos.y - travel);
  EXPECT_TRUE(w.bike().grounded);  // the rear wheel, processed last
  EXPECT_EQ(w.body().centerOfMass(), w.bike().bikeSetting.shiftCentre);
  EXPECT_FLOAT_EQ(w.body().angularDrag(), 10.0f);
}

TEST(BikeEffects, VisibleWheelsSpinWithTheRpmAndStopUnderTheBrake) {
  VehicleWorld w(CatalogueEntry(3, 1));
  w.Throttle(1);
  w.Seconds(2);
  WheelComponent& rear = w.bike().wheels[1];
  float a0 = rear.rotation;
  w.Steps(1);
  // Revolutions per minute times 6 gives degrees per second. At 100 rpm a step of 0.02 s adds 12
  // degrees, so 355 wraps to 7.
  float expected = Mathf::Repeat(a0 + Time::kFixedDeltaTime * w.rear().rpm() * 6, 360);
  EXPECT_NEAR(rear.rotation, expected, 0.01f);
  EXPECT_LT(Quat::Angle(rear.wheel->localRotation, Quat::Euler(rear.rotation, 0, 0)),
            0.2f);  // acos near 1 is coarse in float
  w.Throttle(0);
  w.Handbrake(true);
  w.Steps(1);
  const float held = w.bike().w_rotate;
  w.Steps(5);
  // Braked, the angle is reset to the held one every step before that step's spin is added, so
  // the visible wheel never runs on with the turns of the steps before.
  const float spin = Time::kFixedDeltaTime * w.rear().rpm() * 6;
  // DeltaAngle measures across the wrap: 359.99 and 0.01 are 0.02 apart, not almost 360.
  EXPECT_NEAR(Mathf::DeltaAngle(Mathf::Repeat(held + spin, 360), rear.rotation), 0.0f, 0.01f);
}

TEST(BikeEffects, BoostSoundAndFlamesFadeInWhileBoostingAndTheSoundStopsAtZero) {
  VehicleWorld w(CatalogueEntry(3, 1));
  AudioSource* nitro = w.bike().bikeSounds.nitro;
  w.Throttle(1);
  ASSERT_TRUE(w.RunUntil([&] { return w.bike().speed > 60 && w.bike().currentGear >= 2; }, 10.0));
  w.Boost(true);
  w.Seconds(1);
  ASSERT_TRUE(w.bike().shifting);
  EXPECT_TRUE(nitro->isPlaying());
  EXPECT_GT(nitro->volume, 0.99f);
  EXPECT_GT(w.bike().bikeParticles.shiftParticle1->rateOverTime, 49.0f);
  EXPECT_GT(w.bike().bikeParticles.shiftParticle2->rateOverTime, 49.0f);
  w.Boost(false);
  int steps = 0;
  // Each step takes off 0.08, so 12 steps remove 0.96 and the thirteenth reaches zero, even from
  // the 0.99 allowed above. The limit of 100 ends the loop if the sound never fades.
  while (nitro->volume > 0 && steps < 100) {
    w.Steps(1);
    ++steps;
    if (nitro->volume > 0) {
      EXPECT_TRUE(nitro->isPlaying());
    }
  }
  // Two fades of 2/s per step: from 1 to 0 in 13 steps.
  EXPECT_EQ(steps, 13);
  EXPECT_EQ(nitro->volume, 0.0f);
  EXPECT_FALSE(nitro->isPlaying());
  EXPECT_LT(w.bike().bikeParticles.shiftParticle1->rateOverTime, 50 * 0.1f);
}

}  // namespace
}  // namespace sw
