#include "platform/ui/Canvas.h"

#include <algorithm>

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

void Canvas::Layout(const Engine& engine, int width, int height) {
  items_.clear();
  scale_ = ScaleFor(width, height);
  const PixelRect canvas = CanvasRect(width, height);
  for (const auto& object : engine.objects())
    if (!object->destroyed() && !object->transform.parent()) Visit(*object, canvas);
}

void Canvas::Visit(const GameObject& object, const PixelRect& parent) {
  if (object.destroyed() || !object.activeInHierarchy()) return;
  const Button* button = object.GetComponent<Button>();
  const Image* image = object.GetComponent<Image>();
  PixelRect own = parent;
  bool hasOwn = false;
  for (const auto& c : object.components()) {
    if (c->destroyed()) continue;
    const RectLayout* layout = LayoutOf(*c);
    if (!layout) continue;
    const PixelRect r = Resolve(*layout, parent, scale_);
    if (!hasOwn) {
      own = r;
      hasOwn = true;
    }
    if (!Drawn(*c)) continue;
    if (auto* t = dynamic_cast<const Text*>(c.get())) {
      items_.push_back({CanvasItemKind::Text, t, nullptr, r});
    } else if (auto* i = dynamic_cast<const Image*>(c.get())) {
      const Button* b = button && Drawn(*button) ? button : nullptr;
      items_.push_back({CanvasItemKind::Image, i, b, r});
    } else if (auto* b = dynamic_cast<const Button*>(c.get())) {
      // A button with an image shows as that image; one without gets a plain quad.
      if (!image || !Drawn(*image)) items_.push_back({CanvasItemKind::Button, b, b, r});
    } else if (auto* sl = dynamic_cast<const Slider*>(c.get())) {
      items_.push_back({CanvasItemKind::Slider, sl, nullptr, r, sl});
    }
  }
  for (const Transform* child : object.transform.children()) Visit(child->gameObject(), own);
}

}  // namespace sw
