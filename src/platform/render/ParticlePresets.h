// Ready-made looks for the game's particle effects. Each one sets every field that matters for its
// look on a system the caller made, so a preset can also re-tune a live system.
#pragma once

#include "platform/render/Effects.h"

namespace sw::particles {

// Thick tyre smoke on asphalt: grows and fades, rises a little. `color` is the smoke's tint
// (the surface may change the start colour later; the fade follows it).
void SkidSmoke(ParticleSystem& ps, const Color& color = {0.82f, 0.82f, 0.85f, 0.7f});
// Brown dust thrown up on dirt and grass: lower, heavier, shorter.
void Dust(ParticleSystem& ps, const Color& color = {0.66f, 0.54f, 0.38f, 0.8f});
// Boost flame at an exhaust: a hot white-blue core going blue, streaky, following the vehicle.
// Emits nothing until the game raises rateOverTime.
void BoostFlame(ParticleSystem& ps);

// The explosion's three layers, each a burst when switched on.
void ExplosionFireball(ParticleSystem& ps);
void ExplosionSmoke(ParticleSystem& ps);
void ExplosionSparks(ParticleSystem& ps);
// The slow-motion jump: streaks flying out in a ring round the vehicle, and glitter about it.
void JumpEffect(ParticleSystem& ps);
void JumpGlitter(ParticleSystem& ps);
// A small golden sparkle when a coin is taken: a burst when switched on, or Emit() more.
void CoinSparkle(ParticleSystem& ps);

// An explosion object (fireball, smoke and sparks as children) under `parent`, switched off:
// switching it on sets it off once more.
GameObject* BuildExplosion(Engine& engine, Transform* parent, const std::string& name = "Explosion");
// The jump effect (ring and glitter as children) under `parent`, switched on.
GameObject* BuildJumpEffect(Engine& engine, Transform* parent, const std::string& name = "JumpEffect");

}  // namespace sw::particles
