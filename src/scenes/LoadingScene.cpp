// The loading scene "Loading", the first scene of every launch: the sound bank (made here and
// kept for the rest of the run), the loading flow's controller, the language screen's component
// and the widget tree of the logo, the privacy notice, the language screen and the loading page.
//
// The first frame is drawn without waiting for sounds: the bank's clips and the music are made
// one a frame from the first frame on, well before the first sound is asked for (the click of
// the privacy notice, the loading page's music at 1.5 s at the earliest).
#include <string>

#include "core/SaveKeys.h"
#include "platform/audio/Audio.h"
#include "platform/store/SaveStore.h"
#include "scenes/Scenes.h"
#include "scenes/SoundBank.h"
#include "startup/LoadingPage.h"
#include "startup/LoadingUi.h"
#include "startup/SelectLangauge.h"

namespace sw {

// The loading page's music, taken when the page opens: by then it has been made.
class LoadingMusic : public Component {
  SW_COMPONENT(LoadingMusic)
 public:
  void OnEnable() override {
    auto* source = GetComponent<AudioSource>();
    if (!source) return;
    if (!source->clip) source->clip = SharedClip("Music");
    if (!source->isPlaying()) source->Play();
  }
};

namespace {

void BuildLoading(Engine& e, const GameContent& content) {
  EnsureSoundBank(e, ClipTiming::OverFrames);

  GameObject* pageObject = e.CreateObject("LoadingPage");
  auto* page = pageObject->AddComponent<LoadingPage>();
  GameObject* selectObject = e.CreateObject("SelectLangauge");
  auto* select = selectObject->AddComponent<SelectLangauge>();

  LoadingUiTargets targets;
  targets.loadingPage = pageObject;
  targets.selectLangauge = selectObject;
  targets.storedLanguage = e.store().GetInt(keys::Langauge);
  const LoadingUi ui = BuildLoadingUi(e, targets);

  GameObject* music = e.CreateObject("BGsound");
  auto* source = music->AddComponent<AudioSource>();
  source->loop = true;
  music->AddComponent<LoadingMusic>();
  music->SetActive(false);

  page->CompanyLogo = ui.CompanyLogo;
  page->PRIVACY = ui.PRIVACY;
  page->LANGUAGE = ui.LANGUAGE;
  page->LoadingPages = ui.LoadingPages;
  page->FillBar = ui.FillBar;
  page->BGsound = music;
  page->TitleName = ui.TitleName;
  page->Tip = ui.Tip;
  page->Ring = ui.Ring;
  page->Blurtitle = ui.Blurtitle;
  page->TipsTxt = ui.TipsTxt;
  page->privacyPolicyUrl = content.settings.privacyPolicyUrl;
  page->termsUrl = content.settings.termsUrl;

  for (size_t k = 0; k < ui.SelectBtn.size(); ++k) select->SelectBtn[k] = &ui.SelectBtn[k]->gameObject();
  select->Point = ui.Point;
  select->SelLangauge = ui.SelLangauge;
  select->NextLC = ui.NextLC;
}

}  // namespace

void RegisterLoadingScene(Engine& engine, const GameContent& content) {
  engine.RegisterScene(std::string(SceneNames::Loading), [&content](Engine& e) { BuildLoading(e, content); });
}

}  // namespace sw
