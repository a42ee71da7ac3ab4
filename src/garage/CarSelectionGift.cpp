// The gift box (coins, then five hours' wait with a countdown; a video re-arms it at once), the
// 150-coin video and the trial video that lends the shown vehicle for one run. Every reward is
// paid right after the service is asked to show its video.
#include <cstdio>

#include "core/GameEnums.h"
#include "core/SaveKeys.h"
#include "garage/CarSelection.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/anim/Animator.h"
#include "platform/store/SaveStore.h"

namespace sw {

std::string CarSelection::TimeSpanText(int64_t ticks) {
  // The magnitude as unsigned, so that the most negative span has one too.
  const bool negative = ticks < 0;
  const uint64_t span = negative ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  const uint64_t perSecond = LocalDateTime::kTicksPerSecond;
  const uint64_t fraction = span % perSecond;
  const uint64_t seconds = span / perSecond;
  const uint64_t days = seconds / 86'400;
  char text[64];
  int at = std::snprintf(text, sizeof text, "%s", negative ? "-" : "");
  if (days > 0) at += std::snprintf(text + at, sizeof text - static_cast<size_t>(at), "%llu.",
                                    static_cast<unsigned long long>(days));
  at += std::snprintf(text + at, sizeof text - static_cast<size_t>(at), "%02u:%02u:%02u",
                      static_cast<unsigned>(seconds / 3600 % 24), static_cast<unsigned>(seconds / 60 % 60),
                      static_cast<unsigned>(seconds % 60));
  if (fraction != 0)
    std::snprintf(text + at, sizeof text - static_cast<size_t>(at), ".%07llu",
                  static_cast<unsigned long long>(fraction));
  return text;
}

void CarSelection::SetGiftBoxEnabled(bool enabled) {
  if (CloseBox)
    if (auto* button = CloseBox->GetComponent<Button>()) button->SetEnabled(enabled);
  if (GiftButton) {
    if (auto* button = GiftButton->GetComponent<Button>()) button->SetEnabled(enabled);
    if (auto* animator = GiftButton->GetComponent<Animator>()) animator->SetEnabled(enabled);
  }
}

// Reads the ready time. "Tom" is the only date the save holds, and the player can reach it
// (an edited save, a clock set back): whatever it says, the box never waits longer than five
// hours from now and never pays twice within five hours of opening.
void CarSelection::StartGiftBox() {
  SaveStore& store = engine().store();
  // The service's events mean nothing to the garage; it listens where no one else does.
  RewardedVideoEvents& events = engine().ads().events();
  for (std::function<void()>* slot : {&events.opened, &events.closed, &events.started, &events.ended, &events.rewarded})
    if (!*slot) *slot = [] {};
  if (!events.availabilityChanged) events.availabilityChanged = [](bool) {};
  if (!events.showFailed) events.showFailed = [](std::string_view) {};

  const LocalDateTime now = engine().clock().Now();
  if (store.HasKey(keys::Tom)) {
    if (std::optional<LocalDateTime> parsed = LocalDateTime::Parse(store.GetString(keys::Tom))) {
      date = *parsed;
    } else {
      // Unreadable: the box is ready, and the text is made readable again.
      engine().log().Warn("gift box: the ready time \"" + store.GetString(keys::Tom) +
                          "\" cannot be read; the gift is ready now");
      date = now;
      store.SetString(keys::Tom, date.ToIso8601(7));
      store.SetInt(keys::Condition, 0);
      store.SetInt(keys::UpDateRun, 1);
    }
    const LocalDateTime latest = now.AddHours(kGiftWaitHours);
    if (date > latest) {
      date = latest;
      store.SetString(keys::Tom, date.ToIso8601(7));
    }
    engine().log().Debug("date : " + date.ToIso8601(7));
  }
  // Opened but not waiting would pay nothing ever again: only the wait keeps it closed.
  if (store.GetInt(keys::Condition) != 0 && store.GetInt(keys::UpDateRun) != 2) {
    engine().log().Warn("gift box: opened without a wait; the gift is ready now");
    store.SetInt(keys::Condition, 0);
  }
}

void CarSelection::StartGiftCountdown() {
  SaveStore& store = engine().store();
  const bool waiting = store.GetInt(keys::UpDateRun) == 2;
  SetShown(Timmer, waiting);
  SetShown(InTimmer, waiting);
  SetGiftBoxEnabled(!waiting);
  if (waiting && engine().clock().Now() >= date) {
    SetGiftBoxEnabled(true);
    SetShown(InTimmer, false);
    SetShown(Timmer, false);
    store.SetInt(keys::Condition, 0);
    store.SetInt(keys::UpDateRun, 1);
  }
}

// Past the ready time they run on below zero: the box re-arms only when the garage starts.
void CarSelection::UpdateCountdowns() {
  if (engine().store().GetInt(keys::UpDateRun) != 2) return;
  const std::string text = TimeSpanText(date.UtcTicks() - engine().clock().Now().UtcTicks());
  SetText(Timmer, text);
  SetText(InTimmer, text);
}

void CarSelection::GiftBoxBtn(const std::string& Btn) {
  SaveStore& store = engine().store();
  if (Btn == "ClickOnGift") {
    Click();
    if (store.GetInt(keys::Condition) != 0) return;
    AddCoins(StoredGiftPrice(store));  // an edited price outside 50-1999 pays the nearest end
    const LocalDateTime now = engine().clock().Now();
    store.SetInt(keys::FreeCoinsDate, now.Hour() + kGiftWaitHours);
    date = now.AddHours(kGiftWaitHours);
    store.SetString(keys::Tom, date.ToIso8601(7));
    SetShown(Timmer, true);
    store.SetInt(keys::Condition, 1);
    store.SetInt(keys::UpDateRun, 2);
    SetShown(Closebtn, false);
    SetShown(CloseBox, false);
    SetGiftBoxEnabled(false);
    SetShown(OpenBox, true);
    SetShown(TextOfWonCoins, true);
    SetShown(InTimmer, true);
    Invoke("OffGiftText", 1.5f);
  } else if (Btn == "NoThanks") {
    Click();
    SetShown(GiftText, false);
  } else if (Btn == "MoreGift") {
    RewardedVideoService& ads = engine().ads();
    if (!ads.IsRewardedVideoAvailable()) return;
    ads.ShowRewardedVideo();
    RewardSuccessGift();
  }
}

void CarSelection::OffGiftText() {
  SetShown(TextOfWonCoins, false);
  SetShown(MoreGiftBtn, true);
  Invoke("LateThanks", 2.5f);
}

void CarSelection::LateThanks() { SetShown(NoThanksBtn, true); }
void CarSelection::OffVideoText() { SetShown(WatchVideoText, false); }
void CarSelection::GiftTextOff() { SetShown(GiftText, false); }

void CarSelection::RewardSuccessGift() {
  SaveStore& store = engine().store();
  store.SetInt(keys::Condition, 0);
  store.SetInt(keys::UpDateRun, 1);
  SetShown(Timmer, false);
  SetShown(InTimmer, false);
  SetGiftBoxEnabled(true);
  SetShown(CloseBox, true);
  SetShown(TextOfWonCoins, false);
  for (GameObject* go : {OpenBox, MoreGiftBtn, NoThanksBtn}) SetShown(go, false);
}

void CarSelection::RewardSuccessCoin() {
  Click();
  SetShown(WatchVideoText, true);
  AddCoins(kCoinVideoReward);
  Invoke("OffVideoText", 1.5f);
}

void CarSelection::RewardSuccessTrial() {
  SaveStore& store = engine().store();
  const int category = ShownCategory();
  const int32_t n = ShownNumber();
  // Where the player goes back to after the trial, if Play never said: the category's selected
  // vehicle when it is one the player owns (looked at before the loan), else vehicle 1.
  const int32_t selected = store.GetInt(keys::CarSelected(category));
  const int32_t back = selected >= 1 && selected <= CountIn(category) && selected != n && Owned(category, selected)
                           ? selected
                           : 1;
  // One loan per category: a second trial in the same category returns the first vehicle, which
  // the garage or the results screen could otherwise never take back.
  if (store.GetInt(keys::TrialCar(category)) == 1) {
    const int32_t earlier = store.GetInt(keys::TrialCarNo(category));
    if (earlier >= 2 && earlier <= CountIn(category) && earlier != n) store.SetInt(keys::Ownership(category, earlier), 0);
  }
  store.SetInt(keys::TrialCar(category), 1);
  // "PrevCarType" outside 1..3 reads as 3, as the results screen reads it.
  const int32_t previous = store.GetInt(keys::PrevCarType);
  store.SetInt(keys::PrevCar, store.GetInt(keys::CarSelected(previous == 1 || previous == 2 ? previous : 3)));
  store.SetInt(keys::TrialCarNo(category), n);
  store.SetInt(keys::Ownership(category, n), 1);
  SetShown(TryCarText, true);
  Invoke("OffTryText", 3);
  SetShown(BuyBtn, false);
  SetShown(PlayBtn, true);
  SetShown(Next, false);
  SetShown(Prev, false);
  SetShown(ColorsBlack, true);
  SetShown(NewGamesBlack, true);
  if (store.GetInt(keys::CarTypeForTryIt) == 0) {
    store.SetInt(keys::CarTypeForTryIt, category);
    store.SetInt(keys::CarSelectedForTryIt, back);
  }
}

}  // namespace sw
