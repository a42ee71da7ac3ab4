#include "garage/CarSelection.h"

#include "content/VehicleCatalogue.h"

namespace sw {

void CarSelection::DeclareOperations(OperationTable<CarSelection>& t) {
  t.Add("ButtonClick", &CarSelection::ButtonClick);
  t.Add("ButtonClickCar2", &CarSelection::ButtonClickCar2);
  t.Add("SettingsBtns", &CarSelection::SettingsBtns);
  t.Add("Scaling", &CarSelection::Scaling);
  t.Add("PrivacyPolicyBtn", &CarSelection::PrivacyPolicyBtn);
  t.Add("Acceptbtn", &CarSelection::Acceptbtn);
  t.Add("PrivacyPolicyLink", &CarSelection::PrivacyPolicyLink);
  t.Add("TermsConditionBtn", &CarSelection::TermsConditionBtn);
  t.Add("ExitBtn", &CarSelection::ExitBtn);
  t.Add("ExitNo", &CarSelection::ExitNo);
  t.Add("ExitYes", &CarSelection::ExitYes);
  t.Add("CoinCutOff", &CarSelection::CoinCutOff);
  t.Add("RunBuy", &CarSelection::RunBuy);
  t.Add("OffTryText", &CarSelection::OffTryText);
  t.Add("tryItOff", &CarSelection::tryItOff);
  t.Add("ColorBtn", &CarSelection::ColorBtn);
  t.Add("ColorBuy", &CarSelection::ColorBuy);
  t.Add("CheckColorFunction", &CarSelection::CheckColorFunction);
  t.Add("CheckColorFuncMain", &CarSelection::CheckColorFuncMain);
  t.Add("GiftBoxBtn", &CarSelection::GiftBoxBtn);
  t.Add("OffGiftText", &CarSelection::OffGiftText);
  t.Add("LateThanks", &CarSelection::LateThanks);
  t.Add("OffVideoText", &CarSelection::OffVideoText);
  t.Add("GiftTextOff", &CarSelection::GiftTextOff);
  t.Add("OffTouch", &CarSelection::OffTouch);
  t.Add("StopCamReset", &CarSelection::StopCamReset);
}

void CarSelection::SetPrices(const VehicleCatalogue&) {}
void CarSelection::ButtonClick(const std::string&) {}
void CarSelection::ButtonClickCar2(const std::string&) {}
void CarSelection::SettingsBtns(const std::string&) {}
void CarSelection::Scaling() {}
void CarSelection::PrivacyPolicyBtn() {}
void CarSelection::Acceptbtn() {}
void CarSelection::PrivacyPolicyLink() {}
void CarSelection::TermsConditionBtn() {}
void CarSelection::ExitBtn() {}
void CarSelection::ExitNo() {}
void CarSelection::ExitYes() {}
void CarSelection::CoinCutOff() {}
void CarSelection::RunBuy() {}
void CarSelection::OffTryText() {}
void CarSelection::tryItOff() {}
int CarSelection::ShownCategory() const { return 1; }
int32_t CarSelection::ShownNumber() const { return 1; }
void CarSelection::Start() { instance = this; }
void CarSelection::FixedUpdate() {}
void CarSelection::OnDestroy() {
  if (instance == this) instance = nullptr;
}
void CarSelection::ShowVehicle(bool, bool, bool) {}
void CarSelection::ShowLayout(int32_t) {}
void CarSelection::Click() const {}

}  // namespace sw
