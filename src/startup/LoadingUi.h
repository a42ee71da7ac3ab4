// The widget tree of the loading scene: the studio logo, the privacy notice with its two links and
// its continue button, the language screen (a button per language in the language's own name,
// the pointer, the heading and the continue button), the loading page (the title and its blurred
// copy, a road, the tip panel with its ring, the bar), and the focus that lets keys and a pad
// work the notice and the language screen.
//
// Laid out on the 1280x720 reference canvas, every screen full-screen and opaque, each later one
// drawn over the earlier ones: the logo stays on under the loading page of a returning player.
// The language buttons and the pointer sit in one parent and are placed by their transforms, so
// the pointer is on a button when it has the button's position.
#pragma once

#include <array>

#include "platform/ui/ButtonFocus.h"
#include "platform/ui/Widgets.h"
#include "startup/LocalisationTable.h"

namespace sw {

struct LoadingUiTargets {
  GameObject* loadingPage = nullptr;     // carries LoadingPage
  GameObject* selectLangauge = nullptr;  // carries SelectLangauge
  int storedLanguage = 0;                // the store's "Langauge" when the scene is built
};

struct LoadingUi {
  GameObject* canvas = nullptr;  // the root of it all

  GameObject* CompanyLogo = nullptr;
  GameObject* PRIVACY = nullptr;
  Button* privacyPolicy = nullptr;
  Button* terms = nullptr;
  Button* privacyContinue = nullptr;

  GameObject* LANGUAGE = nullptr;
  std::array<Button*, kLanguageCount> SelectBtn{};
  GameObject* Point = nullptr;
  Text* SelLangauge = nullptr;
  Text* NextLC = nullptr;
  Button* languageContinue = nullptr;

  GameObject* LoadingPages = nullptr;
  GameObject* TitleName = nullptr;
  GameObject* Blurtitle = nullptr;
  GameObject* Tip = nullptr;
  GameObject* Ring = nullptr;
  Text* TipsTxt = nullptr;
  GameObject* FillBar = nullptr;  // with its filled Image

  ButtonFocus* focus = nullptr;
};

// Where the title waits before it slides in, in reference pixels left of its place.
inline constexpr float kTitleStartX = -1400;

LoadingUi BuildLoadingUi(Engine& engine, const LoadingUiTargets& targets);

}  // namespace sw
