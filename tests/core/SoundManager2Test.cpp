/*
 * Runs the sound bank through scene loads in a test engine and checks the stored volume, the music
 * object and overlapping sounds. SetUp only registers scenes; a test must load "Loading" first,
 * which builds the bank, its BG child and a component that reads the volume in its own Awake. The
 * bank outlives that scene while the reader does not, so reader is to be used before the next
 * load.
 */
#include <gtest/gtest.h>

#include "core/SoundManager2.h"
#include "platform/scene/EngineFixture.h"

namespace sw {
namespace {

// Reads the volume in its own Awake, as a component of the loading scene might.
class EarlyReader : public Component {
  SW_COMPONENT(EarlyReader)
 public:
  // No real volume is negative, so -1 means that Awake never ran.
  float seen = -1;
  void Awake() override { seen = engine().store().GetFloat("Volume"); }
};

class SoundBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e->RegisterScene("Loading", [this](Engine& en) {
      GameObject* bank = en.CreateObject("SoundBank");
      bank->AddComponent<AudioSource>();
      auto* sm = bank->AddComponent<SoundManager2>();
      GameObject* bg = en.CreateObject("BG", &bank->transform);
      sm->BG = bg;
      reader = en.CreateObject("Reader")->AddComponent<EarlyReader>();
    });
    for (const char* name : {"Upgrade", "LevelSelection", "InGame"}) e->RegisterScene(name, [](Engine&) {});
  }
  void Go(const char* scene) {
    e->LoadScene(scene);
    e.Frames(2);
  }
  test::TestEngine e;
  EarlyReader* reader = nullptr;
};

TEST_F(SoundBankTest, SeedsVolumeBeforeOthersReadItAndSurvivesLoads) {
  ASSERT_TRUE(e->LoadSceneNow("Loading"));
  EXPECT_FLOAT_EQ(reader->seen, 1.0f);
  SoundManager2* bank = SoundManager2::instance;
  ASSERT_NE(bank, nullptr);
  Go("Upgrade");
  EXPECT_EQ(SoundManager2::instance, bank);
  EXPECT_EQ(e->Find("Reader"), nullptr);
  EXPECT_NE(e->Find("SoundBank"), nullptr);
}

TEST_F(SoundBankTest, KeepsAStoredVolumeAndAppliesChangesFromTheNextFrame) {
  e.store->SetFloat("Volume", 0.0f);
  ASSERT_TRUE(e->LoadSceneNow("Loading"));
  // A stored 0 means silence and must not be taken for a missing value and seeded with 1.
  EXPECT_FLOAT_EQ(reader->seen, 0.0f);
  e.Frames(1);
  AudioSource* src = SoundManager2::instance->source();
  EXPECT_FLOAT_EQ(src->volume, 0.0f);
  e.store->SetFloat("Volume", 0.4f);
  EXPECT_FLOAT_EQ(src->volume, 0.0f);
  e.Frames(1);
  EXPECT_FLOAT_EQ(src->volume, 0.4f);
}

// LevelSelection is entered once with the music on and once with it off, since one pass alone
// could not tell "left alone" from "switched".
TEST_F(SoundBankTest, MusicOnInGarageOffInDrivingSceneUnchangedElsewhere) {
  ASSERT_TRUE(e->LoadSceneNow("Loading"));
  GameObject* bg = SoundManager2::instance->BG;
  struct Step {
    const char* scene;
    bool setBefore;
    bool expected;
  };
  for (const Step& s : {Step{"Upgrade", false, true}, Step{"LevelSelection", true, true},
                        Step{"LevelSelection", false, false}, Step{"InGame", true, false},
                        Step{"Upgrade", false, true}}) {
    bg->SetActive(s.setBefore);
    Go(s.scene);
    EXPECT_EQ(bg->activeSelf(), s.expected) << s.scene;
  }
}

TEST_F(SoundBankTest, OneShotsOverlapOnTheBanksSource) {
  ASSERT_TRUE(e->LoadSceneNow("Loading"));
  SoundManager2* bank = SoundManager2::instance;
  bank->Coin = MakeClip("Coin", 0.5f);
  bank->PlayOneShot(bank->Coin);
  bank->PlayOneShot(bank->Coin);
  EXPECT_TRUE(bank->source()->isPlaying());
  // Both clips started together and last 0.5 seconds, so both are over by 0.6.
  e.Seconds(0.6);
  EXPECT_FALSE(bank->source()->isPlaying());
}

}  // namespace
}  // namespace sw
