/*
 * Registers the controller as the shared instance, makes sure it has an AudioSource, and clears
 * the instance only if it is still this one.
 */
#include "platform/kit/KitCarController.h"

namespace sw {

void KitCarController::Awake() {
  instance = this;
  audio_ = GetComponent<AudioSource>();
  if (!audio_) audio_ = gameObject().AddComponent<AudioSource>();
}

void KitCarController::ReleaseControls() {
  handbrakeInput = 1;
  brakeInput = 0;
  motorInput = 0;
  steerInput = 0;
  canControl = false;
}

void KitCarController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace sw
