// The particles of an engine's particle systems, simulated on the CPU from the births each
// system reports every frame: where each particle is, how old, and the look its system gives it
// over its life. A renderer steps it once per frame and draws what it holds; it needs no GL.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Effects.h"

namespace sw {

// A particle keeps what it was born with; how it changes over its life comes from its emitter's
// slot. Local ones hold their position and velocity in the emitter's frame.
struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age;
  float lifetime;
  float size;
  float seed;  // 0..1, for a little unevenness from particle to particle
  Color color;
  uint32_t emitter;  // slot
};

// What the simulation remembers of a particle system: its pose (also after it is gone, so its
// local particles stay put) and the look its particles follow.
struct ParticleEmitterSlot {
  uint32_t serial = 0;  // 0: free
  bool seen = false;    // found this frame
  bool posed = false;   // has had a pose before this frame
  int alive = 0;
  Vec3 position, previous;
  Quat rotation;
  ParticleBlend blend = ParticleBlend::Alpha;
  ParticleSpace space = ParticleSpace::World;
  Color endTint;
  float sizeAtBirth = 1, sizeAtDeath = 1, fadeIn = 0, stretch = 0;
  float gravity = 0, drag = 0;
  Vec3 gravityStep;      // velocity added this step, in the particles' frame
  float dragFactor = 1;  // velocity kept this step
};

class ParticleSimulation {
 public:
  static constexpr int kMaxParticles = 8192;     // alive at once, from all systems together
  static constexpr size_t kMaxEmitters = 512;  // systems followed at once

  ParticleSimulation();

  // Brings the particles to the engine's current frame: ages and moves them by the game time
  // since the last step, then adds this frame's births from the enabled particle systems. A
  // second call in the same frame does nothing; a new scene starts empty.
  void Step(Engine& engine);

  const std::vector<Particle>& particles() const { return particles_; }
  const std::vector<ParticleEmitterSlot>& emitters() const { return emitters_; }
  // Where a particle is in the world (local ones go with their emitter).
  Vec3 WorldPosition(const Particle& p) const {
    const ParticleEmitterSlot& e = emitters_[p.emitter];
    return e.space == ParticleSpace::Local ? e.position + e.rotation * p.position : p.position;
  }

 private:
  // Our own random numbers: simulating must never move the game's random source.
  class FastRandom {
   public:
    float Next() {
      state_ ^= state_ << 13;
      state_ ^= state_ >> 17;
      state_ ^= state_ << 5;
      return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
    }

   private:
    uint32_t state_ = 0x9e3779b9u;
  };

  ParticleEmitterSlot* SlotFor(const ParticleSystem& ps);
  Vec3 InBall();
  float Spread(const ParticleSpread& s) { return s.min + (s.max - s.min) * random_.Next(); }
  void Birth(const ParticleSystem& ps, ParticleEmitterSlot& e, int born, float dt);

  std::vector<Particle> particles_;
  std::vector<ParticleEmitterSlot> emitters_;
  FastRandom random_;
  int64_t lastFrame_ = -1;
  double lastTime_ = -1;
  float lastSinceLoad_ = 0;
};

}  // namespace sw
