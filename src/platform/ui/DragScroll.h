// A strip the pointers drag and flick sideways. A pointer that goes down on this object's widget,
// or on a button inside it, and then travels farther than `threshold` reference pixels drags
// `content` along x instead of pressing the button it went down on; let go, the content coasts on
// at the speed it was dragged, slows down and stops, never past `minX` or `maxX`. A pointer that
// stays within the threshold is a tap, as anywhere else.
//
// The content moves by its localPosition.x, counted in the layout units of this object's frame
// (make this object the content's nearest ancestor with a widget). Give this object a Button
// without bindings, so that a pointer going down between the content's buttons lands on it.
// The strip counts real time: it moves the same while the game is paused.
#pragma once

#include "platform/ui/Widgets.h"

namespace sw {

class DragScroll : public Component {
  SW_COMPONENT(DragScroll)
 public:
  Transform* content = nullptr;
  float minX = 0;  // limits of content's localPosition.x
  float maxX = 0;
  float threshold = 12;       // reference pixels a pointer travels before a press becomes a drag
  float deceleration = 4;     // 1/s: a coast loses this share of its speed each second, smoothly
  float stopSpeed = 40;       // units per second under which a coast ends
  float maxSpeed = 6000;      // units per second a flick can give
  float glideRate = 12;       // 1/s: how fast GlideTo closes on its target

  bool dragging() const { return dragging_; }
  bool coasting() const { return velocity_ != 0 && !dragging_; }
  bool gliding() const { return gliding_; }
  float velocity() const { return velocity_; }

  // Moves the content smoothly to x (within the limits); a drag takes over from it.
  void GlideTo(float x);
  // Puts the content at x (within the limits) at once and stops it.
  void JumpTo(float x);
  float Clamped(float x) const;

  // From the pointers: a drag starts, moves the content by dx units, ends (and coasts).
  void BeginDrag();
  void DragBy(float dx);
  void EndDrag();

  void Update() override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void Place(float x);
  bool dragging_ = false;
  bool gliding_ = false;
  float velocity_ = 0;
  float moved_ = 0;   // by the pointers since the last update
  float lastDt_ = 0;  // the last update's real frame time
  float target_ = 0;
};

}  // namespace sw
