// The widget tree of the driving scene: the HUD (clock, coin counter and pick-up images, pause,
// day/night and headlight buttons, the on-screen driving controls with --touch), the pause menu
// with the settings panel and the steering-layout chooser, the failure, checkpoint and results
// panels, and the focus that lets keys and a pad work whichever panel is open.
//
// Laid out on the 1280x720 reference canvas: the HUD keeps to the top edge, clear of the driving
// controls in the lower corners and the chooser's small wheel at the upper left; every panel is
// a card in the middle over a dimmed scene, with buttons at least 56 pixels high for fingers.
//
// Buttons call operations by name (class and operation), resolved when the scene is built. A
// button whose class does not declare its operation yet is left without that binding and the
// pair is listed in `pending`, so the scene builds and works as far as the classes go, and picks
// the operation up as soon as the class declares it.
//
// Every text that has a slot in the localisation table is listed with its slot, for the scene's
// Langauge to rewrite in the stored language; each starts with the table's English text, as do
// the texts without a slot that the table has a word for.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ButtonFocus.h"
#include "platform/ui/Widgets.h"
#include "startup/LocalisationTable.h"

namespace sw {

class DriveControls;

struct InGameUiTargets {
  GameObject* hud = nullptr;        // carries UIData
  GameObject* referee = nullptr;    // carries CheckCollider (the vehicle)
  GameObject* langauge = nullptr;   // carries Langauge (its arrows in the settings panel)
  bool touch = false;               // the on-screen driving controls
  int levelNumber = 0;              // shown as this plus 1
};

struct InGameUi {
  GameObject* canvas = nullptr;  // the root of it all

  // HUD.
  GameObject* UIAll = nullptr;
  Text* timerText = nullptr;
  Text* Coins = nullptr;
  Text* levelNumber = nullptr;
  Image* MiddleCoin = nullptr;
  Image* CorrnerCoin = nullptr;
  Image* CorrnerFlair = nullptr;
  Button* pauseButton = nullptr;
  GameObject* DayModeBtn = nullptr;
  GameObject* NightModeBtn = nullptr;
  GameObject* FlashLightBtn = nullptr;
  GameObject* FlashText = nullptr;
  DriveControls* controls = nullptr;  // with touch only

  // Pause menu, settings and the chooser.
  GameObject* PausePopUp = nullptr;
  Button* resumeButton = nullptr;
  GameObject* PopUpBg = nullptr;
  GameObject* SettingsBg = nullptr;
  Slider* VolumeSlider = nullptr;
  GameObject* StearingBg = nullptr;
  std::array<GameObject*, 4> Stearing{};  // previews of layouts A to D
  Text* StearingTextABCD = nullptr;
  std::array<Text*, 4> StearingTxt{};     // the names of A to D (StearingAtxt..StearingDtxt)

  // Failure and checkpoint panels.
  GameObject* LevelFail = nullptr;
  GameObject* CheckPoint = nullptr;

  // Results panel.
  GameObject* LevelComplete = nullptr;  // with the backdrop image
  GameObject* MainObj = nullptr;        // the panel's main content
  std::array<GameObject*, 3> Star{};    // Star1..Star3
  Image* StarFill = nullptr;
  Text* Time1 = nullptr;
  GameObject* TimeImg = nullptr;
  GameObject* CoinImg = nullptr;
  GameObject* MedalImg = nullptr;
  GameObject* TotalImg = nullptr;
  Text* coinsText = nullptr;   // CheckCollider.Coins
  Text* bonusText = nullptr;   // CheckCollider.Bonus
  Text* totalText = nullptr;   // CheckCollider.TotalEarned
  GameObject* X3Coins = nullptr;         // the doubled-reward button, with a (switched-off) animator
  GameObject* ImageParicle2X = nullptr;  // its glow
  GameObject* Tip = nullptr;             // end-of-trial prompt
  GameObject* LCcars = nullptr;          // the showcase offer
  GameObject* VideoBtn = nullptr;        // its buy button
  GameObject* PlayBtn = nullptr;         // the play button that replaces it
  GameObject* NextBtn = nullptr;         // hidden when there is no next level

  std::vector<std::pair<Slot, Text*>> slots;  // the texts the localiser writes

  ButtonFocus* focus = nullptr;
  // "Class.Operation" of buttons left unbound because the class does not declare it (yet).
  std::vector<std::string> pending;
  // The Home buttons of the pause, failure, checkpoint and results panels: hidden when the
  // engine has no "Upgrade" scene to go to, so no panel offers a way that leads nowhere.
  std::vector<GameObject*> homeButtons;
};

InGameUi BuildInGameUi(Engine& engine, const InGameUiTargets& targets);

}  // namespace sw
