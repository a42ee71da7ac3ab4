// The racing kit: a car controller that holds the driver's four inputs, a chase camera with a
// side view, and an input manager with on-screen mobile controls that fills those inputs. The kit
// knows nothing of the game; the game reads the inputs and hooks the camera's drive buttons.
//
// KitCarController holds the inputs the kit's controls write and the game reads. It sits on an
// object with an AudioSource (its engine sound), added at wake-up when the object has none.
#pragma once

#include "platform/audio/Audio.h"

namespace sw {

class KitCarController : public Component {
  SW_COMPONENT(KitCarController)
 public:
  static inline KitCarController* instance = nullptr;

  float handbrakeInput = 0;  // 0..1
  float brakeInput = 0;      // 0..1
  float motorInput = 0;      // 0..1
  float steerInput = 0;      // -1..1, negative to the left
  bool canControl = true;    // false: the controls stop writing and the game releases the car

  static void DeclareOperations(OperationTable<KitCarController>& t) {
    t.Add("ReleaseControls", &KitCarController::ReleaseControls);
  }

  // Handbrake on, everything else off, and no more input from the controls.
  void ReleaseControls();
  AudioSource* audioSource() const { return audio_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  AudioSource* audio_ = nullptr;
};

}  // namespace sw
