// The mouse and touches over the interface. A pointer that goes down on a button holds it while
// it stays over it (pedals, arrows); lifting it over the same button taps it. A pointer that goes
// down on a slider drags its value: along it, or for a rotary one (a steering wheel) by turning
// round its centre, clockwise towards its maximum. The topmost control under a pointer gets it; the button
// under the mouse shows its hover tint. A pointer that goes down inside a DragScroll and travels
// past its threshold drags the strip instead, and presses nothing. Runs inside the frame, after
// Update, as a frame hook.
#pragma once

#include <vector>

#include "platform/ui/Canvas.h"

namespace sw {

class DragScroll;

class UiPointers {
 public:
  // `width` and `height` are the target's pixels, the same space as the input's pointer
  // positions (origin lower-left).
  void Update(Engine& engine, int width, int height);

 private:
  struct Pointer {
    int id;  // -1 the mouse, else the finger
    Button* button;
    Slider* slider;
    PixelRect sliderRect;
    float lastAngle;  // rotary: degrees, clockwise as seen; NaN until the pointer is off-centre
    // The strip under where it went down (its object, to tell whether it is still on the canvas
    // without touching a strip that may be gone), where it went down, and target pixels per
    // unit of the strip's frame.
    DragScroll* scroll = nullptr;
    const GameObject* scrollObject = nullptr;
    float downX = 0, lastX = 0, units = 1;
    bool dragging = false;
  };
  void FindScroll(Pointer& p, const CanvasItem& item) const;
  const CanvasItem* ItemAt(float x, float yUp, int height) const;
  Button* ButtonAt(float x, float yUp, int height) const;
  static void Drag(Pointer& p, float x, float y);
  void Down(int id, float x, float y, int height);
  void Move(int id, float x, float y, int height);
  // Lifting over the same button taps it; a cancelled pointer (`tap` false) only lets go.
  void Up(int id, float x, float y, int height, bool tap);

  const Canvas* canvas_ = nullptr;  // the engine's; valid during Update
  std::vector<Pointer> pointers_;
  Button* hovered_ = nullptr;
};

}  // namespace sw
