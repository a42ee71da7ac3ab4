#include "platform/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sw {

namespace {

// The four widget classes, told apart by their type records: a pointer compare per component
// instead of a chain of dynamic casts.
enum class WidgetKind : uint8_t { None, Text, Image, Button, Slider };

WidgetKind KindOf(const Component& c) {
  static const TypeInfo* const text = &Text::StaticType();
  static const TypeInfo* const image = &Image::StaticType();
  static const TypeInfo* const button = &Button::StaticType();
  static const TypeInfo* const slider = &Slider::StaticType();
  const TypeInfo* t = &c.Type();
  if (t == text) return WidgetKind::Text;
  if (t == image) return WidgetKind::Image;
  if (t == button) return WidgetKind::Button;
  if (t == slider) return WidgetKind::Slider;
  return WidgetKind::None;
}

// The rect of a widget component, or null for any other component.
const RectLayout* LayoutOf(const Component& c, WidgetKind kind) {
  switch (kind) {
    case WidgetKind::Text: return &static_cast<const Text&>(c).rect;
    case WidgetKind::Image: return &static_cast<const Image&>(c).rect;
    case WidgetKind::Button: return &static_cast<const Button&>(c).rect;
    case WidgetKind::Slider: return &static_cast<const Slider&>(c).rect;
    case WidgetKind::None: break;
  }
  return nullptr;
}

// The object's first live component of a widget kind.
const Component* FirstOf(const GameObject& object, WidgetKind kind) {
  for (const auto& c : object.components())
    if (!c->destroyed() && KindOf(*c) == kind) return c.get();
  return nullptr;
}

bool Drawn(const Component& c) { return !c.destroyed() && c.isActiveAndEnabled(); }

}  // namespace

float Canvas::ScaleFor(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return std::min(static_cast<float>(width) / kReferenceWidth, static_cast<float>(height) / kReferenceHeight);
}

PixelRect Canvas::CanvasRect(int width, int height) {
  const float s = ScaleFor(width, height);
  const float w = kReferenceWidth * s, h = kReferenceHeight * s;
  return {(static_cast<float>(width) - w) * 0.5f, (static_cast<float>(height) - h) * 0.5f, w, h};
}

PixelRect Canvas::Resolve(const RectLayout& l, const PixelRect& parent, float scale) {
  return Resolve(l, parent, scale, scale);
}

PixelRect Canvas::Resolve(const RectLayout& l, const PixelRect& parent, float scaleX, float scaleY) {
  // Work y up from the parent's bottom edge, then turn the result to y down.
  const float minX = parent.w * l.anchorMin.x, maxX = parent.w * l.anchorMax.x;
  const float minY = parent.h * l.anchorMin.y, maxY = parent.h * l.anchorMax.y;
  const float w = std::max(maxX - minX + l.sizeDelta.x * scaleX, 0.0f);
  const float h = std::max(maxY - minY + l.sizeDelta.y * scaleY, 0.0f);
  const float pivotX = minX + (maxX - minX) * l.pivot.x + l.anchoredPosition.x * scaleX;
  const float pivotY = minY + (maxY - minY) * l.pivot.y + l.anchoredPosition.y * scaleY;
  const float left = pivotX - w * l.pivot.x;
  const float bottom = pivotY - h * l.pivot.y;
  return {parent.x + left, parent.y + parent.h - bottom - h, w, h};
}

namespace {

// The first widget's rect of an object: the object's own rect.
const RectLayout* OwnLayout(const GameObject& object) {
  for (const auto& c : object.components())
    if (!c->destroyed())
      if (const RectLayout* l = LayoutOf(*c, KindOf(*c))) return l;
  return nullptr;
}

// Moves `r` by the object's local position (in units of its parent) and scales it about the
// pivot (px, py) by the object's local scale; the pivot moves with the rect.
void Place(const GameObject& object, float unitPixelsX, float unitPixelsY, PixelRect& r, float& px, float& py,
           float cx, float cy) {
  const Vec3 pos = object.transform.localPosition;
  const float sx = std::abs(object.transform.localScale.x), sy = std::abs(object.transform.localScale.y);
  const float dx = pos.x * unitPixelsX, dy = -pos.y * unitPixelsY;
  r.x += dx;
  r.y += dy;
  px += dx;
  py += dy;
  cx += dx;
  cy += dy;
  if (sx == 1 && sy == 1) return;
  r.x = cx + (r.x - cx) * sx;
  r.y = cy + (r.y - cy) * sy;
  r.w *= sx;
  r.h *= sy;
  px = cx + (px - cx) * sx;
  py = cy + (py - cy) * sy;
}

// The centre of an object's rect on the reference canvas (y down), unturned, and the units of
// its parent's frame; its own transform counts only when `own`.
bool CentreOf(const GameObject& object, bool own, float& x, float& y, float& unitPixelsX,
              float& unitPixelsY) {
  std::array<const GameObject*, 64> chain{};
  size_t n = 0;
  for (const GameObject* o = &object; o && n < chain.size();
       o = o->transform.parent() ? &o->transform.parent()->gameObject() : nullptr)
    if (OwnLayout(*o)) chain[n++] = o;
  if (n == 0 || chain[0] != &object) return false;
  PixelRect frame{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  unitPixelsX = unitPixelsY = 1;
  for (size_t i = n; i-- > 0;) {
    const GameObject& o = *chain[i];
    const RectLayout& l = *OwnLayout(o);
    PixelRect r = Canvas::Resolve(l, frame, unitPixelsX, unitPixelsY);
    if (i > 0 || own) {
      float px = r.x + r.w * l.pivot.x, py = r.y + r.h * (1 - l.pivot.y);
      Place(o, unitPixelsX, unitPixelsY, r, px, py, px, py);
    }
    frame = r;
    if (i > 0) {
      unitPixelsX *= std::abs(o.transform.localScale.x);
      unitPixelsY *= std::abs(o.transform.localScale.y);
    }
  }
  x = frame.x + frame.w * 0.5f;
  y = frame.y + frame.h * 0.5f;
  return true;
}

}  // namespace

Vec3 Canvas::OffsetTo(const GameObject& from, const GameObject& to) {
  float fx, fy, ux, uy, tx, ty, vx, vy;
  if (!CentreOf(from, false, fx, fy, ux, uy) || !CentreOf(to, true, tx, ty, vx, vy)) return {};
  if (ux <= 0 || uy <= 0) return {};
  return {(tx - fx) / ux, -(ty - fy) / uy, 0};
}

Color Canvas::ButtonTint(const Button& button) {
  if (!button.interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
  if (button.held()) return {0.78f, 0.78f, 0.78f, 1};
  if (button.hovered()) return {1.15f, 1.15f, 1.15f, 1};
  return {1, 1, 1, 1};
}

float Canvas::TurnOf(const GameObject& object) {
  float turn = -object.transform.localRotation.EulerAngles().z;  // [0, 360) anticlockwise
  if (turn <= -180) turn += 360;
  return turn;
}

void Canvas::Layout(const Engine& engine, int width, int height) {
  // The engine keeps its systems in a table it may grow; finding the widget list changes no
  // object of the scene.
  Layout(UiWidgets::Of(const_cast<Engine&>(engine)).widgets(), width, height);
}

bool Canvas::Marked(const GameObject* object) const {
  return std::binary_search(marked_.begin(), marked_.end(), object);
}

void Canvas::Layout(std::span<const Component* const> widgets, int width, int height) {
  items_.clear();
  scale_ = ScaleFor(width, height);
  // Only the widgets' objects and their ancestors are walked, in the scene's hierarchy order.
  marked_.clear();
  roots_.clear();
  for (const Component* w : widgets) {
    if (w->destroyed()) continue;
    for (const GameObject* o = &w->gameObject(); o; o = o->transform.parent() ? &o->transform.parent()->gameObject() : nullptr) {
      marked_.push_back(o);
      if (!o->transform.parent()) roots_.push_back(o);
    }
  }
  if (roots_.empty()) return;
  std::sort(marked_.begin(), marked_.end());
  marked_.erase(std::unique(marked_.begin(), marked_.end()), marked_.end());
  std::sort(roots_.begin(), roots_.end(),
            [](const GameObject* a, const GameObject* b) { return a->serial() < b->serial(); });
  roots_.erase(std::unique(roots_.begin(), roots_.end()), roots_.end());
  const PixelRect canvas = CanvasRect(width, height);
  const Frame root{canvas, canvas.x + canvas.w * 0.5f, canvas.y + canvas.h * 0.5f, 0, scale_, scale_};
  for (const GameObject* object : roots_)
    if (!object->destroyed()) Visit(*object, root);
}

void Canvas::Visit(const GameObject& object, const Frame& parent) {
  if (object.destroyed() || !object.activeInHierarchy()) return;
  const auto* button = static_cast<const Button*>(FirstOf(object, WidgetKind::Button));
  const auto* image = static_cast<const Image*>(FirstOf(object, WidgetKind::Image));
  Frame own = parent;
  bool hasOwn = false;
  float turn = 0;
  float baseX = 0, baseY = 0;  // the object's pivot, moved and scaled, before any turn
  const float sx = std::abs(object.transform.localScale.x), sy = std::abs(object.transform.localScale.y);
  // Turning a whole frame about its pivot and then the widget about its own is one turn by the
  // sum about the widget's pivot, once that pivot has been carried round the frame's.
  const float a = parent.rotation * (3.14159265f / 180.0f), cosA = std::cos(a), sinA = std::sin(a);
  for (const auto& c : object.components()) {
    if (c->destroyed()) continue;
    const WidgetKind kind = KindOf(*c);
    const RectLayout* layout = LayoutOf(*c, kind);
    if (!layout) continue;
    PixelRect r = Resolve(*layout, parent.rect, parent.unitPixelsX, parent.unitPixelsY);
    float px = r.x + r.w * layout->pivot.x, py = r.y + r.h * (1 - layout->pivot.y);
    // Moved and scaled in the parent's frame before the parent's turn carries it; a second
    // widget of the object scales about the object's pivot, as the first does.
    if (!hasOwn) {
      Place(object, parent.unitPixelsX, parent.unitPixelsY, r, px, py, px, py);
      baseX = px;
      baseY = py;
    } else {
      Place(object, parent.unitPixelsX, parent.unitPixelsY, r, px, py,
            baseX - object.transform.localPosition.x * parent.unitPixelsX,
            baseY + object.transform.localPosition.y * parent.unitPixelsY);
    }
    auto carry = [&](float cx, float cy, float c, float s) {
      const float dx = px - cx, dy = py - cy;
      const float tx = cx + dx * c - dy * s, ty = cy + dx * s + dy * c;
      r.x += tx - px;
      r.y += ty - py;
      px = tx;
      py = ty;
    };
    if (parent.rotation != 0) carry(parent.pivotX, parent.pivotY, cosA, sinA);
    if (!hasOwn) {
      turn = TurnOf(object);
      own = {r, px, py, parent.rotation + turn, parent.unitPixelsX * sx, parent.unitPixelsY * sy};
      hasOwn = true;
    } else if (turn != 0) {
      // A second widget of a turned object goes round with the object's own pivot.
      const float b = turn * (3.14159265f / 180.0f);
      carry(own.pivotX, own.pivotY, std::cos(b), std::sin(b));
    }
    if (!Drawn(*c)) continue;
    // Scaled to nothing: nothing to see or to hit.
    if (own.unitPixelsX <= 0 || own.unitPixelsY <= 0) continue;
    CanvasItem item;
    item.scale = std::min(own.unitPixelsX, own.unitPixelsY);
    item.rect = r;
    item.rotation = own.rotation;
    item.pivotX = px;
    item.pivotY = py;
    if (kind == WidgetKind::Text) {
      item.kind = CanvasItemKind::Text;
      item.widget = c.get();
    } else if (kind == WidgetKind::Image) {
      item.kind = CanvasItemKind::Image;
      item.widget = c.get();
      item.button = button && Drawn(*button) ? button : nullptr;
    } else if (kind == WidgetKind::Button) {
      // A button with an image shows as that image; one without gets a plain quad.
      if (image && Drawn(*image)) continue;
      item.kind = CanvasItemKind::Button;
      item.widget = item.button = static_cast<const Button*>(c.get());
    } else {
      item.kind = CanvasItemKind::Slider;
      item.widget = item.slider = static_cast<const Slider*>(c.get());
    }
    items_.push_back(item);
  }
  for (const Transform* child : object.transform.children())
    if (Marked(&child->gameObject())) Visit(child->gameObject(), own);
}

void UiWidgets::Add(const Component& widget) {
  widgets_.push_back(&widget);
  ++changes_;
}

void UiWidgets::Remove(const Component& widget) {
  if (auto it = std::find(widgets_.rbegin(), widgets_.rend(), &widget); it != widgets_.rend())
    widgets_.erase(std::next(it).base());
  ++changes_;
}

const Canvas& UiWidgets::LayOut(int width, int height) {
  canvas_.Layout(widgets_, width, height);
  width_ = width;
  height_ = height;
  ++layouts_;
  return canvas_;
}

const Canvas& UiWidgets::LayoutForDrawing(int width, int height) {
  LayOut(width, height);
  drawnAt_ = changes_;
  return canvas_;
}

const Canvas& UiWidgets::LayoutForPointers(int width, int height) {
  const bool reuse = drawnAt_ == changes_ && width == width_ && height == height_;
  drawnAt_ = ~0ull;  // the next pointer update lays out afresh unless a frame is drawn first
  return reuse ? canvas_ : LayOut(width, height);
}

}  // namespace sw
