/*
 * Holds the fixed table of particle looks and turns its rows into working particle systems. A
 * preset's number picks its row, and the row's values are copied onto a system, either one the
 * caller already has or one made here as a child object. The two builders put such children under
 * a root object and return only the root, which the caller then places and switches. The table is
 * constant and nothing else is kept between calls, so the same preset gives the same settings each
 * time.
 */
#include "core/ParticlePresets.h"

#include <array>

#include "platform/scene/Assert.h"

namespace sw::particles {

namespace {

using enum ParticleBlend;
using enum ParticleShape;
using enum ParticleSpace;

// Rows stand in the order of Preset, because the enum value is the index. Within a row the fields
// must follow their order of declaration in Look, or the designated initialisers do not compile. A
// field left out takes Look's default: BoostFlame names no shape and so is a Cone, narrowed to an
// angle of 5 from the default 15. A negative gravityModifier makes particles rise, as in the smoke
// rows. The rows with burstOnEnable have a rate of 0, so they give one burst and no steady stream.
constexpr std::array kLooks{
    Look{.name = "SkidSmoke", .rateOverTime = 70, .startColor = {0.82f, 0.82f, 0.85f, 0.7f}, .startSize = 0.8f,
         .startLifetime = 1.3f, .startSpeed = 0.9f, .sizeSpread = {0.7f, 1.3f}, .lifetimeSpread = {0.7f, 1.2f},
         .speedSpread = {0.4f, 1.4f}, .sizeAtBirth = 0.5f, .sizeAtDeath = 2.6f, .fadeIn = 0.15f,
         .gravityModifier = -0.06f, .drag = 2.0f, .shape = Sphere, .shapeRadius = 0.3f, .maxParticles = 250},
    Look{.name = "Dust", .rateOverTime = 60, .startColor = {0.66f, 0.54f, 0.38f, 0.8f}, .startSize = 0.9f,
         .startLifetime = 1.0f, .startSpeed = 1.6f, .sizeSpread = {0.7f, 1.3f}, .lifetimeSpread = {0.7f, 1.2f},
         .speedSpread = {0.5f, 1.3f}, .sizeAtBirth = 0.6f, .sizeAtDeath = 2.6f, .fadeIn = 0.1f,
         .gravityModifier = 0.08f, .drag = 2.5f, .shape = Sphere, .shapeRadius = 0.25f, .maxParticles = 300},
    Look{.name = "BoostFlame", .rateOverTime = 0, .startColor = {0.6f, 0.8f, 1, 0.9f}, .startSize = 0.45f,
         .startLifetime = 0.3f, .startSpeed = 5, .shapeAngle = 5, .blend = Additive, .sizeSpread = {0.8f, 1.2f},
         .lifetimeSpread = {0.7f, 1.2f}, .speedSpread = {0.8f, 1.2f}, .sizeAtBirth = 1.0f, .sizeAtDeath = 0.35f,
         .endColor = {0.25f, 0.5f, 1, 0}, .fadeIn = 0.05f, .drag = 2.0f, .stretch = 0.06f, .shapeRadius = 0.04f,
         .simulationSpace = Local, .maxParticles = 200},
    Look{.name = "ExplosionFireball", .rateOverTime = 0, .startColor = {1, 0.6f, 0.2f, 0.5f}, .startSize = 1.7f,
         .startLifetime = 0.8f, .startSpeed = 4.5f, .blend = Additive, .sizeSpread = {0.7f, 1.3f},
         .lifetimeSpread = {0.6f, 1.2f}, .speedSpread = {0.3f, 1.2f}, .sizeAtBirth = 0.6f, .sizeAtDeath = 1.8f,
         .endColor = {0.8f, 0.45f, 0.3f, 0}, .fadeIn = 0.02f, .gravityModifier = -0.1f, .drag = 3.5f,
         .shape = Sphere, .shapeRadius = 0.6f, .maxParticles = 200, .burstOnEnable = 30},
    Look{.name = "ExplosionSmoke", .rateOverTime = 0, .startColor = {0.2f, 0.18f, 0.17f, 0.85f}, .startSize = 1.8f,
         .startLifetime = 2.4f, .startSpeed = 2.4f, .sizeSpread = {0.7f, 1.3f}, .lifetimeSpread = {0.7f, 1.3f},
         .speedSpread = {0.4f, 1.2f}, .sizeAtBirth = 0.6f, .sizeAtDeath = 2.6f, .fadeIn = 0.08f,
         .gravityModifier = -0.12f, .drag = 1.8f, .shape = Sphere, .shapeRadius = 0.8f, .maxParticles = 200,
         .burstOnEnable = 30},
    Look{.name = "ExplosionSparks", .rateOverTime = 0, .startColor = {1, 0.85f, 0.45f, 1}, .startSize = 0.1f,
         .startLifetime = 1.0f, .startSpeed = 11, .blend = Additive, .sizeSpread = {0.7f, 1.3f},
         .lifetimeSpread = {0.5f, 1.3f}, .speedSpread = {0.5f, 1.3f}, .sizeAtBirth = 1, .sizeAtDeath = 0.6f,
         .endColor = {1, 0.5f, 0.2f, 0}, .fadeIn = 0, .gravityModifier = 1, .drag = 0.6f, .stretch = 0.04f,
         .shape = Sphere, .shapeRadius = 0.3f, .maxParticles = 300, .burstOnEnable = 70},
    Look{.name = "JumpEffect", .rateOverTime = 90, .startColor = {0.75f, 0.95f, 1, 1}, .startSize = 0.2f,
         .startLifetime = 0.6f, .startSpeed = 6, .blend = Additive, .sizeSpread = {0.7f, 1.3f},
         .lifetimeSpread = {0.7f, 1.2f}, .speedSpread = {0.7f, 1.2f}, .sizeAtBirth = 1, .sizeAtDeath = 0.5f,
         .endColor = {0.5f, 0.8f, 1, 0}, .fadeIn = 0.1f, .drag = 1.0f, .stretch = 0.1f, .shape = Ring,
         .shapeRadius = 1.6f, .maxParticles = 300},
    Look{.name = "JumpGlitter", .rateOverTime = 50, .startColor = {1, 0.95f, 0.7f, 1}, .startSize = 0.16f,
         .startLifetime = 1.2f, .startSpeed = 0.4f, .blend = Additive, .sizeSpread = {0.5f, 1.5f},
         .lifetimeSpread = {0.6f, 1.2f}, .speedSpread = {0.5f, 1.5f}, .sizeAtBirth = 1.2f, .sizeAtDeath = 0.2f,
         .endColor = {1, 0.8f, 0.4f, 0}, .fadeIn = 0.2f, .gravityModifier = -0.04f, .drag = 0.5f, .shape = Sphere,
         .shapeRadius = 2.0f, .maxParticles = 200},
    Look{.name = "CoinSparkle", .rateOverTime = 0, .startColor = {1, 0.85f, 0.3f, 1}, .startSize = 0.22f,
         .startLifetime = 0.6f, .startSpeed = 2.5f, .blend = Additive, .sizeSpread = {0.6f, 1.4f},
         .lifetimeSpread = {0.6f, 1.2f}, .speedSpread = {0.5f, 1.2f}, .sizeAtBirth = 1, .sizeAtDeath = 0.2f,
         .endColor = {1, 0.6f, 0.2f, 0}, .fadeIn = 0, .gravityModifier = 0.4f, .drag = 1.5f, .stretch = 0.03f,
         .shape = Sphere, .shapeRadius = 0.3f, .maxParticles = 100, .burstOnEnable = 24},
};

// CoinSparkle is the last preset, number 8, so the table needs 9 rows. A preset added after it
// must take its place in this check. Only the count is compared, so the order of the rows has to
// be kept by hand.
static_assert(kLooks.size() == static_cast<size_t>(Preset::CoinSparkle) + 1, "one row per preset");

// Makes one effect layer: a new object under the parent with a particle system tuned to the
// preset. The object is returned so that the caller can still adjust it, as the jump effect does
// with its ring.
GameObject* Child(Engine& engine, Transform* parent, const char* name, Preset preset) {
  GameObject* go = engine.CreateObject(name, parent);
  Apply(*go->AddComponent<ParticleSystem>(), preset);
  return go;
}

}  // namespace

// A view of the static table, not a copy, so it stays valid for the whole run.
std::span<const Look> Looks() { return kLooks; }

// The enum value is used directly as the row index: JumpEffect is 6 and gets the seventh row. The
// reference points into the static table and may be kept.
const Look& LookOf(Preset preset) {
  const size_t i = static_cast<size_t>(preset);
  SW_ASSERT(i < kLooks.size(), "no particle look for that preset");
  return kLooks[i];
}

// Copies each field of the look except its name. A field added to Look needs its own line here, or
// the rows' values for it never reach the system.
void Apply(ParticleSystem& ps, const Look& look) {
  // No row sets this, so applying a preset turns emission back on for a system that had it
  // switched off.
  ps.emissionEnabled = look.emissionEnabled;
  // This also overwrites a rate the game has set: applying BoostFlame again puts it back to 0.
  ps.rateOverTime = look.rateOverTime;
  ps.startColor = look.startColor;
  ps.startSize = look.startSize;
  ps.startLifetime = look.startLifetime;
  ps.startSpeed = look.startSpeed;
  ps.shapeAngle = look.shapeAngle;
  ps.blend = look.blend;
  ps.sizeSpread = look.sizeSpread;
  ps.lifetimeSpread = look.lifetimeSpread;
  ps.speedSpread = look.speedSpread;
  ps.sizeAtBirth = look.sizeAtBirth;
  ps.sizeAtDeath = look.sizeAtDeath;
  ps.endColor = look.endColor;
  ps.fadeIn = look.fadeIn;
  ps.gravityModifier = look.gravityModifier;
  ps.drag = look.drag;
  ps.stretch = look.stretch;
  ps.shape = look.shape;
  ps.shapeRadius = look.shapeRadius;
  ps.simulationSpace = look.simulationSpace;
  ps.maxParticles = look.maxParticles;
  ps.burstOnEnable = look.burstOnEnable;
}

GameObject* BuildExplosion(Engine& engine, Transform* parent, const std::string& name) {
  GameObject* root = engine.CreateObject(name, parent);
  // Off before its parts exist, so building it sets nothing off.
  root->SetActive(false);
  // The three layers burst together when the root is switched on, asking for 30, 30 and 70
  // particles, 130 in all.
  Child(engine, &root->transform, "Fireball", Preset::ExplosionFireball);
  Child(engine, &root->transform, "Smoke", Preset::ExplosionSmoke);
  Child(engine, &root->transform, "Sparks", Preset::ExplosionSparks);
  return root;
}

// Both layers have a steady rate and no burst, so the effect streams rather than going off once.
GameObject* BuildJumpEffect(Engine& engine, Transform* parent, const std::string& name) {
  GameObject* root = engine.CreateObject(name, parent);
  GameObject* ring = Child(engine, &root->transform, "Ring", Preset::JumpEffect);
  // The tilt is on the child, not the root, so the caller can turn the root without losing it. The
  // glitter comes from a sphere and needs no tilt.
  ring->transform.localRotation = Quat::Euler(-90, 0, 0);  // the ring lies flat round the vehicle
  Child(engine, &root->transform, "Glitter", Preset::JumpGlitter);
  return root;
}

}  // namespace sw::particles
