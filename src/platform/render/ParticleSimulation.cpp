#include "platform/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderRegistry.h"

namespace sw {

ParticleSimulation::ParticleSimulation() {
  particles_.reserve(kMaxParticles);
  emitters_.reserve(kMaxEmitters);
}

// The slot that follows this system, made when it is first seen; null when all are taken.
ParticleEmitterSlot* ParticleSimulation::SlotFor(const ParticleSystem& ps) {
  ParticleEmitterSlot* free = nullptr;
  for (ParticleEmitterSlot& e : emitters_) {
    if (e.serial == ps.serial()) return &e;
    if (!free && e.serial == 0) free = &e;
  }
  if (!free) {
    if (emitters_.size() >= kMaxEmitters) return nullptr;
    free = &emitters_.emplace_back();
  }
  *free = {};
  free->serial = ps.serial();
  return free;
}

// A point in the unit ball, for where a particle is born.
Vec3 ParticleSimulation::InBall() {
  for (;;) {
    Vec3 v{random_.Next() * 2 - 1, random_.Next() * 2 - 1, random_.Next() * 2 - 1};
    if (v.SqrLength() <= 1) return v;
  }
}

void ParticleSimulation::Step(Engine& engine) {
  const Time& time = engine.time();
  // A new scene: what the old one emitted is not drawn on over it.
  if (time.timeSinceLevelLoad() < lastSinceLoad_) {
    particles_.clear();
    emitters_.clear();
  }
  lastSinceLoad_ = time.timeSinceLevelLoad();
  if (time.frameCount() == lastFrame_) return;  // drawn again without a new frame
  lastFrame_ = time.frameCount();
  // Game time since the last step, however many frames went by undrawn.
  float dt = lastTime_ < 0 ? time.deltaTime() : static_cast<float>(std::max(time.time() - lastTime_, 0.0));
  lastTime_ = time.time();

  // The systems' poses and looks this frame; the slots of systems gone keep their last ones.
  const RenderList<ParticleSystem>& systems = RenderRegistry::Of(engine).particleSystems;
  for (ParticleEmitterSlot& e : emitters_) e.seen = false;
  for (const ParticleSystem* c : systems) {
    if (!c->isActiveAndEnabled()) continue;
    const ParticleSystem& ps = *c;
    ParticleEmitterSlot* e = SlotFor(ps);
    if (!e) continue;
    const Transform& t = ps.transform();
    e->seen = true;
    e->previous = e->posed ? e->position : t.position();
    e->position = t.position();
    e->rotation = t.rotation();
    e->posed = true;
    e->blend = ps.blend;
    e->space = ps.simulationSpace;
    e->endTint = ps.endColor;
    const bool glow = ps.blend == ParticleBlend::Additive;
    e->sizeAtBirth = ps.sizeAtBirth >= 0 ? ps.sizeAtBirth : (glow ? 1.0f : 0.6f);
    e->sizeAtDeath = ps.sizeAtDeath >= 0 ? ps.sizeAtDeath : (glow ? 0.5f : 1.4f);
    e->fadeIn = std::clamp(ps.fadeIn, 0.0f, 1.0f);
    e->stretch = std::max(ps.stretch, 0.0f);
    e->gravity = ps.gravityModifier;
    e->drag = std::max(ps.drag, 0.0f);
  }
  for (ParticleEmitterSlot& e : emitters_) {
    if (!e.serial) continue;
    Vec3 g{0, -9.81f * e.gravity * dt, 0};
    e.gravityStep = e.space == ParticleSpace::Local ? e.rotation.Inverse() * g : g;
    e.dragFactor = std::exp(-e.drag * dt);
  }

  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      --emitters_[p.emitter].alive;
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    const ParticleEmitterSlot& e = emitters_[p.emitter];
    p.velocity += e.gravityStep;
    p.velocity *= e.dragFactor;
    p.position += p.velocity * dt;
    ++i;
  }
  // Slots of systems that are gone and have nothing left alive are free again.
  for (ParticleEmitterSlot& e : emitters_)
    if (e.serial && !e.seen && e.alive == 0) e.serial = 0;

  for (const ParticleSystem* c : systems) {
    if (!c->isActiveAndEnabled()) continue;
    const ParticleSystem& ps = *c;
    int born = ps.emittedThisFrame();
    if (born <= 0 || ps.startLifetime <= 0) continue;
    ParticleEmitterSlot* e = SlotFor(ps);
    if (!e) continue;
    Birth(ps, *e, born, dt);
  }
}

void ParticleSimulation::Birth(const ParticleSystem& ps, ParticleEmitterSlot& e, int born, float dt) {
  born = std::min(born, std::max(ps.maxParticles, 0) - e.alive);
  born = std::min(born, kMaxParticles - static_cast<int>(particles_.size()));
  const bool local = e.space == ParticleSpace::Local;
  const float cone = std::clamp(ps.shapeAngle, 0.0f, 180.0f) * 3.14159265f / 180.0f;
  const float radius = std::max(ps.shapeRadius, 0.0f);
  const uint32_t slot = static_cast<uint32_t>(&e - emitters_.data());
  for (int k = 0; k < born; ++k) {
    Vec3 dir, at;
    switch (ps.shape) {
      case ParticleShape::Cone: {
        float theta = cone * std::sqrt(random_.Next());
        float phi = 6.2831853f * random_.Next();
        dir = {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
        if (radius > 0) {
          Vec3 b = InBall();
          at = Vec3{b.x, b.y, 0} * radius;
        }
        break;
      }
      case ParticleShape::Sphere:
        dir = InBall().Normalized();
        if (dir.SqrLength() < 0.5f) dir = {0, 1, 0};
        at = InBall() * radius;
        break;
      case ParticleShape::Ring: {
        float phi = 6.2831853f * random_.Next();
        dir = {std::cos(phi), std::sin(phi), 0};
        at = dir * radius;
        break;
      }
    }
    Particle p;
    p.velocity = dir * (ps.startSpeed * Spread(ps.speedSpread));
    // Spread over the frame, so a burst from a moving emitter does not clump.
    float back = random_.Next();
    p.age = back * dt;
    if (local) {
      p.position = at + p.velocity * p.age;
    } else {
      p.velocity = e.rotation * p.velocity;
      Vec3 origin = e.position + (e.previous - e.position) * back;
      p.position = origin + e.rotation * at + p.velocity * p.age;
    }
    p.lifetime = std::max(ps.startLifetime * Spread(ps.lifetimeSpread), 1e-3f);
    p.size = std::max(ps.startSize * Spread(ps.sizeSpread), 0.0f);
    p.seed = random_.Next();
    p.color = ps.startColor;
    p.emitter = slot;
    particles_.push_back(p);
  }
  e.alive += std::max(born, 0);
}

}  // namespace sw
