/*
 * Lets keys and input buttons drive a menu: each frame it finds the open panel, keeps one of its
 * buttons focused, moves the focus and presses the focused button. Update holds the order
 * together: it repairs the focus first, then moves it, places the frame and presses last.
 * openRoot_ remembers which panel the focus belongs to, so a change of panel is noticed.
 */
#include "platform/ui/ButtonFocus.h"

#include <algorithm>

namespace sw {

// Searches from the back, so of several open panels the one listed last counts as the top. The
// pointer refers into `panels` and is valid only while that list is unchanged.
const ButtonFocus::Panel* ButtonFocus::OpenPanel() const {
  for (auto it = panels.rbegin(); it != panels.rend(); ++it)
    if (it->root && !it->root->destroyed() && it->root->activeInHierarchy()) return &*it;
  return nullptr;
}

void ButtonFocus::Refocus(const Panel& panel) {
  focused_ = Usable(panel.main) ? panel.main : nullptr;
  if (!focused_) {
    auto it = std::find_if(panel.buttons.begin(), panel.buttons.end(), [](const Button* b) { return Usable(b); });
    focused_ = it == panel.buttons.end() ? nullptr : *it;
  }
}

void ButtonFocus::Move(int steps) {
  const Panel* panel = OpenPanel();
  if (!panel || panel->buttons.empty() || steps == 0) return;
  const int n = static_cast<int>(panel->buttons.size());
  auto at = std::find(panel->buttons.begin(), panel->buttons.end(), focused_);
  // If the focus is not in this panel, the start is chosen so that one step lands on an end: with
  // 3 buttons, forward goes from -1 to 0 and backward from 0 to 2.
  int i = at == panel->buttons.end() ? (steps > 0 ? -1 : 0) : static_cast<int>(at - panel->buttons.begin());
  const int dir = steps > 0 ? 1 : -1;
  for (int left = std::abs(steps); left > 0; --left) {
    // Skip what cannot be pressed; a panel with nothing usable keeps the focus where it is.
    for (int tries = 0; tries < n; ++tries) {
      // Adding n before the second remainder is needed because % keeps the sign in C++: from 0
      // backward with n = 3, -1 becomes 2.
      i = ((i + dir) % n + n) % n;
      if (Usable(panel->buttons[static_cast<size_t>(i)])) {
        focused_ = panel->buttons[static_cast<size_t>(i)];
        break;
      }
    }
  }
  PlaceFrame();
}

bool ButtonFocus::PressFocused() { return Usable(focused_) && focused_->Press(); }

bool ButtonFocus::AnyDown(const std::vector<std::string>& keys, const std::vector<std::string>& buttons) const {
  const Input& in = engine().input();
  for (const std::string& k : keys)
    if (in.GetKeyDown(k)) return true;
  for (const std::string& b : buttons)
    if (in.GetButtonDown(b)) return true;
  return false;
}

void ButtonFocus::Update() {
  const Panel* panel = OpenPanel();
  if (!panel) {
    focused_ = nullptr;
    // Forgotten so that the same panel, opened again later, starts on its main button.
    openRoot_ = nullptr;
    PlaceFrame();
    return;
  }
  // A panel that has just opened (or come back on top of an overlay) starts on its main button.
  if (panel->root != openRoot_ || !Usable(focused_)) {
    openRoot_ = panel->root;
    Refocus(*panel);
  }
  if (AnyDown(previousKeys, previousButtons)) Move(-1);
  if (AnyDown(nextKeys, nextButtons)) Move(1);
  PlaceFrame();
  // Comes last because a press may close or change panels, and nothing after it uses `panel`.
  if (AnyDown(pressKeys, pressButtons)) PressFocused();
}

// The frame becomes a child of the focused button, so it follows the button without further work;
// with no usable focus it is hidden.
void ButtonFocus::PlaceFrame() {
  if (!frame || frame->destroyed()) return;
  if (!Usable(focused_)) {
    if (frame->activeSelf()) frame->SetActive(false);
    return;
  }
  Transform* under = &focused_->transform();
  if (frame->transform.parent() != under) frame->transform.SetParent(under, false);
  if (!frame->activeSelf()) frame->SetActive(true);
}

void ButtonFocus::OnCloned(const CloneMap& map) {
  for (Panel& p : panels) {
    p.root = map.Map(p.root);
    for (Button*& b : p.buttons) b = map.Map(b);
    p.main = map.Map(p.main);
  }
  frame = map.Map(frame);
  // The copy starts without a focus, and its first Update chooses one from its own panels.
  focused_ = nullptr;
  openRoot_ = nullptr;
}

GameObject* ButtonFocus::BuildFrame(Engine& e, Transform* parent, Color color, float thickness, float margin) {
  GameObject* frame = e.CreateObject("FocusFrame", parent);
  const float t = thickness, m = margin;
  struct Bar {
    const char* name;
    Vec3 anchorMin, anchorMax, pivot, position, size;
  };
  // Each bar runs along one edge of the parent, `margin` outside it; the top and bottom ones
  // cover the corners.
  const Bar bars[] = {
      {"FocusTop", {0, 1, 0}, {1, 1, 0}, {0.5f, 0, 0}, {0, m - t, 0}, {2 * m, t, 0}},
      {"FocusBottom", {0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0, t - m, 0}, {2 * m, t, 0}},
      {"FocusLeft", {0, 0, 0}, {0, 1, 0}, {1, 0.5f, 0}, {t - m, 0, 0}, {t, 2 * m - 2 * t, 0}},
      {"FocusRight", {1, 0, 0}, {1, 1, 0}, {0, 0.5f, 0}, {m - t, 0, 0}, {t, 2 * m - 2 * t, 0}},
  };
  // For a 100 x 40 parent with thickness 4 and margin 6, the top bar is 112 x 4 and lies 2 to 6
  // above the edge; the side bars are 4 x 44 and just fill the gap between top and bottom.
  for (const Bar& b : bars) {
    auto* image = e.CreateObject(b.name, &frame->transform)->AddComponent<Image>();
    image->color = color;
    image->rect.anchorMin = b.anchorMin;
    image->rect.anchorMax = b.anchorMax;
    image->rect.pivot = b.pivot;
    image->rect.anchoredPosition = b.position;
    image->rect.sizeDelta = b.size;
  }
  frame->SetActive(false);
  return frame;
}

}  // namespace sw
