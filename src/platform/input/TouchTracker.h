// Fingers reported as events (down, move, up) turned into the per-frame touch list that
// components read: a finger is Began on its first frame, Moved or Stationary while it stays,
// and Ended once. A finger that goes down and up between two frames still shows as Began for one
// frame and Ended on the next, so a quick tap is never lost.
#pragma once

#include <map>

#include "platform/input/Input.h"

namespace sw {

class TouchTracker {
 public:
  void Down(int finger, const Vec3& position);
  void Move(int finger, const Vec3& position);
  void Up(int finger, const Vec3& position);
  // Lets go of every finger (the window lost them, a device went away).
  void CancelAll();
  // Hands this frame's touches to the input (they take effect at its next frame).
  void Publish(Input& input);
  bool empty() const { return fingers_.empty(); }

 private:
  struct Finger {
    Touch touch;
    Vec3 lastPublished;
    bool upPending = false;  // lifted before its Began was seen
  };
  std::map<int, Finger> fingers_;
};

}  // namespace sw
