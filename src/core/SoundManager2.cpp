/*
 * Publishes one sound bank that outlives scene loads, finds or adds its audio source and seeds a
 * missing volume with 1. Update then polls the store and the active scene's name, so neither has
 * to notify it.
 */
#include "core/SoundManager2.h"

#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "platform/store/SaveStore.h"

namespace sw {

void SoundManager2::Awake() {
  // Published and seeded at wake-up, so the volume exists before any other component reads it.
  instance = this;
  engine().DontDestroyOnLoad(&gameObject());
  source_ = GetComponent<AudioSource>();
  if (!source_) source_ = gameObject().AddComponent<AudioSource>();
  SaveStore& store = engine().store();
  if (!store.HasKey(keys::Volume)) store.SetFloat(keys::Volume, 1.0f);
}

void SoundManager2::PlayOneShot(const ClipRef& clip) const {
  if (source_) source_->PlayOneShot(clip);
}

void SoundManager2::Update() {
  if (source_) source_->volume = engine().store().GetFloat(keys::Volume);
  if (!BG) return;
  // Scenes other than these two leave BG as it was.
  const std::string& scene = engine().activeSceneName();
  if (BG->activeSelf() && scene == SceneNames::InGame) BG->SetActive(false);
  else if (!BG->activeSelf() && scene == SceneNames::Upgrade) BG->SetActive(true);
}

void SoundManager2::OnDestroy() {
  // A newer instance stays published.
  if (instance == this) instance = nullptr;
}

}  // namespace sw
