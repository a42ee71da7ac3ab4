// Writes the interface texts of its scene in the stored language, when it starts and whenever the
// settings panel's language or quality arrows are pressed. One component type serves the garage
// ("Upgrade"), the level map ("LevelSelection") and the driving scene ("InGame"): it looks at the
// active scene's name and writes only that scene's panels. A scene leaves the fields of the other
// scenes' texts empty, and an empty field is skipped. Language and quality live in the store; the
// component keeps nothing else.
#pragma once

#include <array>

#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"
#include "startup/LocalisationTable.h"

namespace sw {

class Langauge : public Component {
  SW_COMPONENT(Langauge)
 public:
  static inline Langauge* instance = nullptr;

  // Garage ("Upgrade").
  Text* WatchVideo = nullptr;
  Text* GiftReady = nullptr;
  Text* GiftGetIn = nullptr;
  Text* Camera = nullptr;
  Text* BackFromCam = nullptr;
  Text* PlayCS = nullptr;
  Text* Buy = nullptr;
  Text* TryIt = nullptr;
  Text* PlsBuyFirst = nullptr;
  Text* BuyColorToPlay1 = nullptr;
  Text* BuyColorToPlay2 = nullptr;
  Text* BuyColorToPlay3 = nullptr;
  Text* Selected1 = nullptr;
  Text* Selected2 = nullptr;
  Text* Selected3 = nullptr;
  Text* SelectCarType = nullptr;
  Text* WatchVideoEarned = nullptr;
  Text* OpenGiftBox = nullptr;
  Text* YouHaveEarnedGift = nullptr;  // composed with the stored "GiftPrice"
  Text* MoreGifts = nullptr;
  Text* NoThanks = nullptr;
  Text* NoThanks2 = nullptr;
  Text* LikedCar = nullptr;
  Text* TrialTip = nullptr;

  // Settings panel ("Upgrade" and "InGame").
  Text* Settings = nullptr;
  Text* Volume = nullptr;
  Text* Languages = nullptr;
  Text* Quality = nullptr;
  Text* English = nullptr;  // the language's own name
  Text* High = nullptr;     // the label of the stored "Quality"
  Text* OutControllers = nullptr;
  Text* InControllers = nullptr;
  Text* OutStearingType = nullptr;
  Text* InStreaingTypeA = nullptr;
  Text* InStreaingTypeB = nullptr;
  Text* InStreaingTypeC = nullptr;
  Text* InStreaingTypeD = nullptr;
  Text* OK = nullptr;

  // Level map ("LevelSelection").
  Text* LevelNumber = nullptr;
  Text* BestTime = nullptr;
  Text* YourTime = nullptr;
  Text* Awards = nullptr;
  Text* Coin = nullptr;
  Text* Bonus = nullptr;
  Text* Success = nullptr;
  Text* PlayLS = nullptr;

  // Driving scene ("InGame").
  Text* LevelNoIN = nullptr;
  Text* Pause = nullptr;
  Text* HomeP = nullptr;
  Text* HomeE = nullptr;
  Text* SettingsP = nullptr;
  Text* SettingsLC = nullptr;
  Text* SettingsE = nullptr;
  Text* RetryP = nullptr;
  Text* RetryLC = nullptr;
  Text* RetryE = nullptr;
  Text* RetryCP = nullptr;
  Text* ResumeP = nullptr;
  Text* LevelComplete = nullptr;
  Text* NextLC = nullptr;
  Text* XcoinsLC = nullptr;
  Text* Exploded = nullptr;
  Text* CheckPoint = nullptr;
  Text* FreeCP = nullptr;
  Text* HeadLight = nullptr;
  Text* NightMode = nullptr;
  Text* DayMode = nullptr;
  Text* FlashText = nullptr;
  Text* LikedCar2 = nullptr;
  Text* Buy2 = nullptr;
  // The results rows' labels, the showcase's play button, the end-of-trial prompt's buttons and
  // the checkpoint panel's home button.
  Text* TimeLC = nullptr;
  Text* CoinLC = nullptr;
  Text* BonusLC = nullptr;
  Text* PlayLC = nullptr;
  Text* NoThanksLC = nullptr;
  Text* OkLC = nullptr;
  Text* HomeCP = nullptr;

  // How much smaller the level map's five long labels are drawn in Vietnamese.
  static constexpr int kVietnameseLevelMapShrink = 5;

  static void DeclareOperations(OperationTable<Langauge>& t) {
    t.Add("LangaugeChange", &Langauge::LangaugeChange);
    t.Add("RightClick", &Langauge::RightClick);
    t.Add("LeftClick", &Langauge::LeftClick);
    t.Add("QualityRight", &Langauge::QualityRight);
    t.Add("QualityLeft", &Langauge::QualityLeft);
  }

  // Writes every text of the active scene in the stored language.
  void LangaugeChange();
  void RightClick();    // next language, 15 wrapping to 1
  void LeftClick();     // previous language, 1 wrapping to 15
  void QualityRight();  // next quality label, 3 wrapping to 1
  void QualityLeft();   // previous quality label, 1 wrapping to 3

  // The field that shows a slot.
  Text*& Field(Slot slot);

  void Start() override;
  void OnCloned(const CloneMap& map) override;
  void OnDestroy() override;

 private:
  void WriteScope(SlotScope scope, int language);
};

}  // namespace sw
