#include "platform/render/Effects.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace sw {

namespace {
// Far above what any system keeps alive; keeps the sums of bursts and rates from overflowing.
constexpr int kMostBornAtOnce = 1 << 20;
}  // namespace

uint32_t ParticleSystem::Serial::Next() {
  static std::atomic<uint32_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void Light::OnEnable() { RenderRegistry::Of(engine()).lights.Add(*this, listing_); }
void Light::OnDisable() { listing_.Leave(); }

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  pendingBurst_ = std::min(kMostBornAtOnce, pendingBurst_ + std::min(count, kMostBornAtOnce));
}

void ParticleSystem::OnEnable() {
  RenderRegistry::Of(engine()).particleSystems.Add(*this, listing_);
  if (burstOnEnable > 0) Emit(burstOnEnable);
}

// What was asked of a system switched off is dropped: switching it on again must not set off
// bursts from before.
void ParticleSystem::OnDisable() {
  listing_.Leave();
  pendingBurst_ = 0;
  carry_ = 0;
  emittedThisFrame_ = 0;
}

void ParticleSystem::Update() {
  int born = pendingBurst_;
  pendingBurst_ = 0;
  if (playing && emissionEnabled && rateOverTime > 0) {
    carry_ += rateOverTime * engine().time().deltaTime();
    float whole = std::floor(std::min(carry_, static_cast<float>(kMostBornAtOnce)));
    carry_ = std::clamp(carry_ - whole, 0.0f, 1.0f);
    born += static_cast<int>(whole);
  }
  emittedThisFrame_ = std::min(born, kMostBornAtOnce);
}

}  // namespace sw
