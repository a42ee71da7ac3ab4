#include "level/CheckCollider.h"

#include <algorithm>
#include <limits>
#include <string>

#include "content/VehicleCatalogue.h"
#include "core/GameEnums.h"
#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "core/SoundManager2.h"
#include "level/UIData.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/tween/Tween.h"
#include "vehicle/BikeAnimation.h"
#include "vehicle/BikeControl.h"

namespace sw {

namespace {

void PlayOnBank(ClipRef SoundManager2::*clip) {
  if (SoundManager2* bank = SoundManager2::instance) bank->PlayOneShot(bank->*clip);
}

// One-shot on the HUD's own source, not the bank's: the bank may be stopped by then.
void PlayOnHud(ClipRef SoundManager2::*clip) {
  SoundManager2* bank = SoundManager2::instance;
  UIData* hud = UIData::instance;
  if (bank && hud && hud->source()) hud->source()->PlayOneShot(bank->*clip);
}

void SetShown(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

void SetImageEnabled(Image* image, bool enabled) {
  if (image) image->SetEnabled(enabled);
}

void SetText(Text* text, std::string value) {
  if (text) text->text = std::move(value);
}

// Categories are 1, 2 and 3; any other stored value counts as 3.
int Category(int32_t stored) { return stored == 1 || stored == 2 ? stored : 3; }

// The first vehicle of each category is owned from the start and is never taken back; a number
// past the category's vehicles (a damaged save) names none and takes nothing.
void TakeBack(SaveStore& store, int category, int32_t vehicle, size_t count) {
  if (vehicle >= 2 && static_cast<size_t>(vehicle) <= count) store.SetInt(keys::Ownership(category, vehicle), 0);
}

// The vehicles a category holds in the catalogue's format (categories 1 to 3 only).
size_t CategorySize(int category) { return static_cast<size_t>(VehicleCatalogue::kCategorySize[category - 1]); }

// A vehicle number to hand back to the garage: one outside the category is vehicle 1.
int32_t VehicleIn(int32_t vehicle, size_t count) {
  return vehicle >= 1 && static_cast<size_t>(vehicle) <= count ? vehicle : 1;
}

// Counts of this attempt (coins, target, bonus, earnings) are never below 0; a damaged save's
// negative one counts as 0.
int32_t Tally(int32_t stored) { return std::max(stored, 0); }

// The attempt's coins as the counter shows and counts them: it stops at the target plus one, so
// a damaged save's count past that (or below 0) is held there.
int32_t Collected(const SaveStore& store) {
  return std::clamp(store.GetInt(keys::CoinsCollected), 0,
                    SaturatingSum(Tally(store.GetInt(keys::CoinsToBeCollected)), 1));
}

// One row of the results' pop and count-up: a badge grows to 1.5 with a spring and settles back
// to 1 in a straight line.
void Pop(GameObject* badge, float delay) {
  if (!badge) return;
  Tween::ScaleTo(*badge, {{"scale", Vec3{1.5f, 1.5f, 1.5f}}, {"time", 0.2f}, {"delay", delay}, {"easetype", "spring"}});
  Tween::ScaleTo(*badge,
                 {{"scale", Vec3::One()}, {"time", 0.2f}, {"delay", delay + 0.2f}, {"easetype", "linear"}});
}

}  // namespace

void CheckCollider::DeclareOperations(OperationTable<CheckCollider>& t) {
  t.Add("DelayComplete", &CheckCollider::DelayComplete);
  t.Add("DelayFail", &CheckCollider::DelayFail);
  t.Add("DelayFail2", &CheckCollider::DelayFail2);
  t.Add("Explosion1", &CheckCollider::Explosion1);
  t.Add("FalseDoll", &CheckCollider::FalseDoll);
  t.Add("One", &CheckCollider::One);
  t.Add("onflashstar", &CheckCollider::onflashstar);
  t.Add("offstar", &CheckCollider::offstar);
  t.Add("RetryFail", &CheckCollider::RetryFail);
  t.Add("Home", &CheckCollider::Home);
  t.Add("NextComp", &CheckCollider::NextComp);
  t.Add("RetryComp", &CheckCollider::RetryComp);
  t.Add("two", &CheckCollider::two);
  t.Add("OffGlowImg", &CheckCollider::OffGlowImg);
  t.Add("CoinStartSound", &CheckCollider::CoinStartSound);
  t.Add("Coin", &CheckCollider::Coin);
  t.Add("Medals", &CheckCollider::Medals);
  t.Add("TotalC", &CheckCollider::TotalC);
  t.Add("CoinStopSound", &CheckCollider::CoinStopSound);
  t.Add("GET3XCoins", &CheckCollider::GET3XCoins);
  t.Add("RewardSuccess", &CheckCollider::RewardSuccess);
  t.Add("WatchVidForTry", &CheckCollider::WatchVidForTry);
  t.Add("NoThanks", &CheckCollider::NoThanks);
  t.Add("OkBtn", &CheckCollider::OkBtn);
  t.Add("OnBg", &CheckCollider::OnBg);
  t.Add("OnBg2", &CheckCollider::OnBg2);
  t.Add("BreackBtn", &CheckCollider::BreackBtn);
  t.Add("rvrsBtn", &CheckCollider::rvrsBtn);
  t.Add("BreackLightOff", &CheckCollider::BreackLightOff);
  t.Add("rvrsLightOff", &CheckCollider::rvrsLightOff);
}

float CheckCollider::StarValue(float secondsCount) {
  const float value = secondsCount / 100;
  if (value >= 0.1f) return 1.0f;
  if (value >= 0.05f) return 0.7f;
  return 0.3f;
}

void CheckCollider::Start() {
  instance = this;
  WriteCoinCounter();
}

void CheckCollider::OnDestroy() {
  if (instance == this) instance = nullptr;
}

int32_t CheckCollider::PlayedLevel() const {
  return std::clamp(engine().store().GetInt(keys::LevelToBeOpen), 0, LastLevel());
}

void CheckCollider::WriteCoinCounter() const {
  UIData* hud = UIData::instance;
  if (!hud || !hud->Coins) return;
  const SaveStore& store = engine().store();
  hud->Coins->text = std::to_string(Collected(store)) + "/" +
                     std::to_string(Tally(store.GetInt(keys::CoinsToBeCollected)));
}

void CheckCollider::StopEngineSounds() const {
  BikeControl* bike = BikeControl::instance;
  if (!bike) return;
  for (AudioSource* s : {bike->bikeSounds.IdleEngine, bike->bikeSounds.LowEngine, bike->bikeSounds.HighEngine})
    if (s) s->Stop();
}

void CheckCollider::HideHudAndMusic() const {
  SetShown(UIAll, false);
  if (BgSound)
    if (auto* music = BgSound->GetComponent<AudioSource>()) music->mute = true;
}

void CheckCollider::OnTriggerEnter(Collider& other) {
  const std::string& tag = other.tag();
  if (tag == "Complete") {
    Finish();
  } else if (tag == "Ground") {
    if (Yes) return;
    StopEngineSounds();
    HideHudAndMusic();
    Invoke("DelayFail", 1);
    Yes = true;
  } else if (tag == "Coins") {
    CollectCoin(other.gameObject());
  } else if (tag == "SavePoint") {
    engine().store().SetInt(keys::SavePoint, 1);
  } else if (tag == "Jump") {
    PlayOnBank(&SoundManager2::Flash);
    Jump = true;
  }
}

void CheckCollider::Finish() {
  // The finish sounds even when the run has already failed; nothing else does.
  StopEngineSounds();
  PlayOnBank(&SoundManager2::Complete);
  if (Yes) return;
  HideHudAndMusic();
  SaveStore& store = engine().store();
  const int32_t level = PlayedLevel();
  UIData* hud = UIData::instance;
  const std::string time = hud && hud->timerText ? hud->timerText->text : std::string();
  store.SetString(keys::LevelTime(level), time);
  const float seconds = hud ? hud->secondsCount : 0.0f;
  Value = seconds / 100;
  if (Time1) Time1->text = store.GetString(keys::LevelTime(level));
  const float stars = StarValue(seconds);
  store.SetFloat(keys::Star(level), stars);
  const int count = StarCount(stars);
  SetShown(Star1, true);
  if (count >= 2) SetShown(Star2, true);
  if (count >= 3) SetShown(Star3, true);
  // One star sound per star won, 0.3 s apart.
  for (int i = 0; i < count; ++i) Invoke("One", 3.1f + 0.3f * static_cast<float>(i));
  if (StarFill)
    if (auto* fill = StarFill->GetComponent<Image>()) fill->fillAmount = stars;
  store.SetInt(keys::SavePoint, 0);
  Invoke("DelayComplete", 3);
  Yes = true;
}

void CheckCollider::CollectCoin(GameObject& coin) {
  PlayOnHud(&SoundManager2::Coin);
  coin.SetActive(false);
  SaveStore& store = engine().store();
  LevelCoins = SaturatingSum(LevelCoins, 10);
  AddToCoinBalance(store, 10);
  // The counter stops at the target plus one; the coins' value keeps counting. A count outside
  // 0 to that is counted on from where it is held (a target at the 32-bit limit stays there).
  const int32_t collected = Collected(store);
  if (collected <= store.GetInt(keys::CoinsToBeCollected))
    store.SetInt(keys::CoinsCollected, SaturatingSum(collected, 1));
  UIData* hud = UIData::instance;
  if (hud) SetImageEnabled(hud->MiddleCoin, true);
  WriteCoinCounter();
  if (hud && hud->MiddleCoin && hud->CorrnerFlair) {
    GameObject& middle = hud->MiddleCoin->gameObject();
    // The canvas lays widgets out by their anchors; the local position is an offset from there.
    const Vec3 corner = Canvas::OffsetTo(middle, hud->CorrnerFlair->gameObject());
    Tween::MoveTo(middle, {{"y", corner.y}, {"x", corner.x}, {"islocal", true}, {"time", 1}, {"delay", 0.1f}});
    Tween::MoveTo(middle, {{"y", 0}, {"x", 0}, {"islocal", true}, {"time", 1}, {"delay", 1.1f}});
  }
  Invoke("onflashstar", 0.8f);
  Invoke("offstar", 1);
}

void CheckCollider::OnCollisionEnter(const Collision& collision) {
  if (!collision.gameObject) return;
  const std::string& tag = collision.tag();
  if (tag == "Ground" && !Yes) {
    // The engine keeps sounding on this path: the explosion drowns it.
    HideHudAndMusic();
    Invoke("Explosion1", 0.5f);
    Invoke("DelayFail", 1);
    Yes = true;
  }
  if (tag == "Obstacle" && !Yes) {
    StopEngineSounds();
    BikeAnimation* rider = BikeAnimation::instance;
    Transform* player = rider ? rider->player : nullptr;
    if (player && player->parent()) {
      if (rider->crashSound) rider->crashSound->Play();
      player->SetParent(nullptr, true);
    }
    Invoke("FalseDoll", 3);
    if (player)
      if (auto* animator = player->gameObject().GetComponent<Animator>()) animator->SetEnabled(false);
    if (BikeControl* bike = BikeControl::instance) bike->crash = true;
    if (rider) rider->timer = rider->RestTime;
    Invoke("DelayFail2", 1);
    Yes = true;
  }
}

void CheckCollider::DelayFail() {
  SaveStore& store = engine().store();
  if (store.GetInt(keys::SavePoint) == 1) {
    if (UIData* hud = UIData::instance) SetShown(hud->CheckPoint, true);
    return;
  }
  store.SetInt(keys::CoinsCollected, 0);
  SetShown(LevelFail, true);
}

void CheckCollider::Explosion1() {
  PlayOnBank(&SoundManager2::Blast);
  SetShown(Explosion, true);
}

void CheckCollider::FalseDoll() {
  if (BikeAnimation* rider = BikeAnimation::instance) rider->DisableRagdoll(false);
}

void CheckCollider::One() {
  PlayOnHud(&SoundManager2::Star);
  if (SoundManager2* bank = SoundManager2::instance)
    if (bank->source()) bank->source()->Stop();
}

void CheckCollider::onflashstar() {
  if (UIData* hud = UIData::instance) {
    SetImageEnabled(hud->CorrnerFlair, true);
    SetImageEnabled(hud->CorrnerCoin, true);
  }
}

void CheckCollider::offstar() {
  if (UIData* hud = UIData::instance) {
    SetImageEnabled(hud->MiddleCoin, false);
    SetImageEnabled(hud->CorrnerFlair, false);
    SetImageEnabled(hud->CorrnerCoin, false);
  }
}

void CheckCollider::SetPrices(const VehicleCatalogue& catalogue) {
  for (int category = 1; category <= VehicleCatalogue::kCategories; ++category) {
    std::vector<int32_t>& prices = category == 1 ? Price : category == 2 ? Price2 : Price3;
    prices.assign(static_cast<size_t>(catalogue.CountIn(category)), 0);
    for (size_t i = 0; i < prices.size(); ++i)
      if (const VehicleSpec* v = catalogue.Find(category, static_cast<int>(i) + 1)) prices[i] = v->price;
  }
}

const std::vector<int32_t>& CheckCollider::PricesOf(int category) const {
  return category == 1 ? Price : category == 2 ? Price2 : Price3;
}

// The results, 3 s after the finish. Everything stored is stored here at once, before any
// figure has counted up, so leaving the panel early keeps it. From this call, in seconds:
//   1.2 time badge, 1.5 coin badge, 1.8 coins count up (0.2 s), 2.0 bonus badge,
//   2.3 bonus counts up (0.5 s), 2.7 total badge, 3.1 total counts up (0.5 s), 4.2 "two".
void CheckCollider::DelayComplete() {
  SetShown(LevelComplete, true);
  SetShown(DirLigLC, true);
  SaveStore& store = engine().store();
  const int32_t bonus = Tally(store.GetInt(keys::BonusValue));  // a bonus never takes coins
  const int32_t earned = SaturatingSum(LevelCoins, bonus);
  GameObject& self = gameObject();
  const EaseType quad = EaseType::EaseOutQuad;
  Pop(TimeImg, 1.2f);
  Pop(CoinImg, 1.5f);
  Tween::ValueTo(self, {{"from", 0}, {"to", Collected(store)}, {"time", 0.2f},
                        {"onupdatetarget", &self}, {"onstart", "CoinStartSound"}, {"onupdate", "Coin"},
                        {"delay", 1.8f}, {"easetype", quad}});
  Pop(MedalImg, 2.0f);
  Tween::ValueTo(self, {{"from", 0}, {"to", bonus}, {"time", 0.5f}, {"onupdatetarget", &self},
                        {"onupdate", "Medals"}, {"delay", 2.3f}, {"easetype", quad}});
  Pop(TotalImg, 2.7f);
  Tween::ValueTo(self, {{"from", 0}, {"to", earned}, {"time", 0.5f}, {"onupdatetarget", &self},
                        {"onupdate", "TotalC"}, {"oncomplete", "CoinStopSound"}, {"oncompletetarget", &self},
                        {"delay", 3.1f}, {"easetype", quad}});
  store.SetInt(keys::TotalEarned, earned);
  SetShown(Cam3D, true);
  SetShown(Car, true);
  PickShowcase();
  AddToCoinBalance(store, bonus);
  // Finishing the highest open level opens the next one. After the last level there is no next:
  // both keys stay on it, so neither ever names a level that does not exist.
  const int32_t level = store.GetInt(keys::LevelToBeOpen);
  const int32_t unlocked = store.GetInt(keys::UnloackedLevelsCount);
  advanced_ = false;
  if (level == unlocked && level < LastLevel()) {
    store.SetInt(keys::LevelToBeOpen, level + 1);
    store.SetInt(keys::UnloackedLevelsCount, level + 1);
    advanced_ = true;
  } else if (level > LastLevel() || unlocked > LastLevel()) {
    // A store written past the levels (an older build advanced to 30) is brought back in range.
    store.SetInt(keys::LevelToBeOpen, std::clamp(level, 0, LastLevel()));
    store.SetInt(keys::UnloackedLevelsCount, std::clamp(unlocked, 0, LastLevel()));
  }
  // After the last course the results offer retry and home only.
  NextLevelOffered = std::clamp(level, 0, LastLevel()) < LastLevel();
  SetShown(NextBtn, NextLevelOffered);
  Invoke("two", kTwoDelay);
}

// The next category of the rotation 1, 2, 3 and one of its cars 2 to 9: never the free car 1,
// never a car past 9 in a category that has more.
void CheckCollider::PickShowcase() {
  SaveStore& store = engine().store();
  StepCounter(store, Counter::CarTy, +1);
  int32_t category = store.GetInt(keys::CarTy);
  if (category < 1 || category > 3) {
    engine().log().WarnOnce("CheckCollider:CarTy", "stored showcase category " + std::to_string(category) +
                                                       " is not 1 to 3; starting the rotation again at 1");
    category = 1;
    store.SetInt(keys::CarTy, category);
  }
  const int32_t pick = engine().random().Range(1, 9);
  store.SetInt(keys::CarSel(category), pick);
  if (category == 3 && store.GetInt(keys::Ownership(3, pick + 1)) == 0)
    if (UIData* hud = UIData::instance) SetShown(hud->LCcars, true);
}

void CheckCollider::CoinStartSound() {
  SoundManager2* bank = SoundManager2::instance;
  UIData* hud = UIData::instance;
  if (!hud || !hud->source()) return;
  hud->source()->volume = 0.2f;
  if (bank) hud->source()->PlayOneShot(bank->TikCoin);
}

void CheckCollider::Coin(int n) {
  SetText(Coins, std::to_string(n) + "/" + std::to_string(Tally(engine().store().GetInt(keys::CoinsToBeCollected))));
}

void CheckCollider::Medals(int n) { SetText(Bonus, std::to_string(n)); }

// Scaled by the rewards already paid, so a doubled reward taken while the total still counts up
// is not overwritten by the count.
void CheckCollider::TotalC(int n) { SetText(TotalEarned, std::to_string(PaidInAll(n))); }

// Held at the balance's limit, which no payment takes it past.
int32_t CheckCollider::PaidInAll(int32_t earned) const {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{earned} * (1 + rewards_), std::numeric_limits<int32_t>::max()));
}

void CheckCollider::CoinStopSound() {
  if (UIData* hud = UIData::instance)
    if (hud->source()) hud->source()->Stop();
}

void CheckCollider::two() {
  const SaveStore& store = engine().store();
  for (int category = 1; category <= 3; ++category)
    if (store.GetInt(keys::TrialCar(category)) == 1) {
      SetShown(Tip, true);
      SetShown(MainObj, false);
    }
  if (X3Coins)
    if (auto* animator = X3Coins->GetComponent<Animator>()) animator->SetEnabled(true);
}

void CheckCollider::GET3XCoins() {
  isTripleCoin = true;
  RewardedVideoService& ads = engine().ads();
  if (!ads.IsRewardedVideoAvailable()) return;
  ads.ShowRewardedVideo();
  RewardSuccess();
}

// Each reward pays the run's earnings once more. The figure shown is what the run has paid in
// all: twice its earnings after the first video, three times after the second.
void CheckCollider::RewardSuccess() {
  SaveStore& store = engine().store();
  const int32_t earned = Tally(store.GetInt(keys::TotalEarned));  // a negative one pays nothing
  AddToCoinBalance(store, earned);
  ++rewards_;
  SetText(TotalEarned, std::to_string(PaidInAll(earned)));
  SetShown(ImageParicle2X, true);
  Invoke("OffGlowImg", kGlowSeconds);
}

void CheckCollider::OffGlowImg() { SetShown(ImageParicle2X, false); }

// Buying the showcase car takes strictly more coins than its price.
void CheckCollider::WatchVidForTry() {
  SaveStore& store = engine().store();
  const int category = Category(store.GetInt(keys::CarTy));
  const int32_t index = store.GetInt(keys::CarSel(category));
  const std::vector<int32_t>& prices = PricesOf(category);
  if (index < 0 || index >= static_cast<int32_t>(prices.size())) {
    engine().log().WarnOnce("CheckCollider:CarSel", "stored showcase car " + std::to_string(index) +
                                                        " has no price in category " + std::to_string(category) +
                                                        "; nothing is sold");
    PlayOnBank(&SoundManager2::ButtonClick);
    return;
  }
  const int32_t price = prices[static_cast<size_t>(index)];
  const int32_t coins = CoinBalance(store);
  if (coins <= price) {
    PlayOnBank(&SoundManager2::ButtonClick);
    return;
  }
  store.SetInt(keys::totalCoins, coins - price);
  PlayOnBank(&SoundManager2::Coin);
  store.SetInt(keys::Ownership(category, index + 1), 1);
  store.SetInt(keys::CarSelected(category), index + 1);
  store.SetInt(keys::CarType, category);
  SetShown(VideoBtn, false);
  SetShown(PlayBtn, true);
}

// "Not now" at the end of a trial: the lent car goes back and the car driven before returns.
void CheckCollider::NoThanks() {
  SetShown(Tip, false);
  SaveStore& store = engine().store();
  const int category = store.GetInt(keys::TrialCar(1)) == 1 ? 1 : store.GetInt(keys::TrialCar(2)) == 1 ? 2 : 3;
  const int32_t lent = VehicleIn(GameEnums::CurrentVehicle(category), CategorySize(category));
  store.SetInt(keys::TrialCarNo(category), lent);
  TakeBack(store, category, lent, CategorySize(category));
  const int previous = Category(store.GetInt(keys::PrevCarType));
  store.SetInt(keys::CarSelected(previous), VehicleIn(store.GetInt(keys::PrevCar), CategorySize(previous)));
  store.SetInt(keys::CarType, previous);
  store.SetInt(keys::TrialCar(category), 0);
  SetShown(MainObj, true);
}

// "OK" at the end of a trial: the lent car goes back, the car to return to is chosen again in its
// own category, and the level starts over.
void CheckCollider::OkBtn() {
  SaveStore& store = engine().store();
  const int category = Category(store.GetInt(keys::CarType));
  if (store.GetInt(keys::TrialCar(category)) == 1) {
    store.SetInt(keys::TrialCar(category), 0);
    TakeBack(store, category, store.GetInt(keys::TrialCarNo(category)), CategorySize(category));
    const int back = Category(store.GetInt(keys::CarTypeForTryIt));
    store.SetInt(keys::CarType, back);
    store.SetInt(keys::CarSelected(back), VehicleIn(store.GetInt(keys::CarSelectedForTryIt), CategorySize(back)));
  }
  engine().LoadScene(engine().activeSceneName());
}

void CheckCollider::OnBg() {
  if (LevelComplete)
    if (auto* image = LevelComplete->GetComponent<Image>()) image->SetEnabled(true);
}

void CheckCollider::OnBg2() { PlayOnHud(&SoundManager2::Zup); }

void CheckCollider::NextComp() {
  SaveStore& store = engine().store();
  store.SetInt(keys::CoinsCollected, 0);
  const int32_t level = store.GetInt(keys::LevelToBeOpen);
  // After the unlock the level already names the next one; after the last level it replays.
  if (level != store.GetInt(keys::UnloackedLevelsCount))
    // Held to the levels before the step: a damaged store's largest number must not overflow.
    store.SetInt(keys::LevelToBeOpen, std::min(std::clamp(level, -1, LastLevel()) + 1, LastLevel()));
  engine().LoadScene(engine().activeSceneName());
}

void CheckCollider::RetryComp() {
  SaveStore& store = engine().store();
  store.SetInt(keys::CoinsCollected, 0);
  const int32_t level = store.GetInt(keys::LevelToBeOpen);
  // Undo the unlock's advance, if this finish made one, so the same level is played again.
  if (advanced_ && level == store.GetInt(keys::UnloackedLevelsCount) && level > 0)
    store.SetInt(keys::LevelToBeOpen, level - 1);
  engine().LoadScene(engine().activeSceneName());
}

void CheckCollider::RetryFail() {
  engine().store().SetInt(keys::CoinsCollected, 0);
  engine().LoadScene(engine().activeSceneName());
}

void CheckCollider::Home() {
  engine().store().SetInt(keys::CoinsCollected, 0);
  engine().LoadScene(SceneNames::Upgrade);
}

}  // namespace sw
