#include "level/CheckCollider.h"

#include <algorithm>
#include <string>

#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "core/SoundManager2.h"
#include "level/UIData.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/store/SaveStore.h"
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
  hud->Coins->text = std::to_string(store.GetInt(keys::CoinsCollected)) + "/" +
                     std::to_string(store.GetInt(keys::CoinsToBeCollected));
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
  LevelCoins += 10;
  store.SetInt(keys::totalCoins, store.GetInt(keys::totalCoins) + 10);
  // The counter stops at the target plus one; the coins' value keeps counting.
  const int32_t collected = store.GetInt(keys::CoinsCollected);
  if (collected <= store.GetInt(keys::CoinsToBeCollected)) store.SetInt(keys::CoinsCollected, collected + 1);
  UIData* hud = UIData::instance;
  if (hud) SetImageEnabled(hud->MiddleCoin, true);
  WriteCoinCounter();
  if (hud && hud->MiddleCoin && hud->CorrnerFlair) {
    GameObject& middle = hud->MiddleCoin->gameObject();
    const Vec3 corner = hud->CorrnerFlair->transform().localPosition;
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

// The part of the results that stores: the panel, the earnings, the bonus and the unlock. The
// count-up, the showcase car and the offers build on it.
void CheckCollider::DelayComplete() {
  SetShown(LevelComplete, true);
  SaveStore& store = engine().store();
  const int32_t bonus = store.GetInt(keys::BonusValue);
  store.SetInt(keys::TotalEarned, LevelCoins + bonus);
  store.SetInt(keys::totalCoins, store.GetInt(keys::totalCoins) + bonus);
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
}

void CheckCollider::NextComp() {
  SaveStore& store = engine().store();
  store.SetInt(keys::CoinsCollected, 0);
  const int32_t level = store.GetInt(keys::LevelToBeOpen);
  // After the unlock the level already names the next one; after the last level it replays.
  if (level != store.GetInt(keys::UnloackedLevelsCount))
    store.SetInt(keys::LevelToBeOpen, std::clamp(level + 1, 0, LastLevel()));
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
