/*
 * Moves a content transform along x in one of three ways: dragged, gliding to a target, or
 * coasting on leftover speed. Drag calls add their distance to moved_, which Update and EndDrag
 * turn into a smoothed velocity_ for the coast to spend. Starting a drag cancels a glide, and
 * GlideTo does nothing during a drag.
 */
#include "platform/ui/DragScroll.h"

#include <algorithm>
#include <cmath>

namespace sw {

// The limits may be given in either order, as std::clamp needs its low bound first: minX 0 and
// maxX -300 give [-300, 0].
float DragScroll::Clamped(float x) const { return std::clamp(x, std::min(minX, maxX), std::max(minX, maxX)); }

void DragScroll::Place(float x) {
  if (content) content->localPosition.x = Clamped(x);
}

void DragScroll::GlideTo(float x) {
  if (dragging_) return;
  target_ = Clamped(x);
  gliding_ = true;
  velocity_ = 0;
}

void DragScroll::JumpTo(float x) {
  gliding_ = false;
  velocity_ = 0;
  Place(x);
}

void DragScroll::BeginDrag() {
  dragging_ = true;
  gliding_ = false;
  velocity_ = 0;
  moved_ = 0;
}

void DragScroll::DragBy(float dx) {
  if (!dragging_ || !content) return;
  Place(content->localPosition.x + dx);
  moved_ += dx;
}

void DragScroll::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  // A move since the last update counts towards the flick's speed, over that update's time.
  if (moved_ != 0 && lastDt_ > 0) velocity_ = 0.5f * velocity_ + 0.5f * (moved_ / lastDt_);
  moved_ = 0;
  velocity_ = std::clamp(velocity_, -maxSpeed, maxSpeed);
  if (std::fabs(velocity_) < stopSpeed) velocity_ = 0;
}

void DragScroll::Update() {
  const float dt = engine().time().unscaledDeltaTime();
  lastDt_ = dt;
  if (!content || dt <= 0) return;
  if (dragging_) {
    // The speed of the last frames, smoothed, so that a flick's last move decides it.
    velocity_ = 0.5f * velocity_ + 0.5f * (moved_ / dt);
    moved_ = 0;
    return;
  }
  float& x = content->localPosition.x;
  if (gliding_) {
    // The share of the gap closed depends on elapsed time, not on the frame count: at rate 12, a
    // 1/60 s frame closes 1 - exp(-0.2), about 18%.
    x += (target_ - x) * (1 - std::exp(-glideRate * dt));
    if (std::fabs(target_ - x) < 0.5f) {
      x = target_;
      gliding_ = false;
    }
    return;
  }
  if (velocity_ == 0) return;
  x += velocity_ * dt;
  velocity_ *= std::exp(-deceleration * dt);
  const float clamped = Clamped(x);
  // At a limit the coast ends there.
  if (clamped != x || std::fabs(velocity_) < stopSpeed) velocity_ = 0;
  x = clamped;
}

void DragScroll::OnDisable() {
  dragging_ = false;
  velocity_ = 0;
  moved_ = 0;
  // A glide interrupted by disabling lands on its target at once instead of stopping part way.
  if (gliding_) {
    Place(target_);
    gliding_ = false;
  }
}

void DragScroll::OnCloned(const CloneMap& map) {
  if (content) content = &map.Map(&content->gameObject())->transform;
}

}  // namespace sw
