/*
 * Runs the driving HUD's clock, pause state and settings. FixedUpdate advances the clock, while
 * Update turns Escape into the same methods that buttons reach by name through the operation
 * table. Pause and Play set the time scale to 0 and 1 and show either the menu or the HUD. Volume
 * changes are stored at once, but the layout cursor reaches the store and the driving controls
 * only when the choice is confirmed.
 */
#include "level/UIData.h"

#include <algorithm>

#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "core/SoundManager2.h"
#include "level/CheckCollider.h"
#include "level/DriveControls.h"
#include "platform/store/SaveStore.h"

namespace sw {

// Buttons bind by these strings, so changing one breaks every scene binding that still uses the
// old name.
void UIData::DeclareOperations(OperationTable<UIData>& t) {
  t.Add("Pause", &UIData::Pause);
  t.Add("Play", &UIData::Play);
  t.Add("Retry", &UIData::Retry);
  t.Add("Home", &UIData::Home);
  t.Add("SetTimeScale", &UIData::SetTimeScale);
  t.Add("SettingsBtn", &UIData::SettingsBtn);
  t.Add("SettingsBtnClose", &UIData::SettingsBtnClose);
  t.Add("onVolumeChange", &UIData::onVolumeChange);
  t.Add("SettingsBtns", &UIData::SettingsBtns);
  DeclareLighting(t);
  DeclareCheckpointOperations(t);
}

namespace {
void SetShown(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
}  // namespace

void UIData::Awake() {
  instance = this;
  // Stays null on an object without an AudioSource, which onVolumeChange allows for.
  source_ = GetComponent<AudioSource>();
}

void UIData::Start() {
  SaveStore& store = engine().store();
  // LayoutOf keeps the cursor within 0 to 3, so it can index names directly; a stored 7 becomes 3,
  // layout D.
  StearingCount = LayoutOf(store.GetInt(keys::Stearing));
  const Text* names[] = {StearingAtxt, StearingBtxt, StearingCtxt, StearingDtxt};
  if (StearingTextABCD && names[StearingCount]) StearingTextABCD->text = names[StearingCount]->text;
  // Shown, not moved: moving it would store the volume back through onVolumeChange.
  if (Slider* slider = VolumeSlider ? VolumeSlider->GetComponent<Slider>() : nullptr)
    slider->SetValueWithoutNotify(1 - store.GetFloat(keys::Volume));
  RestoreLighting();
}

void UIData::OnDestroy() {
  // Cleared only if still its own, so a HUD that registered later keeps its place.
  if (instance == this) instance = nullptr;
}

// The casts drop the fraction, so 5.98 seconds reads 5.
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
  // Minutes wrap one step later than seconds: the step that reaches minute 60 takes the first
  // branch, and the next one sets it back to 0 and counts the hour.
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
  if (PausePopUp && PausePopUp->activeSelf()) {
    // The chooser is tested first because it opens with the settings backdrop still active; the
    // other order would close the settings from under it.
    if (StearingBg && StearingBg->activeInHierarchy()) {
      Click();
      SetShown(StearingBg, false);
    } else if (PopUpBg && PopUpBg->activeInHierarchy()) {
      SettingsBtnClose();
    } else {
      Play();
    }
  } else if (driveControls && driveControls->chooser && driveControls->chooser->activeInHierarchy()) {
    driveControls->CloseChooser();  // the HUD's quick chooser: a step back too
  } else if (!UIAll || UIAll->activeSelf())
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
  // The next pause opens on the menu, not on an overlay left open.
  SetShown(StearingBg, false);
  SetShown(PopUpBg, false);
  SetShown(SettingsBg, false);
  if (UIAll) UIAll->SetActive(true);
}

// Both leave with the time scale back at 1, so the next scene never starts frozen.
void UIData::Retry() {
  engine().time().SetTimeScale(1);
  Click();
  // The count sits in the save store, which outlives the scene, so the abandoned attempt's coins
  // have to be cleared before the reload.
  engine().store().SetInt(keys::CoinsCollected, 0);
  engine().LoadScene(engine().activeSceneName());
}

void UIData::Home() {
  engine().time().SetTimeScale(1);
  Click();
  engine().store().SetInt(keys::CoinsCollected, 0);
  engine().LoadScene(SceneNames::Upgrade);
}

// ---- settings

int32_t UIData::LayoutOf(int32_t stored) { return DriveControls::LayoutOf(stored); }

void UIData::SettingsBtn() {
  SetShown(PopUpBg, true);
  Click();
  SetShown(SettingsBg, true);
}

void UIData::SettingsBtnClose() {
  SetShown(PopUpBg, false);
  Click();
  SetShown(SettingsBg, false);
}

// The slider runs against the volume: at 0.3 it stores 0.7, and at 1.5 the result of -0.5 is held
// at 0. The stored value then goes to each source that exists.
void UIData::onVolumeChange() {
  const Slider* slider = VolumeSlider ? VolumeSlider->GetComponent<Slider>() : nullptr;
  if (!slider) return;
  SaveStore& store = engine().store();
  // A slider given another range than 0..1 still stores a volume.
  store.SetFloat(keys::Volume, std::clamp(1 - slider->value(), 0.0f, 1.0f));
  const float volume = store.GetFloat(keys::Volume);
  for (GameObject* go : {StearingAVol, StearingBVol, CarVol})
    if (AudioSource* s = go ? go->GetComponent<AudioSource>() : nullptr) s->volume = volume;
  if (source_) source_->volume = volume;
}

int32_t UIData::StepLayout(int32_t cursor, int delta) {
  cursor += delta;
  // Wraps by direction: 3 + 1 gives 4 and becomes 0, while 0 - 1 gives -1 and becomes 3.
  if (cursor < 0 || cursor > 3) cursor = delta > 0 ? 0 : 3;
  return cursor;
}

void UIData::ShowLayoutOn(int32_t layout, Text* shown, const std::array<const Text*, 4>& captions,
                          const std::array<GameObject*, 4>& pictures) {
  // Normalised before use because it indexes both arrays. A missing caption leaves the old text,
  // while the pictures still switch.
  layout = LayoutOf(layout);
  if (shown && captions[static_cast<size_t>(layout)]) shown->text = captions[static_cast<size_t>(layout)]->text;
  for (int32_t k = 0; k < 4; ++k) SetShown(pictures[static_cast<size_t>(k)], k == layout);
}

void UIData::ShowLayout(int32_t layout) {
  ShowLayoutOn(layout, StearingTextABCD, {StearingAtxt, StearingBtxt, StearingCtxt, StearingDtxt},
               {StearingA, StearingB, StearingC, StearingD});
}

void UIData::SettingsBtns(const std::string& name) {
  if (name == "ControllersBtn") {
    Click();
    SetShown(StearingBg, true);
  } else if (name == "StearingNext" || name == "StearingPrev") {
    // Only the cursor and the preview change here; closing the chooser without confirming leaves
    // the stored layout untouched.
    StearingCount = StepLayout(StearingCount, name == "StearingNext" ? 1 : -1);
    Click();
    ShowLayout(StearingCount);
  } else if (name == "OkSelectStearing") {
    // The cursor is a public field: what is stored is always a layout.
    StearingCount = LayoutOf(StearingCount);
    engine().store().SetInt(keys::Stearing, StearingCount);
    Click();
    const int32_t stored = engine().store().GetInt(keys::Stearing);
    ShowLayout(stored);
    // The scene is searched only when no controls were assigned; without any, the choice is still
    // stored for Start to read next time.
    DriveControls* controls = driveControls ? driveControls : engine().FindObjectOfType<DriveControls>();
    if (controls) controls->ApplyLayout(stored);
    SetShown(StearingBg, false);
  }
}

}  // namespace sw
