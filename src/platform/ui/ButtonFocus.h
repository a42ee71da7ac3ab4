// Keys and a game pad working the buttons of whichever panel is open. When a panel opens, the
// focus goes to its main button; the navigation inputs move it to the previous or next button
// that can be pressed (in the panel's order, wrapping round), and the press inputs press it, as a
// tap would. A frame (any object, usually a few thin images) is moved under the focused button
// and shown round it, so the player sees what Enter or the pad's button will do.
//
// Panels later in the list are overlays of earlier ones: the last open one has the focus. Inputs
// are key names and input-button names, so the game decides which keys and pad buttons they are.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Widgets.h"

namespace sw {

class ButtonFocus : public Component {
  SW_COMPONENT(ButtonFocus)
 public:
  struct Panel {
    GameObject* root = nullptr;    // open while active in the hierarchy
    std::vector<Button*> buttons;  // in reading order
    Button* main = nullptr;        // focused when the panel opens (else its first usable button)
  };
  std::vector<Panel> panels;

  std::vector<std::string> previousKeys{"up", "left"};
  std::vector<std::string> nextKeys{"down", "right"};
  std::vector<std::string> pressKeys{"return", "enter"};
  std::vector<std::string> previousButtons;
  std::vector<std::string> nextButtons;
  std::vector<std::string> pressButtons;

  // Made a child of the focused button and shown; hidden while no panel is open.
  GameObject* frame = nullptr;

  // The panel that has the focus, or null when none is open.
  const Panel* OpenPanel() const;
  Button* focused() const { return focused_; }
  // Moves the focus by `steps` usable buttons (negative: backwards) within the open panel.
  void Move(int steps);
  // Presses the focused button; false when nothing has the focus or it cannot be pressed.
  bool PressFocused();

  void Update() override;
  void OnCloned(const CloneMap& map) override;

  // A frame of four bars of `thickness` reference pixels drawn `margin` outside its parent's
  // rect, in `color`, switched off. Give it to `frame`.
  static GameObject* BuildFrame(Engine& engine, Transform* parent, Color color, float thickness = 4,
                                float margin = 6);

 private:
  static bool Usable(const Button* b) { return b && b->interactable && b->isActiveAndEnabled(); }
  void Refocus(const Panel& panel);
  void PlaceFrame();
  bool AnyDown(const std::vector<std::string>& keys, const std::vector<std::string>& buttons) const;

  Button* focused_ = nullptr;
  const GameObject* openRoot_ = nullptr;
};

}  // namespace sw
