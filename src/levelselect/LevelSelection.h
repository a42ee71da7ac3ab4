// The level map: a horizontal strip of level buttons in `Slider`, scrolled at start so that the
// highest open level ("UnloackedLevelsCount") stands where the first button stood (95 units of
// the strip's frame a level), with the lock covers of the open levels taken away. It keeps the
// selected level in `LevelNumber` and serves the map's back button and exit confirmation.
//
// Stored numbers are mapped into the strip before they pick anything: a count below 0 is level 0
// (a new player's map) and one past the last button is the last button (every level open), so a
// damaged save neither reads past the arrays nor scrolls the strip off the screen. The store
// keeps what it had; each mapped number is reported once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/ui/Widgets.h"

namespace sw {

class LevelSelection : public Component {
  SW_COMPONENT(LevelSelection)
 public:
  static inline LevelSelection* instance = nullptr;

  // Slots on the map, and so the levels a save can open.
  static constexpr int32_t kLevelSlots = 30;
  // Units of the strip's frame between two level buttons.
  static constexpr float kLevelPitch = 95;

  std::vector<GameObject*> LevelsUnlocked = std::vector<GameObject*>(kLevelSlots, nullptr);  // buttons
  std::vector<GameObject*> Levels = std::vector<GameObject*>(kLevelSlots, nullptr);          // lock covers
  int32_t LevelNumber = 0;  // the level selected on the map
  GameObject* Slider = nullptr;     // the strip that holds the buttons
  GameObject* ExitPopup = nullptr;  // leave-the-map confirmation
  ClipRef ButtonClick;              // played on this object's AudioSource

  static void DeclareOperations(OperationTable<LevelSelection>& t);

  // Buttons: both go back to the garage ("Upgrade"). Without a garage they stay on the map and
  // say so once in the log.
  void BackBtn();
  void ExitYes();
  void ExitNo();  // hides the confirmation
  // Opens the confirmation (Escape on the map).
  void OpenExitPopup();

  // The map's click, as a one-shot on its own source.
  void Click() const;

  // The highest open level for a stored count, within `slots` buttons (0 with none).
  static int32_t HighestOpen(int32_t stored, int32_t slots);
  // The highest open level on this map, from the store (mapped, reported once when it had to be).
  int32_t HighestOpen() const;
  // A level number within the map's buttons (the nearest one).
  int32_t InRange(int32_t level) const;
  int32_t slotCount() const;

  void Start() override;
  void OnDestroy() override;

 private:
  bool GoBack(const char* how);
};

}  // namespace sw
