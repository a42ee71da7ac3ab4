// Lights and particle systems as data the game writes; the renderer draws them. Headless runs
// keep their state so the logic and its tests behave the same with or without a window.
#pragma once

#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

namespace sw {

enum class LightType : uint8_t { Directional, Point, Spot };

class Light : public Component {
  SW_COMPONENT(Light)
 public:
  LightType type = LightType::Point;
  Color color;
  float intensity = 1.0f;
  float range = 10.0f;      // point and spot
  float spotAngle = 30.0f;  // degrees, spot
};

// How particles mix with what is behind them: smoke covers (alpha), flames and sparks add light.
enum class ParticleBlend : uint8_t { Alpha, Additive };

// A particle system: an emitter the game turns on and off and tunes; the renderer simulates and
// draws its particles. `emittedThisFrame` tells tests and the renderer how many were born.
class ParticleSystem : public Component {
  SW_COMPONENT(ParticleSystem)
 public:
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

  void Play() { playing = true; }
  void Stop() { playing = false; }
  // Spawns `count` particles at once (bursts).
  void Emit(int count) { pendingBurst_ += count; }

  // Particles born this frame (rate and bursts), counted in game time.
  int emittedThisFrame() const { return emittedThisFrame_; }
  void Update() override;

 private:
  float carry_ = 0;
  int pendingBurst_ = 0;
  int emittedThisFrame_ = 0;
};

}  // namespace sw
