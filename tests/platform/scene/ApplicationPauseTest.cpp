/*
 * Pauses the application through the engine and checks which components hear of it: each
 * PauseListener appends what it is told to a vector owned by the test, so one comparison shows
 * both order and count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/audio/Audio.h"

namespace sw {
namespace {

class PauseListener : public Component {
  SW_COMPONENT(PauseListener)
 public:
  // Must be set before a pause reaches the component, since the callback dereferences it
  // unchecked.
  std::vector<bool>* heard = nullptr;
  void OnApplicationPause(bool paused) override { heard->push_back(paused); }
};

TEST(ApplicationPauseTest, ActiveComponentsHearItOnceAndTheSoundHolds) {
  test::TestEngine e;
  std::vector<bool> awake, asleep;
  auto* listener = e->CreateObject("On")->AddComponent<PauseListener>();
  listener->heard = &awake;
  GameObject* hidden = e->CreateObject("Off");
  hidden->AddComponent<PauseListener>()->heard = &asleep;
  hidden->SetActive(false);
  auto* source = e->CreateObject("Speaker")->AddComponent<AudioSource>();
  e.Frames(1);
  source->PlayOneShot(MakeClip("Click", 0.2f));

  e->SetApplicationPaused(true);
  e->SetApplicationPaused(true);  // told twice: heard once
  // Five times the clip's 0.2 s, so a source that went on playing would have finished.
  e.Seconds(1);
  EXPECT_TRUE(source->isPlaying());  // a paused application makes no progress in sound
  e->SetApplicationPaused(false);
  e.Seconds(0.5);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(awake, (std::vector<bool>{true, false}));
  EXPECT_TRUE(asleep.empty());
}

}  // namespace
}  // namespace sw
