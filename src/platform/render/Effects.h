// Lights and particle systems as data the game writes; the renderer draws them. Headless runs
// keep their state so the logic and its tests behave the same with or without a window.
#pragma once

#include "platform/math/Color.h"
#include "platform/render/RenderRegistry.h"
#include "platform/scene/Engine.h"

namespace sw {

enum class LightType : uint8_t { Directional, Point, Spot };

class Light final : public Component {
  SW_COMPONENT(Light)
 public:
  LightType type = LightType::Point;
  Color color;
  float intensity = 1.0f;
  float range = 10.0f;      // point and spot
  float spotAngle = 30.0f;  // degrees, spot

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderListing listing_;
};

// How particles mix with what is behind them: smoke covers (alpha), flames and sparks add light.
enum class ParticleBlend : uint8_t { Alpha, Additive };

// Where particles live once born: World ones stay behind when the emitter moves on (smoke),
// Local ones move and turn with it (flames at an exhaust).
enum class ParticleSpace : uint8_t { World, Local };

// Where they are born and which way they leave, in the emitter's frame (forward is +z).
enum class ParticleShape : uint8_t {
  Cone,    // along forward, within shapeAngle of it; born within shapeRadius of the emitter
  Sphere,  // any direction, born within a ball of shapeRadius
  Ring,    // outwards in the emitter's x-y plane, born on a circle of shapeRadius
};

// A factor picked per particle between min and max (1 and 1: no spread).
struct ParticleSpread {
  float min = 1, max = 1;
};

// A particle system: an emitter the game turns on and off and tunes; ParticleSimulation moves
// its particles with its own random numbers and the renderer draws them. `emittedThisFrame`
// tells tests and the simulation how many were born. Every field past `blend` defaults to the plain look: one size,
// one colour fading out, no gravity.
class ParticleSystem final : public Component {
  SW_COMPONENT(ParticleSystem)
 public:
  // Size-over-life factors left to the blend: smoke grows from 0.6 to 1.4, glow shrinks to half.
  static constexpr float kSizeByBlend = -1;

  bool emissionEnabled = true;
  float rateOverTime = 10.0f;  // particles per second of game time
  Color startColor;
  float startSize = 0.3f;
  float startLifetime = 1.0f;
  float startSpeed = 1.0f;
  bool playing = true;
  // How it is drawn: particles leave along the object's forward within this cone (degrees
  // from the axis) and stay where they were born when the object moves on.
  float shapeAngle = 15.0f;
  ParticleBlend blend = ParticleBlend::Alpha;

  ParticleSpread sizeSpread, lifetimeSpread, speedSpread;  // of startSize, startLifetime, startSpeed
  float sizeAtBirth = kSizeByBlend;  // factors of the particle's start size
  float sizeAtDeath = kSizeByBlend;
  // The colour at death as a tint of the start colour (so a surface that recolours the start
  // colour recolours the whole life); the default fades to transparent.
  Color endColor{1, 1, 1, 0};
  float fadeIn = 0.1f;           // share of the life over which it fades in, against popping
  float gravityModifier = 0;     // times 9.81 m/s² down; negative rises (warm smoke)
  float drag = 1.5f;             // speed lost per second: v *= exp(-drag * dt)
  float stretch = 0;             // seconds of motion a particle is drawn long (streaks); 0: round
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0;
  ParticleSpace simulationSpace = ParticleSpace::World;
  int maxParticles = 1000;       // alive at once from this system
  int burstOnEnable = 0;         // born at once each time it is switched on (explosions)

  void Play() { playing = true; }
  void Stop() { playing = false; }
  // Spawns `count` particles at once (bursts); more than maxParticles are never alive.
  void Emit(int count);

  // Particles born this frame (rate and bursts), counted in game time.
  int emittedThisFrame() const { return emittedThisFrame_; }
  // Tells the simulation's particles apart from another system's, also from a copy's.
  uint32_t serial() const { return serial_.value; }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // A fresh number for every system, copies included.
  struct Serial {
    uint32_t value = Next();
    Serial() = default;
    Serial(const Serial&) : value(Next()) {}
    Serial& operator=(const Serial&) { return *this; }
    static uint32_t Next();
  };

  float carry_ = 0;
  int pendingBurst_ = 0;
  int emittedThisFrame_ = 0;
  Serial serial_;
  RenderListing listing_;
};

}  // namespace sw
