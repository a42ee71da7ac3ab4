// The checkpoint panel's restarts. Both keep the attempt's coins less 2 and reload the level,
// which SavePointCube then starts at the checkpoint. The video is asked for but never waited on:
// the restart happens whether one was shown or not.
#include "core/SaveKeys.h"
#include "core/SoundManager2.h"
#include "level/UIData.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/store/SaveStore.h"

namespace sw {

namespace {

void RestartAtCheckpoint(Engine& e) {
  SaveStore& store = e.store();
  const int32_t coins = store.GetInt(keys::CoinsCollected);
  if (coins >= 2) store.SetInt(keys::CoinsCollected, coins - 2);
  // The load happens at the end of the frame, after the key is stored; like every way out of a
  // level it leaves at normal speed.
  e.time().SetTimeScale(1);
  e.LoadScene(e.activeSceneName());
  store.SetInt(keys::GivenMoneyForReplay, 1);
}

}  // namespace

void UIData::DeclareCheckpointOperations(OperationTable<UIData>& t) {
  t.Add("FreeOnVideoReplay", &UIData::FreeOnVideoReplay);
  t.Add("FreeOn100CoinsReplay", &UIData::FreeOn100CoinsReplay);
}

void UIData::FreeOnVideoReplay() {
  RewardedVideoService& ads = engine().ads();
  if (ads.IsRewardedVideoAvailable()) ads.ShowRewardedVideo();
  Click();
  RestartAtCheckpoint(engine());
}

void UIData::FreeOn100CoinsReplay() {
  if (engine().store().GetInt(keys::totalCoins) < kReplayCoins) return;
  Click();
  RestartAtCheckpoint(engine());
}

}  // namespace sw
