// The looks of the game's particle effects, one row of a table each. Applying a row sets every
// tunable field of a system the caller made (the ones the row leaves out back to the engine's
// plain defaults), so a preset also re-tunes a live system.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/render/Effects.h"

namespace sw::particles {

enum class Preset : uint8_t {
  SkidSmoke,          // thick tyre smoke on asphalt: grows and fades, rises a little
  Dust,               // brown dust thrown up on dirt and grass: lower, heavier, shorter
  BoostFlame,         // a hot white-blue core going blue at an exhaust, streaky, following the
                      // vehicle; emits nothing until the game raises rateOverTime
  ExplosionFireball,  // the explosion's three layers, each a burst when switched on
  ExplosionSmoke,
  ExplosionSparks,
  JumpEffect,         // the slow-motion jump: streaks flying out in a ring round the vehicle
  JumpGlitter,        // and glitter about it
  CoinSparkle,        // a small golden sparkle when a coin is taken: a burst when switched on
};

// The tunable fields of a ParticleSystem; the defaults are the system's own.
struct Look {
  std::string_view name;
  bool emissionEnabled = true;
  float rateOverTime = 10.0f;
  Color startColor;
  float startSize = 0.3f;
  float startLifetime = 1.0f;
  float startSpeed = 1.0f;
  float shapeAngle = 15.0f;
  ParticleBlend blend = ParticleBlend::Alpha;
  ParticleSpread sizeSpread, lifetimeSpread, speedSpread;
  float sizeAtBirth = ParticleSystem::kSizeByBlend;
  float sizeAtDeath = ParticleSystem::kSizeByBlend;
  Color endColor{1, 1, 1, 0};
  float fadeIn = 0.1f;
  float gravityModifier = 0;
  float drag = 1.5f;
  float stretch = 0;
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0;
  ParticleSpace simulationSpace = ParticleSpace::World;
  int maxParticles = 1000;
  int burstOnEnable = 0;
};

// Every row, in the order of Preset.
std::span<const Look> Looks();
const Look& LookOf(Preset preset);

void Apply(ParticleSystem& ps, const Look& look);
inline void Apply(ParticleSystem& ps, Preset preset) { Apply(ps, LookOf(preset)); }

// An explosion object (fireball, smoke and sparks as children) under `parent`, switched off:
// switching it on sets it off once more.
GameObject* BuildExplosion(Engine& engine, Transform* parent, const std::string& name = "Explosion");
// The jump effect (ring and glitter as children) under `parent`, switched on.
GameObject* BuildJumpEffect(Engine& engine, Transform* parent, const std::string& name = "JumpEffect");

}  // namespace sw::particles
