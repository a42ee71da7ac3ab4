/*
 * Walks the loading scene as a chain of delayed calls: a step shows or hides its objects, then
 * hands Invoke the name of the next. Start picks the route by whether "Langauge" is stored; the
 * first-launch route halts at Run1 and moves on only when the buttons bound to Run2 and Run are
 * pressed. Run then starts separate timers for the blurred title, the bar and the scene change,
 * which don't wait for one another. A name passed to Invoke has to be listed in DeclareOperations.
 */
#include "startup/LoadingPage.h"

#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "core/SoundManager2.h"
#include "platform/store/SaveStore.h"
#include "platform/system/Url.h"
#include "platform/tween/Tween.h"
#include "startup/Tips.h"

namespace sw {

namespace {

void Show(GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

void Click() {
  if (SoundManager2::instance) SoundManager2::instance->PlayOneShot(SoundManager2::instance->ButtonClick);
}

}  // namespace

void LoadingPage::Start() {
  // The steps count game time, so a scale of 0 left by another scene would hold the chain at the
  // logo.
  engine().time().SetTimeScale(1);
  SaveStore& store = engine().store();
  // Written before anything is shown, so a game closed on the privacy notice still starts with
  // its coins and skips the notice next time.
  if (!store.HasKey(keys::totalCoins)) {
    store.SetInt(keys::totalCoins, 1000);
    store.SetInt(keys::DayMode, 1);
  }
  if (store.HasKey(keys::Langauge)) {
    Invoke("Run", kLogoSeconds);
  } else {
    // Stored before the player chooses, so English stays in force if the game is closed on the
    // language screen.
    store.SetInt(keys::Langauge, 1);
    Invoke("Run1", kLogoSeconds);
  }
}

void LoadingPage::Run1() {
  Show(CompanyLogo, false);
  Show(PRIVACY, true);
}

void LoadingPage::Run2() {
  Show(PRIVACY, false);
  Show(LANGUAGE, true);
  Click();
}

// Reached by timer for a returning player and by button on a first launch; hiding LANGUAGE matters
// only for the second.
void LoadingPage::Run() {
  Show(LANGUAGE, false);
  Show(LoadingPages, true);
  Show(BGsound, true);
  Click();
  if (TitleName)
    Tween::MoveTo(*TitleName, {{"x", 0},
                               {"islocal", true},
                               {"time", 0.5f},
                               {"delay", 1.3f},
                               {"onstart", "Arrow"},
                               {"onstarttarget", &gameObject()},
                               {"easetype", "linear"}});
  Show(Tip, true);
  Show(Ring, true);
  if (Tip)
    Tween::ScaleTo(*Tip, {{"scale", Vec3{0.86f, 0.86f, 0.86f}}, {"speed", 5}, {"delay", 2.5f}, {"easetype", "linear"}});
  // The title's tween ends at 1.3 + 0.5 = 1.8 seconds, so the blurred copy goes just after it
  // lands.
  Invoke("OnBlast", kBlastSeconds);
  Invoke("Run3", kGarageSeconds);
  // The bar is full at 0.3 + 3 * 0.4 = 1.5 seconds, long before Run3.
  Invoke("Load", kFirstBarSeconds);
  Tips(AdvanceTipCounter(engine().store(), Counter::TipsCount1));
}

void LoadingPage::OnBlast() { Show(Blurtitle, false); }

void LoadingPage::BarStep(float fill, const char* next) {
  if (FillBar)
    if (auto* image = FillBar->GetComponent<Image>()) image->fillAmount = fill;
  if (next) Invoke(next, kBarStepSeconds);
}

void LoadingPage::Load() { BarStep(0.3f, "Load2"); }
void LoadingPage::Load2() { BarStep(0.5f, "Load3"); }
void LoadingPage::Load3() { BarStep(0.7f, "Load4"); }
void LoadingPage::Load4() { BarStep(1.0f, nullptr); }

void LoadingPage::Run3() { engine().LoadScene(SceneNames::Upgrade); }

void LoadingPage::Open(const std::string& url, const char* what) {
  // No page configured: the link opens nothing. A page that cannot be opened is the settings' or
  // the desktop's problem, not the player's: the notice stays and says nothing more.
  if (url.empty()) return;
  std::string error;
  if (!OpenUrl(url, &error)) engine().log().Warn(std::string("LoadingPage: the ") + what + " page was not opened: " + error);
}

void LoadingPage::PrivacyPolicy() { Open(privacyPolicyUrl, "privacy-policy"); }
void LoadingPage::TermsConditions() { Open(termsUrl, "terms-and-conditions"); }

void LoadingPage::Tips(int Num) {
  const std::string_view tip = TipText(Num, engine().store().GetInt(keys::Langauge));
  if (TipsTxt && !tip.empty()) TipsTxt->text = std::string(tip);
}

// A new object field must join this list, or a clone keeps pointing at the original's object.
void LoadingPage::OnCloned(const CloneMap& map) {
  for (GameObject** field : {&CompanyLogo, &PRIVACY, &LANGUAGE, &LoadingPages, &FillBar, &BGsound, &TitleName, &Tip,
                             &Ring, &Blurtitle})
    if (*field) *field = map.Map(*field);
  if (TipsTxt) TipsTxt = map.Map(TipsTxt);
}

}  // namespace sw
