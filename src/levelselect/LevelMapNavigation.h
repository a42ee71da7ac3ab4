// Keys and a game pad on the level map. Left and right (the arrows, the pad's d-pad) select the
// neighbouring level, open ones only, as a tap on its button would; Enter (the pad's A) presses
// Play; Escape (the pad's Start) opens the exit confirmation and, while it is open, closes it
// again, a step back. While the confirmation is open its own buttons take the keys (ButtonFocus);
// while the loading cover is up nothing does. Whatever selects a level, the strip glides just far
// enough to bring the selected button into view.
//
// Made before the confirmation's ButtonFocus, so that it sees a key first: the key that closes
// the confirmation is not also taken as one for the map.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/DragScroll.h"
#include "platform/ui/Widgets.h"

namespace sw {

class LevelSelection;

class LevelMapNavigation : public Component {
  SW_COMPONENT(LevelMapNavigation)
 public:
  LevelSelection* map = nullptr;
  DragScroll* strip = nullptr;  // moves the map's Slider
  Button* play = nullptr;
  GameObject* loadingCover = nullptr;
  // The strip's layout: reference pixels between buttons, where button 0 rests with the strip at
  // 0, and the span the selected button is kept in (all from the canvas's middle).
  float pitch = 190;
  float restX = 0;
  float viewLeft = -380;
  float viewRight = 380;

  std::vector<std::string> previousKeys{"left"};
  std::vector<std::string> nextKeys{"right"};
  std::vector<std::string> pressKeys{"return", "enter"};
  std::vector<std::string> backKeys{"escape"};
  std::vector<std::string> previousButtons{"Focus Left"};
  std::vector<std::string> nextButtons{"Focus Right"};
  std::vector<std::string> pressButtons{"Submit"};

  // Selects the open level `steps` away from the selected one (nothing past the first or the
  // highest open level); true when it did.
  bool Step(int steps);
  // The strip position that keeps button `level` within the view, moving as little as it can.
  float StripFor(int level, float from) const;

  void Start() override;
  void Update() override;

 private:
  bool AnyDown(const std::vector<std::string>& keys, const std::vector<std::string>& buttons) const;
  int shown_ = 0;  // the selection the strip last followed
};

}  // namespace sw
