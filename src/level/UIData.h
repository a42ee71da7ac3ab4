// The driving scene's heads-up display: the level clock and its text, the HUD objects the referee
// animates (coin counter and pick-up images), and the pause menu. The clock counts physics steps,
// so it runs on game time: it stands still while paused and slows with the slow-motion jump.
// Publishes itself in Awake, before any other component of the scene starts.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/ui/Widgets.h"

namespace sw {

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

  static void DeclareOperations(OperationTable<UIData>& t);

  void Pause();
  void Play();
  void Retry();
  void Home();
  void SetTimeScale() {}  // bound by the scene; deliberately does nothing

  // The clock's text for these field values: "0" + minutes + ":" + whole seconds + ":" + whole
  // milliseconds, no padding ("01:5:250"; minute 12 reads "012").
  static std::string ClockText(int32_t minutes, float seconds, float milli);

  // The HUD's own source (on the same object), or null.
  AudioSource* source() const { return source_; }

  void Awake() override;
  void FixedUpdate() override;
  // Escape (a pad's start button) pauses a running level and resumes a paused one; it does
  // nothing while a results or failure screen has taken the HUD away.
  void Update() override;
  void OnDestroy() override;

 private:
  void Click() const;
  AudioSource* source_ = nullptr;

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
