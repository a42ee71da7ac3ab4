#include "platform/ui/Pointers.h"

#include "platform/ui/DragScroll.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sw {

const CanvasItem* UiPointers::ItemAt(float x, float yUp, int height) const {
  float y = static_cast<float>(height) - yUp;
  const auto& items = canvas_->items();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {  // the last drawn is on top
    if (it->widget->destroyed()) continue;  // destroyed since the layout, freed at the frame's end
    const PixelRect& r = it->rect;
    if (x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h) continue;
    if (it->button || it->slider) return &*it;
  }
  return nullptr;
}

Button* UiPointers::ButtonAt(float x, float yUp, int height) const {
  const CanvasItem* item = ItemAt(x, yUp, height);
  return item ? const_cast<Button*>(item->button) : nullptr;
}

namespace {
// Degrees of the point round the rect's centre, clockwise as seen (y down); NaN near the centre,
// where the direction means nothing.
float AngleAround(const PixelRect& r, float x, float y) {
  const float dx = x - (r.x + r.w * 0.5f), dy = y - (r.y + r.h * 0.5f);
  const float dead = 0.08f * std::min(r.w, r.h);
  if (dx * dx + dy * dy < dead * dead) return std::numeric_limits<float>::quiet_NaN();
  return std::atan2(dy, dx) * 57.2957795f;
}
}  // namespace

// x is target pixels, y target pixels from the top.
void UiPointers::Drag(Pointer& p, float x, float y) {
  Slider& slider = *p.slider;
  const PixelRect& r = p.sliderRect;
  if (r.w <= 0 || r.h <= 0) return;
  if (slider.drag == SliderDrag::Linear) {
    const float t = std::clamp((x - r.x) / r.w, 0.0f, 1.0f);
    slider.SetValue(slider.minValue + (slider.maxValue - slider.minValue) * t);
    return;
  }
  // Rotary: the value follows the turn of the pointer since the last move, so a wheel grabbed
  // anywhere on its rim turns from where it is instead of jumping.
  const float angle = AngleAround(r, x, y);
  if (std::isnan(angle)) return;
  if (!std::isnan(p.lastAngle) && slider.maxAngle > 0) {
    float turn = angle - p.lastAngle;
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    const float half = (slider.maxValue - slider.minValue) * 0.5f;
    slider.SetValue(slider.value() + turn / slider.maxAngle * half);
  }
  p.lastAngle = angle;
}

// The nearest working strip at or above what the pointer went down on (a slider keeps its
// pointer to itself).
void UiPointers::FindScroll(Pointer& p, const CanvasItem& item) const {
  if (item.slider) return;
  for (Transform* t = &item.widget->gameObject().transform; t; t = t->parent()) {
    auto* scroll = t->gameObject().GetComponent<DragScroll>();
    if (!scroll || !scroll->isActiveAndEnabled()) continue;
    p.scroll = scroll;
    p.scrollObject = &scroll->gameObject();
    p.units = canvas_->scale();
    for (const CanvasItem& i : canvas_->items())
      if (&i.widget->gameObject() == p.scrollObject) {
        p.units = i.scale;
        break;
      }
    return;
  }
}

void UiPointers::Down(int id, float x, float y, int height) {
  const CanvasItem* item = ItemAt(x, y, height);
  Button* b = item ? const_cast<Button*>(item->button) : nullptr;
  Slider* s = item ? const_cast<Slider*>(item->slider) : nullptr;
  if (b && (!b->interactable || !b->isActiveAndEnabled())) b = nullptr;
  if (s && (!s->interactable || !s->isActiveAndEnabled())) s = nullptr;
  Pointer p{id, b, s, item ? item->rect : PixelRect{}, std::numeric_limits<float>::quiet_NaN()};
  if (item) FindScroll(p, *item);
  p.downX = p.lastX = x;
  if (b) b->SetHeld(true);
  if (s) {
    s->SetDragging(true);
    Drag(p, x, static_cast<float>(height) - y);
  }
  pointers_.push_back(p);
}

void UiPointers::Move(int id, float x, float y, int height) {
  for (Pointer& p : pointers_) {
    if (p.id != id) continue;
    if (p.scroll && !p.dragging && std::fabs(x - p.downX) > p.scroll->threshold * canvas_->scale()) {
      // Past the threshold a press is a drag: the button under it lets go untapped.
      p.dragging = true;
      if (p.button) p.button->SetHeld(false);
      p.button = nullptr;
      p.scroll->BeginDrag();
      p.lastX = p.downX;
    }
    if (p.dragging) {
      if (p.units > 0) p.scroll->DragBy((x - p.lastX) / p.units);
      p.lastX = x;
      continue;
    }
    if (p.slider) Drag(p, x, static_cast<float>(height) - y);
    if (p.button) p.button->SetHeld(ButtonAt(x, y, height) == p.button);  // sliding off a pedal lets go
  }
}

void UiPointers::Up(int id, float x, float y, int height, bool tap) {
  for (auto it = pointers_.begin(); it != pointers_.end(); ++it) {
    if (it->id != id) continue;
    if (it->dragging) {
      if (it->units > 0) it->scroll->DragBy((x - it->lastX) / it->units);
      it->scroll->EndDrag();
      pointers_.erase(it);
      return;
    }
    Button* b = it->button;
    if (it->slider) it->slider->SetDragging(false);
    pointers_.erase(it);
    if (!b) return;
    b->SetHeld(false);
    if (tap && ButtonAt(x, y, height) == b) b->Press();
    return;
  }
}

void UiPointers::Update(Engine& engine, int width, int height) {
  // Only widgets on the canvas are known to be alive: a pointer whose control was hidden,
  // destroyed or left behind by a scene load is forgotten without touching it (it may be freed;
  // a hidden control let go of itself when it was disabled). A widget that joined or left since
  // the last drawn frame makes the canvas be laid out again, so one on it is not yet freed.
  canvas_ = &UiWidgets::Of(engine).LayoutForPointers(width, height);
  auto onCanvas = [this](const Component* c) {
    for (const CanvasItem& item : canvas_->items())
      if ((item.button == c || item.slider == c) && !c->destroyed()) return true;
    return false;
  };
  auto objectOnCanvas = [this](const GameObject* o) {
    for (const CanvasItem& item : canvas_->items())
      if (&item.widget->gameObject() == o && !item.widget->destroyed()) return true;
    return false;
  };
  std::erase_if(pointers_, [&](const Pointer& p) {
    return (p.button && !onCanvas(p.button)) || (p.slider && !onCanvas(p.slider)) ||
           (p.scrollObject &&
            (!objectOnCanvas(p.scrollObject) || p.scrollObject->GetComponent<DragScroll>() != p.scroll));
  });
  if (hovered_ && !onCanvas(hovered_)) hovered_ = nullptr;
  const Input& in = engine.input();
  Vec3 m = in.mousePosition();
  Button* hover = ButtonAt(m.x, m.y, height);
  if (hover != hovered_) {
    if (hovered_) hovered_->SetHovered(false);
    if (hover) hover->SetHovered(true);
    hovered_ = hover;
  }
  if (in.GetMouseButtonDown(0)) Down(-1, m.x, m.y, height);
  else if (in.GetMouseButton(0)) Move(-1, m.x, m.y, height);
  if (in.GetMouseButtonUp(0)) Up(-1, m.x, m.y, height, true);
  for (const Touch& t : in.touches()) {
    switch (t.phase) {
      case TouchPhase::Began: Down(t.fingerId, t.position.x, t.position.y, height); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: Move(t.fingerId, t.position.x, t.position.y, height); break;
      case TouchPhase::Ended: Up(t.fingerId, t.position.x, t.position.y, height, true); break;
      case TouchPhase::Canceled: Up(t.fingerId, t.position.x, t.position.y, height, false); break;
    }
  }
}

}  // namespace sw
