// The loading scene's controller: the first-launch defaults, the studio logo, on the very first
// launch the privacy notice and the language screen, then the loading page (the title sliding
// in, the tip, a bar filling in fixed steps) and, eight seconds after it opened, the garage.
//
// The bar measures nothing: the garage is built in one step when it loads. Every step is a
// delayed call of one of the operations below, by name, so it counts game time.
#pragma once

#include <string>

#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

namespace sw {

class LoadingPage : public Component {
  SW_COMPONENT(LoadingPage)
 public:
  GameObject* CompanyLogo = nullptr;   // shown when the scene opens
  GameObject* PRIVACY = nullptr;       // the privacy notice (first launch only)
  GameObject* LANGUAGE = nullptr;      // the language screen (first launch only)
  GameObject* LoadingPages = nullptr;  // the loading page
  GameObject* FillBar = nullptr;       // its Image's fill amount is the bar's length
  GameObject* BGsound = nullptr;       // the loading page's background sound
  GameObject* TitleName = nullptr;     // slid to local x 0
  GameObject* Tip = nullptr;           // the tip panel, scaled up
  GameObject* Ring = nullptr;          // shown with the tip
  GameObject* Blurtitle = nullptr;     // hidden two seconds into the loading page
  Text* TipsTxt = nullptr;

  // The pages the privacy notice's two links open, filled from the game's settings.
  std::string privacyPolicyUrl;
  std::string termsUrl;

  // When each step runs, in seconds of game time.
  static constexpr float kLogoSeconds = 1.5f;      // the logo, before "Run1" or "Run"
  static constexpr float kBlastSeconds = 2.0f;     // "Run" to "OnBlast"
  static constexpr float kGarageSeconds = 8.0f;    // "Run" to "Run3"
  static constexpr float kFirstBarSeconds = 0.3f;  // "Run" to "Load"
  static constexpr float kBarStepSeconds = 0.4f;   // between the bar's steps

  static void DeclareOperations(OperationTable<LoadingPage>& t) {
    t.Add("Run1", &LoadingPage::Run1);
    t.Add("Run2", &LoadingPage::Run2);
    t.Add("Run", &LoadingPage::Run);
    t.Add("Arrow", &LoadingPage::Arrow);
    t.Add("OnBlast", &LoadingPage::OnBlast);
    t.Add("Load", &LoadingPage::Load);
    t.Add("Load2", &LoadingPage::Load2);
    t.Add("Load3", &LoadingPage::Load3);
    t.Add("Load4", &LoadingPage::Load4);
    t.Add("Run3", &LoadingPage::Run3);
    t.Add("PrivacyPolicy", &LoadingPage::PrivacyPolicy);
    t.Add("TermsConditions", &LoadingPage::TermsConditions);
    t.Add("Tips", &LoadingPage::Tips);
  }

  // Time scale 1; a store without "totalCoins" gets it (1000) and "DayMode" 1; a returning
  // player (one with "Langauge") goes to the loading page after the logo, a first launch stores
  // "Langauge" 1 and goes to the privacy notice.
  void Start() override;

  void Run1();  // the logo gives way to the privacy notice
  void Run2();  // the privacy notice gives way to the language screen, with a click
  void Run();   // the loading page
  void Arrow() {}  // the title's tween starts: nothing to do
  void OnBlast();  // the blurred title goes
  void Load();     // the bar's steps: 0.3, 0.5, 0.7, 1.0
  void Load2();
  void Load3();
  void Load4();
  void Run3();  // the garage
  void PrivacyPolicy();
  void TermsConditions();
  // Tip Num (1 to 15) in the stored language; any other number leaves the text as it is.
  void Tips(int Num);

  void OnCloned(const CloneMap& map) override;

 private:
  void BarStep(float fill, const char* next);
  void Open(const std::string& url, const char* what);
};

}  // namespace sw
