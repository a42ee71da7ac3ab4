#include "platform/ui/Pointers.h"

#include <algorithm>

namespace sw {

const CanvasItem* UiPointers::ItemAt(float x, float yUp, int height) const {
  float y = static_cast<float>(height) - yUp;
  const auto& items = canvas_.items();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {  // the last drawn is on top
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

void UiPointers::Drag(Slider& slider, const PixelRect& r, float x) {
  if (r.w <= 0) return;
  float t = std::clamp((x - r.x) / r.w, 0.0f, 1.0f);
  slider.SetValue(slider.minValue + (slider.maxValue - slider.minValue) * t);
}

void UiPointers::Down(int id, float x, float y, int height) {
  const CanvasItem* item = ItemAt(x, y, height);
  Button* b = item ? const_cast<Button*>(item->button) : nullptr;
  Slider* s = item ? const_cast<Slider*>(item->slider) : nullptr;
  if (b && (!b->interactable || !b->isActiveAndEnabled())) b = nullptr;
  if (s && (!s->interactable || !s->isActiveAndEnabled())) s = nullptr;
  pointers_.push_back(Pointer{id, b, s, item ? item->rect : PixelRect{}});
  if (b) b->SetHeld(true);
  if (s) Drag(*s, item->rect, x);
}

void UiPointers::Move(int id, float x, float y, int height) {
  for (Pointer& p : pointers_) {
    if (p.id != id) continue;
    if (p.slider && !p.slider->destroyed()) Drag(*p.slider, p.sliderRect, x);
    if (p.button) p.button->SetHeld(ButtonAt(x, y, height) == p.button);  // sliding off a pedal lets go
  }
}

void UiPointers::Up(int id, float x, float y, int height) {
  for (auto it = pointers_.begin(); it != pointers_.end(); ++it) {
    if (it->id != id) continue;
    Button* b = it->button;
    pointers_.erase(it);
    if (!b || b->destroyed()) return;
    b->SetHeld(false);
    if (ButtonAt(x, y, height) == b) b->Press();
    return;
  }
}

void UiPointers::Update(Engine& engine, int width, int height) {
  // Buttons of an earlier scene are gone: forget pointers that held them.
  std::erase_if(pointers_, [](const Pointer& p) {
    return (p.button && p.button->destroyed()) || (p.slider && p.slider->destroyed());
  });
  if (hovered_ && hovered_->destroyed()) hovered_ = nullptr;
  canvas_.Layout(engine, width, height);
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
  if (in.GetMouseButtonUp(0)) Up(-1, m.x, m.y, height);
  for (const Touch& t : in.touches()) {
    switch (t.phase) {
      case TouchPhase::Began: Down(t.fingerId, t.position.x, t.position.y, height); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: Move(t.fingerId, t.position.x, t.position.y, height); break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: Up(t.fingerId, t.position.x, t.position.y, height); break;
    }
  }
}

}  // namespace sw
