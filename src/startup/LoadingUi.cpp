#include "startup/LoadingUi.h"

#include <cmath>
#include <string>

#include "startup/SelectLangauge.h"
#include "startup/WidgetKit.h"

namespace sw {

namespace {

constexpr Color kNight{0.04f, 0.06f, 0.1f, 1};
constexpr Color kDeep{0.06f, 0.08f, 0.13f, 1};
constexpr Color kCard{0.1f, 0.13f, 0.19f, 1};
constexpr Color kAsphalt{0.13f, 0.14f, 0.17f, 1};
constexpr Color kWell{0.02f, 0.03f, 0.05f, 1};
constexpr Color kGreen{0.15f, 0.6f, 0.3f, 1};
constexpr Color kBlue{0.2f, 0.42f, 0.78f, 1};
constexpr Color kSlate{0.22f, 0.27f, 0.36f, 1};
constexpr Color kOrange{0.96f, 0.45f, 0.1f, 1};
constexpr Color kGold{1, 0.8f, 0.2f, 1};
constexpr Color kSoftWhite{0.85f, 0.88f, 0.93f, 1};

// What the privacy notice says: plain words about this build.
constexpr const char* kPrivacyTitle = "YOUR PRIVACY";
constexpr const char* kPrivacyBody =
    "Stuntway keeps your progress, your coins and your settings\n"
    "only on this computer. Nothing you do in the game is sent anywhere.\n"
    "\n"
    "This build shows no real adverts: a reward video is a short\n"
    "countdown that the game plays by itself.";

using namespace ui;

class Builder : public WidgetKit {
 public:
  Builder(Engine& e, const LoadingUiTargets& t, LoadingUi& out) : WidgetKit(e, nullptr), t_(t), out_(out) {}

  Button* TextBtn(const char* name, Transform* parent, const RectLayout& rect, Color color, std::string text,
                  int size = 28) {
    Button* button = Btn(name, parent, rect, color);
    Label((std::string(name) + "Label").c_str(), &button->transform(), std::move(text), size, Stretch(8));
    return button;
  }
  // A full-screen, opaque screen; a button that does nothing takes the taps that miss its own.
  Transform* Screen(const char* name, Transform* parent, Color color) {
    Image* back = Img(name, parent, "", color, Stretch());
    back->gameObject().AddComponent<Button>()->rect = back->rect;
    return &back->transform();
  }
  void Bind(Button* b, GameObject* target, const char* cls, const char* op, OpArg arg = {}) {
    b->onClick.emplace_back(target, cls, op, std::move(arg));
  }

  void Logo(Transform* canvas);
  void Privacy(Transform* canvas);
  void Language(Transform* canvas);
  void Page(Transform* canvas);

  std::vector<ButtonFocus::Panel> panels;

 private:
  const LoadingUiTargets& t_;
  LoadingUi& out_;
};

// The studio's mark: a wheel in an orange disc ringed in white, the name under it.
void Builder::Logo(Transform* canvas) {
  Transform* logo = Screen("CompanyLogo", canvas, kNight);
  out_.CompanyLogo = &logo->gameObject();
  Img("LogoGlow", logo, "Soft", {0.96f, 0.45f, 0.1f, 0.35f}, Mid(0, 70, 420, 420));
  Img("LogoRing", logo, "Ring", kWhite, Mid(0, 70, 230, 230));
  Img("LogoDisc", logo, "Circle", kOrange, Mid(0, 70, 190, 190));
  Img("LogoWheel", logo, "SteeringWheel", kWhite, Mid(0, 70, 120, 120));
  Label("LogoName", logo, "STUNTWAY", 72, Mid(0, -110, 700, 90));
  Label("LogoStudio", logo, "S T U D I O", 30, Mid(0, -170, 500, 44), kGold);
}

void Builder::Privacy(Transform* canvas) {
  Transform* screen = Screen("PRIVACY", canvas, kNight);
  out_.PRIVACY = &screen->gameObject();
  Transform* card = &Img("PrivacyCard", screen, "RoundedRect", kCard, Mid(0, 0, 900, 540))->transform();
  Label("PrivacyTitle", card, kPrivacyTitle, 44, Mid(0, 205, 800, 60), kGold);
  Label("PrivacyText", card, kPrivacyBody, 24, Mid(0, 60, 820, 200), kSoftWhite);
  out_.privacyPolicy = TextBtn("PrivacyPolicyBtn", card, Mid(-180, -105, 330, 64), kSlate, "PRIVACY POLICY", 24);
  out_.terms = TextBtn("TermsBtn", card, Mid(180, -105, 330, 64), kSlate, "TERMS & CONDITIONS", 24);
  out_.privacyContinue = TextBtn("PrivacyContinue", card, Mid(0, -200, 320, 76), kGreen, "CONTINUE", 30);
  Bind(out_.privacyPolicy, t_.loadingPage, "LoadingPage", "PrivacyPolicy");
  Bind(out_.terms, t_.loadingPage, "LoadingPage", "TermsConditions");
  Bind(out_.privacyContinue, t_.loadingPage, "LoadingPage", "Run2");
  out_.PRIVACY->SetActive(false);
  panels.push_back({out_.PRIVACY, {out_.privacyPolicy, out_.terms, out_.privacyContinue}, out_.privacyContinue});
}

// Five buttons a row, three rows, in the languages' order; each shows the language's own name.
void Builder::Language(Transform* canvas) {
  Transform* screen = Screen("LANGUAGE", canvas, kNight);
  out_.LANGUAGE = &screen->gameObject();
  const SelectLangaugeTexts& texts = SelectLangaugeTextsOf(t_.storedLanguage);
  out_.SelLangauge = Label("SelLangauge", screen, std::string(texts.heading), 46, Mid(0, 255, 1100, 70), kGold);
  out_.SelLangauge->bestFit = true;
  // No widget of its own: the buttons and the pointer are placed in the screen's frame.
  Transform* grid = &e_.CreateObject("LanguageButtons", screen)->transform;
  constexpr float kColumnStep = 236, kRowStep = 104;
  std::vector<Button*> order;
  for (int k = 1; k <= kLanguageCount; ++k) {
    const int column = (k - 1) % 5, row = (k - 1) / 5;
    const std::string name = "SelectBtn" + std::to_string(k);
    Button* b = TextBtn(name.c_str(), grid, Mid(0, 0, 216, 80), kSlate, std::string(LanguageName(k)), 28);
    b->transform().localPosition = {(static_cast<float>(column) - 2) * kColumnStep, 125 - static_cast<float>(row) * kRowStep, 0};
    Bind(b, t_.selectLangauge, "SelectLangauge", "Select", k);
    out_.SelectBtn[static_cast<size_t>(k - 1)] = b;
    order.push_back(b);
  }
  // The pointer: a gold check at the right end of the chosen button, over it.
  Image* point = Img("Point", grid, "Check", kGold, Mid(84, 0, 34, 34));
  out_.Point = &point->gameObject();
  const int first = t_.storedLanguage >= 1 && t_.storedLanguage <= kLanguageCount ? t_.storedLanguage : 1;
  out_.Point->transform.localPosition = out_.SelectBtn[static_cast<size_t>(first - 1)]->transform().localPosition;

  out_.languageContinue = Btn("LanguageNext", screen, Mid(0, -250, 320, 76), kGreen);
  out_.NextLC = Label("NextLC", &out_.languageContinue->transform(), std::string(texts.nextLabel), 30, Stretch(8));
  out_.NextLC->bestFit = true;
  Bind(out_.languageContinue, t_.loadingPage, "LoadingPage", "Run");
  out_.LANGUAGE->SetActive(false);
  order.push_back(out_.languageContinue);
  panels.push_back({out_.LANGUAGE, std::move(order), out_.languageContinue});
}

void Builder::Page(Transform* canvas) {
  Transform* page = Screen("LoadingPages", canvas, kDeep);
  out_.LoadingPages = &page->gameObject();

  // A road across the page, its centre line dashed.
  Transform* road = &Img("Road", page, "", kAsphalt, Mid(0, -20, 1280, 130))->transform();
  Img("RoadEdgeTop", road, "", {0.85f, 0.85f, 0.85f, 1}, Mid(0, 59, 1280, 6));
  Img("RoadEdgeBottom", road, "", {0.85f, 0.85f, 0.85f, 1}, Mid(0, -59, 1280, 6));
  for (int i = 0; i < 9; ++i)
    Img(("RoadDash" + std::to_string(i + 1)).c_str(), road, "", kGold, Mid(-640 + 80 + static_cast<float>(i) * 140, 0, 70, 8));
  // Coins along the upper lane, as a level lays them.
  for (int i = 0; i < 5; ++i)
    Img(("RoadCoin" + std::to_string(i + 1)).c_str(), road, "Coin", kGold, Mid(-420 + static_cast<float>(i) * 210, 30, 36, 36));

  // The blurred title: soft light and a few faint copies of the name, where the title lands.
  Transform* blur = &Img("Blurtitle", page, "Soft", {0.96f, 0.45f, 0.1f, 0.45f}, Mid(0, 175, 980, 300))->transform();
  out_.Blurtitle = &blur->gameObject();
  // Two rings of faint copies, four and ten pixels out, read as a blur.
  for (int i = 0; i < 16; ++i) {
    const float radius = i < 8 ? 4.0f : 10.0f;
    const float angle = static_cast<float>(i % 8) * 0.785398f + (i < 8 ? 0.0f : 0.3927f);
    Label(("BlurCopy" + std::to_string(i + 1)).c_str(), blur, "STUNTWAY", 120,
          Mid(radius * std::cos(angle), radius * std::sin(angle), 1000, 150), {1, 0.9f, 0.75f, i < 8 ? 0.14f : 0.07f});
  }

  Text* title = Label("TitleName", page, "STUNTWAY", 120, Mid(0, 175, 1000, 150));
  out_.TitleName = &title->gameObject();
  out_.TitleName->transform.localPosition = {kTitleStartX, 0, 0};

  // The tip panel grows in from nothing; the ring beside it comes at once.
  Image* tip = Img("Tip", page, "RoundedRect", kCard, Mid(0, -175, 1120, 130));
  out_.Tip = &tip->gameObject();
  out_.Tip->transform.localScale = {0, 0, 0};
  out_.TipsTxt = Label("TipsTxt", &tip->transform(), "", 28, Mid(40, 0, 980, 110), kWhite);
  out_.TipsTxt->bestFit = true;
  Image* ring = Img("Ring", page, "Ring", kGold, Mid(-470, -175, 104, 104));
  Img("RingStar", &ring->transform(), "Star", kGold, Mid(0, 0, 52, 52));
  out_.Ring = &ring->gameObject();
  out_.Tip->SetActive(false);
  out_.Ring->SetActive(false);

  // The bar: a well, and the part that fills.
  Transform* well = &Img("LoadingBar", page, "RoundedRect", kWell, Mid(0, -300, 820, 30))->transform();
  Image* fill = Img("FillBar", well, "RoundedRect", kGold, Stretch(4));
  fill->filled = true;
  fill->fillMethod = FillMethod::Horizontal;
  fill->fillAmount = 0;
  out_.FillBar = &fill->gameObject();

  out_.LoadingPages->SetActive(false);
}

}  // namespace

LoadingUi BuildLoadingUi(Engine& e, const LoadingUiTargets& targets) {
  LoadingUi ui;
  Builder b(e, targets, ui);
  ui.canvas = e.CreateObject("LoadingCanvas");
  Transform* canvas = &ui.canvas->transform;
  // Later screens draw over earlier ones.
  b.Logo(canvas);
  b.Privacy(canvas);
  b.Language(canvas);
  b.Page(canvas);

  auto* focus = AddFocus(e, *ui.canvas, std::move(b.panels), kGold);
  ui.focus = focus;
  return ui;
}

}  // namespace sw
