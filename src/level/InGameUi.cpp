/*
 * Builds the whole in-game canvas in code: the HUD, then the results, failure, checkpoint and
 * pause panels, with the settings and the steering chooser nested under pause. A Builder creates
 * the widgets, binds the buttons by operation name to the HUD, referee or language object it was
 * given, and stores the pointers needed later in one InGameUi. Along the way the panels add
 * themselves and their buttons to a shared list, which BuildInGameUi hands to the button focus
 * once everything exists. The starting state of several widgets is read from the store during the
 * build, so those values must be saved beforehand.
 */
#include "level/InGameUi.h"

#include <algorithm>
#include <string>

#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "level/DriveControls.h"
#include "platform/anim/Animator.h"
#include "platform/store/SaveStore.h"
#include "startup/LocalisationTable.h"
#include "startup/WidgetKit.h"

namespace sw {

namespace {

constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kCard{0.07f, 0.09f, 0.13f, 1};
// The last number is opacity: at 0.62 the HUD's pills let the scene show through, while the cards
// at 1 hide what is behind them.
constexpr Color kGlass{0.06f, 0.08f, 0.12f, 0.62f};
constexpr Color kWell{0.02f, 0.03f, 0.05f, 0.9f};
constexpr Color kGreen{0.15f, 0.6f, 0.3f, 1};
constexpr Color kBlue{0.2f, 0.42f, 0.78f, 1};
constexpr Color kRed{0.74f, 0.22f, 0.17f, 1};
constexpr Color kGrey{0.3f, 0.34f, 0.42f, 1};
constexpr Color kGold{1, 0.8f, 0.2f, 1};
constexpr Color kFaint{1, 1, 1, 0.18f};

using namespace ui;

// Builds the tree; keeps the pieces every builder step needs.
class Builder : public WidgetKit {
 public:
  // The kit writes into out.slots and out.pending, and both arguments are kept by reference, so
  // targets and result must outlive the builder.
  Builder(Engine& e, const InGameUiTargets& t, InGameUi& out)
      : WidgetKit(e, &out.slots, KitLook{kDim, kCard, 0.22f}, &out.pending), t_(t), out_(out) {}

  Button* SlotBtn(const char* name, Transform* parent, const RectLayout& rect, Color color, Slot slot,
                  int size = 28, const char* labelName = nullptr) {
    Button* b = Btn(name, parent, rect, color);
    SlotLabel(slot, &b->transform(), size, Stretch(6), kWhite, TextAlign::MiddleCenter, labelName);
    return b;
  }
  // The title's centre sits 50 units below the card's top edge: a card 480 high gives y = 240 - 50
  // = 190. The height passed in must therefore match the one given to Card.
  Text* Title(Slot slot, Transform* card, float cardHeight, Color color = kGold) {
    return SlotLabel(slot, card, 46, Mid(0, cardHeight / 2 - 50, 600, 60), color);
  }

  // The three Bind helpers differ only in target object and component name. Operations are named
  // by text, so renaming one on the component means changing it here as well.
  void BindHud(Button* b, std::string_view op, OpArg arg = {}) { Bind(b, t_.hud, "UIData", op, std::move(arg)); }
  void BindReferee(Button* b, std::string_view op) { Bind(b, t_.referee, "CheckCollider", op); }
  void BindLangauge(Button* b, std::string_view op) { Bind(b, t_.langauge, "Langauge", op); }
  // The panels' ways home: shown only while there is a garage to go to.
  void HomeButton(Button* b) {
    // The button is recorded even when it is hidden on the next line, so homeButtons holds each
    // one whatever scenes exist.
    out_.homeButtons.push_back(&b->gameObject());
    if (!e_.HasScene(SceneNames::Upgrade)) b->gameObject().SetActive(false);
  }

  void Hud(Transform* canvas);
  void Pause(Transform* canvas);
  void Settings(Transform* pause);
  void Chooser(Transform* popUpBg);
  void Failure(Transform* canvas);
  void Checkpoint(Transform* canvas);
  void Results(Transform* canvas);

  // Filled by the panel methods in call order and moved out by BuildInGameUi at the end.
  std::vector<ButtonFocus::Panel> panels;

 private:
  const InGameUiTargets& t_;
  InGameUi& out_;
};

// Everything of the HUD hangs under UIAll, the touch controls included, so switching that one
// object covers them all.
void Builder::Hud(Transform* canvas) {
  GameObject* all = e_.CreateObject("UIAll", canvas);
  out_.UIAll = all;
  Transform* root = &all->transform;

  // Top left: the level and the coin counter, kept above the chooser's small wheel.
  Transform* level = &Img("LevelPill", root, "RoundedRect", kGlass, At(kTopLeft, {24, -16, 0}, {150, 56, 0}))->transform();
  SlotLabel(Slot::LevelNoIN, level, 22, At(kLeftMiddle, {16, 0, 0}, {84, 40, 0}), kWhite, TextAlign::MiddleLeft);
  // The level number counts from 0 in the targets and from 1 on screen: 0 reads as "1".
  out_.levelNumber = Label("LevelNumberText", level, std::to_string(t_.levelNumber + 1), 30,
                           At(kRightMiddle, {-16, 0, 0}, {50, 40, 0}), kGold, TextAlign::MiddleRight);

  // The offset follows from the level pill: 24 + 150 wide + a gap of 12 = 186.
  Transform* coins = &Img("CoinPanel", root, "RoundedRect", kGlass, At(kTopLeft, {186, -16, 0}, {210, 56, 0}))->transform();
  out_.CorrnerFlair = Img("CorrnerFlair", coins, "Soft", {1, 0.85f, 0.3f, 0.9f}, At(kLeftMiddle, {-10, 0, 0}, {80, 80, 0}));
  Img("CoinIcon", coins, "Coin", kGold, At(kLeftMiddle, {10, 0, 0}, {40, 40, 0}));
  out_.CorrnerCoin = Img("CorrnerCoin", coins, "Coin", {1, 0.95f, 0.6f, 1}, At(kLeftMiddle, {6, 0, 0}, {48, 48, 0}));
  out_.Coins = Label("Coins", coins, "0/0", 30, At(kRightMiddle, {-14, 0, 0}, {140, 44, 0}), kWhite, TextAlign::MiddleRight);

  Transform* clock = &Img("TimerPill", root, "RoundedRect", kGlass, At(kTopMiddle, {0, -16, 0}, {220, 56, 0}))->transform();
  out_.timerText = Label("timerText", clock, "00:0:0", 32, Stretch());

  // Top right: pause, the day/night switch and the headlights (these two show at night only).
  out_.pauseButton = IconBtn("PauseBtn", root, At(kTopRight, {-24, -16, 0}, {56, 56, 0}), {0.1f, 0.12f, 0.18f, 0.8f}, "Pause");
  BindHud(out_.pauseButton, "Pause");
  // Offsets count leftwards from the right edge: 24 + 56 for pause + a gap of 16 = 96, and 96 +
  // 168 + 16 = 280 for the headlights. The night and day buttons share one place, since just one
  // of them starts out visible.
  Button* night = SlotBtn("NightModeBtn", root, At(kTopRight, {-96, -16, 0}, {168, 56, 0}), kGlass, Slot::NightMode, 20);
  BindHud(night, "NightMode");
  Button* day = SlotBtn("DayModeBtn", root, At(kTopRight, {-96, -16, 0}, {168, 56, 0}), kGlass, Slot::DayMode, 20);
  BindHud(day, "DayMode");
  Button* head = SlotBtn("FlashLightBtn", root, At(kTopRight, {-280, -16, 0}, {168, 56, 0}), kGlass, Slot::HeadLight, 20);
  BindHud(head, "LightOn");
  head->gameObject().AddComponent<Animator>()->SetEnabled(false);  // the hint's animation, off until asked
  out_.NightModeBtn = &night->gameObject();
  out_.DayModeBtn = &day->gameObject();
  out_.FlashLightBtn = &head->gameObject();
  Image* hint = Img("FlashText", root, "RoundedRect", kGlass, At(kTopRight, {-24, -84, 0}, {600, 44, 0}));
  SlotLabel(Slot::FlashText, &hint->transform(), 18, Stretch(8));
  out_.FlashText = &hint->gameObject();
  // Only a stored 1 means night; any other value starts with the day set of buttons.
  const bool nightMode = e_.store().GetInt(keys::NightMode) == 1;
  out_.NightModeBtn->SetActive(!nightMode);
  out_.DayModeBtn->SetActive(nightMode);
  out_.FlashLightBtn->SetActive(nightMode);
  out_.FlashText->SetActive(false);

  // The coin that flies to the counter when one is taken (switched on by the referee).
  out_.MiddleCoin = Img("MiddleCoin", root, "Coin", kGold, Mid(0, 190, 84, 84));
  // Only the Image components are switched off here; their objects stay active, so showing one
  // later means enabling the component, not activating the object.
  for (Image* i : {out_.MiddleCoin, out_.CorrnerCoin, out_.CorrnerFlair}) i->SetEnabled(false);

  if (t_.touch) {
    out_.controls = BuildDriveControls(e_);
    // BuildDriveControls creates its root without a parent, so it has to be moved under the HUD
    // here.
    out_.controls->gameObject().transform.SetParent(root, false);
    // The small wheel that opens the quick chooser sits a little lower, clear of the level pill.
    if (Transform* opener = out_.controls->gameObject().transform.Find("ChooserOpen")) {
      if (auto* i = opener->gameObject().GetComponent<Image>()) i->rect.anchoredPosition = {24, -84, 0};
      // Image and button each hold their own rect, so both have to move, or the press area would
      // stay behind the picture. The level pill ends at 16 + 56 = 72, so -84 leaves 12 units free
      // where -70 would overlap it.
      if (auto* b = opener->gameObject().GetComponent<Button>()) b->rect.anchoredPosition = {24, -84, 0};
    }
  }
}

void Builder::Pause(Transform* canvas) {
  out_.PausePopUp = Layer("PausePopUp", canvas);
  Transform* card = Card("PauseCard", &out_.PausePopUp->transform, 520, 480);
  Title(Slot::Pause, card, 480);
  // The rows are 82 apart (90, 8, -74, -156) and 68 high, which leaves 14 units between buttons.
  Button* resume = SlotBtn("Resume", card, Mid(0, 90, 360, 68), kGreen, Slot::ResumeP);
  Button* retry = SlotBtn("RetryPause", card, Mid(0, 8, 360, 68), kBlue, Slot::RetryP);
  Button* settings = SlotBtn("SettingsPause", card, Mid(0, -74, 360, 68), kGrey, Slot::SettingsP);
  Button* home = SlotBtn("HomePause", card, Mid(0, -156, 360, 68), kRed, Slot::HomeP);
  BindHud(resume, "Play");
  BindHud(retry, "Retry");
  BindHud(settings, "SettingsBtn");
  BindHud(home, "Home");
  HomeButton(home);
  out_.resumeButton = resume;
  panels.push_back({out_.PausePopUp, {resume, retry, settings, home}, resume});
  // Called after this panel has been added to the list, so that settings and the chooser come
  // later in it than the pause menu they cover.
  Settings(&out_.PausePopUp->transform);
}

// Inside the pause menu, so that resuming (Escape too) takes it away with the menu.
void Builder::Settings(Transform* pause) {
  out_.PopUpBg = Layer("PopUpBg", pause, {0, 0, 0, 0.45f});
  Transform* bg = &out_.PopUpBg->transform;
  Image* panel = Img("SettingsBg", bg, "RoundedRect", kCard, Mid(0, 0, 720, 520));
  out_.SettingsBg = &panel->gameObject();
  // The settings and chooser panels share the PopUpBg backdrop and both start off, each with its
  // own switch.
  out_.SettingsBg->SetActive(false);
  Transform* card = &panel->transform();
  Title(Slot::Settings, card, 520);
  Button* close = IconBtn("SettingsClose", card, At(kTopRight, {-16, -16, 0}, {64, 64, 0}), kRed, "Cross");
  BindHud(close, "SettingsBtnClose");

  // Puts a row's word on the left; passing the same y to the row's control keeps the two level.
  auto rowLabel = [&](Slot slot, float y) {
    SlotLabel(slot, card, 26, Mid(-200, y, 240, 48), kWhite, TextAlign::MiddleLeft);
  };
  rowLabel(Slot::Volume, 120);
  auto* slider = e_.CreateObject("VolumeSlider", card)->AddComponent<Slider>();
  slider->rect = Mid(110, 120, 360, 40);
  slider->trackSprite = "RoundedRect";
  slider->knobSprite = "Circle";
  // The range has to be 0 to 1 for the complement below to fit: a stored volume of 0.25 puts the
  // knob at 0.75.
  slider->minValue = 0;
  slider->maxValue = 1;
  // The slider and the stored volume are complements (the HUD sets it when it starts).
  slider->SetValueWithoutNotify(1 - e_.store().GetFloat(keys::Volume));
  // With no HUD object, or none carrying UIData, the slider simply stays unbound. When the
  // component is there but lacks the operation, the missing name goes into the pending list
  // instead.
  if (const Component* hud = t_.hud ? t_.hud->GetComponent("UIData") : nullptr) {
    if (const OperationInfo* op = hud->Type().Find("onVolumeChange")) {
      Binding b(t_.hud, "UIData", "onVolumeChange");
      // The slider's value is passed along only when the operation takes a float.
      b.passValue = op->argType == ArgType::Float;
      slider->onValueChanged.push_back(std::move(b));
    } else {
      out_.pending.push_back("UIData.onVolumeChange");
    }
  }
  out_.VolumeSlider = slider;

  // Makes the pair of arrows for one row and returns both, because the focus entry below needs
  // them. Their inner edges lie at -8 and 228, which leaves room for the 230-wide value centred at
  // 110.
  auto arrows = [&](const char* left, const char* right, float y, std::string_view prevOp, std::string_view nextOp) {
    Button* l = IconBtn(left, card, Mid(-40, y, 64, 64), kGrey, "ArrowLeft");
    Button* r = IconBtn(right, card, Mid(260, y, 64, 64), kGrey, "ArrowRight");
    BindLangauge(l, prevOp);
    BindLangauge(r, nextOp);
    return std::pair{l, r};
  };
  rowLabel(Slot::Languages, 36);
  auto [langLeft, langRight] = arrows("LanguageLeft", "LanguageRight", 36, "LeftClick", "RightClick");
  SlotLabel(Slot::English, card, 26, Mid(110, 36, 230, 48), kGold);
  rowLabel(Slot::Quality, -48);
  auto [qualityLeft, qualityRight] = arrows("QualityLeft", "QualityRight", -48, "QualityLeft", "QualityRight");
  SlotLabel(Slot::High, card, 26, Mid(110, -48, 230, 48), kGold);

  Button* controllers = SlotBtn("ControllersBtn", card, Mid(0, -160, 420, 72), kBlue, Slot::OutControllers);
  // SettingsBtns is one operation shared by four buttons, here and in the chooser; the text
  // argument tells it which one was pressed.
  BindHud(controllers, "SettingsBtns", std::string("ControllersBtn"));
  panels.push_back({out_.SettingsBg, {langLeft, langRight, qualityLeft, qualityRight, controllers, close}, close});
  // The chooser's parent is the backdrop, not the settings panel, so it can be shown while that
  // panel is switched off.
  Chooser(bg);
}

void Builder::Chooser(Transform* popUpBg) {
  Image* panel = Img("StearingBg", popUpBg, "RoundedRect", kCard, Mid(0, 0, 760, 540));
  out_.StearingBg = &panel->gameObject();
  out_.StearingBg->SetActive(false);
  Transform* card = &panel->transform();
  Title(Slot::InControllers, card, 540);

  // The chooser opens on the stored layout. LayoutOf keeps the index within 0..3, so a stray
  // stored value opens on D.
  const auto parts = LayoutChooserParts(card, Mid(0, 40, 460, 240), kWell, -110, kGold,
                                        DriveControls::LayoutOf(e_.store().GetInt(keys::Stearing)));
  // These pieces are kept because the pictures and names have to change as the player pages
  // through the layouts.
  out_.Stearing = parts.pictures;
  out_.StearingTxt = parts.names;
  out_.StearingTextABCD = parts.shownName;

  Button* prev = IconBtn("StearingPrev", card, Mid(-310, 40, 80, 80), kGrey, "ArrowLeft");
  Button* next = IconBtn("StearingNext", card, Mid(310, 40, 80, 80), kGrey, "ArrowRight");
  Button* ok = SlotBtn("OkSelectStearing", card, Mid(0, -200, 260, 72), kGreen, Slot::OK);
  BindHud(prev, "SettingsBtns", std::string("StearingPrev"));
  BindHud(next, "SettingsBtns", std::string("StearingNext"));
  BindHud(ok, "SettingsBtns", std::string("OkSelectStearing"));
  panels.push_back({out_.StearingBg, {prev, next, ok}, ok});
}

void Builder::Failure(Transform* canvas) {
  out_.LevelFail = Layer("LevelFail", canvas);
  Transform* card = Card("LevelFailCard", &out_.LevelFail->transform, 620, 380);
  Title(Slot::Exploded, card, 380, {1, 0.45f, 0.35f, 1});
  Img("LevelFailIcon", card, "Cross", {1, 0.45f, 0.35f, 0.9f}, Mid(0, 20, 90, 90));
  Button* home = SlotBtn("HomeFail", card, Mid(-140, -110, 240, 72), kRed, Slot::HomeE);
  Button* retry = SlotBtn("RetryFail", card, Mid(140, -110, 240, 72), kGreen, Slot::RetryE);
  // Unlike the pause menu's buttons, which go to the HUD, both buttons of this panel go to the
  // referee.
  BindReferee(home, "Home");
  HomeButton(home);
  BindReferee(retry, "RetryFail");
  panels.push_back({out_.LevelFail, {home, retry}, retry});
}

void Builder::Checkpoint(Transform* canvas) {
  out_.CheckPoint = Layer("CheckPoint", canvas);
  Transform* card = Card("CheckPointCard", &out_.CheckPoint->transform, 720, 460);
  Title(Slot::CheckPoint, card, 460);
  // The two ways back to the checkpoint: after a video, or for holders of 100 coins.
  Button* video = Btn("FreeOnVideoReplay", card, Mid(-160, 30, 280, 130), kBlue);
  Img("VideoIcon", &video->transform(), "ArrowRight", kWhite, At(kLeftMiddle, {24, 0, 0}, {64, 64, 0}));
  SlotLabel(Slot::FreeCP, &video->transform(), 40, At(kRightMiddle, {-20, 0, 0}, {170, 64, 0}));
  Button* coins = Btn("FreeOn100CoinsReplay", card, Mid(160, 30, 280, 130), {0.85f, 0.6f, 0.1f, 1});
  Img("CoinsIcon", &coins->transform(), "Coin", {1, 0.93f, 0.5f, 1}, At(kLeftMiddle, {24, 0, 0}, {64, 64, 0}));
  Label("CoinsPrice", &coins->transform(), "100", 40, At(kRightMiddle, {-20, 0, 0}, {170, 64, 0}));
  Button* retry = SlotBtn("RetryCheckPoint", card, Mid(-120, -150, 220, 64), kGrey, Slot::RetryCP, 26);
  Button* home = SlotBtn("HomeCheckPoint", card, Mid(120, -150, 220, 64), kRed, Slot::HomeCP, 26, "HomeCheckPointLabel");
  // This panel has two targets: the ways back to the checkpoint go to the HUD, while retry and
  // home go to the referee.
  BindHud(video, "FreeOnVideoReplay");
  BindHud(coins, "FreeOn100CoinsReplay");
  BindReferee(retry, "RetryFail");
  BindReferee(home, "Home");
  HomeButton(home);
  panels.push_back({out_.CheckPoint, {video, coins, retry, home}, coins});
}

void Builder::Results(Transform* canvas) {
  GameObject* panel = Layer("LevelComplete", canvas, {0, 0, 0, 0.6f});
  out_.LevelComplete = panel;
  Transform* main = Card("MainObj", &panel->transform, 840, 580);
  // MainObj is the card alone and LevelComplete the whole layer, so the card can be switched
  // without the offer and the tip, which are its siblings.
  out_.MainObj = &main->gameObject();
  Title(Slot::LevelComplete, main, 580);

  // Three stars over their empty places, and the bar they fill.
  const float starX[3] = {-112, 0, 112}, starY[3] = {140, 150, 140}, starSize[3] = {84, 100, 84};
  const char* starNames[3] = {"Star1", "Star2", "Star3"};
  for (int i = 0; i < 3; ++i) {
    // The faint place and the gold star use the same rect, so a star that is switched on covers
    // its place exactly.
    const RectLayout r = Mid(starX[i], starY[i], starSize[i], starSize[i]);
    Img((std::string(starNames[i]) + "Place").c_str(), main, "Star", kFaint, r);
    GameObject* star = &Img(starNames[i], main, "Star", kGold, r)->gameObject();
    star->SetActive(false);
    out_.Star[static_cast<size_t>(i)] = star;
  }
  Img("StarBar", main, "RoundedRect", kWell, Mid(0, 86, 320, 16));
  // The fill has the same rect as the bar under it and grows by fillAmount, so its size never
  // changes; 0 leaves the bar looking empty.
  out_.StarFill = Img("StarFill", main, "RoundedRect", kGold, Mid(0, 86, 320, 16));
  out_.StarFill->filled = true;
  out_.StarFill->fillMethod = FillMethod::Horizontal;
  out_.StarFill->fillAmount = 0;

  // The four figures, each with the badge that pops when it starts counting.
  // The total's row has no word of its own in every language: it reads as a sum, "=".
  struct Row {
    const char* badge;
    const char* sprite;
    Color color;
    const Slot* label;  // null: the sum sign
    const char* value;
    std::string initial;
  };
  // Read once, while building, so the target must be in the store before this runs.
  const int target = e_.store().GetInt(keys::CoinsToBeCollected);
  // Static, so that the rows can point at them; a null pointer can then mark the total's row,
  // which has no slot.
  static constexpr Slot kTime = Slot::TimeLC, kCoin = Slot::CoinLC, kBonus = Slot::BonusLC;
  const Row rows[4] = {
      {"TimeImg", "Ring", kWhite, &kTime, "Time1", ""},
      {"CoinImg", "Coin", kGold, &kCoin, "CoinsCollectedText", "0/" + std::to_string(target)},
      {"MedalImg", "Star", kGold, &kBonus, "BonusText", "0"},
      {"TotalImg", "Coin", {1, 0.6f, 0.2f, 1}, nullptr, "TotalEarnedText", "0"},
  };
  // Both arrays run parallel to rows: entry i receives the badge and value of row i, so the three
  // must be reordered together.
  GameObject** badges[4] = {&out_.TimeImg, &out_.CoinImg, &out_.MedalImg, &out_.TotalImg};
  Text** values[4] = {&out_.Time1, &out_.coinsText, &out_.bonusText, &out_.totalText};
  for (int i = 0; i < 4; ++i) {
    // Rows step down by 52 from 30: 30, -22, -74, -126. Each is 46 high, which leaves 6 units
    // between them.
    const float y = 30 - 52.0f * static_cast<float>(i);
    Img((std::string(rows[i].badge) + "Row").c_str(), main, "RoundedRect", {1, 1, 1, 0.05f}, Mid(0, y, 600, 46));
    *badges[i] = &Img(rows[i].badge, main, rows[i].sprite, rows[i].color, Mid(-270, y, 40, 40))->gameObject();
    const std::string labelName = std::string(rows[i].badge) + "Label";
    if (rows[i].label)
      SlotLabel(*rows[i].label, main, 26, Mid(-120, y, 240, 44), kWhite, TextAlign::MiddleLeft, labelName.c_str());
    else
      Label(labelName.c_str(), main, "=", 30, Mid(-120, y, 240, 44), kWhite, TextAlign::MiddleLeft);
    *values[i] = Label(rows[i].value, main, rows[i].initial, 30, Mid(150, y, 260, 44), kGold, TextAlign::MiddleRight);
  }

  // Home, retry, next (the main one) and the tripled reward with its glow.
  Button* home = IconBtn("Home", main, Mid(-330, -220, 80, 76), kRed, "Home");
  Button* retry = SlotBtn("RetryComp", main, Mid(-170, -220, 200, 76), kBlue, Slot::RetryLC);
  Button* next = SlotBtn("NextComp", main, Mid(50, -220, 200, 76), kGreen, Slot::NextLC, 32);
  Img("NextIcon", &next->transform(), "ArrowRight", kWhite, At(kRightMiddle, {-10, 0, 0}, {36, 36, 0}));
  // Made before the button it belongs to and at the same centre, so the larger glow lies behind it
  // and shows around its edges.
  Image* glow = Img("ImageParicle2X", main, "Soft", {1, 0.85f, 0.3f, 0.9f}, Mid(280, -220, 260, 160));
  glow->gameObject().SetActive(false);
  out_.ImageParicle2X = &glow->gameObject();
  Button* triple = SlotBtn("GET3XCoins", main, Mid(280, -220, 170, 90), {0.9f, 0.62f, 0.1f, 1}, Slot::XcoinsLC, 24);
  // Only the component is disabled; the button itself is visible and can be pressed.
  triple->gameObject().AddComponent<Animator>()->SetEnabled(false);  // started at the end of the sequence
  out_.X3Coins = &triple->gameObject();
  BindReferee(home, "Home");
  HomeButton(home);
  BindReferee(retry, "RetryComp");
  BindReferee(next, "NextComp");
  out_.NextBtn = &next->gameObject();
  BindReferee(triple, "GET3XCoins");

  // The showcase car's offer at the side, and the end-of-trial prompt over the panel.
  Transform* offer = &Img("LCcars", &panel->transform, "RoundedRect", kCard, At(kRightMiddle, {-16, 0, 0}, {190, 300, 0}))->transform();
  out_.LCcars = &offer->gameObject();
  Img("LCcarsIcon", offer, "Star", kGold, Mid(0, 80, 80, 80));
  Button* buy = SlotBtn("WatchVidForTry", offer, Mid(0, -40, 150, 68), kGreen, Slot::Buy2);
  // Play occupies the same place as the buy button and starts hidden, so showing one should go
  // with hiding the other.
  Button* play = SlotBtn("PlayBtn", offer, Mid(0, -40, 150, 68), kBlue, Slot::PlayLC, 28, "PlayBtnLabel");
  play->gameObject().SetActive(false);
  out_.VideoBtn = &buy->gameObject();
  out_.PlayBtn = &play->gameObject();
  out_.LCcars->SetActive(false);
  BindReferee(buy, "WatchVidForTry");
  // Play runs the same operation as the next button on the card.
  BindReferee(play, "NextComp");

  // Created after the card and the offer, so it draws over both.
  Transform* tip = Card("Tip", &panel->transform, 600, 320);
  out_.Tip = &tip->gameObject();
  SlotLabel(Slot::LikedCar2, tip, 36, Mid(0, 70, 540, 60), kGold);
  Button* noThanks = SlotBtn("NoThanks", tip, Mid(-140, -70, 240, 72), kGrey, Slot::NoThanksLC, 24, "NoThanksLabel");
  Button* okBtn = SlotBtn("OkBtn", tip, Mid(140, -70, 240, 72), kGreen, Slot::OkLC, 28, "OkBtnLabel");
  out_.Tip->SetActive(false);
  BindReferee(noThanks, "NoThanks");
  BindReferee(okBtn, "OkBtn");

  // The offer has no entry of its own; its two buttons are listed with the main card, so the focus
  // can reach them from there.
  panels.push_back({out_.MainObj, {home, retry, next, triple, buy, play}, next});
  panels.push_back({out_.Tip, {noThanks, okBtn}, okBtn});
}

}  // namespace

InGameUi BuildInGameUi(Engine& e, const InGameUiTargets& targets) {
  InGameUi ui;
  // The builder fills ui through a reference, so every panel has to be built before ui is
  // returned.
  Builder b(e, targets, ui);
  ui.canvas = e.CreateObject("InGameCanvas");
  Transform* canvas = &ui.canvas->transform;
  // Built first, so that each panel lies over the HUD.
  b.Hud(canvas);
  // Later panels draw over earlier ones; the focus goes to the last open one in its list.
  b.Results(canvas);
  b.Failure(canvas);
  b.Checkpoint(canvas);
  b.Pause(canvas);

  // In the order built: an overlay (the tip, settings, the chooser) after the panel it covers.
  auto* focus = AddFocus(e, *ui.canvas, std::move(b.panels), kGold);
  ui.focus = focus;
  return ui;
}

}  // namespace sw
