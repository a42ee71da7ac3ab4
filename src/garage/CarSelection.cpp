#include "garage/CarSelection.h"

#include <algorithm>
#include <limits>

#include "content/VehicleCatalogue.h"
#include "core/GameEnums.h"
#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "core/SoundManager2.h"
#include "level/OnOffCar.h"
#include "level/UIData.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/store/SaveStore.h"
#include "platform/system/Url.h"

namespace sw {

namespace {

// Categories are 1, 2 and 3; any other stored "CarType" counts as 3, as the level reads it.
int Category(int32_t stored) { return stored == 1 || stored == 2 ? stored : 3; }

}  // namespace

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

// ---- shared helpers

void CarSelection::SetShown(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

void CarSelection::SetShown(Text* text, bool shown) {
  if (text) text->gameObject().SetActive(shown);
}

void CarSelection::SetText(Text* text, std::string value) {
  if (text && text->text != value) text->text = std::move(value);
}

void CarSelection::PlayOnBank(ClipRef SoundManager2::*clip) {
  if (SoundManager2* bank = SoundManager2::instance) bank->PlayOneShot(bank->*clip);
}

void CarSelection::Click() const { PlayOnBank(&SoundManager2::ButtonClick); }

void CarSelection::AddCoins(int64_t delta) {
  // A balance edited near the limit must not wrap round to a debt; one edited below 0 counts as 0.
  SetText(TotalCoins, std::to_string(AddToCoinBalance(engine().store(), delta)));
}

std::vector<GameObject*>& CarSelection::ModelsOf(int category) {
  return category == 1 ? Cars : category == 2 ? Cars2 : Cars3;
}

int32_t CarSelection::CountIn(int category) const {
  category = Category(category);
  const std::vector<GameObject*>& models = category == 1 ? Cars : category == 2 ? Cars2 : Cars3;
  const std::vector<int32_t>& prices = category == 1 ? Price : category == 2 ? Price2 : Price3;
  // Never past either array, and never past the catalogue: a longer hill-car array would reach
  // the ownership keys of the other categories ("Train21").
  const size_t count = std::min({models.size(), prices.size(),
                                 static_cast<size_t>(VehicleCatalogue::kCategorySize[category - 1])});
  return std::max<int32_t>(1, static_cast<int32_t>(count));
}

GameObject* CarSelection::ModelOf(int category, int32_t number) {
  std::vector<GameObject*>& models = ModelsOf(category);
  if (number < 1 || static_cast<size_t>(number) > models.size()) return nullptr;
  return models[static_cast<size_t>(number - 1)];
}

bool CarSelection::Owned(int category, int32_t number) const {
  return engine().store().GetInt(keys::Ownership(category, number)) != 0;
}

int32_t CarSelection::CheckedNumber(int category, int32_t stored, const char* what) const {
  if (stored >= 1 && stored <= CountIn(category)) return stored;
  engine().log().WarnOnce(std::string("CarSelection:") + what + std::to_string(category),
                          std::string(what) + " " + std::to_string(stored) + " is not a vehicle of category " +
                              std::to_string(category) + "; vehicle 1 is shown");
  return 1;
}

int CarSelection::ShownCategory() const { return Category(engine().store().GetInt(keys::CarType)); }

// GameEnums is memory of this launch, but any component may write it: read back within range.
int32_t CarSelection::ShownNumber() const {
  const int category = ShownCategory();
  return std::clamp(GameEnums::CurrentVehicle(category), 1, CountIn(category));
}

int32_t CarSelection::LoadSelection(int category) {
  // The selection key is the save's: an edited or stale number falls back to vehicle 1.
  const int32_t number =
      CheckedNumber(category, engine().store().GetInt(keys::CarSelected(category)), "selected vehicle");
  GameEnums::SetCurrentVehicle(category, number);
  return number;
}

void CarSelection::SetCurrent(int32_t number) { GameEnums::SetCurrentVehicle(ShownCategory(), number); }

// ---- catalogue

void CarSelection::SetPrices(const VehicleCatalogue& catalogue) {
  for (int category = 1; category <= VehicleCatalogue::kCategories; ++category) {
    std::vector<int32_t>& prices = category == 1 ? Price : category == 2 ? Price2 : Price3;
    std::vector<std::optional<Color>>& paints =
        category == 1 ? FactoryColor : category == 2 ? FactoryColor2 : FactoryColor3;
    const size_t count = static_cast<size_t>(catalogue.CountIn(category));
    prices.assign(count, 0);
    paints.assign(count, std::nullopt);
    for (size_t i = 0; i < count; ++i) {
      const int number = static_cast<int>(i) + 1;
      const VehicleSpec* v = catalogue.Find(category, number);
      if (!v) continue;
      prices[i] = v->price;
      // Hill cars 11 to 15 keep the colour their material has.
      if (category != 1 || number <= 10) paints[i] = v->model.bodyColor;
    }
  }
}

// ---- showing a vehicle

void CarSelection::ShowContainer(int category) {
  GameObject* containers[] = {CARSOBJ1, CARSOBJ2, CARSOBJ3};
  GameObject* highlights[] = {Black1, Black2, Black3};
  for (int c = 1; c <= 3; ++c) {
    SetShown(containers[c - 1], c == category);
    SetShown(highlights[c - 1], c == category);
  }
}

void CarSelection::ShowVehicle(bool arrows, bool model, bool turntableHeight) {
  const int category = ShownCategory();
  const int32_t n = ShownNumber();
  const int32_t last = CountIn(category);
  const std::vector<int32_t>& prices = category == 1 ? Price : category == 2 ? Price2 : Price3;
  const int32_t price = static_cast<size_t>(n) <= prices.size() ? prices[static_cast<size_t>(n - 1)] : 0;
  SetText(PriceValue, std::to_string(price) + " COINS");
  const bool owned = Owned(category, n);
  SetShown(BuyBtn, !owned);
  SetShown(PlayBtn, owned);
  if (arrows) {
    SetShown(Prev, n != 1);
    SetShown(Next, n != last);
  }
  if (model)
    for (GameObject* m : ModelsOf(category)) SetShown(m, false);
  SetShown(ModelOf(category, n), true);
  if (turntableHeight && MainCarObj) {
    Vec3 p = MainCarObj->transform.position();
    p.y = 0.5f;
    MainCarObj->transform.SetPosition(p);
  }
}

void CarSelection::Scaling() {
  if (!MainCarObj) return;
  if (const std::optional<float> scale = OnOffCar::DisplayScale(ShownCategory(), ShownNumber()))
    MainCarObj->transform.localScale = Vec3{*scale, *scale, *scale};
}

// ---- garage start

void CarSelection::Awake() {
  instance = this;
  // Drawn for every visit, before the texts are written: 50 to 1999 coins.
  engine().store().SetInt(keys::GiftPrice, engine().random().Range(kGiftPriceLowest, kGiftPriceHighest + 1));
}

void CarSelection::Start() {
  instance = this;
  SaveStore& store = engine().store();
  SetText(TotalCoins, std::to_string(CoinBalance(store)));  // a negative (damaged) balance shows 0

  if (!store.HasKey(keys::CarType)) {
    store.SetInt(keys::CarType, 1);
    for (int category = 1; category <= 3; ++category) {
      store.SetInt(keys::CarSelected(category), 1);
      GameEnums::SetCurrentVehicle(category, 1);
    }
    SetShown(HandTouch, true);
    SetShown(HandBg, true);
  }

  // Shown, not stored: the store keeps one minus the slider.
  if (Slider* slider = VolumeSlider ? VolumeSlider->GetComponent<Slider>() : nullptr)
    slider->SetValueWithoutNotify(1 - store.GetFloat(keys::Volume));

  StartGiftBox();

  for (int category = 1; category <= 3; ++category)
    if (!store.HasKey(keys::Ownership(category, 1))) store.SetInt(keys::Ownership(category, 1), 1);

  // A stored layout outside 0..3 is D, as the level's controls read it.
  StearingCount = UIData::LayoutOf(store.GetInt(keys::Stearing));
  ShowLayout(StearingCount);

  StartGiftCountdown();

  // A trial left without the results screen ends here: the lent vehicle goes back.
  const int category = ShownCategory();
  if (store.GetInt(keys::TrialCar(category)) == 1) {
    store.SetInt(keys::TrialCar(category), 0);
    // Vehicle 1 is every player's own; a number outside the category names nothing to take.
    const int32_t lent = store.GetInt(keys::TrialCarNo(category));
    if (lent >= 2 && lent <= CountIn(category)) store.SetInt(keys::Ownership(category, lent), 0);
    SetShown(TryBuyPopup, true);
  }

  LoadSelection(category);
  ShowContainer(category);
  ShowVehicle(true, false, false);

  Invoke("OffTouch", 0.5f);
}

void CarSelection::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void CarSelection::FixedUpdate() {
  if (SettingsBg && SettingsBg->activeInHierarchy()) {
    if (const Slider* slider = VolumeSlider ? VolumeSlider->GetComponent<Slider>() : nullptr) {
      SaveStore& store = engine().store();
      // A slider given another range than 0..1 still stores a volume. Unchanged, it is not
      // written again: the store (and the console's write lines) would hear it 50 times a second.
      const float volume = std::clamp(1 - slider->value(), 0.0f, 1.0f);
      if (!store.HasKey(keys::Volume) || store.GetFloat(keys::Volume) != volume) store.SetFloat(keys::Volume, volume);
    }
  }
  UpdateCountdowns();
  if (InCamBack) GlideBack();
}

// ---- buttons

void CarSelection::ButtonClick(const std::string& Btn) {
  SaveStore& store = engine().store();
  const int category = ShownCategory();
  if (Btn == "Next" || Btn == "Prev") {
    Click();
    const bool next = Btn == "Next";
    // Held within the category: the arrows hide at the ends, but a call by name does not.
    const int32_t last = CountIn(category);
    const int32_t n = std::clamp(ShownNumber() + (next ? 1 : -1), 1, last);
    SetCurrent(n);
    ShowVehicle(false, true, true);
    if (next) {
      if (n == last) SetShown(Next, false);
      else SetShown(Prev, true);
    } else {
      if (n == 1) SetShown(Prev, false);
      else SetShown(Next, true);
    }
  } else if (Btn == "Buy") {
    const int32_t n = ShownNumber();
    const std::vector<int32_t>& prices = category == 1 ? Price : category == 2 ? Price2 : Price3;
    const int32_t coins = store.GetInt(keys::totalCoins);
    // Buy hides once the vehicle is owned; called by name then, it charges nothing.
    if (Owned(category, n)) {
      SetShown(TryBuyPopup, false);
      return;
    }
    // A vehicle without a price in the scene's array is not for sale.
    if (static_cast<size_t>(n) > prices.size() || coins <= prices[static_cast<size_t>(n - 1)]) {
      engine().log().Debug("No Coins");
      Click();
      SetShown(TryBuyPopup, false);
      return;
    }
    AddCoins(-int64_t{prices[static_cast<size_t>(n - 1)]});
    PlayOnBank(&SoundManager2::Coin);
    store.SetInt(keys::Ownership(category, n), 1);
    SetShown(CoinCut, true);
    Invoke("CoinCutOff", 0.7f);
    SetShown(TryBuyPopup, false);
    SetShown(BuyBtn, false);
    SetShown(PlayBtn, true);
  } else if (Btn == "Play") {
    const int32_t n = ShownNumber();
    // Play shows only for an owned or lent vehicle; called by name it does not hand over another.
    if (!Owned(category, n)) return;
    Click();
    SetShown(LoadingBg, true);
    store.SetInt(keys::CarSelected(category), n);
    if (store.GetInt(keys::TrialCar(category)) == 0) {
      store.SetInt(keys::CarTypeForTryIt, category);
      store.SetInt(keys::CarSelectedForTryIt, n);
      store.SetInt(keys::PrevCarType, category);
    }
    engine().LoadScene(SceneNames::LevelSelection);
  } else if (Btn == "Home") {
    Click();
    SetShown(HomeBlack, true);
    for (GameObject* go : {ColorsBlack, NewGamesBlack, CarType, ColorData, ColorData2, ColorData3, PlayBtnBlack})
      SetShown(go, false);
    SetShown(ObjNxtPrv, true);
  } else if (Btn == "Coloring") {
    if (!Owned(category, ShownNumber())) {
      SetShown(FirstBuy, true);
      Invoke("RunBuy", 2);
      return;
    }
    Click();
    SetShown(HomeBlack, false);
    SetShown(ColorsBlack, true);
    SetShown(NewGamesBlack, true);
    SetShown(CarType, false);
    SetShown(category == 1 ? ColorData : category == 2 ? ColorData2 : ColorData3, true);
    SetShown(ObjNxtPrv, false);
    SetShown(PlayBtnBlack, true);
  } else if (Btn == "NewGames") {
    Click();
    SetShown(HomeBlack, false);
    SetShown(ColorsBlack, true);
    SetShown(NewGamesBlack, true);
    for (GameObject* go : {ColorData, ColorData2, ColorData3}) SetShown(go, false);
    SetShown(CarType, true);
    SetShown(ObjNxtPrv, false);
  } else if (Btn == "Settings" || Btn == "CloseSettings") {
    const bool open = Btn == "Settings";
    Click();
    SetShown(AllUi, !open);
    SetShown(PopUpBg, open);
    SetShown(SettingsBg, open);
  } else if (Btn == "Gift") {
    for (GameObject* go : {GiftText, CloseBox, Closebtn}) SetShown(go, true);
    SetShown(TextOfWonCoins, false);
    for (GameObject* go : {OpenBox, MoreGiftBtn, NoThanksBtn}) SetShown(go, false);
  } else if (Btn == "WatchVideoAd" || Btn == "TrialVideo") {
    const bool trial = Btn == "TrialVideo";
    // Lending a vehicle the player owns would take it away when the trial ends.
    if (trial && Owned(category, ShownNumber())) {
      engine().log().Debug("trial refused: the vehicle is owned");
      return;
    }
    RewardedVideoService& ads = engine().ads();
    if (!ads.IsRewardedVideoAvailable()) return;
    ads.ShowRewardedVideo();
    if (trial) RewardSuccessTrial();
    else RewardSuccessCoin();
  } else if (Btn == "CloseAd") {
    Click();
    SetShown(WatchCarAd, false);
  } else if (Btn == "CameraView") {
    CameraView();
  } else if (Btn == "BackCameraView") {
    BackCameraView();
  }
}

void CarSelection::ButtonClickCar2(const std::string& Btn) {
  const int category = Btn == "HillCars" ? 1 : Btn == "SportsCar" ? 2 : Btn == "SedanCars" ? 3 : 0;
  if (category != 0) {
    Click();
    engine().store().SetInt(keys::CarType, category);
    LoadSelection(category);
    for (int c = 1; c <= 3; ++c)
      for (GameObject* m : ModelsOf(c)) SetShown(m, false);
    ShowContainer(category);
    ShowVehicle(true, true, true);
  } else if (Btn == "CarTypes") {
    SetShown(Next, true);
    SetShown(Prev, false);
    SetShown(CarTypeGO, true);
  }
}

// ---- settings: the steering-layout chooser, as the level's settings panel has it

void CarSelection::ShowLayout(int32_t layout) {
  UIData::ShowLayoutOn(layout, StearingTextABCD, {StearingAtxt, StearingBtxt, StearingCtxt, StearingDtxt},
                       {StearingA, StearingB, StearingC, StearingD});
}

void CarSelection::SettingsBtns(const std::string& Btn) {
  if (Btn == "ControllersBtn") {
    Click();
    SetShown(StearingBg, true);
  } else if (Btn == "StearingNext" || Btn == "StearingPrev") {
    StearingCount = UIData::StepLayout(StearingCount, Btn == "StearingNext" ? 1 : -1);
    Click();
    ShowLayout(StearingCount);
  } else if (Btn == "OkSelectStearing") {
    // The cursor is a public field: what is stored is always a layout.
    StearingCount = UIData::LayoutOf(StearingCount);
    engine().store().SetInt(keys::Stearing, StearingCount);
    SetShown(StearingBg, false);
    Click();
  }
}

// ---- popups

void CarSelection::PrivacyPolicyBtn() { SetShown(PrivacyBg, true); }
void CarSelection::Acceptbtn() { SetShown(PrivacyBg, false); }
void CarSelection::PrivacyPolicyLink() { OpenConfigured(privacyPolicyUrl, "privacy policy"); }
void CarSelection::TermsConditionBtn() { OpenConfigured(termsUrl, "terms"); }

// The page goes to the system browser as one argument, never through a shell; anything but an
// http(s) URL (javascript:, file:, nothing at all) is refused.
void CarSelection::OpenConfigured(const std::string& url, const char* what) {
  std::string why;
  if (!IsOpenableUrl(url, &why)) {
    engine().log().Warn(std::string("the ") + what + " page is not opened: " + why);
    return;
  }
  if (!OpenUrl(url, &why)) engine().log().Warn(why);
}

void CarSelection::ExitBtn() { SetShown(ExitPopup, true); }
void CarSelection::ExitNo() { SetShown(ExitPopup, false); }
void CarSelection::ExitYes() { engine().Quit(); }

void CarSelection::CoinCutOff() { SetShown(CoinCut, false); }
void CarSelection::RunBuy() { SetShown(FirstBuy, false); }
void CarSelection::OffTryText() { SetShown(TryCarText, false); }
void CarSelection::tryItOff() { SetShown(TryBuyPopup, false); }

}  // namespace sw
