/*
 * Tunes particle systems into ready effects and assembles some of them into objects. Each preset
 * first calls Reset and then writes only what differs from the defaults, so it can be applied to a
 * used system. Presets with a rate emit steadily, those with burstOnEnable fire once per switching
 * on. BuildExplosion and BuildJumpEffect hang such systems under one root through Child, so the
 * caller handles a single object.
 */
#include "platform/render/ParticlePresets.h"

namespace sw::particles {

namespace {

// Every field a preset may set, back to the plain defaults first, so presets do not depend on
// what a system had before.
ParticleSystem& Reset(ParticleSystem& ps) {
  // The defaults are read from a fresh system, so a changed default in the class applies here too.
  // A field that a preset starts to set needs its line below, or its value would survive into the
  // next preset. `playing` is not touched: a stopped system stays stopped.
  ParticleSystem plain;
  ps.emissionEnabled = plain.emissionEnabled;
  ps.rateOverTime = plain.rateOverTime;
  ps.startColor = plain.startColor;
  ps.startSize = plain.startSize;
  ps.startLifetime = plain.startLifetime;
  ps.startSpeed = plain.startSpeed;
  ps.shapeAngle = plain.shapeAngle;
  ps.blend = plain.blend;
  ps.sizeSpread = plain.sizeSpread;
  ps.lifetimeSpread = plain.lifetimeSpread;
  ps.speedSpread = plain.speedSpread;
  ps.sizeAtBirth = plain.sizeAtBirth;
  ps.sizeAtDeath = plain.sizeAtDeath;
  ps.endColor = plain.endColor;
  ps.fadeIn = plain.fadeIn;
  ps.gravityModifier = plain.gravityModifier;
  ps.drag = plain.drag;
  ps.stretch = plain.stretch;
  ps.shape = plain.shape;
  ps.shapeRadius = plain.shapeRadius;
  ps.simulationSpace = plain.simulationSpace;
  ps.maxParticles = plain.maxParticles;
  ps.burstOnEnable = plain.burstOnEnable;
  return ps;
}

// Takes a plain function pointer, so only presets without a colour parameter fit; SkidSmoke and
// Dust do not.
GameObject* Child(Engine& engine, Transform* parent, const char* name, void (*preset)(ParticleSystem&)) {
  GameObject* go = engine.CreateObject(name, parent);
  preset(*go->AddComponent<ParticleSystem>());
  return go;
}

}  // namespace

void SkidSmoke(ParticleSystem& ps, const Color& color) {
  Reset(ps);
  // A particle lives at most 1.3 * 1.2 = 1.56 seconds, so this rate keeps about 110 alive, well
  // under the limit of 250. Raising rate or lifetime means checking maxParticles as well.
  ps.rateOverTime = 70;
  ps.startColor = color;
  ps.startSize = 0.8f;
  ps.sizeSpread = {0.7f, 1.3f};
  ps.sizeAtBirth = 0.5f;
  // Factors of the particle's own start size: an average puff grows from 0.8 * 0.5 = 0.4 to 0.8 *
  // 2.6 = 2.08.
  ps.sizeAtDeath = 2.6f;
  ps.startLifetime = 1.3f;
  ps.lifetimeSpread = {0.7f, 1.2f};
  ps.startSpeed = 0.9f;
  ps.speedSpread = {0.4f, 1.4f};
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 0.3f;
  ps.gravityModifier = -0.06f;
  ps.drag = 2.0f;
  ps.fadeIn = 0.15f;
  ps.maxParticles = 250;
}

void Dust(ParticleSystem& ps, const Color& color) {
  Reset(ps);
  ps.rateOverTime = 60;
  ps.startColor = color;
  ps.startSize = 0.9f;
  ps.sizeSpread = {0.7f, 1.3f};
  ps.sizeAtBirth = 0.6f;
  ps.sizeAtDeath = 2.6f;
  ps.startLifetime = 1.0f;
  ps.lifetimeSpread = {0.7f, 1.2f};
  ps.startSpeed = 1.6f;
  ps.speedSpread = {0.5f, 1.3f};
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 0.25f;
  // Positive, so dust sinks slowly at about 0.8 m/s², while the skid smoke rises.
  ps.gravityModifier = 0.08f;
  ps.drag = 2.5f;
  ps.fadeIn = 0.1f;
  ps.maxParticles = 300;
}

void BoostFlame(ParticleSystem& ps) {
  Reset(ps);
  // With neither rate nor burst nothing is born until the caller sets rateOverTime or calls Emit.
  ps.rateOverTime = 0;
  ps.blend = ParticleBlend::Additive;
  ps.simulationSpace = ParticleSpace::Local;
  ps.startColor = {0.6f, 0.8f, 1, 0.9f};
  ps.endColor = {0.25f, 0.5f, 1, 0};
  ps.startSize = 0.45f;
  ps.sizeSpread = {0.8f, 1.2f};
  ps.sizeAtBirth = 1.0f;
  ps.sizeAtDeath = 0.35f;
  ps.startLifetime = 0.3f;
  ps.lifetimeSpread = {0.7f, 1.2f};
  ps.startSpeed = 5;
  ps.speedSpread = {0.8f, 1.2f};
  ps.shapeAngle = 5;
  ps.shapeRadius = 0.04f;
  // At the start speed of 5 this draws a particle 0.3 long; it shortens as drag slows it.
  ps.stretch = 0.06f;
  ps.drag = 2.0f;
  ps.fadeIn = 0.05f;
  ps.maxParticles = 200;
}

void ExplosionFireball(ParticleSystem& ps) {
  Reset(ps);
  ps.rateOverTime = 0;
  // OnEnable queues the burst and the next Update reports it as born. With a rate of 0 nothing
  // follows until the system is switched off and on again.
  ps.burstOnEnable = 30;
  ps.blend = ParticleBlend::Additive;
  ps.startColor = {1, 0.6f, 0.2f, 0.5f};
  ps.endColor = {0.8f, 0.45f, 0.3f, 0};
  ps.startSize = 1.7f;
  ps.sizeSpread = {0.7f, 1.3f};
  ps.sizeAtBirth = 0.6f;
  ps.sizeAtDeath = 1.8f;
  ps.startLifetime = 0.8f;
  ps.lifetimeSpread = {0.6f, 1.2f};
  ps.startSpeed = 4.5f;
  ps.speedSpread = {0.3f, 1.2f};
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 0.6f;
  ps.gravityModifier = -0.1f;
  ps.drag = 3.5f;
  ps.fadeIn = 0.02f;
  ps.maxParticles = 200;
}

void ExplosionSmoke(ParticleSystem& ps) {
  Reset(ps);
  ps.rateOverTime = 0;
  ps.burstOnEnable = 30;
  // Blend and endColor keep the defaults from Reset: the smoke covers what is behind it and fades
  // out in its own colour.
  ps.startColor = {0.2f, 0.18f, 0.17f, 0.85f};
  ps.startSize = 1.8f;
  ps.sizeSpread = {0.7f, 1.3f};
  ps.sizeAtBirth = 0.6f;
  ps.sizeAtDeath = 2.6f;
  // Up to 2.4 * 1.3 = 3.12 seconds, so smoke remains after the fireball, whose particles last at
  // most 0.96.
  ps.startLifetime = 2.4f;
  ps.lifetimeSpread = {0.7f, 1.3f};
  ps.startSpeed = 2.4f;
  ps.speedSpread = {0.4f, 1.2f};
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 0.8f;
  ps.gravityModifier = -0.12f;
  ps.drag = 1.8f;
  ps.fadeIn = 0.08f;
  ps.maxParticles = 200;
}

void ExplosionSparks(ParticleSystem& ps) {
  Reset(ps);
  ps.rateOverTime = 0;
  ps.burstOnEnable = 70;
  ps.blend = ParticleBlend::Additive;
  ps.startColor = {1, 0.85f, 0.45f, 1};
  ps.endColor = {1, 0.5f, 0.2f, 0};
  ps.startSize = 0.1f;
  ps.sizeSpread = {0.7f, 1.3f};
  ps.sizeAtBirth = 1;
  ps.sizeAtDeath = 0.6f;
  ps.startLifetime = 1.0f;
  ps.lifetimeSpread = {0.5f, 1.3f};
  ps.startSpeed = 11;
  ps.speedSpread = {0.5f, 1.3f};
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 0.3f;
  // Full gravity and little drag let the sparks fly in arcs, unlike the fireball and smoke, which
  // rise.
  ps.gravityModifier = 1;
  ps.drag = 0.6f;
  ps.stretch = 0.04f;
  ps.fadeIn = 0;
  ps.maxParticles = 300;
}

void JumpEffect(ParticleSystem& ps) {
  Reset(ps);
  ps.rateOverTime = 90;
  ps.blend = ParticleBlend::Additive;
  ps.startColor = {0.75f, 0.95f, 1, 1};
  ps.endColor = {0.5f, 0.8f, 1, 0};
  ps.startSize = 0.2f;
  ps.sizeSpread = {0.7f, 1.3f};
  ps.sizeAtBirth = 1;
  ps.sizeAtDeath = 0.5f;
  ps.startLifetime = 0.6f;
  ps.lifetimeSpread = {0.7f, 1.2f};
  ps.startSpeed = 6;
  ps.speedSpread = {0.7f, 1.2f};
  // A ring spreads in the emitter's x-y plane, which stands upright on an unturned object;
  // BuildJumpEffect therefore turns it.
  ps.shape = ParticleShape::Ring;
  ps.shapeRadius = 1.6f;
  ps.stretch = 0.1f;
  ps.drag = 1.0f;
  ps.fadeIn = 0.1f;
  ps.maxParticles = 300;
}

void JumpGlitter(ParticleSystem& ps) {
  Reset(ps);
  ps.rateOverTime = 50;
  ps.blend = ParticleBlend::Additive;
  ps.startColor = {1, 0.95f, 0.7f, 1};
  ps.endColor = {1, 0.8f, 0.4f, 0};
  ps.startSize = 0.16f;
  ps.sizeSpread = {0.5f, 1.5f};
  ps.sizeAtBirth = 1.2f;
  ps.sizeAtDeath = 0.2f;
  ps.startLifetime = 1.2f;
  ps.lifetimeSpread = {0.6f, 1.2f};
  // Slow particles born throughout a wide ball hang around the object instead of streaming from
  // it.
  ps.startSpeed = 0.4f;
  ps.speedSpread = {0.5f, 1.5f};
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 2.0f;
  ps.gravityModifier = -0.04f;
  ps.drag = 0.5f;
  ps.fadeIn = 0.2f;
  ps.maxParticles = 200;
}

void CoinSparkle(ParticleSystem& ps) {
  Reset(ps);
  ps.rateOverTime = 0;
  ps.burstOnEnable = 24;
  ps.blend = ParticleBlend::Additive;
  ps.startColor = {1, 0.85f, 0.3f, 1};
  ps.endColor = {1, 0.6f, 0.2f, 0};
  ps.startSize = 0.22f;
  ps.sizeSpread = {0.6f, 1.4f};
  ps.sizeAtBirth = 1;
  ps.sizeAtDeath = 0.2f;
  ps.startLifetime = 0.6f;
  ps.lifetimeSpread = {0.6f, 1.2f};
  ps.startSpeed = 2.5f;
  ps.speedSpread = {0.5f, 1.2f};
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 0.3f;
  ps.gravityModifier = 0.4f;
  ps.drag = 1.5f;
  ps.stretch = 0.03f;
  ps.fadeIn = 0;
  // Room for four bursts of 24 at once when the system is triggered again quickly.
  ps.maxParticles = 100;
}

GameObject* BuildExplosion(Engine& engine, Transform* parent, const std::string& name) {
  GameObject* root = engine.CreateObject(name, parent);
  // Off before its parts exist, so building it sets nothing off.
  root->SetActive(false);
  Child(engine, &root->transform, "Fireball", ExplosionFireball);
  Child(engine, &root->transform, "Smoke", ExplosionSmoke);
  Child(engine, &root->transform, "Sparks", ExplosionSparks);
  // Returned switched off: the caller places it and switches it on to set it off.
  return root;
}

GameObject* BuildJumpEffect(Engine& engine, Transform* parent, const std::string& name) {
  // Not switched off here, unlike an explosion, and both parts have a steady rate, so a caller who
  // wants it quiet at first must see to that.
  GameObject* root = engine.CreateObject(name, parent);
  GameObject* ring = Child(engine, &root->transform, "Ring", JumpEffect);
  ring->transform.localRotation = Quat::Euler(-90, 0, 0);  // the ring lies flat round the vehicle
  Child(engine, &root->transform, "Glitter", JumpGlitter);
  return root;
}

}  // namespace sw::particles
