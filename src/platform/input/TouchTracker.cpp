/*
 * Keeps one entry per finger, updated by events and copied out by Publish, which then moves each
 * phase on for the next frame. An entry is erased only after its Ended or Canceled phase has been
 * published.
 */
#include "platform/input/TouchTracker.h"

#include <vector>

namespace sw {

void TouchTracker::Down(int finger, const Vec3& position) {
  Finger& f = fingers_[finger];
  f.touch.fingerId = finger;
  // Setting both makes the first published delta cover only movement after the touch landed.
  f.touch.position = f.lastPublished = position;
  f.touch.phase = TouchPhase::Began;
  f.upPending = false;
}

void TouchTracker::Move(int finger, const Vec3& position) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;  // a finger we never saw go down
  Finger& f = it->second;
  f.touch.position = position;
  // Began must survive a move in the same frame, or the start of the touch would be lost.
  if (f.touch.phase == TouchPhase::Stationary) f.touch.phase = TouchPhase::Moved;
}

void TouchTracker::Up(int finger, const Vec3& position) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  Finger& f = it->second;
  f.touch.position = position;
  if (f.touch.phase == TouchPhase::Began) f.upPending = true;
  else f.touch.phase = TouchPhase::Ended;
}

void TouchTracker::CancelAll() {
  for (auto& [id, f] : fingers_) {
    f.upPending = false;
    f.touch.phase = TouchPhase::Canceled;
  }
}

void TouchTracker::Publish(Input& input) {
  if (fingers_.empty()) return;
  std::vector<Touch> list;
  list.reserve(fingers_.size());
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    Finger& f = it->second;
    f.touch.deltaPosition = f.touch.position - f.lastPublished;
    f.lastPublished = f.touch.position;
    list.push_back(f.touch);
    const TouchPhase phase = f.touch.phase;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
      it = fingers_.erase(it);
      continue;
    }
    // A quick tap publishes Began now and Ended on the next call, which then erases it.
    f.touch.phase = f.upPending ? TouchPhase::Ended : TouchPhase::Stationary;
    f.upPending = false;
    ++it;
  }
  input.SetTouches(std::move(list));
}

}  // namespace sw
