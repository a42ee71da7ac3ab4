// The widget tree of the level map, on the 1280x720 reference canvas: a top bar (back to the
// garage, the coin balance and the stars won), the strip of level buttons across the middle (each
// with its highlight as child 0, its tile with the course's picture, number and stars as child 1,
// its marker as child 2 and its lock cover as child 3), the level panel below it (level number,
// course name, target and last time, coin target, bonus, success figure, star bar), the play
// button, the tip line along the bottom edge, the exit confirmation and the loading cover.
//
// The strip: the level map scrolls its `Slider` by 95 units of the strip's frame a level. The
// buttons stand kButtonPitch reference pixels apart inside the Slider, and the Slider's parent is
// a holder without a widget scaled by 95 / kButtonPitch: the canvas does not see a holder's scale,
// the world transform does, so 95 world units are one button on the screen. The Slider rests
// with button 0 at kRestX; LevelSelection's formula then puts the highest open level there.
//
// Every text with a slot in the localisation table is listed with its slot for the scene's
// Langauge, and starts with the table's English.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "content/CourseCatalogue.h"
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/DragScroll.h"
#include "platform/ui/Widgets.h"
#include "startup/LocalisationTable.h"

namespace sw {

// One level of the map as the content has it.
struct LevelMapEntry {
  LevelValues values;
  std::string name;     // the course's name
  std::string picture;  // its picture file
  float stars = 0;      // the stored star value of its last finish, 0 if never finished
};

struct LevelMapTargets {
  GameObject* map = nullptr;    // carries LevelSelection
  GameObject* panel = nullptr;  // carries InfoBgAllData
  std::vector<LevelMapEntry> levels;  // by level number; at most LevelSelection::kLevelSlots
  int highestOpen = 0;                // the highest open level, already mapped into the map
  int coins = 0;                      // the coin balance shown in the top bar
  bool garage = true;                 // there is an "Upgrade" scene to go back to
};

struct LevelMapUi {
  // Reference pixels between two buttons, where button 0 rests (from the canvas's centre), and
  // how far the selection may stand from it before the strip follows.
  static constexpr float kButtonPitch = 190;
  static constexpr float kRestX = -380;
  static constexpr float kViewLeft = -380;
  static constexpr float kViewRight = 380;

  GameObject* canvas = nullptr;
  GameObject* Slider = nullptr;
  DragScroll* strip = nullptr;           // on the strip's surface; its content is the Slider
  std::vector<GameObject*> buttons;      // LevelSelection.LevelsUnlocked
  std::vector<GameObject*> covers;       // LevelSelection.Levels
  GameObject* ExitPopup = nullptr;
  GameObject* BG = nullptr;              // the loading cover
  Button* back = nullptr;
  Button* play = nullptr;
  Button* exitYes = nullptr;
  Button* exitNo = nullptr;

  // The panel (InfoBgAllData's fields).
  Text* LevelNoTxt = nullptr;
  Text* BestTimeTxt = nullptr;
  Text* YourTimeTxt = nullptr;
  Text* CoinsTxt = nullptr;
  Text* BonusTxt = nullptr;
  Text* SuccessTxt = nullptr;
  Text* TipsTxt = nullptr;
  GameObject* Image = nullptr;     // the selection frame (a glow behind the selected button)
  GameObject* StarFill = nullptr;
  // What follows the selection without a field of the record: the course's name, the three
  // stars over the bar, and the loading cover's picture, number and name; its spinner.
  Text* courseName = nullptr;
  GameObject* noTime = nullptr;  // over the last time while it is empty
  std::array<::sw::Image*, 3> panelStars{};
  ::sw::Image* loadingPicture = nullptr;
  Text* loadingNumber = nullptr;
  Text* loadingName = nullptr;
  GameObject* spinner = nullptr;

  std::vector<std::pair<Slot, Text*>> slots;  // the texts the localiser writes
  ButtonFocus* focus = nullptr;                // the exit confirmation's buttons by keys and pad
  std::vector<std::string> pending;            // "Class.Operation" left unbound
};

LevelMapUi BuildLevelMapUi(Engine& engine, const LevelMapTargets& targets);

}  // namespace sw
