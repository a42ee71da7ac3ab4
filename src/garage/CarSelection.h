// The garage ("Upgrade"): the player's vehicles on a turntable, one at a time, in three categories
// (15 hill cars, 10 sports cars, 10 sedans). Browsing, buying with coins, the tabs, the settings
// panel (steering layout and volume), Play (stores the shown vehicle and opens the level map), the
// exit and privacy popups (CarSelection.cpp); the paint shop (CarSelectionPaint.cpp); the gift box
// and the rewarded-video offers (CarSelectionGift.cpp); the switch into the free camera view and the
// glide back (CarSelectionCamera.cpp).
//
// Every field is a scene object the scene fills in; any may be missing, and what would act on it
// is skipped. Buttons call the operations below by name. Stored numbers that pick an element
// (category, vehicle number, colour, layout) are mapped into range before they index anything.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/math/Color.h"
#include "platform/system/Clock.h"
#include "platform/ui/Widgets.h"

namespace sw {

class SoundManager2;
class VehicleCatalogue;

class CarSelection : public Component {
  SW_COMPONENT(CarSelection)
 public:
  static inline CarSelection* instance = nullptr;

  static constexpr int kColours = 12;
  static constexpr int kGiftWaitHours = 5;
  static constexpr int32_t kColourPrice = 200;
  static constexpr int32_t kCoinVideoReward = 150;

  // --- Catalogue: element n - 1 is vehicle n of the category ---
  std::vector<GameObject*> Cars = std::vector<GameObject*>(15, nullptr);   // hill cars
  std::vector<GameObject*> Cars2 = std::vector<GameObject*>(10, nullptr);  // sports cars
  std::vector<GameObject*> Cars3 = std::vector<GameObject*>(10, nullptr);  // sedans
  std::vector<int32_t> Price = std::vector<int32_t>(15, 0);
  std::vector<int32_t> Price2 = std::vector<int32_t>(10, 0);
  std::vector<int32_t> Price3 = std::vector<int32_t>(10, 0);
  // The paint panels' twelve lock icons per category; the swatch of colour k is the Image on
  // the parent of lock icon k - 1, and its colour is the paint a bought colour stores.
  std::vector<GameObject*> Cars1Locks = std::vector<GameObject*>(kColours, nullptr);
  std::vector<GameObject*> Cars2Locks = std::vector<GameObject*>(kColours, nullptr);
  std::vector<GameObject*> Cars3Locks = std::vector<GameObject*>(kColours, nullptr);

  GameObject* CARSOBJ1 = nullptr;  // the categories' containers of models
  GameObject* CARSOBJ2 = nullptr;
  GameObject* CARSOBJ3 = nullptr;
  GameObject* Black1 = nullptr;  // highlights of the category buttons
  GameObject* Black2 = nullptr;
  GameObject* Black3 = nullptr;
  GameObject* MainCarObj = nullptr;  // the turntable: takes the display scale

  // --- Main interface ---
  GameObject* PlayBtn = nullptr;
  GameObject* BuyBtn = nullptr;
  GameObject* Next = nullptr;
  GameObject* Prev = nullptr;
  GameObject* ObjNxtPrv = nullptr;  // holds Next and Prev
  Text* TotalCoins = nullptr;       // the coin balance
  Text* PriceValue = nullptr;       // "2500 COINS"
  GameObject* AllUi = nullptr;      // root of the main interface
  GameObject* PopUpBg = nullptr;
  GameObject* SettingsBg = nullptr;
  GameObject* StearingBg = nullptr;    // the steering-layout chooser
  GameObject* VolumeSlider = nullptr;  // with a Slider from 0 to 1: 1 - the volume
  GameObject* StearingA = nullptr;     // pictures of layouts A to D
  GameObject* StearingB = nullptr;
  GameObject* StearingC = nullptr;
  GameObject* StearingD = nullptr;
  Text* StearingAtxt = nullptr;  // the layouts' captions (translated by the scene's texts)
  Text* StearingBtxt = nullptr;
  Text* StearingCtxt = nullptr;
  Text* StearingDtxt = nullptr;
  Text* StearingTextABCD = nullptr;  // the caption shown
  int32_t StearingCount = 0;         // the layout being chosen: 0 A .. 3 D

  // Tabs and panels.
  GameObject* HomeBlack = nullptr;
  GameObject* ColorsBlack = nullptr;
  GameObject* NewGamesBlack = nullptr;
  GameObject* CarType = nullptr;    // the category row
  GameObject* CarTypeGO = nullptr;  // the category panel
  GameObject* ColorData = nullptr;  // the paint panels of categories 1, 2, 3
  GameObject* ColorData2 = nullptr;
  GameObject* ColorData3 = nullptr;
  GameObject* PlayBtnBlack = nullptr;  // over Play while painting
  GameObject* PriceBtn = nullptr;      // the colour price buttons of categories 1, 2, 3
  GameObject* PriceBtn2 = nullptr;
  GameObject* PriceBtn3 = nullptr;

  // Notices and popups.
  GameObject* CoinCut = nullptr;      // coin-spend effect
  GameObject* FirstBuy = nullptr;     // "buy the vehicle first"
  GameObject* LoadingBg = nullptr;
  GameObject* TryBuyPopup = nullptr;  // try-or-buy after a trial
  GameObject* TryCarText = nullptr;   // the trial notice
  GameObject* PrivacyBg = nullptr;
  GameObject* ExitPopup = nullptr;

  // --- Gift box and videos (CarSelectionGift.cpp) ---
  LocalDateTime date;  // when the gift is ready again, read from "Tom"
  Text* Timmer = nullptr;          // the countdowns outside and inside the gift popup
  Text* InTimmer = nullptr;
  Text* TextOfWonCoins = nullptr;  // "you have earned ..." (its sentence is the localiser's)
  GameObject* GiftButton = nullptr;  // with a Button and an Animator
  GameObject* GiftText = nullptr;    // the gift popup
  GameObject* CloseBox = nullptr;    // closed box, with a Button
  GameObject* OpenBox = nullptr;
  GameObject* Closebtn = nullptr;
  GameObject* MoreGiftBtn = nullptr;
  GameObject* NoThanksBtn = nullptr;
  GameObject* WatchVideoText = nullptr;  // the 150-coin notice
  GameObject* WatchCarAd = nullptr;      // the coin-video offer popup

  // --- Camera view and first-visit hints (CarSelectionCamera.cpp) ---
  GameObject* HandTouch = nullptr;
  GameObject* HandBg = nullptr;
  GameObject* HandMove = nullptr;
  GameObject* MainCam = nullptr;  // carries the Camera and CameraMove
  GameObject* BackFromCam = nullptr;
  bool InCamBack = false;  // the glide back is running

  // The configured privacy-policy and terms pages (settings); opened only when http or https.
  std::string privacyPolicyUrl;
  std::string termsUrl;

  // The paint CheckColorFuncMain gives a vehicle with no bought colour, element n - 1 for
  // vehicle n (SetPrices fills them from the catalogue); none keeps the material's colour.
  std::vector<std::optional<Color>> FactoryColor = std::vector<std::optional<Color>>(15);
  std::vector<std::optional<Color>> FactoryColor2 = std::vector<std::optional<Color>>(10);
  std::vector<std::optional<Color>> FactoryColor3 = std::vector<std::optional<Color>>(10);

  static void DeclareOperations(OperationTable<CarSelection>& t);

  // Fills the price arrays from the catalogue (vehicle 1 of a category is free), and the factory
  // paints from the models' body colours (hill cars 11 to 15 have none).
  void SetPrices(const VehicleCatalogue& catalogue);

  // "Next", "Prev", "Buy", "Play", "Home", "Coloring", "NewGames", "Settings", "CloseSettings",
  // "Gift", "TrialVideo", "WatchVideoAd", "CloseAd", "CameraView", "BackCameraView"; any other
  // name does nothing.
  void ButtonClick(const std::string& Btn);
  // "HillCars", "SportsCar", "SedanCars", "CarTypes".
  void ButtonClickCar2(const std::string& Btn);
  // "ControllersBtn", "StearingNext", "StearingPrev", "OkSelectStearing".
  void SettingsBtns(const std::string& Btn);
  // The display scale of the shown vehicle on MainCarObj.
  void Scaling();

  void PrivacyPolicyBtn();
  void Acceptbtn();
  void PrivacyPolicyLink();
  void TermsConditionBtn();
  void ExitBtn();
  void ExitNo();
  void ExitYes();

  void CoinCutOff();
  void RunBuy();
  void OffTryText();
  void tryItOff();

  // Paint shop (CarSelectionPaint.cpp).
  void ColorBtn(const std::string& Btn);  // "1" to "12"
  void ColorBuy();
  void CheckColorFunction();
  void CheckColorFuncMain();

  // Gift box and videos (CarSelectionGift.cpp).
  void GiftBoxBtn(const std::string& Btn);  // "ClickOnGift", "NoThanks", "MoreGift"
  void OffGiftText();
  void LateThanks();
  void OffVideoText();
  void GiftTextOff();

  // Camera view (CarSelectionCamera.cpp).
  void OffTouch();
  void StopCamReset();

  // The category "CarType" names (1, 2, anything else 3) and its current vehicle number, held
  // within the category.
  int ShownCategory() const;
  int32_t ShownNumber() const;

  // Vehicles of a category the garage can show: its models and prices, at most the catalogue's
  // count, at least 1.
  int32_t CountIn(int category) const;
  // The swatch colour of colour k (1..12) of a category: the Image on its lock icon's parent,
  // or the preview palette's colour when the scene has no swatch there.
  Color SwatchColour(int category, int colour) const;
  // The preview palette: hill cars have their own, sports cars and sedans share one.
  static Color PaletteColour(int category, int colour);

  // The countdown text of a time span in ticks: [-][d.]hh:mm:ss[.fffffff] ("04:59:59.8765432",
  // "1.02:00:00", "-00:00:01").
  static std::string TimeSpanText(int64_t ticks);

  // Draws "GiftPrice" for this visit, before anything starts (the gift sentence reads it).
  void Awake() override;
  void Start() override;
  // The volume write while the settings are open, the countdowns, the glide back.
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  // Showing vehicle n of the shown category: price, Buy/Play, arrows, model, turntable height.
  // Model n - 1 is always switched on; `model` also switches the category's others off.
  void ShowVehicle(bool arrows, bool model, bool turntableHeight);
  void ShowLayout(int32_t layout);
  void Click() const;

  void RewardSuccessGift();
  void RewardSuccessCoin();
  void RewardSuccessTrial();
  void StartGiftBox();       // garage start, step 4
  void StartGiftCountdown(); // garage start, step 7
  void UpdateCountdowns();
  void GlideBack();

  void CameraView();
  void BackCameraView();
  void HandCamera(bool toPlayer);
  // Category T's container of models and its button's highlight shown, the other two hidden.
  void ShowContainer(int category);

  // Shared by the four files.
  static void SetShown(GameObject* go, bool shown);
  static void SetShown(Text* text, bool shown);
  static void SetText(Text* text, std::string value);
  static void PlayOnBank(ClipRef SoundManager2::*clip);
  // "totalCoins" plus `delta`, held within 32 bits, written and shown in TotalCoins.
  void AddCoins(int64_t delta);
  // The shown category's models and the model of vehicle n, or null.
  std::vector<GameObject*>& ModelsOf(int category);
  GameObject* ModelOf(int category, int32_t number);
  bool Owned(int category, int32_t number) const;
  // A stored vehicle number of the category, or vehicle 1 (owned by every player) when it is
  // outside the category; warned about once.
  int32_t CheckedNumber(int category, int32_t stored, const char* what) const;
  // Loads the current number of a category from its selection key.
  int32_t LoadSelection(int category);
  void SetCurrent(int32_t number);
  GameObject* PriceButtonOf(int category) const;
  const std::vector<GameObject*>& LocksOf(int category) const;
  void OpenConfigured(const std::string& url, const char* what);
  void SetGiftBoxEnabled(bool enabled);
  class CameraMove* Orbit() const;

  // The glide's current angles and position.
  float camAngleX_ = 0, camAngleY_ = 0, camAngleZ_ = 0;
  float camPosX_ = 0, camPosY_ = 0, camPosZ_ = 0;
};

}  // namespace sw
