// Frame time as components see it. Game time is real time multiplied by the time scale, so a
// scale of 0 stops physics, delayed calls and routines; unscaled time keeps running.
#pragma once

#include <cstdint>

namespace sw {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  // A frame longer than this (a stall) is counted as this long, so catch-up never spirals.
  static constexpr float kMaximumDeltaTime = 0.1f;
  static constexpr int kMaxFixedStepsPerFrame = 5;

  // Scaled frame time; inside FixedUpdate and physics callbacks it is the fixed step.
  float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float smoothDeltaTime() const { return smoothDeltaTime_; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  float timeScale() const { return timeScale_; }
  // Negative or non-finite scales are refused (kept as they were).
  void SetTimeScale(float scale);
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  double fixedTime() const { return fixedTime_; }
  float timeSinceLevelLoad() const { return static_cast<float>(time_ - levelLoadTime_); }
  int64_t frameCount() const { return frameCount_; }
  bool inFixedTimeStep() const { return inFixedStep_; }
  // How far game time has gone past the last fixed step, as a fraction of a step (0 to 1), once
  // the frame's steps have run. Drawing puts bodies that far from their state before the last
  // step to their state after it, so 50 steps a second look even at any frame rate.
  float interpolationAlpha() const { return interpolationAlpha_; }

 private:
  friend class Engine;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float smoothDeltaTime_ = 0;
  float timeScale_ = 1;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  double levelLoadTime_ = 0;
  int64_t frameCount_ = 0;
  float interpolationAlpha_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace sw
