// The particle looks as a table: a row left at its defaults is the engine's plain system, and
// every preset gives a live system, whatever it held, the same fields as a fresh one.
#include <gtest/gtest.h>

#include <set>

#include "core/ParticlePresets.h"

namespace sw::particles {
namespace {

// Both tests below compare systems through this helper, so a field left out here goes unchecked in
// each of them. The checks are EXPECT rather than ASSERT, so one run reports every field that
// differs, and the trace adds which look was being applied.
void ExpectSameFields(const ParticleSystem& a, const ParticleSystem& b, std::string_view what) {
  SCOPED_TRACE(std::string(what));
  EXPECT_EQ(a.emissionEnabled, b.emissionEnabled);
  EXPECT_EQ(a.rateOverTime, b.rateOverTime);
  EXPECT_EQ(a.startColor, b.startColor);
  EXPECT_EQ(a.startSize, b.startSize);
  EXPECT_EQ(a.startLifetime, b.startLifetime);
  EXPECT_EQ(a.startSpeed, b.startSpeed);
  EXPECT_EQ(a.playing, b.playing);
  EXPECT_EQ(a.shapeAngle, b.shapeAngle);
  EXPECT_EQ(a.blend, b.blend);
  for (auto [x, y] : {std::pair{a.sizeSpread, b.sizeSpread}, std::pair{a.lifetimeSpread, b.lifetimeSpread},
                      std::pair{a.speedSpread, b.speedSpread}}) {
    EXPECT_EQ(x.min, y.min);
    EXPECT_EQ(x.max, y.max);
  }
  EXPECT_EQ(a.sizeAtBirth, b.sizeAtBirth);
  EXPECT_EQ(a.sizeAtDeath, b.sizeAtDeath);
  EXPECT_EQ(a.endColor, b.endColor);
  EXPECT_EQ(a.fadeIn, b.fadeIn);
  EXPECT_EQ(a.gravityModifier, b.gravityModifier);
  EXPECT_EQ(a.drag, b.drag);
  EXPECT_EQ(a.stretch, b.stretch);
  EXPECT_EQ(a.shape, b.shape);
  EXPECT_EQ(a.shapeRadius, b.shapeRadius);
  EXPECT_EQ(a.simulationSpace, b.simulationSpace);
  EXPECT_EQ(a.maxParticles, b.maxParticles);
  EXPECT_EQ(a.burstOnEnable, b.burstOnEnable);
}

TEST(ParticleLooks, ARowLeftAtItsDefaultsIsThePlainSystem) {
  const ParticleSystem plain;
  ParticleSystem applied;
  // The target already holds the defaults, so this catches a Look default that disagrees with
  // ParticleSystem's own. A field that Apply never writes would still match here; the next test is
  // the one that exposes it.
  Apply(applied, Look{});
  ExpectSameFields(applied, plain, "default row");
}

TEST(ParticleLooks, EveryPresetRetunesALiveSystemAsAFreshOne) {
  std::set<std::string_view> names;
  for (const Look& look : Looks()) {
    names.insert(look.name);
    ParticleSystem fresh;
    Apply(fresh, look);
    ParticleSystem live;
    // Leftovers from an earlier use. If Apply skipped rateOverTime, live would keep 999 while
    // fresh held its default, and the comparison would fail. A leftover equal to the value in
    // fresh would hide such a skip, hence the unlikely numbers.
    live.emissionEnabled = false;
    live.rateOverTime = 999;
    live.startColor = {0.1f, 0.2f, 0.3f, 0.4f};
    live.shapeAngle = 80;
    live.blend = ParticleBlend::Additive;
    live.sizeSpread = live.lifetimeSpread = live.speedSpread = {3, 4};
    live.sizeAtBirth = live.sizeAtDeath = 7;
    live.endColor = {0.5f, 0.5f, 0.5f, 0.5f};
    live.fadeIn = 0.9f;
    live.gravityModifier = 5;
    live.drag = 9;
    live.stretch = 9;
    live.shape = ParticleShape::Ring;
    live.shapeRadius = 9;
    live.simulationSpace = ParticleSpace::Local;
    live.maxParticles = 3;
    live.burstOnEnable = 7;
    Apply(live, look);
    ExpectSameFields(live, fresh, look.name);
  }
  // The set drops repeats, so two rows sharing a name leave it smaller than the table.
  EXPECT_EQ(names.size(), Looks().size()) << "a name is listed twice";
  // The loop goes through the rows without using Preset, so the link from enum value to row is
  // checked here, at two presets.
  EXPECT_EQ(LookOf(Preset::SkidSmoke).name, "SkidSmoke");
  EXPECT_EQ(LookOf(Preset::CoinSparkle).name, "CoinSparkle");
}

}  // namespace
}  // namespace sw::particles
