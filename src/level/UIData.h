// The driving scene's heads-up display: the level clock and its text, the HUD objects the referee
// animates (coin counter and pick-up images), the pause menu, the settings panel with the volume
// and the steering-layout chooser, and the day and night lighting (UIDataLighting.cpp). The clock
// counts physics steps, so it runs on game time: it stands still while paused and slows with the
// slow-motion jump. Publishes itself in Awake, before any other component of the scene starts.
// Any scene object it uses may be missing; what would act on it is skipped.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/render/Material.h"
#include "platform/ui/Widgets.h"

namespace sw {

class DriveControls;

class UIData : public Component {
  SW_COMPONENT(UIData)
 public:
  static inline UIData* instance = nullptr;

  // The level clock. Milli is not carried into the seconds: each field wraps on its own.
  Text* timerText = nullptr;
  float secondsCount = 0;  // seconds within the current minute
  float Milli = 0;         // milliseconds within the current second
  int32_t minuteCount = 0;
  int32_t hourCount = 0;  // counted, never shown

  // HUD objects other components write or animate; any may be missing.
  Text* Coins = nullptr;  // "collected/target"
  Image* MiddleCoin = nullptr;
  Image* CorrnerCoin = nullptr;
  Image* CorrnerFlair = nullptr;
  GameObject* UIAll = nullptr;     // root of the driving HUD
  GameObject* PausePopUp = nullptr;
  GameObject* CheckPoint = nullptr;      // checkpoint restart panel
  GameObject* ParticleOfJump = nullptr;  // slow-motion jump effect

  // Settings panel and steering-layout chooser.
  GameObject* PopUpBg = nullptr;     // backdrop of the settings panel
  GameObject* SettingsBg = nullptr;  // the settings panel
  GameObject* StearingBg = nullptr;  // the chooser
  GameObject* StearingA = nullptr;   // previews of layouts A to D
  GameObject* StearingB = nullptr;
  GameObject* StearingC = nullptr;
  GameObject* StearingD = nullptr;
  Text* StearingTextABCD = nullptr;  // the name of the layout under the cursor
  Text* StearingAtxt = nullptr;      // the layouts' names (translated by the scene's texts)
  Text* StearingBtxt = nullptr;
  Text* StearingCtxt = nullptr;
  Text* StearingDtxt = nullptr;
  int32_t StearingCount = 0;  // the chooser's cursor: 0 A, 1 B, 2 C, 3 D
  // The on-screen controls a confirmed layout is applied to; null: the scene's own.
  DriveControls* driveControls = nullptr;
  GameObject* VolumeSlider = nullptr;  // with a Slider from 0 to 1: 1 - the volume
  // Sources that follow the volume setting, with the HUD's own.
  GameObject* StearingAVol = nullptr;
  GameObject* StearingBVol = nullptr;
  GameObject* CarVol = nullptr;

  // Day and night (UIDataLighting.cpp).
  GameObject* DirectinalLight = nullptr;  // with the directional Light
  MaterialPtr DaySky;                     // sky materials with "_Tint" and "_Exposure"
  MaterialPtr NightSky;
  std::vector<GameObject*> Lights = std::vector<GameObject*>(50, nullptr);  // night lights by level
  GameObject* DestLight = nullptr;     // the finish light; looked up by its tag a second in
  GameObject* DayModeBtn = nullptr;    // shown at night
  GameObject* NightModeBtn = nullptr;  // shown by day
  GameObject* FlashLightBtn = nullptr;  // headlights, shown at night; its Animator pulses it as a hint
  GameObject* FlashText = nullptr;      // the one-time headlight hint
  bool On = false;                      // headlights switched on by the button

  static void DeclareOperations(OperationTable<UIData>& t);

  void Pause();
  void Play();
  void Retry();
  void Home();
  void SetTimeScale() {}  // bound by the scene; deliberately does nothing

  // Settings.
  void SettingsBtn();
  void SettingsBtnClose();
  void onVolumeChange();
  // "ControllersBtn", "StearingNext", "StearingPrev", "OkSelectStearing"; other names do nothing.
  void SettingsBtns(const std::string& name);

  // Day and night: the two mode buttons, the headlight button and their delayed calls.
  void NightMode();
  void DayMode();
  void LightOn();
  void OffFlashText();
  void SetNightSky();
  void SetDaySky();
  void LightOn2();
  void LightOn3();
  void LightOff();
  void GetDestLight();
  // Tween callbacks, by channel: D the directional light, A the ambient light, S the sky.
  // N ones serve the switch to night, S ones the switch to day; each pair does the same.
  void NDR(float v);
  void NDG(float v);
  void NDB(float v);
  void NAR(float v);
  void NAG(float v);
  void NAB(float v);
  void NSR(float v);
  void NSG(float v);
  void NSB(float v);
  void NSA(float v);
  void NSE(float v);
  void SDR(float v) { NDR(v); }
  void SDG(float v) { NDG(v); }
  void SDB(float v) { NDB(v); }
  void SAR(float v) { NAR(v); }
  void SAG(float v) { NAG(v); }
  void SAB(float v) { NAB(v); }
  void SSR(float v) { NSR(v); }
  void SSG(float v) { NSG(v); }
  void SSB(float v) { NSB(v); }
  void SSA(float v) { NSA(v); }
  void SSE(float v) { NSE(v); }
  void Ambi(float v) { NAR(v); }
  void Ambi2(float v);
  void Ambi3(float v) { NSE(v); }

  // The chooser's layout for a stored "Stearing": 0..3 as they are, anything else D.
  static int32_t LayoutOf(int32_t stored);
  // The chooser's cursor after an arrow (+1 or -1): past D is A, before A is D.
  static int32_t StepLayout(int32_t cursor, int delta);
  // Shows layout `layout` (as LayoutOf reads it) on a chooser: `shown` takes that layout's
  // caption, its picture is shown and the other three hidden. The garage's chooser uses it too.
  static void ShowLayoutOn(int32_t layout, Text* shown, const std::array<const Text*, 4>& captions,
                           const std::array<GameObject*, 4>& pictures);
  // The entry of Lights for the stored "LevelToBeOpen", held within the array; -1 when empty.
  int LightsIndex() const;
  // The player's headlight object: the referee's entry for "CarType" and the category's
  // "CarSelected" key (a category outside 1..3 is 3, a number outside the category its first
  // vehicle, as the scene reads them), or null when the category has no headlights.
  GameObject* Headlight() const;

  // The clock's text for these field values: "0" + minutes + ":" + whole seconds + ":" + whole
  // milliseconds, no padding ("01:5:250"; minute 12 reads "012").
  static std::string ClockText(int32_t minutes, float seconds, float milli);

  // The HUD's own source (on the same object), or null.
  AudioSource* source() const { return source_; }

  void Awake() override;
  // Reads the stored layout and volume into the settings and restores the lighting mode.
  void Start() override;
  void FixedUpdate() override;
  // Escape (a pad's start button) pauses a running level and resumes a paused one; inside the
  // settings or the chooser it first closes that one, a step back. It does
  // nothing while a results or failure screen has taken the HUD away.
  void Update() override;
  void OnDestroy() override;

 private:
  void Click() const;
  void ShowLayout(int32_t layout);
  // Lighting (UIDataLighting.cpp).
  static void DeclareLighting(OperationTable<UIData>& t);
  void RestoreLighting();
  void Fade(const char* callback, float from, float to, float time, float delay);
  GameObject* FadeHost(const char* callback);
  void ShowLevelLights(bool shown);

  AudioSource* source_ = nullptr;
  // One object per faded channel carries its value tweens: a tween that starts stops an older
  // one of its kind on the same object, so the nine fades of a switch need nine objects, and a
  // new switch then takes over each channel from the last one.
  std::array<GameObject*, 9> fadeHosts_{};

  // Checkpoint restarts (UIDataCheckpoint.cpp): the checkpoint panel's two buttons, and the
  // results showcase object that the referee shows and the wheel dresser reads.
 public:
  GameObject* LCcars = nullptr;
  // The coin holders' restart compares the balance with this and charges nothing.
  static constexpr int32_t kReplayCoins = 100;
  void FreeOnVideoReplay();
  void FreeOn100CoinsReplay();
  static void DeclareCheckpointOperations(OperationTable<UIData>& t);
};

}  // namespace sw
