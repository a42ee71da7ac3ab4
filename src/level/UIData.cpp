#include "level/UIData.h"

#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "core/SoundManager2.h"
#include "platform/store/SaveStore.h"

namespace sw {

void UIData::DeclareOperations(OperationTable<UIData>& t) {
  t.Add("Pause", &UIData::Pause);
  t.Add("Play", &UIData::Play);
  t.Add("Retry", &UIData::Retry);
  t.Add("Home", &UIData::Home);
  t.Add("SetTimeScale", &UIData::SetTimeScale);
  DeclareCheckpointOperations(t);
}

void UIData::Awake() {
  instance = this;
  source_ = GetComponent<AudioSource>();
}

void UIData::OnDestroy() {
  if (instance == this) instance = nullptr;
}

std::string UIData::ClockText(int32_t minutes, float seconds, float milli) {
  std::string s = "0";
  s += std::to_string(minutes);
  s += ':';
  s += std::to_string(static_cast<int64_t>(seconds));
  s += ':';
  s += std::to_string(static_cast<int64_t>(milli));
  return s;
}

void UIData::FixedUpdate() {
  // Inside the physics step this is the fixed step of game time; no steps run while paused.
  const float dt = engine().time().deltaTime();
  secondsCount += dt;
  Milli += dt * 1000;
  if (timerText) {
    std::string text = ClockText(minuteCount, secondsCount, Milli);
    if (timerText->text != text) timerText->text = std::move(text);
  }
  // The text above shows 60 (or 1000) for the one step before the wrap; the excess is dropped.
  if (Milli >= 1000) Milli = 0;
  if (secondsCount >= 60) {
    minuteCount += 1;
    secondsCount = 0;
  } else if (minuteCount >= 60) {
    minuteCount = 0;
    hourCount += 1;
  }
}

void UIData::Update() {
  if (!engine().input().GetKeyDown("escape")) return;
  if (PausePopUp && PausePopUp->activeSelf())
    Play();
  else if (!UIAll || UIAll->activeSelf())
    Pause();
}

void UIData::Click() const {
  if (SoundManager2* bank = SoundManager2::instance) bank->PlayOneShot(bank->ButtonClick);
}

void UIData::Pause() {
  if (PausePopUp) PausePopUp->SetActive(true);
  if (UIAll) UIAll->SetActive(false);
  Click();
  engine().time().SetTimeScale(0);
}

void UIData::Play() {
  engine().time().SetTimeScale(1);
  Click();
  if (PausePopUp) PausePopUp->SetActive(false);
  if (UIAll) UIAll->SetActive(true);
}

// Both leave with the time scale back at 1, so the next scene never starts frozen.
void UIData::Retry() {
  engine().time().SetTimeScale(1);
  Click();
  engine().store().SetInt(keys::CoinsCollected, 0);
  engine().LoadScene(engine().activeSceneName());
}

void UIData::Home() {
  engine().time().SetTimeScale(1);
  Click();
  engine().store().SetInt(keys::CoinsCollected, 0);
  engine().LoadScene(SceneNames::Upgrade);
}

}  // namespace sw
