#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

// The rect of a widget component, or null for any other component.
const RectLayout* LayoutOf(const Component& c) {
  if (auto* t = dynamic_cast<const Text*>(&c)) return &t->rect;
  if (auto* i = dynamic_cast<const Image*>(&c)) return &i->rect;
  if (auto* b = dynamic_cast<const Button*>(&c)) return &b->rect;
  if (auto* s = dynamic_cast<const Slider*>(&c)) return &s->rect;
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
  // Work y up from the parent's bottom edge, then turn the result to y down.
  const float minX = parent.w * l.anchorMin.x, maxX = parent.w * l.anchorMax.x;
  const float minY = parent.h * l.anchorMin.y, maxY = parent.h * l.anchorMax.y;
  const float w = std::max(maxX - minX + l.sizeDelta.x * scale, 0.0f);
  const float h = std::max(maxY - minY + l.sizeDelta.y * scale, 0.0f);
  const float pivotX = minX + (maxX - minX) * l.pivot.x + l.anchoredPosition.x * scale;
  const float pivotY = minY + (maxY - minY) * l.pivot.y + l.anchoredPosition.y * scale;
  const float left = pivotX - w * l.pivot.x;
  const float bottom = pivotY - h * l.pivot.y;
  return {parent.x + left, parent.y + parent.h - bottom - h, w, h};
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
  items_.clear();
  scale_ = ScaleFor(width, height);
  const PixelRect canvas = CanvasRect(width, height);
  const Frame root{canvas, canvas.x + canvas.w * 0.5f, canvas.y + canvas.h * 0.5f, 0};
  for (const auto& object : engine.objects())
    if (!object->destroyed() && !object->transform.parent()) Visit(*object, root);
}

void Canvas::Visit(const GameObject& object, const Frame& parent) {
  if (object.destroyed() || !object.activeInHierarchy()) return;
  const Button* button = object.GetComponent<Button>();
  const Image* image = object.GetComponent<Image>();
  Frame own = parent;
  bool hasOwn = false;
  float turn = 0;
  // Turning a whole frame about its pivot and then the widget about its own is one turn by the
  // sum about the widget's pivot, once that pivot has been carried round the frame's.
  const float a = parent.rotation * (3.14159265f / 180.0f), cosA = std::cos(a), sinA = std::sin(a);
  for (const auto& c : object.components()) {
    if (c->destroyed()) continue;
    const RectLayout* layout = LayoutOf(*c);
    if (!layout) continue;
    PixelRect r = Resolve(*layout, parent.rect, scale_);
    float px = r.x + r.w * layout->pivot.x, py = r.y + r.h * (1 - layout->pivot.y);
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
      own = {r, px, py, parent.rotation + turn};
      hasOwn = true;
    } else if (turn != 0) {
      // A second widget of a turned object goes round with the object's own pivot.
      const float b = turn * (3.14159265f / 180.0f);
      carry(own.pivotX, own.pivotY, std::cos(b), std::sin(b));
    }
    if (!Drawn(*c)) continue;
    CanvasItem item;
    item.rect = r;
    item.rotation = own.rotation;
    item.pivotX = px;
    item.pivotY = py;
    if (auto* t = dynamic_cast<const Text*>(c.get())) {
      item.kind = CanvasItemKind::Text;
      item.widget = t;
    } else if (auto* i = dynamic_cast<const Image*>(c.get())) {
      item.kind = CanvasItemKind::Image;
      item.widget = i;
      item.button = button && Drawn(*button) ? button : nullptr;
    } else if (auto* b = dynamic_cast<const Button*>(c.get())) {
      // A button with an image shows as that image; one without gets a plain quad.
      if (image && Drawn(*image)) continue;
      item.kind = CanvasItemKind::Button;
      item.widget = item.button = b;
    } else if (auto* sl = dynamic_cast<const Slider*>(c.get())) {
      item.kind = CanvasItemKind::Slider;
      item.widget = item.slider = sl;
    }
    items_.push_back(item);
  }
  for (const Transform* child : object.transform.children()) Visit(child->gameObject(), own);
}

}  // namespace sw
