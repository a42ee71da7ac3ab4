// Where the interface widgets land on a target: the 1280x720 reference canvas is scaled by
// min(w / 1280, h / 720) and centred, so the whole canvas is always seen and keeps its shape (a
// wider or taller target shows bars of the scene round it, never a cut-off button).
//
// Rects follow the layout convention of the widgets' data: anchors, pivot and anchoredPosition
// count from the lower-left (y up), as scene data is written. Results are target pixels from the
// top-left (y down), as images and the text layer count them.
#pragma once

#include <span>
#include <vector>

#include "platform/ui/Widgets.h"

namespace sw {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;  // top-left corner, y down
  bool operator==(const PixelRect&) const = default;
};

enum class CanvasItemKind : uint8_t {
  Image,   // an Image (on a button's object it is drawn tinted by the button's state)
  Button,  // a button whose object has no Image: a quad of the default colour
  Text,
  Slider,  // a track, the filled part up to the value, and a handle
};

struct CanvasItem {
  CanvasItemKind kind = CanvasItemKind::Image;
  const Component* widget = nullptr;  // the Image, Button or Text
  const Button* button = nullptr;     // the object's button, for its tint and for pointers
  // Unturned: a turned widget is drawn as this rect turned by `rotation` about its pivot. Hit
  // tests use the rect as it is, axis-aligned (close enough for round and square controls).
  PixelRect rect;
  const Slider* slider = nullptr;     // the slider, for its look and for pointers
  // Degrees, clockwise as seen: the z turns of the object and its widget ancestors added up (a
  // positive z Euler angle turns anticlockwise, as on a y-up canvas).
  float rotation = 0;
  float pivotX = 0, pivotY = 0;  // target pixels, y down: the layout's pivot in `rect`
  // Target pixels per reference pixel for this widget: the canvas's scale times the local
  // scales of the object and its widget ancestors (text sizes and sliced corners follow it).
  float scale = 1;
};

class Canvas {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;

  // Target pixels per reference pixel.
  static float ScaleFor(int width, int height);
  // The reference canvas's rectangle on the target.
  static PixelRect CanvasRect(int width, int height);
  // A layout resolved inside `parent` (target pixels), its offsets and sizes times `scale`.
  static PixelRect Resolve(const RectLayout& layout, const PixelRect& parent, float scale);
  static PixelRect Resolve(const RectLayout& layout, const PixelRect& parent, float scaleX, float scaleY);
  // The local position that puts `from`'s pivot on `to`'s, both as laid out with identity
  // transforms: an offset in the units of `from`'s parent (reference pixels over the scales of
  // its widget ancestors). Zero when either has no widget.
  static Vec3 OffsetTo(const GameObject& from, const GameObject& to);
  // The multiplier a button's state puts on its colour: lighter under the mouse, darker while
  // held, faded when it cannot be used.
  static Color ButtonTint(const Button& button);

  // Lays out the active, enabled widgets of the scene (those listed in the engine's UiWidgets)
  // in draw order: hierarchy order (parents before children), roots and siblings in creation
  // order. Only the widgets and their ancestors are visited, never the rest of the scene. A widget's rect is relative to the
  // nearest ancestor object with a widget, else to the canvas; an object's own rect is that of
  // its first widget. An object with a widget turns (its localRotation's z) about its own
  // pivot, carrying its children round with it; objects without widgets pass their parent's
  // frame on and their own turn is not seen, as they have no rect to turn about.
  // A widget object's localPosition moves it by that many of its parent's layout units (x right,
  // y up) and its localScale (x, y) scales it and its children about its pivot; both add up down
  // the widget ancestors, for drawing and for pointers alike. Objects without widgets pass their
  // parent's frame on unmoved and unscaled, as they do unturned.
  void Layout(const Engine& engine, int width, int height);
  void Layout(std::span<const Component* const> widgets, int width, int height);

  // The z turn of an object as the canvas draws it: degrees clockwise as seen, in (-180, 180].
  static float TurnOf(const GameObject& object);

  const std::vector<CanvasItem>& items() const { return items_; }
  float scale() const { return scale_; }

 private:
  // Where a widget's children are laid out: its rect, turned by `rotation` about the pivot.
  struct Frame {
    PixelRect rect;
    float pivotX = 0, pivotY = 0;
    float rotation = 0;
    float unitPixelsX = 1, unitPixelsY = 1;  // target pixels per layout unit
  };
  void Visit(const GameObject& object, const Frame& parent);
  bool Marked(const GameObject* object) const;

  std::vector<CanvasItem> items_;
  std::vector<const GameObject*> marked_;  // widgets' objects and their ancestors, sorted
  std::vector<const GameObject*> roots_;
  float scale_ = 1;
};

// The interface's live widgets: a Text, Image, Button or Slider joins when it becomes active and
// enabled and leaves when it stops (hidden, disabled, destroyed), so the canvas is laid out from
// them alone. Pointers and drawing share one layout, so a frame lays the canvas out once.
class UiWidgets : public EngineSystem {
 public:
  explicit UiWidgets(Engine&) {}
  static UiWidgets& Of(Engine& engine) { return engine.System<UiWidgets>(); }

  void Add(const Component& widget);
  void Remove(const Component& widget);
  // In the order they joined (the canvas puts them in draw order).
  const std::vector<const Component*>& widgets() const { return widgets_; }

  // For drawing a frame: laid out now.
  const Canvas& LayoutForDrawing(int width, int height);
  // For pointers: the canvas last drawn, while no widget has joined or left since and nothing
  // has used it for pointers yet (a pointer hits what the player saw); otherwise laid out now.
  // Either way, a widget in it may have been destroyed since and is not yet freed: check it.
  const Canvas& LayoutForPointers(int width, int height);
  // Layouts made so far (for tests and benchmarks).
  uint64_t layoutCount() const { return layouts_; }

 private:
  const Canvas& LayOut(int width, int height);

  std::vector<const Component*> widgets_;
  Canvas canvas_;
  uint64_t changes_ = 0;       // joins and leaves
  uint64_t drawnAt_ = ~0ull;   // `changes_` when the canvas was last drawn, while unused by pointers
  int width_ = 0, height_ = 0;
  uint64_t layouts_ = 0;
};

}  // namespace sw
