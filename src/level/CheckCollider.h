// The referee of a run, on the player's vehicle body. It reads the tag of every trigger volume
// entered and every collider hit: coins, the checkpoint, jump ramps, the finish, the ground and
// obstacles. The first finish or failure of a run sets the latch `Yes`; every later one is
// ignored (delayed calls already scheduled are not cancelled: the latch is what keeps a second
// outcome from starting). Coins count in every state.
//
// Three seconds after the finish, DelayComplete opens the results: the badges pop and the coin,
// bonus and total figures count up (tweens calling Coin, Medals and TotalC back), the bonus is
// paid, the next level opens when this was the highest open one, and a showcase car of the next
// category of the rotation is picked; "two" brings the doubled reward and the end-of-trial prompt.
//
// Delayed calls go by their literal names: "DelayComplete", "DelayFail", "DelayFail2",
// "Explosion1", "FalseDoll", "One", "onflashstar", "offstar", "two", "OffGlowImg". Any scene
// object it uses may be missing; what would act on it is skipped.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/ui/Widgets.h"

namespace sw {

class VehicleCatalogue;

class CheckCollider : public Component {
  SW_COMPONENT(CheckCollider)
 public:
  static inline CheckCollider* instance = nullptr;

  // Courses on the level map; the last level is levelCount - 1. The scene sets it from the
  // catalogue.
  int32_t levelCount = 30;

  bool Yes = false;   // the run's outcome is decided
  bool Jump = false;  // a jump ramp was entered; the wheel watcher reads and clears it
  int32_t LevelCoins = 0;  // 10 per coin of this run
  float Value = 0;         // the finish's seconds part / 100: decides the stars

  GameObject* LevelComplete = nullptr;  // results panel
  GameObject* LevelFail = nullptr;      // failure panel
  GameObject* Explosion = nullptr;      // shown after a ground crash
  GameObject* BgSound = nullptr;        // carries the music's source
  GameObject* UIAll = nullptr;          // root of the HUD
  GameObject* Star1 = nullptr;
  GameObject* Star2 = nullptr;
  GameObject* Star3 = nullptr;
  GameObject* StarFill = nullptr;  // with an Image whose fill shows the star value
  Text* Time1 = nullptr;           // results panel: the run's time

  // Headlights of the vehicles of categories 1, 2 and 3, index = vehicle number - 1; the HUD's
  // headlight button switches the player's.
  std::vector<GameObject*> CarHead = std::vector<GameObject*>(10, nullptr);
  std::vector<GameObject*> Car2Head = std::vector<GameObject*>(10, nullptr);
  std::vector<GameObject*> Car3Head = std::vector<GameObject*>(10, nullptr);
  // Results panel.
  GameObject* DirLigLC = nullptr;  // light of the results view
  GameObject* TimeImg = nullptr;   // the four badges that pop in turn
  GameObject* CoinImg = nullptr;
  GameObject* MedalImg = nullptr;
  GameObject* TotalImg = nullptr;
  Text* Coins = nullptr;  // counted up: "collected/target"
  Text* Bonus = nullptr;
  Text* TotalEarned = nullptr;
  GameObject* Cam3D = nullptr;  // camera and car of the results view
  GameObject* Car = nullptr;
  GameObject* VideoBtn = nullptr;  // buys the showcase car
  GameObject* PlayBtn = nullptr;   // replaces it once bought
  GameObject* NextBtn = nullptr;   // hidden after the last course: there is no next one
  GameObject* X3Coins = nullptr;   // doubled-reward button; its Animator starts with "two"
  GameObject* ImageParicle2X = nullptr;  // glow after the doubled reward
  GameObject* Tip = nullptr;             // end-of-trial prompt
  GameObject* MainObj = nullptr;         // the panel's main content
  bool isTripleCoin = false;             // the doubled reward was asked for; nothing reads it
  // False once the finished course is the last: the results offer no next level.
  bool NextLevelOffered = true;
  // Coin price of car n of category 1, 2, 3 at index n - 1 (SetPrices fills them from the
  // catalogue).
  std::vector<int32_t> Price = std::vector<int32_t>(10, 0);
  std::vector<int32_t> Price2 = std::vector<int32_t>(10, 0);
  std::vector<int32_t> Price3 = std::vector<int32_t>(10, 0);

  // Seconds from DelayComplete; the table of the sequence is in the source.
  static constexpr float kTwoDelay = 4.2f;
  static constexpr float kGlowSeconds = 1.2f;

  // The star value of a finish whose clock showed `secondsCount` seconds within its minute:
  // 1.0 from 10 s, 0.7 from 5 s, else 0.3. Whole minutes do not count.
  static float StarValue(float secondsCount);
  static int StarCount(float starValue) { return starValue >= 1.0f ? 3 : starValue >= 0.7f ? 2 : 1; }

  static void DeclareOperations(OperationTable<CheckCollider>& t);

  // Price, Price2 and Price3 from the catalogue's prices.
  void SetPrices(const VehicleCatalogue& catalogue);

  // Delayed calls.
  void DelayComplete();
  void DelayFail();
  void DelayFail2() { DelayFail(); }
  void Explosion1();
  void FalseDoll();
  void One();
  void onflashstar();
  void offstar();
  void two();
  void OffGlowImg();

  // Tween callbacks of the count-up.
  void CoinStartSound();
  void Coin(int n);
  void Medals(int n);
  void TotalC(int n);
  void CoinStopSound();

  // Failure panel (Home also serves the results panel).
  void RetryFail();
  void Home();
  // Results panel.
  void NextComp();
  void RetryComp();
  void GET3XCoins();
  void RewardSuccess();
  void WatchVidForTry();
  void NoThanks();
  void OkBtn();
  void OnBg();
  void OnBg2();
  // Bound to the brake and reverse buttons; they do nothing.
  void BreackBtn() {}
  void rvrsBtn() {}
  void BreackLightOff() {}
  void rvrsLightOff() {}

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnDestroy() override;

 private:
  int32_t LastLevel() const { return levelCount > 0 ? levelCount - 1 : 0; }
  int32_t PlayedLevel() const;  // "LevelToBeOpen", kept within the levels
  void WriteCoinCounter() const;
  void StopEngineSounds() const;
  void HideHudAndMusic() const;
  void Finish();
  void CollectCoin(GameObject& coin);
  void PickShowcase();
  const std::vector<int32_t>& PricesOf(int category) const;
  int32_t PaidInAll(int32_t earned) const;  // the earnings times the rewards paid, plus one
  bool advanced_ = false;  // this finish opened the next level
  int rewards_ = 0;        // doubled rewards paid on these results
};

}  // namespace sw
