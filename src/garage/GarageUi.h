// The widget tree of the garage ("Upgrade"): the coin balance, the shown vehicle's name, price,
// Buy / Play and the trial, the browsing arrows, the three tabs with the category cards and the
// paint panels, the gift button with its countdown, the camera-view button and its way back, the
// hints, the settings panel with the steering-layout chooser, and the popups (gift, coin video,
// try-or-buy, privacy, exit) and notices (coins spent, buy first, trial, coins earned, loading).
//
// Laid out on the 1280x720 reference canvas round the vehicle: the top edge holds the coins, the
// name, the camera, gift and settings buttons; the arrows sit at the middle of the side edges,
// the tabs in the lower left, Buy / Play in the lower middle, and the category cards and paint
// panels on the right, where the arrows were; the middle, where the vehicle turns, stays clear.
// Popups are cards in the middle over a dimmed scene; buttons are at least 56 pixels high.
//
// Buttons call CarSelection's operations by name (class and operation), with the names it
// dispatches on as their arguments; the controls that change the shown vehicle also call
// Scaling, CheckColorFuncMain, CheckColorFunction and CarTiersOn.Run, in that order. A button
// whose class does not declare its operation is left without that binding and the pair is listed
// in `pending`, so the scene builds as far as the classes go.
//
// Every text that has a slot in the localisation table is listed with its slot for the scene's
// Langauge; a second label of the same word copies the slot's text, so it follows the language
// too. Keys and a pad work the open panel through ButtonFocus; Escape (a pad's start button)
// steps back one popup at a time and, with none open, asks whether to quit.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/Widgets.h"
#include "startup/LocalisationTable.h"

namespace sw {

struct GarageUiTargets {
  GameObject* carSelection = nullptr;  // carries CarSelection
  GameObject* langauge = nullptr;      // carries Langauge (its arrows in the settings panel)
  GameObject* carTiers = nullptr;      // carries CarTiersOn
  // The catalogue's names of each category's vehicles (element n - 1: vehicle n), shown over it.
  std::array<std::vector<std::string>, 3> vehicleNames;
};

// The interface's own helper, on the canvas: opens the coin-video offer, keeps the name over the
// shown vehicle (and, when the shown vehicle changed another way than by a button, such as the
// console's call, its paint, size and wheels), shows the backings of texts that CarSelection
// shows and hides, copies texts that repeat a slot's word, moves the hints, and steps back on
// Escape.
class GarageUiControl : public Component {
  SW_COMPONENT(GarageUiControl)
 public:
  GameObject* carSelection = nullptr;
  GameObject* carTiers = nullptr;
  std::array<std::vector<std::string>, 3> vehicleNames;
  Text* vehicleName = nullptr;  // the shown vehicle's name
  Text* vehicleCount = nullptr;  // "3 / 15"
  GameObject* WatchCarAd = nullptr;
  // Escape's order, the topmost first.
  GameObject* ExitPopup = nullptr;
  GameObject* PrivacyBg = nullptr;
  GameObject* StearingBg = nullptr;
  GameObject* SettingsBg = nullptr;
  GameObject* TryBuyPopup = nullptr;
  GameObject* GiftText = nullptr;
  GameObject* BackFromCam = nullptr;
  GameObject* LoadingBg = nullptr;
  std::vector<GameObject*> tabPanels;  // the category row and the paint panels: Escape goes home
  // Shown exactly while the text's object is active and the text enabled.
  std::vector<std::pair<GameObject*, Text*>> shownWith;
  // Each frame the first takes the second's words.
  std::vector<std::pair<Text*, Text*>> sameText;
  // A button that cannot be pressed while its cover is shown (Play under the painting's cover),
  // so that keys and pads do not reach what a finger cannot.
  std::vector<std::pair<Button*, GameObject*>> coveredBy;

  // The paint panels and their swatches (element k - 1: colour k), and the ring that marks the
  // swatch last tapped while its panel stays open.
  std::array<GameObject*, 3> colorPanels{};
  std::array<std::array<GameObject*, 12>, 3> swatches{};
  GameObject* swatchRing = nullptr;
  ButtonFocus* focus = nullptr;  // follows a tapped swatch, so that keys go on from there
  // Shown exactly while the button is enabled: the gift button's "ready" while it can be opened.
  std::vector<std::pair<GameObject*, Button*>> shownWhileEnabled;

  static void DeclareOperations(OperationTable<GarageUiControl>& t) {
    t.Add("OpenCoinOffer", &GarageUiControl::OpenCoinOffer);
    t.Add("MarkSwatch", &GarageUiControl::MarkSwatch);
  }

  void OpenCoinOffer();
  // A swatch was tapped: "1" to "12".
  void MarkSwatch(const std::string& k);
  // Escape's step back: true when something was closed or asked.
  bool StepBack();

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnCloned(const CloneMap& map) override;

 private:
  bool Call(const char* op, OpArg arg = {});
  void Dress();
  void PlaceRing();
  int shownCategory_ = 0;
  int shownNumber_ = 0;
  int markedPanel_ = -1, markedSwatch_ = -1;
};

// Grows and shrinks its object's scale a little, for ever, while `gate` is missing or enabled:
// the gift button's pulse (its animator) and the hand that points at the camera button.
class UiPulse : public Component {
  SW_COMPONENT(UiPulse)
 public:
  Animator* gate = nullptr;
  float amount = 0.06f;  // of the full size
  float rate = 1.3f;     // pulses a second

  void Update() override;
  void OnCloned(const CloneMap& map) override;
};

// Sways its object from side to side by `distance` layout units: the drag hint.
class UiSway : public Component {
  SW_COMPONENT(UiSway)
 public:
  float distance = 90;
  float rate = 0.6f;  // sways a second

  void Update() override;
};

struct GarageUi {
  GameObject* canvas = nullptr;
  GarageUiControl* control = nullptr;

  // Main interface.
  GameObject* AllUi = nullptr;
  Text* TotalCoins = nullptr;
  Text* PriceValue = nullptr;
  Text* vehicleName = nullptr;
  GameObject* PlayBtn = nullptr;
  GameObject* BuyBtn = nullptr;
  GameObject* TrialBtn = nullptr;
  GameObject* Next = nullptr;
  GameObject* Prev = nullptr;
  GameObject* ObjNxtPrv = nullptr;
  GameObject* HomeBlack = nullptr;
  GameObject* ColorsBlack = nullptr;
  GameObject* NewGamesBlack = nullptr;
  GameObject* PlayBtnBlack = nullptr;
  GameObject* CameraBtn = nullptr;

  // Categories.
  GameObject* CarType = nullptr;    // the category row (NewGames)
  GameObject* CarTypeGO = nullptr;  // the category cards in it
  std::array<GameObject*, 3> Black{};  // Black1..Black3

  // Paint panels of the three categories: ColorData, ColorData2, ColorData3.
  std::array<GameObject*, 3> ColorData{};
  std::array<GameObject*, 3> PriceBtn{};
  std::array<std::vector<GameObject*>, 3> Locks;  // twelve each: Cars1Locks..Cars3Locks

  // Settings and the chooser.
  GameObject* PopUpBg = nullptr;
  GameObject* SettingsBg = nullptr;
  Slider* VolumeSlider = nullptr;
  GameObject* StearingBg = nullptr;
  std::array<GameObject*, 4> Stearing{};
  Text* StearingTextABCD = nullptr;
  std::array<Text*, 4> StearingTxt{};

  // Gift box.
  GameObject* GiftButton = nullptr;  // with a Button and an Animator
  Text* Timmer = nullptr;
  GameObject* GiftText = nullptr;
  GameObject* CloseBox = nullptr;
  GameObject* OpenBox = nullptr;
  GameObject* Closebtn = nullptr;
  Text* TextOfWonCoins = nullptr;
  Text* InTimmer = nullptr;
  GameObject* MoreGiftBtn = nullptr;
  GameObject* NoThanksBtn = nullptr;

  // Videos, trial, notices.
  GameObject* WatchCarAd = nullptr;
  GameObject* WatchVideoText = nullptr;
  GameObject* TryBuyPopup = nullptr;
  GameObject* TryCarText = nullptr;
  GameObject* FirstBuy = nullptr;
  GameObject* CoinCut = nullptr;
  GameObject* LoadingBg = nullptr;

  // Camera view and hints.
  GameObject* BackFromCam = nullptr;
  GameObject* HandTouch = nullptr;
  GameObject* HandBg = nullptr;
  GameObject* HandMove = nullptr;

  GameObject* PrivacyBg = nullptr;
  GameObject* ExitPopup = nullptr;

  std::vector<std::pair<Slot, Text*>> slots;  // the texts the localiser writes
  ButtonFocus* focus = nullptr;
  // "Class.Operation" of buttons left unbound because the class does not declare it (yet).
  std::vector<std::string> pending;
};

GarageUi BuildGarageUi(Engine& engine, const GarageUiTargets& targets);

}  // namespace sw
