#include "platform/ui/Pointers.h"

#include <algorithm>

namespace sw {

Button* UiPointers::ButtonAt(float x, float yUp, int height) const {
  float y = static_cast<float>(height) - yUp;
  const auto& items = canvas_.items();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {  // the last drawn is on top
    const PixelRect& r = it->rect;
    if (x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h) continue;
    if (it->button) return const_cast<Button*>(it->button);
  }
  return nullptr;
}

void UiPointers::Down(int id, float x, float y, int height) {
  Button* b = ButtonAt(x, y, height);
  if (b && (!b->interactable || !b->isActiveAndEnabled())) b = nullptr;
  pointers_.push_back(Pointer{id, b, b != nullptr});
  if (b) b->SetHeld(true);
}

void UiPointers::Move(int id, float x, float y, int height) {
  for (Pointer& p : pointers_) {
    if (p.id != id || !p.button) continue;
    p.over = ButtonAt(x, y, height) == p.button;
    p.button->SetHeld(p.over);  // sliding off a pedal lets go of it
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
  std::erase_if(pointers_, [](const Pointer& p) { return p.button && p.button->destroyed(); });
  canvas_.Layout(engine, width, height);
  const Input& in = engine.input();
  Vec3 m = in.mousePosition();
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
