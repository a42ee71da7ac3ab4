#include "garage/CarSelection.h"

namespace sw {

void CarSelection::GiftBoxBtn(const std::string&) {}
void CarSelection::OffGiftText() {}
void CarSelection::LateThanks() {}
void CarSelection::OffVideoText() {}
void CarSelection::GiftTextOff() {}
void CarSelection::RewardSuccessGift() {}
void CarSelection::RewardSuccessCoin() {}
void CarSelection::RewardSuccessTrial() {}
void CarSelection::StartGiftBox() {}
void CarSelection::StartGiftCountdown() {}
void CarSelection::UpdateCountdowns() {}
std::string CarSelection::TimeSpanText(int64_t) { return "00:00:00"; }

}  // namespace sw
