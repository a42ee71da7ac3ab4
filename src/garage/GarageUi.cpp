/*
 * Builds the garage's canvas in code and keeps it consistent while the garage runs. BuildGarageUi
 * drives a Builder that makes the widgets panel by panel, records the objects the garage logic
 * needs in the returned GarageUi and binds buttons to operations named by strings. The canvas and
 * its control component must exist before the panels, which bind to the one and write into the
 * other. Later, GarageUiControl answers the escape key, dresses a newly shown vehicle and brings
 * dependent widgets into line with those they follow, while two small components animate single
 * objects.
 */
#include "garage/GarageUi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/SaveKeys.h"
#include "core/SoundManager2.h"
#include "garage/CarSelection.h"
#include "garage/ScaleEffectHandler.h"
#include "level/DriveControls.h"
#include "platform/store/SaveStore.h"
#include "startup/LocalisationTable.h"
#include "startup/WidgetKit.h"

namespace sw {

namespace {

// Alpha below 1 lets what lies behind show through: kGlass at 0.72 suits small backings over the
// garage, while the button colours from kGreen to kOrange are opaque. kDim and kCard also go to
// the kit as its look.
constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kCard{0.07f, 0.09f, 0.13f, 0.97f};
constexpr Color kGlass{0.06f, 0.08f, 0.12f, 0.72f};
constexpr Color kWell{0.02f, 0.03f, 0.05f, 0.9f};
constexpr Color kGreen{0.15f, 0.6f, 0.3f, 1};
constexpr Color kBlue{0.2f, 0.42f, 0.78f, 1};
constexpr Color kRed{0.74f, 0.22f, 0.17f, 1};
constexpr Color kGrey{0.3f, 0.34f, 0.42f, 1};
constexpr Color kOrange{0.9f, 0.55f, 0.12f, 1};
constexpr Color kGold{1, 0.8f, 0.2f, 1};
constexpr Color kFaint{1, 1, 1, 0.6f};
constexpr Color kTab{0.1f, 0.12f, 0.18f, 0.85f};

using namespace ui;

// Anchored at `anchor` of the parent, the rect's `pivot` there.
RectLayout Beside(Vec3 anchor, Vec3 pivot, Vec3 position, Vec3 size) {
  // Replacing the pivot lets a rect hang outside its parent. With anchor kTopMiddle and pivot
  // {0.5, 0} its bottom edge rests on the parent's top edge, which is how the price pill sits
  // above Buy.
  RectLayout r = At(anchor, position, size);
  r.pivot = pivot;
  return r;
}

// These strings serve twice, as object names and as the argument sent to ButtonClickCar2. Renaming
// one here also changes what the operation receives.
const char* const kCategoryButtons[3] = {"HillCars", "SportsCar", "SedanCars"};
const char* const kCategoryTitles[3] = {"HILL CARS", "SPORTS CARS", "SEDANS"};

// Holds references to the caller's targets and result, and hands the kit pointers into that
// result, so both must outlive the builder and stay where they are while it works. The vectors it
// gathers on the way are turned into focus panels and text copies at the end.
class Builder : public WidgetKit {
 public:
  Builder(Engine& e, const GarageUiTargets& t, GarageUi& out)
      : WidgetKit(e, &out.slots, KitLook{kDim, kCard, 0.2f}, &out.pending), t_(t), out_(out) {}

  // A text the localiser writes, remembered by its slot for the labels that copy it.
  Text* SlotLabel(Slot slot, Transform* parent, int size, const RectLayout& rect, Color color = kWhite,
                  TextAlign align = TextAlign::MiddleCenter, const char* name = nullptr) {
    // Only one label is remembered per slot, and a second call for the same slot would replace the
    // first. Use SameAs where a word has to appear twice.
    Text* label = WidgetKit::SlotLabel(slot, parent, size, rect, color, align, name);
    slotTexts_[static_cast<size_t>(slot)] = label;
    return label;
  }
  // A second label of a slot's word: it copies the slot's text every frame.
  Text* SameAs(Slot slot, const char* name, Transform* parent, int size, const RectLayout& rect, Color color = kWhite) {
    // The fixed text is only a starting value. The slot is stored rather than its label, so the
    // copy may be built before the label it follows. bestFit is set because the copied word can
    // change length later.
    Text* label = Label(name, parent, std::string(FixedText(1, slot)), size, rect, color);
    label->bestFit = true;
    copies_.emplace_back(label, slot);
    return label;
  }
  // A button with an icon on its left and a text beside it.
  Button* IconTextBtn(const char* name, Transform* parent, const RectLayout& rect, Color color, const char* icon) {
    Button* b = Btn(name, parent, rect, color);
    // Sizes follow the button's height. At 64 high the icon is 38.4 square and starts 12.8 from
    // the left edge, so it ends at 51.2.
    const float h = rect.sizeDelta.y;
    Img((std::string(name) + "Icon").c_str(), &b->transform(), icon, kWhite,
        At(kLeftMiddle, {h * 0.2f, 0, 0}, {h * 0.6f, h * 0.6f, 0}));
    return b;
  }
  // The text area of an IconTextBtn.
  static RectLayout BesideIcon(const RectLayout& button) {
    const float h = button.sizeDelta.y, w = button.sizeDelta.x;
    // Pass the same rect as the button got. For 232 by 64 the text is 232 - 57.6 - 8 = 166.4 wide
    // and ends 8 short of the right edge, so it starts at 57.6, clear of the icon that ends at
    // 51.2.
    return At(kRightMiddle, {-8, 0, 0}, {w - h * 0.9f - 8, h - 8, 0});
  }
  Button* SlotBtn(const char* name, Transform* parent, const RectLayout& rect, Color color, Slot slot, int size) {
    Button* b = Btn(name, parent, rect, color);
    SlotLabel(slot, &b->transform(), size, Stretch(6));
    return b;
  }
  // The label belongs to no slot, so it keeps the given text in every language.
  Button* TextBtn(const char* name, Transform* parent, const RectLayout& rect, Color color, std::string text, int size) {
    Button* b = Btn(name, parent, rect, color);
    Label((std::string(name) + "Label").c_str(), &b->transform(), std::move(text), size, Stretch(6));
    return b;
  }
  // A notice: a pill of text that pops in, switched off.
  GameObject* Notice(const char* name, Transform* parent, Slot slot, const RectLayout& rect, int size) {
    Image* pill = Img(name, parent, "RoundedRect", {0.05f, 0.07f, 0.1f, 0.92f}, rect);
    SlotLabel(slot, &pill->transform(), size, Stretch(10), kGold);
    Pop(&pill->gameObject());
    pill->gameObject().SetActive(false);
    return &pill->gameObject();
  }
  void Pop(GameObject* go, float time = 0.3f) { go->AddComponent<ScaleEffectHandler>()->scaleTime = time; }

  // The operation is looked up by its name, so renaming one in CarSelection without changing the
  // string here is not caught by the compiler.
  void BindCars(Button* b, std::string_view op, OpArg arg = {}) {
    Bind(b, t_.carSelection, "CarSelection", op, std::move(arg));
  }
  void BindClick(Button* b, const char* name) { BindCars(b, "ButtonClick", std::string(name)); }
  // What the scene runs after the shown vehicle changed: its size, its paint, its locks, its wheels.
  void BindDressing(Button* b) {
    // Bind this after the action that changes the vehicle, as the arrows and category cards do,
    // because each of these operations works on whatever vehicle is shown when it runs.
    // GarageUiControl::Dress repeats the same four for changes made without a button, so keep the
    // two lists equal.
    BindCars(b, "Scaling");
    BindCars(b, "CheckColorFuncMain");
    BindCars(b, "CheckColorFunction");
    Bind(b, t_.carTiers, "CarTiersOn", "Run");
  }
  void BindControl(Button* b, std::string_view op, OpArg arg = {}) {
    // The canvas pointer is read at the time of binding, so BuildGarageUi has to set it before any
    // panel is built.
    Bind(b, out_.canvas, "GarageUiControl", op, std::move(arg));
  }

  void TopBar(Transform* all);
  void Browsing(Transform* all);
  void Tabs(Transform* all);
  void Categories(Transform* all);
  void Paint(Transform* all, int category);
  void Settings(Transform* canvas);
  void Chooser(Transform* popUpBg);
  void Gift(Transform* canvas);
  void CoinOffer(Transform* canvas);
  void TryBuy(Transform* canvas);
  void Privacy(Transform* canvas);
  void Exit(Transform* canvas);
  void Notices(Transform* canvas);
  void CameraView(Transform* canvas);

  // Copies of slot texts, resolved once every slot's label exists.
  void FinishCopies(GarageUiControl& control) {
    // Run this after the last panel. A copy whose slot never got a label is dropped here and
    // simply keeps its starting text.
    for (auto& [label, slot] : copies_)
      if (Text* source = slotTexts_[static_cast<size_t>(slot)]) control.sameText.emplace_back(label, source);
  }

  // Filled in building order with one entry per popup. BuildGarageUi sorts them later, so the
  // order of the build calls does not decide the focus.
  std::vector<ButtonFocus::Panel> panels;
  // The main interface's buttons in the order the focus walks them: the vehicle's (Buy, Play,
  // the trial, the arrows), the open tab's cards or swatches, the tabs, then the top edge's.
  std::vector<Button*> browseButtons, panelButtons, tabButtons, topButtons;

 private:
  const GarageUiTargets& t_;
  GarageUi& out_;
  // Indexed by the slot's value and initialised to null, which is how FinishCopies recognises a
  // slot without a label.
  std::array<Text*, kSlotCount> slotTexts_{};
  std::vector<std::pair<Text*, Slot>> copies_;
};

// Needs out_.control to be set, because it registers the vehicle labels and two visibility rules
// there: the ready text follows the gift button, and the countdown's backing follows the
// countdown.
void Builder::TopBar(Transform* all) {
  // The coins, and the way to earn more by a video.
  Transform* coins = &Img("CoinPanel", all, "RoundedRect", kGlass, At(kTopLeft, {24, -16, 0}, {236, 64, 0}))->transform();
  Img("CoinIcon", coins, "Coin", kGold, At(kLeftMiddle, {12, 0, 0}, {44, 44, 0}));
  out_.TotalCoins = Label("TotalCoins", coins, "0", 28, At(kRightMiddle, {-12, 0, 0}, {172, 48, 0}), kWhite,
                          TextAlign::MiddleRight);
  Button* more = IconBtn("FreeCoinsBtn", all, At(kTopLeft, {272, -16, 0}, {64, 64, 0}), kGreen, "Video");
  BindControl(more, "OpenCoinOffer");
  topButtons.push_back(more);

  // The shown vehicle: its name and its place in the category, on a backing against the wall.
  Transform* plate = &Img("VehicleNamePlate", all, "RoundedRect", kGlass, At(kTopMiddle, {0, -14, 0}, {540, 96, 0}))->transform();
  // Left empty here. GarageUiControl::Dress writes the name and the count once a vehicle is on
  // show.
  out_.vehicleName = Label("VehicleName", plate, "", 38, At(kTopMiddle, {0, -6, 0}, {520, 52, 0}), kWhite);
  out_.control->vehicleName = out_.vehicleName;
  out_.control->vehicleCount = Label("VehicleCount", plate, "", 20, At(kBottomMiddle, {0, 8, 0}, {240, 28, 0}), kFaint);

  // Settings, the gift and the camera view, right to left.
  Button* settings = IconBtn("SettingsBtn", all, At(kTopRight, {-24, -16, 0}, {64, 64, 0}), kGrey, "Gear");
  BindClick(settings, "Settings");

  const RectLayout giftRect = At(kTopRight, {-104, -16, 0}, {232, 64, 0});
  Button* gift = IconTextBtn("GiftButton", all, giftRect, kOrange, "Gift");
  Text* ready = SlotLabel(Slot::GiftReady, &gift->transform(), 17, BesideIcon(giftRect));
  // SetGiftBoxEnabled disables the Button component while the box waits, and LateUpdate then hides
  // this text. No other code has to know about the label.
  out_.control->shownWhileEnabled.emplace_back(&ready->gameObject(), gift);
  // The Animator acts as the switch for the pulse. SetGiftBoxEnabled turns it off together with
  // the button, and UiPulse, which has it as its gate, then holds the gift at normal size.
  gift->gameObject().AddComponent<Animator>();
  gift->gameObject().AddComponent<UiPulse>()->gate = gift->gameObject().GetComponent<Animator>();
  BindClick(gift, "Gift");
  out_.GiftButton = &gift->gameObject();
  // Under it, the countdown while the box waits: its backing shows with the text.
  Image* pill = Img("TimmerPill", all, "RoundedRect", kGlass, At(kTopRight, {-104, -88, 0}, {232, 60, 0}));
  SlotLabel(Slot::GiftGetIn, &pill->transform(), 14, At(kTopMiddle, {0, -3, 0}, {220, 24, 0}), kFaint);
  // The garage shows and hides this text, not the pill round it. The shownWith entry below makes
  // the pill follow.
  out_.Timmer = Label("Timmer", &pill->transform(), "", 20, At(kBottomMiddle, {0, 5, 0}, {224, 28, 0}), kGold);
  out_.control->shownWith.emplace_back(&pill->gameObject(), out_.Timmer);

  // The camera view, under the coins; on the first visit a glow behind it and a hand pointing
  // at it.
  const RectLayout camRect = At(kTopLeft, {24, -92, 0}, {220, 64, 0});
  // Made before the camera button so that it lies behind it, while the hand is made afterwards and
  // lies on top.
  Image* glow = Img("HandBg", all, "Soft", {1, 0.85f, 0.35f, 0.85f}, At(kTopLeft, {-16, -24, 0}, {300, 200, 0}));
  out_.HandBg = &glow->gameObject();
  Button* cam = IconTextBtn("CameraBtn", all, camRect, kBlue, "Camera");
  SlotLabel(Slot::Camera, &cam->transform(), 20, BesideIcon(camRect));
  BindClick(cam, "CameraView");
  out_.CameraBtn = &cam->gameObject();
  Image* hand = Img("HandTouch", all, "Hand", kWhite, At(kTopLeft, {102, -160, 0}, {64, 64, 0}));
  hand->gameObject().AddComponent<UiPulse>()->amount = 0.12f;
  out_.HandTouch = &hand->gameObject();
  out_.HandTouch->SetActive(false);
  out_.HandBg->SetActive(false);

  topButtons.insert(topButtons.end(), {cam, gift, settings});
}

void Builder::Browsing(Transform* all) {
  // Both arrows hang under one object, so they can be hidden together, while Prev and Next are
  // still recorded for switching one at a time.
  GameObject* arrows = e_.CreateObject("ObjNxtPrv", all);
  out_.ObjNxtPrv = arrows;
  Button* prev = IconBtn("Prev", &arrows->transform, At(kLeftMiddle, {28, 10, 0}, {96, 96, 0}), kTab, "ArrowLeft");
  Button* next = IconBtn("Next", &arrows->transform, At(kRightMiddle, {-28, 10, 0}, {96, 96, 0}), kTab, "ArrowRight");
  // The click comes first and the dressing second, since the dressing must find the new vehicle
  // already shown.
  BindClick(prev, "Prev");
  BindDressing(prev);
  BindClick(next, "Next");
  BindDressing(next);
  out_.Prev = &prev->gameObject();
  out_.Next = &next->gameObject();

  // Buy (with the price above it and the trial beside it, both only while the vehicle is for
  // sale) and Play, which take one place.
  const RectLayout main = At(kBottomMiddle, {0, 24, 0}, {300, 84, 0});
  Button* buy = IconTextBtn("BuyBtn", all, main, kOrange, "Coin");
  SlotLabel(Slot::Buy, &buy->transform(), 34, BesideIcon(main));
  BindClick(buy, "Buy");
  out_.BuyBtn = &buy->gameObject();
  // The price and the trial button are children of Buy. Hiding BuyBtn, as RewardSuccessTrial does,
  // takes both away without further calls.
  Transform* price = &Img("PricePill", &buy->transform(), "RoundedRect", kGlass,
                          Beside(kTopMiddle, {0.5f, 0, 0}, {0, 12, 0}, {300, 52, 0}))->transform();
  out_.PriceValue = Label("PriceValue", price, "", 28, Stretch(8), kGold);
  // With its left edge as pivot on Buy's right edge, the trial button starts 24 to the right of
  // it.
  const RectLayout trialRect = Beside(kRightMiddle, {0, 0.5f, 0}, {24, 0, 0}, {250, 72, 0});
  Button* trial = IconTextBtn("TrialBtn", &buy->transform(), trialRect, kBlue, "Video");
  SlotLabel(Slot::TryIt, &trial->transform(), 22, BesideIcon(trialRect));
  BindClick(trial, "TrialVideo");
  out_.TrialBtn = &trial->gameObject();

  Button* play = Btn("PlayBtn", all, main, kGreen);
  SlotLabel(Slot::PlayCS, &play->transform(), 38, At(kCentre, {-20, 0, 0}, {220, 72, 0}));
  Img("PlayIcon", &play->transform(), "ArrowRight", kWhite, At(kRightMiddle, {-18, 0, 0}, {44, 44, 0}));
  BindClick(play, "Play");
  out_.PlayBtn = &play->gameObject();

  browseButtons = {buy, play, trial, prev, next};
}

void Builder::Tabs(Transform* all) {
  // The last field points at the GarageUi member that receives the tab's mark, so one loop can
  // fill three differently named members.
  struct Tab {
    const char* name;
    const char* icon;
    const char* black;
    GameObject** out;
  };
  const Tab tabs[3] = {{"Home", "Home", "HomeBlack", &out_.HomeBlack},
                       {"Coloring", "Palette", "ColorsBlack", &out_.ColorsBlack},
                       {"NewGames", "Car", "NewGamesBlack", &out_.NewGamesBlack}};
  for (int i = 0; i < 3; ++i) {
    const Tab& tab = tabs[i];
    // The tabs start at x = 24, 124 and 224. At 88 wide, that leaves a gap of 12 between them.
    const RectLayout rect = At(kBottomLeft, {24.0f + 100.0f * static_cast<float>(i), 24, 0}, {88, 88, 0});
    Button* b = IconBtn(tab.name, all, rect, kTab, tab.icon);
    BindClick(b, tab.name);
    if (i == 0) BindCars(b, "CheckColorFuncMain");  // home again: the paint bought, not a preview
    if (i == 1) BindCars(b, "CheckColorFunction");  // the locks of the shown vehicle
    // The tab's mark: a gold bar under it and a light rim.
    Image* mark = Img(tab.black, &b->transform(), "RoundedRect", {1, 0.8f, 0.2f, 0.22f}, Stretch());
    // The bar is a child of the mark, so switching the mark shows or hides both.
    Img((std::string(tab.black) + "Bar").c_str(), &mark->transform(), "RoundedRect", kGold,
        At(kBottomMiddle, {0, -12, 0}, {56, 6, 0}));
    *tab.out = &mark->gameObject();
    tabButtons.push_back(b);
  }
  // Home's mark is left on, because browsing is the state the garage opens in.
  out_.ColorsBlack->SetActive(false);
  out_.NewGamesBlack->SetActive(false);

  // Over Play while painting: back home to play.
  Image* cover = Img("PlayBtnBlack", all, "RoundedRect", {0.09f, 0.11f, 0.15f, 1},
                     At(kBottomMiddle, {0, 24, 0}, {300, 84, 0}));
  cover->gameObject().AddComponent<Button>()->rect = cover->rect;
  Img("PlayBtnBlackIcon", &cover->transform(), "Home", kFaint, Mid(0, 0, 52, 52));
  out_.PlayBtnBlack = &cover->gameObject();
  out_.PlayBtnBlack->SetActive(false);

  // A lock rather than a word: the document's table has none for it in the other languages.
  Button* privacy = Btn("PrivacyBtn", all, At(kBottomRight, {-24, 24, 0}, {150, 56, 0}), kTab);
  Img("PrivacyBtnIcon", &privacy->transform(), "Lock", kWhite, Mid(0, 0, 36, 36));
  BindCars(privacy, "PrivacyPolicyBtn");
  tabButtons.push_back(privacy);
}

// Right of the vehicle, where the arrows are while browsing.
void Builder::Categories(Transform* all) {
  // Has the same place and size as the paint panels, so the tabs appear to swap the contents of
  // one panel.
  Image* row = Img("CarType", all, "RoundedRect", kCard, At(kRightMiddle, {-24, -14, 0}, {310, 460, 0}));
  out_.CarType = &row->gameObject();
  Transform* r = &row->transform();
  Button* types = Btn("CarTypes", r, At(kTopMiddle, {0, -16, 0}, {278, 72, 0}), {1, 1, 1, 0.06f});
  SlotLabel(Slot::SelectCarType, &types->transform(), 22, Stretch(4), kGold);
  BindCars(types, "ButtonClickCar2", std::string("CarTypes"));
  panelButtons.push_back(types);
  GameObject* cards = e_.CreateObject("CarTypeGO", r);
  out_.CarTypeGO = cards;
  // Each card has a slot of its own, since the builder remembers only one label per slot.
  const Slot selected[3] = {Slot::Selected1, Slot::Selected2, Slot::Selected3};
  for (int c = 0; c < 3; ++c) {
    // The cards start at y = -104, -222 and -340. The last one ends at -444, which leaves 16 of
    // the panel's 460 below it.
    const RectLayout rect = At(kTopMiddle, {0, -104.0f - 118.0f * static_cast<float>(c), 0}, {278, 104, 0});
    Button* card = Btn(kCategoryButtons[c], &cards->transform, rect, kTab);
    Transform* t = &card->transform();
    Img((std::string(kCategoryButtons[c]) + "Icon").c_str(), t, "Car", kWhite, At(kLeftMiddle, {14, 0, 0}, {84, 84, 0}));
    Label((std::string(kCategoryButtons[c]) + "Title").c_str(), t, kCategoryTitles[c], 24,
          At(kRightMiddle, {-12, 14, 0}, {160, 34, 0}), kWhite, TextAlign::MiddleLeft);
    // The chosen category: a gold rim and its mark.
    const std::string black = "Black" + std::to_string(c + 1);
    // The negative margin makes the mark reach 3 beyond the card on each side, and that edge is
    // what shows as the rim.
    Image* mark = Img(black.c_str(), t, "RoundedRect", {1, 0.8f, 0.2f, 0.25f}, Stretch(-3));
    SlotLabel(selected[c], &mark->transform(), 16, At(kRightMiddle, {-9, -22, 0}, {160, 26, 0}), kGold,
              TextAlign::MiddleLeft);
    out_.Black[static_cast<size_t>(c)] = &mark->gameObject();
    mark->gameObject().SetActive(c == 0);
    BindCars(card, "ButtonClickCar2", std::string(kCategoryButtons[c]));
    // Bound after ButtonClickCar2, so the dressing sees the vehicle of the category just chosen.
    BindDressing(card);
    panelButtons.push_back(card);
  }
  out_.CarType->SetActive(false);
}

// The category must be 1 to 3, as category - 1 indexes several arrays without a check. The first
// panel's name carries no number: "ColorData", then "ColorData2" and "ColorData3".
void Builder::Paint(Transform* all, int category) {
  const std::string panelName = category == 1 ? "ColorData" : "ColorData" + std::to_string(category);
  Image* panel = Img(panelName.c_str(), all, "RoundedRect", kCard, At(kRightMiddle, {-24, -14, 0}, {310, 460, 0}));
  out_.ColorData[static_cast<size_t>(category - 1)] = &panel->gameObject();
  out_.control->colorPanels[static_cast<size_t>(category - 1)] = &panel->gameObject();
  Transform* p = &panel->transform();
  // Filled in colour order, so that colour k is at index k - 1. The paint shop's lock lookup
  // counts on exactly that.
  std::vector<GameObject*>& locks = out_.Locks[static_cast<size_t>(category - 1)];
  for (int k = 1; k <= 12; ++k) {
    // Three columns and four rows, 76 apart. Colour 5 falls in column 1, row 1, at x = 0 and y =
    // -96, and colour 12 in column 2, row 3, at x = 76 and y = -248.
    const int col = (k - 1) % 3, rowIndex = (k - 1) / 3;
    const RectLayout rect = At(kTopMiddle, {-76.0f + 76.0f * static_cast<float>(col), -20.0f - 76.0f * static_cast<float>(rowIndex), 0},
                               {64, 64, 0});
    // Named by its colour within the panel; the lock is named for the tests and the console.
    const std::string name = "Swatch" + std::to_string(category) + "_" + std::to_string(k);
    // In the preview palette's colour: the paint a bought colour stores is the one previewed.
    Button* swatch = Btn(name.c_str(), p, rect, CarSelection::PaletteColour(category, k));
    // Two receivers get the same number: CarSelection paints the vehicle, and the control moves
    // the ring and the focus.
    BindCars(swatch, "ColorBtn", std::to_string(k));
    BindControl(swatch, "MarkSwatch", std::to_string(k));
    out_.control->swatches[static_cast<size_t>(category - 1)][static_cast<size_t>(k - 1)] = &swatch->gameObject();
    const std::string lockName = "Lock" + std::to_string(category) + "_" + std::to_string(k);
    // The lock has to stay a direct child of the swatch. CarSelection::SwatchColour reads the
    // colour to store from the Image of the lock's parent, so an extra object in between would
    // change the paint that is saved.
    Image* lock = Img(lockName.c_str(), &swatch->transform(), "Circle", {0, 0, 0, 0.55f}, Mid(0, 0, 40, 40));
    Img((lockName + "Icon").c_str(), &lock->transform(), "Lock", kWhite, Stretch(8));
    locks.push_back(&lock->gameObject());
    panelButtons.push_back(swatch);
  }
  // The price of the previewed colour, with the word that it must be bought to be played.
  const std::string priceName = category == 1 ? "PriceBtn" : "PriceBtn" + std::to_string(category);
  const RectLayout priceRect = At(kBottomMiddle, {0, 16, 0}, {240, 64, 0});
  Button* price = IconTextBtn(priceName.c_str(), p, priceRect, kOrange, "Coin");
  Label((priceName + "Label").c_str(), &price->transform(), std::to_string(CarSelection::kColourPrice), 32,
        BesideIcon(priceRect));
  // One slot per panel for the same notice, because the three labels exist at the same time and
  // each has to be written by the localiser.
  const Slot words[3] = {Slot::BuyColorToPlay1, Slot::BuyColorToPlay2, Slot::BuyColorToPlay3};
  SlotLabel(words[category - 1], &price->transform(), 15, Beside(kTopMiddle, {0.5f, 0, 0}, {0, 4, 0}, {290, 46, 0}), kGold);
  // The purchase is bound before the lock check, which reads the bought record that ColorBuy has
  // just written.
  BindCars(price, "ColorBuy");
  BindCars(price, "CheckColorFunction");  // the bought colour's lock goes
  out_.PriceBtn[static_cast<size_t>(category - 1)] = &price->gameObject();
  price->gameObject().SetActive(false);  // until a colour is previewed
  panelButtons.push_back(price);
  panel->gameObject().SetActive(false);
}

// Opened over the hidden main interface.
void Builder::Settings(Transform* canvas) {
  // This layer holds both the settings card and the layout chooser. Each card has its own switch
  // inside it, so one can take the other's place over the same dimmed background.
  out_.PopUpBg = Layer("PopUpBg", canvas, {0, 0, 0, 0.5f});
  Transform* bg = &out_.PopUpBg->transform;
  Transform* card = Card("SettingsBg", bg, 720, 540);
  out_.SettingsBg = &card->gameObject();
  out_.SettingsBg->SetActive(false);
  SlotLabel(Slot::Settings, card, 44, Mid(0, 216, 560, 60), kGold);
  Button* close = IconBtn("CloseSettings", card, At(kTopRight, {-16, -16, 0}, {64, 64, 0}), kRed, "Cross");
  BindClick(close, "CloseSettings");

  auto rowLabel = [&](Slot slot, float y) { SlotLabel(slot, card, 26, Mid(-210, y, 240, 48), kWhite, TextAlign::MiddleLeft); };
  rowLabel(Slot::Volume, 120);
  auto* slider = e_.CreateObject("VolumeSlider", card)->AddComponent<Slider>();
  slider->rect = Mid(110, 120, 360, 40);
  slider->trackSprite = "RoundedRect";
  slider->knobSprite = "Circle";
  slider->minValue = 0;
  slider->maxValue = 1;
  // The slider and the stored volume are complements (the garage sets it when it starts).
  slider->SetValueWithoutNotify(1 - e_.store().GetFloat(keys::Volume));
  out_.VolumeSlider = slider;

  // Language and quality are both served by the Langauge component, so the two rows differ only in
  // height and operation names. The pair is returned because the focus list needs the buttons.
  auto arrows = [&](const char* left, const char* right, float y, std::string_view prevOp, std::string_view nextOp) {
    Button* l = IconBtn(left, card, Mid(-40, y, 64, 64), kGrey, "ArrowLeft");
    Button* r = IconBtn(right, card, Mid(260, y, 64, 64), kGrey, "ArrowRight");
    Bind(l, t_.langauge, "Langauge", prevOp);
    Bind(r, t_.langauge, "Langauge", nextOp);
    return std::pair{l, r};
  };
  rowLabel(Slot::Languages, 36);
  auto [langLeft, langRight] = arrows("LanguageLeft", "LanguageRight", 36, "LeftClick", "RightClick");
  SlotLabel(Slot::English, card, 26, Mid(110, 36, 230, 48), kGold);
  rowLabel(Slot::Quality, -48);
  auto [qualityLeft, qualityRight] = arrows("QualityLeft", "QualityRight", -48, "QualityLeft", "QualityRight");
  SlotLabel(Slot::High, card, 26, Mid(110, -48, 230, 48), kGold);

  Button* controllers = Btn("ControllersBtn", card, Mid(0, -170, 440, 80), kBlue);
  Img("ControllersIcon", &controllers->transform(), "SteeringWheel", kWhite, At(kLeftMiddle, {18, 0, 0}, {52, 52, 0}));
  SlotLabel(Slot::OutControllers, &controllers->transform(), 28, At(kRightMiddle, {-16, 0, 0}, {340, 64, 0}));
  BindCars(controllers, "SettingsBtns", std::string("ControllersBtn"));
  panels.push_back({out_.SettingsBg, {langLeft, langRight, qualityLeft, qualityRight, controllers, close}, close});
  // Built after the settings card, under the same parent, so the chooser is drawn over it.
  Chooser(bg);
}

void Builder::Chooser(Transform* popUpBg) {
  Transform* card = Card("StearingBg", popUpBg, 760, 560);
  out_.StearingBg = &card->gameObject();
  out_.StearingBg->SetActive(false);
  SlotLabel(Slot::InControllers, card, 40, Mid(0, 226, 560, 56), kGold);

  // The stored layout number goes through DriveControls::LayoutOf before the chooser gets it, so
  // the raw saved value is not used here directly.
  const auto parts = LayoutChooserParts(card, Mid(0, 40, 460, 250), kWell, -120, kGold,
                                        DriveControls::LayoutOf(e_.store().GetInt(keys::Stearing)));
  out_.Stearing = parts.pictures;
  out_.StearingTxt = parts.names;
  out_.StearingTextABCD = parts.shownName;

  Button* prev = IconBtn("StearingPrev", card, Mid(-310, 40, 80, 80), kGrey, "ArrowLeft");
  Button* next = IconBtn("StearingNext", card, Mid(310, 40, 80, 80), kGrey, "ArrowRight");
  Button* ok = SlotBtn("OkSelectStearing", card, Mid(0, -210, 260, 72), kGreen, Slot::OK, 30);
  BindCars(prev, "SettingsBtns", std::string("StearingPrev"));
  BindCars(next, "SettingsBtns", std::string("StearingNext"));
  BindCars(ok, "SettingsBtns", std::string("OkSelectStearing"));
  panels.push_back({out_.StearingBg, {prev, next, ok}, ok});
}

// GiftBoxBtn drives this card: a tap on the closed box pays the coins, hides CloseBox and Closebtn
// and shows OpenBox in the same place. Watching another video puts the closed box back through
// RewardSuccessGift.
void Builder::Gift(Transform* canvas) {
  out_.GiftText = Layer("GiftText", canvas);
  Transform* card = Card("GiftCard", &out_.GiftText->transform, 660, 500);
  Pop(&card->gameObject());
  SlotLabel(Slot::OpenGiftBox, card, 34, Mid(0, 196, 600, 60), kGold);
  Button* close = IconBtn("Closebtn", card, At(kTopRight, {-16, -16, 0}, {64, 64, 0}), kRed, "Cross");
  BindCars(close, "GiftTextOff");
  out_.Closebtn = &close->gameObject();

  // The closed box is the button that opens it; the opened one shows its coins.
  Button* box = Btn("CloseBox", card, Mid(0, 50, 200, 200), {1, 1, 1, 0.05f});
  Img("CloseBoxGlow", &box->transform(), "Soft", {1, 0.75f, 0.3f, 0.55f}, Stretch(-30));
  Img("CloseBoxIcon", &box->transform(), "Gift", kOrange, Stretch(20));
  // No gate is set, so the box pulses whenever it is shown, unlike the gift button on the top bar.
  box->gameObject().AddComponent<UiPulse>()->amount = 0.05f;
  BindCars(box, "GiftBoxBtn", std::string("ClickOnGift"));
  out_.CloseBox = &box->gameObject();
  Image* open = Img("OpenBox", card, "Soft", {1, 0.85f, 0.3f, 0.9f}, Mid(0, 50, 260, 220));
  Img("OpenBoxCoin", &open->transform(), "Coin", kGold, Mid(0, 10, 110, 110));
  Img("OpenBoxCoinLeft", &open->transform(), "Coin", {1, 0.9f, 0.5f, 1}, Mid(-70, -30, 64, 64));
  Img("OpenBoxCoinRight", &open->transform(), "Coin", {1, 0.9f, 0.5f, 1}, Mid(70, -30, 64, 64));
  Pop(&open->gameObject(), 0.4f);
  out_.OpenBox = &open->gameObject();
  out_.OpenBox->SetActive(false);

  out_.TextOfWonCoins = SlotLabel(Slot::YouHaveEarnedGift, card, 28, Mid(0, -84, 600, 44), kGold);
  out_.InTimmer = Label("InTimmer", card, "", 28, Mid(0, -126, 300, 40), kWhite);
  const RectLayout moreRect = Mid(-152, -196, 280, 76);
  Button* more = IconTextBtn("MoreGiftBtn", card, moreRect, kGreen, "Video");
  SlotLabel(Slot::MoreGifts, &more->transform(), 20, BesideIcon(moreRect));
  BindCars(more, "GiftBoxBtn", std::string("MoreGift"));
  out_.MoreGiftBtn = &more->gameObject();
  Button* no = SlotBtn("NoThanksBtn", card, Mid(152, -196, 280, 76), kGrey, Slot::NoThanks, 24);
  BindCars(no, "GiftBoxBtn", std::string("NoThanks"));
  out_.NoThanksBtn = &no->gameObject();
  // These appear in steps after the box is opened: the won coins and the countdown at once, the
  // offer of more after 1.5 s and the refusal 2.5 s after that. Starting any of them switched on
  // would show it before a gift was opened.
  for (GameObject* go : {&out_.TextOfWonCoins->gameObject(), &out_.InTimmer->gameObject(), out_.MoreGiftBtn, out_.NoThanksBtn})
    go->SetActive(false);
  panels.push_back({out_.GiftText, {box, more, no, close}, box});
}

void Builder::CoinOffer(Transform* canvas) {
  out_.WatchCarAd = Layer("WatchCarAd", canvas);
  // The control needs its own pointer, because OpenCoinOffer shows this layer and StepBack checks
  // whether it is open.
  out_.control->WatchCarAd = out_.WatchCarAd;
  Transform* card = Card("WatchCarAdCard", &out_.WatchCarAd->transform, 600, 400);
  Pop(&card->gameObject());
  Img("WatchCarAdGlow", card, "Soft", {1, 0.85f, 0.3f, 0.6f}, Mid(0, 96, 240, 160));
  Img("WatchCarAdCoin", card, "Coin", kGold, Mid(-50, 96, 96, 96));
  // Built from the same constant that RewardSuccessCoin pays, so the offer and the payment cannot
  // drift apart.
  Label("WatchCarAdAmount", card, "+" + std::to_string(CarSelection::kCoinVideoReward), 44, Mid(60, 96, 140, 64), kGold);
  const RectLayout watchRect = Mid(0, -28, 400, 100);
  Button* watch = IconTextBtn("WatchVideoAd", card, watchRect, kGreen, "Video");
  SlotLabel(Slot::WatchVideo, &watch->transform(), 24, BesideIcon(watchRect));
  BindClick(watch, "WatchVideoAd");
  // NoThanks2 is separate from the gift card's NoThanks, as a slot remembers a single label.
  Button* close = SlotBtn("CloseAd", card, Mid(0, -140, 280, 64), kGrey, Slot::NoThanks2, 22);
  BindClick(close, "CloseAd");
  panels.push_back({out_.WatchCarAd, {watch, close}, watch});
}

void Builder::TryBuy(Transform* canvas) {
  out_.TryBuyPopup = Layer("TryBuyPopup", canvas);
  Transform* card = Card("TryBuyCard", &out_.TryBuyPopup->transform, 620, 380);
  Pop(&card->gameObject());
  SlotLabel(Slot::LikedCar, card, 28, Mid(0, 130, 580, 56), kGold);
  Img("TryBuyCar", card, "Car", kWhite, Mid(0, 20, 150, 150));
  Button* close = IconBtn("tryItOff", card, At(kTopRight, {-16, -16, 0}, {64, 64, 0}), kRed, "Cross");
  BindCars(close, "tryItOff");
  const RectLayout buyRect = Mid(0, -120, 300, 80);
  Button* buy = IconTextBtn("TryBuyBtn", card, buyRect, kOrange, "Coin");
  RectLayout words = BesideIcon(buyRect);
  // Slot::Buy already belongs to the main Buy button, so this label copies it. The button also
  // sends the same "Buy" click, so both take the same path in CarSelection.
  SameAs(Slot::Buy, "TryBuyBtnLabel", &buy->transform(), 32, words);
  BindClick(buy, "Buy");
  panels.push_back({out_.TryBuyPopup, {buy, close}, buy});
}

void Builder::Privacy(Transform* canvas) {
  out_.PrivacyBg = Layer("PrivacyBg", canvas);
  Transform* card = Card("PrivacyCard", &out_.PrivacyBg->transform, 760, 440);
  // The title, the three lines and the two link buttons are plain labels outside the localiser's
  // slots. Only the word on the accept button follows the chosen language, by copying Slot::OK
  // from the layout chooser.
  Label("PrivacyTitle", card, "PRIVACY AND TERMS", 36, Mid(0, 170, 640, 52), kGold);
  Label("PrivacyText1", card, "Stuntway keeps your progress on this device only.", 22, Mid(0, 100, 680, 32));
  Label("PrivacyText2", card, "Videos are shown only when you ask for a reward.", 22, Mid(0, 66, 680, 32));
  Label("PrivacyText3", card, "Read the full texts in your browser:", 22, Mid(0, 20, 680, 32), kFaint);
  Button* policy = TextBtn("PrivacyPolicyLink", card, Mid(-150, -56, 270, 64), kBlue, "PRIVACY POLICY", 22);
  Button* terms = TextBtn("TermsConditionBtn", card, Mid(150, -56, 270, 64), kBlue, "TERMS OF USE", 22);
  Button* accept = Btn("Acceptbtn", card, Mid(0, -154, 240, 72), kGreen);
  SameAs(Slot::OK, "AcceptbtnLabel", &accept->transform(), 30, Stretch(6));
  BindCars(policy, "PrivacyPolicyLink");
  BindCars(terms, "TermsConditionBtn");
  BindCars(accept, "Acceptbtn");
  panels.push_back({out_.PrivacyBg, {policy, terms, accept}, accept});
}

void Builder::Exit(Transform* canvas) {
  out_.ExitPopup = Layer("ExitPopup", canvas);
  Transform* card = Card("ExitCard", &out_.ExitPopup->transform, 560, 300);
  // Leave the game? Asked without words, as on the level map: the buttons answer it.
  Transform* icon = &Img("ExitIcon", card, "Circle", kGrey, Mid(-20, 70, 110, 110))->transform();
  Img("ExitArrow", icon, "ArrowLeft", kWhite, Mid(-4, 0, 60, 60));
  Label("ExitTitle", card, "?", 60, Mid(70, 76, 60, 80), kGold);
  Button* no = IconBtn("ExitNo", card, Mid(-110, -60, 180, 80), kGreen, "Cross");
  Button* yes = IconBtn("ExitYes", card, Mid(110, -60, 180, 80), kRed, "Check");
  // ExitNo is also what StepBack calls while this popup is open, so a second press of escape
  // cancels the question rather than leaving the game.
  BindCars(no, "ExitNo");
  BindCars(yes, "ExitYes");
  panels.push_back({out_.ExitPopup, {no, yes}, no});
}

void Builder::Notices(Transform* canvas) {
  // The coins spent: a coin that pops by the balance.
  Image* cut = Img("CoinCut", canvas, "Soft", {1, 0.3f, 0.2f, 0.8f}, At(kTopLeft, {40, -76, 0}, {110, 90, 0}));
  Img("CoinCutCoin", &cut->transform(), "Coin", kGold, Mid(0, 0, 52, 52));
  Pop(&cut->gameObject(), 0.25f);
  out_.CoinCut = &cut->gameObject();
  out_.CoinCut->SetActive(false);
  out_.FirstBuy = Notice("FirstBuy", canvas, Slot::PlsBuyFirst, At(kBottomMiddle, {0, 136, 0}, {640, 60, 0}), 24);
  // Shares its place with WatchVideoText. The name plate ends at y = -110, so at -112 either
  // notice sits just below it.
  out_.TryCarText = Notice("TryCarText", canvas, Slot::TrialTip, At(kTopMiddle, {0, -112, 0}, {720, 60, 0}), 24);
  out_.WatchVideoText =
      Notice("WatchVideoText", canvas, Slot::WatchVideoEarned, At(kTopMiddle, {0, -112, 0}, {680, 60, 0}), 24);
}

void Builder::CameraView(Transform* canvas) {
  const RectLayout backRect = At(kTopLeft, {24, -16, 0}, {300, 76, 0});
  // Parented to the canvas and not to AllUi, because HandCamera hides AllUi in the same call that
  // shows this button.
  Button* back = IconTextBtn("BackFromCam", canvas, backRect, kBlue, "ArrowLeft");
  SlotLabel(Slot::BackFromCam, &back->transform(), 16, BesideIcon(backRect));
  BindClick(back, "BackCameraView");
  out_.BackFromCam = &back->gameObject();
  out_.BackFromCam->SetActive(false);
  panels.push_back({out_.BackFromCam, {back}, back});

  // The drag hint, low in the middle: a hand swaying between two arrows.
  GameObject* move = e_.CreateObject("HandMove", canvas);
  Image* hint = Img("HandMoveBacking", &move->transform, "Soft", {0, 0, 0, 0.45f}, At(kBottomMiddle, {0, 8, 0}, {340, 140, 0}));
  Img("HandMoveLeft", &hint->transform(), "ArrowLeft", kFaint, At(kLeftMiddle, {20, 0, 0}, {56, 56, 0}));
  Img("HandMoveRight", &hint->transform(), "ArrowRight", kFaint, At(kRightMiddle, {-20, 0, 0}, {56, 56, 0}));
  Image* hand = Img("HandMoveHand", &hint->transform(), "Hand", kWhite, Mid(0, -4, 72, 72));
  hand->gameObject().AddComponent<UiSway>()->distance = 80;
  out_.HandMove = move;
  move->SetActive(false);
}

}  // namespace

// ---- the helper components

bool GarageUiControl::Call(const char* op, OpArg arg) {
  // The component is found by name on each call. The result is false when the object or the
  // component is absent, or when CallOperation itself returns false.
  Component* c = carSelection ? carSelection->GetComponent("CarSelection") : nullptr;
  return c && c->CallOperation(op, arg);
}

// Opening the offer does not pass through CarSelection, so the click sound is played here.
void GarageUiControl::OpenCoinOffer() {
  if (SoundManager2* bank = SoundManager2::instance) bank->PlayOneShot(bank->ButtonClick);
  if (WatchCarAd) WatchCarAd->SetActive(true);
}

namespace {
// A null pointer counts as closed. The whole parent chain is checked, since a card such as
// SettingsBg can be switched on while the layer that holds it is hidden.
bool Open(const GameObject* go) { return go && go->activeInHierarchy(); }
}  // namespace

// Closes one thing per call, asking about the upper layers before the ones they cover: the layout
// chooser comes before the settings card beneath it. A new popup needs a place here that fits its
// drawing order, or escape would act on something behind it. With nothing open, the call asks
// whether to leave the game.
bool GarageUiControl::StepBack() {
  if (Open(LoadingBg)) return false;  // on its way to the level map
  if (Open(ExitPopup)) return Call("ExitNo");
  if (Open(PrivacyBg)) return Call("Acceptbtn");
  if (Open(StearingBg)) {
    if (SoundManager2* bank = SoundManager2::instance) bank->PlayOneShot(bank->ButtonClick);
    StearingBg->SetActive(false);  // closed without OK: the stored layout stays
    return true;
  }
  if (Open(SettingsBg)) return Call("ButtonClick", std::string("CloseSettings"));
  if (Open(TryBuyPopup)) return Call("tryItOff");
  if (Open(GiftText)) return Call("GiftTextOff");
  if (Open(WatchCarAd)) return Call("ButtonClick", std::string("CloseAd"));
  if (Open(BackFromCam)) return Call("ButtonClick", std::string("BackCameraView"));
  // At most one tab is left this way, and the route is the Home click, so the tab marks and the
  // vehicle are handled as if the player had tapped Home.
  for (GameObject* panel : tabPanels)
    if (Open(panel)) return Call("ButtonClick", std::string("Home"));
  return Call("ExitBtn");
}

void GarageUiControl::MarkSwatch(const std::string& k) {
  // Turns the colour number into an index, with -1 for no swatch. "5" gives 4, "99" is held to 12
  // and gives 11, and text without a number reads as 0 and gives -1.
  markedSwatch_ = std::clamp(std::atoi(k.c_str()), 0, 12) - 1;
  markedPanel_ = -1;
  // The swatch sends only its number, so the category comes from the colour panel that is visible
  // at the moment.
  for (size_t c = 0; c < colorPanels.size(); ++c)
    if (colorPanels[c] && colorPanels[c]->activeInHierarchy()) markedPanel_ = static_cast<int>(c);
  PlaceRing();
  // The keys' focus moves to the tapped swatch, so that one mark does not sit on another one.
  GameObject* swatch = markedPanel_ >= 0 && markedSwatch_ >= 0
                           ? swatches[static_cast<size_t>(markedPanel_)][static_cast<size_t>(markedSwatch_)]
                           : nullptr;
  Button* target = swatch ? swatch->GetComponent<Button>() : nullptr;
  // The focus can only be moved in steps, so it walks forward until it reaches the swatch. The
  // count limits the walk to one full round, which ends the loop even when the swatch is not in
  // the open panel.
  if (focus && target && focus->OpenPanel())
    for (size_t i = 0; i < focus->OpenPanel()->buttons.size() && focus->focused() != target; ++i) focus->Move(1);
}

// Shows the ring on the marked swatch, or hides it when either index is -1. There is one ring for
// all three panels, so marking a swatch also clears the previous mark.
void GarageUiControl::PlaceRing() {
  if (!swatchRing) return;
  GameObject* swatch = markedPanel_ >= 0 && markedSwatch_ >= 0
                           ? swatches[static_cast<size_t>(markedPanel_)][static_cast<size_t>(markedSwatch_)]
                           : nullptr;
  if (!swatch) {
    if (swatchRing->activeSelf()) swatchRing->SetActive(false);
    return;
  }
  // The ring is reparented without keeping its world position, so its stretch margins apply to the
  // new swatch and it fits round that one.
  if (swatchRing->transform.parent() != &swatch->transform) swatchRing->transform.SetParent(&swatch->transform, false);
  if (!swatchRing->activeSelf()) swatchRing->SetActive(true);
}

void GarageUiControl::Start() {
  // CarSelection started before this (it was made first) and put its vehicle on: dress it.
  Dress();
}

void GarageUiControl::Dress() {
  auto* cars = carSelection ? dynamic_cast<CarSelection*>(carSelection->GetComponent("CarSelection")) : nullptr;
  if (!cars) return;
  // Remembered before dressing, because LateUpdate compares against these two values. Without them
  // it would dress the vehicle again on every frame.
  shownCategory_ = cars->ShownCategory();
  shownNumber_ = cars->ShownNumber();
  Call("Scaling");
  Call("CheckColorFuncMain");
  Call("CheckColorFunction");
  if (Component* tiers = carTiers ? carTiers->GetComponent("CarTiersOn") : nullptr) tiers->CallOperation("Run");
  // The category is clamped so that it can index the name lists. A vehicle number outside its list
  // gives an empty name, while the count is still written, as in "3 / 12".
  const auto& names = vehicleNames[static_cast<size_t>(std::clamp(shownCategory_, 1, 3) - 1)];
  if (vehicleName)
    vehicleName->text = shownNumber_ >= 1 && static_cast<size_t>(shownNumber_) <= names.size()
                            ? names[static_cast<size_t>(shownNumber_ - 1)]
                            : std::string();
  if (vehicleCount)
    vehicleCount->text = std::to_string(shownNumber_) + " / " + std::to_string(names.size());
}

void GarageUiControl::Update() {
  // GetKeyDown reports the press and not the holding of the key, so a held key closes one layer
  // and not the whole stack.
  if (engine().input().GetKeyDown("escape")) StepBack();
}

void GarageUiControl::LateUpdate() {
  // A change of the shown vehicle that no button dressed (a console call, a trial's end).
  if (auto* cars = carSelection ? dynamic_cast<CarSelection*>(carSelection->GetComponent("CarSelection")) : nullptr)
    if (cars->ShownCategory() != shownCategory_ || cars->ShownNumber() != shownNumber_) Dress();
  // In these loops a value is written only when it differs, so the setters are not called on every
  // frame for an unchanged widget.
  for (auto& [backing, text] : shownWith) {
    // The text's own switch is read here, not its state in the hierarchy. The text is a child of
    // the backing, so once the backing was hidden the text would count as inactive, and the
    // backing could never come back.
    const bool shown = text && text->gameObject().activeSelf() && text->enabled();
    if (backing->activeSelf() != shown) backing->SetActive(shown);
  }
  for (auto& [copy, source] : sameText)
    if (copy->text != source->text) copy->text = source->text;
  for (auto& [shown, button] : shownWhileEnabled) {
    // A missing button counts as disabled, which hides the label.
    const bool on = button && button->enabled();
    if (shown->activeSelf() != on) shown->SetActive(on);
  }
  // The ring goes when its panel closes; a panel opened again starts without one.
  if (markedPanel_ >= 0 && !(colorPanels[static_cast<size_t>(markedPanel_)] &&
                             colorPanels[static_cast<size_t>(markedPanel_)]->activeInHierarchy())) {
    // Both indices are cleared before PlaceRing runs, since it hides the ring only when it finds
    // no marked swatch.
    markedPanel_ = markedSwatch_ = -1;
    PlaceRing();
  }
  for (auto& [button, cover] : coveredBy) {
    // Only the cover's own switch counts, and no cover at all leaves the button usable. This keeps
    // Play from being pressed, by touch or by keys, while PlayBtnBlack lies over it.
    const bool free = !cover || !cover->activeSelf();
    if (button && button->interactable != free) button->interactable = free;
  }
}

// Points each stored reference at the matching object in the copy. A pointer member added to this
// class needs a line here too, or a cloned canvas would go on driving the widgets of the one it
// was copied from.
void GarageUiControl::OnCloned(const CloneMap& map) {
  carSelection = map.Map(carSelection);
  carTiers = map.Map(carTiers);
  vehicleName = map.Map(vehicleName);
  vehicleCount = map.Map(vehicleCount);
  for (GameObject** go : {&WatchCarAd, &ExitPopup, &PrivacyBg, &StearingBg, &SettingsBg, &TryBuyPopup, &GiftText,
                          &BackFromCam, &LoadingBg})
    *go = map.Map(*go);
  for (GameObject*& go : tabPanels) go = map.Map(go);
  for (auto& [a, b] : shownWith) {
    a = map.Map(a);
    b = map.Map(b);
  }
  for (auto& [a, b] : sameText) {
    a = map.Map(a);
    b = map.Map(b);
  }
  for (auto& panel : colorPanels) panel = map.Map(panel);
  for (auto& row : swatches)
    for (auto& go : row) go = map.Map(go);
  swatchRing = map.Map(swatchRing);
  focus = map.Map(focus);
  for (auto& [a, b] : shownWhileEnabled) {
    a = map.Map(a);
    b = map.Map(b);
  }
  for (auto& [a, b] : coveredBy) {
    a = map.Map(a);
    b = map.Map(b);
  }
}

void UiPulse::Update() {
  // Without a gate the pulse always runs. With a disabled one the scale is set back to 1, so the
  // object does not freeze halfway through a swell.
  const bool on = !gate || gate->enabled();
  // The factor 6.2831853 is a full turn in radians, so rate counts pulses per second. With an
  // amount of 0.12 the scale moves between 0.88 and 1.12.
  const float s = on ? 1 + amount * std::sin(static_cast<float>(engine().time().time()) * rate * 6.2831853f) : 1;
  transform().localScale = {s, s, 1};
}

// The gate usually sits on the same object, so a copy has to follow its own Animator and not the
// one it was cloned from.
void UiPulse::OnCloned(const CloneMap& map) { gate = map.Map(gate); }

void UiSway::Update() {
  // Swings evenly to both sides of the centre: a distance of 80 runs from -80 to 80, and rate
  // counts full swings per second.
  const float x = distance * std::sin(static_cast<float>(engine().time().time()) * rate * 6.2831853f);
  transform().localPosition = {x, 0, 0};
}

// The order of the steps matters: canvas and control first, then the panels, then the control's
// pointers and text copies, and the focus last, because it needs the complete list of buttons. The
// builder writes straight into ui, which is returned when everything is connected.
GarageUi BuildGarageUi(Engine& e, const GarageUiTargets& targets) {
  GarageUi ui;
  Builder b(e, targets, ui);
  ui.canvas = e.CreateObject("GarageCanvas");
  Transform* canvas = &ui.canvas->transform;
  ui.control = ui.canvas->AddComponent<GarageUiControl>();
  ui.control->carSelection = targets.carSelection;
  ui.control->carTiers = targets.carTiers;
  ui.control->vehicleNames = targets.vehicleNames;

  ui.AllUi = e.CreateObject("AllUi", canvas);
  Transform* all = &ui.AllUi->transform;
  b.TopBar(all);
  b.Browsing(all);
  // The category cards, the swatches and the tabs are built in this order, which also fixes their
  // order in the focus lists: panelButtons gets the cards first, then each category's swatches and
  // price button.
  b.Categories(all);
  for (int category = 1; category <= 3; ++category) b.Paint(all, category);
  b.Tabs(all);
  // The ring round the swatch last tapped; it moves from swatch to swatch.
  Image* ring = b.Img("SwatchRing", all, "Ring", kWhite, Stretch(-9));
  // Hidden until a swatch is tapped. PlaceRing then moves it from AllUi to that swatch.
  ring->gameObject().SetActive(false);
  ui.control->swatchRing = &ring->gameObject();

  // Popups over the main interface, later ones over earlier ones.
  b.CoinOffer(canvas);
  b.Gift(canvas);
  b.TryBuy(canvas);
  b.Settings(canvas);
  b.CameraView(canvas);
  b.Notices(canvas);
  b.Privacy(canvas);
  b.Exit(canvas);
  // Made last so that it covers everything else, the popups included. It is in no focus panel, and
  // StepBack does nothing while it is open.
  Image* loading = b.Img("LoadingBg", canvas, "", {0.04f, 0.05f, 0.08f, 1}, Stretch());
  loading->gameObject().AddComponent<Button>()->rect = loading->rect;
  b.Img("LoadingRing", &loading->transform(), "Ring", kGold, Mid(0, 20, 120, 120));
  b.Img("LoadingCar", &loading->transform(), "Car", kWhite, Mid(0, 20, 64, 64));
  ui.LoadingBg = &loading->gameObject();
  ui.LoadingBg->SetActive(false);

  // These copies have to wait until the panels are built, as the members of ui are filled in by
  // those calls. Taken earlier, they would not point at the finished popups and StepBack would
  // pass over them.
  GarageUiControl& c = *ui.control;
  c.ExitPopup = ui.ExitPopup;
  c.PrivacyBg = ui.PrivacyBg;
  c.StearingBg = ui.StearingBg;
  c.SettingsBg = ui.SettingsBg;
  c.TryBuyPopup = ui.TryBuyPopup;
  c.GiftText = ui.GiftText;
  c.BackFromCam = ui.BackFromCam;
  c.LoadingBg = ui.LoadingBg;
  c.tabPanels = {ui.CarType, ui.ColorData[0], ui.ColorData[1], ui.ColorData[2]};
  c.coveredBy.emplace_back(ui.PlayBtn->GetComponent<Button>(), ui.PlayBtnBlack);
  b.FinishCopies(c);

  // The main interface first; the popups after it, in the order they draw.
  std::vector<ButtonFocus::Panel> panels;
  std::vector<Button*> main = b.browseButtons;
  // Appends the groups after the browse buttons in the order in which the focus should walk them.
  for (const auto* group : {&b.panelButtons, &b.tabButtons, &b.topButtons}) main.insert(main.end(), group->begin(), group->end());
  panels.push_back({ui.AllUi, std::move(main), ui.PlayBtn->GetComponent<Button>()});
  for (ButtonFocus::Panel& p : b.panels) panels.push_back(std::move(p));
  // ButtonFocus gives the focus to the last open panel in the list: the order the popups draw.
  auto rank = [&](const GameObject* root) {
    const GameObject* order[] = {ui.AllUi, ui.WatchCarAd, ui.GiftText, ui.TryBuyPopup, ui.SettingsBg, ui.StearingBg,
                                 ui.BackFromCam, ui.PrivacyBg, ui.ExitPopup};
    // The position in the list is the rank: AllUi gets 0 and ExitPopup 8. A root that is not
    // listed gets 9 and sorts behind all others, so it would take the focus first when open. Add
    // new popups to the list.
    for (size_t i = 0; i < std::size(order); ++i)
      if (order[i] == root) return i;
    return std::size(order);
  };
  // Sorting is needed because the builder adds panels in its own order: Settings adds its card and
  // the chooser before BackFromCam, and the main interface is pushed first by hand.
  std::stable_sort(panels.begin(), panels.end(),
                   [&](const ButtonFocus::Panel& a, const ButtonFocus::Panel& z) { return rank(a.root) < rank(z.root); });
  auto* focus = AddFocus(e, *ui.canvas, std::move(panels), kGold);
  ui.focus = focus;
  // MarkSwatch uses this to bring the keys' focus to a tapped swatch. It tests for null, so
  // marking still works before this is set.
  ui.control->focus = focus;
  return ui;
}

}  // namespace sw
