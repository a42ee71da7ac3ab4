#include "platform/render/Effects.h"

#include <cmath>

namespace sw {

void ParticleSystem::Update() {
  int born = pendingBurst_;
  pendingBurst_ = 0;
  if (playing && emissionEnabled && rateOverTime > 0) {
    carry_ += rateOverTime * engine().time().deltaTime();
    float whole = std::floor(carry_);
    carry_ -= whole;
    born += static_cast<int>(whole);
  }
  emittedThisFrame_ = born;
}

}  // namespace sw
