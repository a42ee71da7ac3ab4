#include "levelselect/LevelMapUi.h"

#include <algorithm>
#include <string>

#include "levelselect/InfoChangeBtnScript.h"
#include "levelselect/LevelSelection.h"
#include "level/CheckCollider.h"
#include "startup/WidgetKit.h"

namespace sw {

namespace {

constexpr Color kBackdrop{0.06f, 0.08f, 0.13f, 1};
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kCard{0.1f, 0.13f, 0.19f, 1};
constexpr Color kTile{0.14f, 0.17f, 0.25f, 1};
constexpr Color kGlass{0.1f, 0.13f, 0.2f, 0.85f};
constexpr Color kWell{0.05f, 0.07f, 0.11f, 1};
constexpr Color kCell{1, 1, 1, 0.06f};
constexpr Color kGreen{0.16f, 0.62f, 0.32f, 1};
constexpr Color kRed{0.74f, 0.24f, 0.19f, 1};
constexpr Color kGrey{0.28f, 0.32f, 0.42f, 1};
constexpr Color kGold{1, 0.8f, 0.2f, 1};
constexpr Color kLabel{0.72f, 0.78f, 0.9f, 1};
constexpr Color kFaint{1, 1, 1, 0.2f};
constexpr Color kClear{0, 0, 0, 0};

using namespace ui;

// Sizes on a level button, in the strip's pixels before the button's own scale (0.6, or 0.8
// selected).
constexpr float kTileW = 260, kTileH = 210;

class Builder : public WidgetKit {
 public:
  Builder(Engine& e, const LevelMapTargets& t, LevelMapUi& out)
      : WidgetKit(e, &out.slots, KitLook{kDim, kCard, 0.22f}, &out.pending), t_(t), out_(out) {}

  // A plate that catches the pointer and shows nothing of its own.
  Button* Catcher(const char* name, Transform* parent, const RectLayout& rect) {
    ::sw::Image* plate = Img(name, parent, "", kClear, rect);
    auto* button = plate->gameObject().AddComponent<Button>();
    button->rect = rect;
    return button;
  }
  Button* IconBtn(const char* name, Transform* parent, const RectLayout& rect, Color color, const char* icon) {
    Button* b = Btn(name, parent, rect, color);
    const float side = std::min(rect.sizeDelta.x, rect.sizeDelta.y) * 0.56f;
    Img((std::string(name) + "Icon").c_str(), &b->transform(), icon, kWhite, Mid(0, 0, side, side));
    return b;
  }

  void Backdrop(Transform* canvas);
  void TopBar(Transform* canvas);
  void Strip(Transform* canvas);
  void LevelButton(Transform* slider, int level);
  void Panel(Transform* canvas);
  void ExitPopup(Transform* canvas);
  void Loading(Transform* canvas);

 private:
  const LevelMapTargets& t_;
  LevelMapUi& out_;
};

void Builder::Backdrop(Transform* canvas) {
  Transform* back = &Img("Backdrop", canvas, "", kBackdrop, Stretch())->transform();
  // Two wide soft lights, cool at the top left and warm at the bottom right.
  Img("GlowCool", back, "Soft", {0.25f, 0.45f, 0.9f, 0.22f}, Mid(-420, 220, 1100, 700));
  Img("GlowWarm", back, "Soft", {0.95f, 0.55f, 0.2f, 0.12f}, Mid(460, -260, 1000, 560));
}

void Builder::TopBar(Transform* canvas) {
  Transform* bar = &Img("TopBar", canvas, "", {0.04f, 0.05f, 0.09f, 0.7f}, At(kTopMiddle, {0, 0, 0}, {1280, 84, 0}))
                        ->transform();
  Img("TopBarEdge", bar, "", {1, 0.8f, 0.2f, 0.35f}, At({0.5f, 0, 0}, {0, 0, 0}, {1280, 2, 0}));
  out_.back = IconBtn("BackBtn", bar, At({0, 0.5f, 0}, {24, 0, 0}, {96, 60, 0}), kGrey, "ArrowLeft");
  Bind(out_.back, t_.map, "LevelSelection", "BackBtn");
  // The way back is offered only while there is a garage to go to.
  if (!t_.garage) out_.back->gameObject().SetActive(false);
  Label("Title", bar, "STUNTWAY", 40, Mid(0, 0, 420, 60), kGold);

  // The player's coins and the stars won over all levels.
  int stars = 0;
  for (const LevelMapEntry& l : t_.levels)
    if (l.stars > 0) stars += CheckCollider::StarCount(l.stars);
  Transform* starPill =
      &Img("StarsPill", bar, "RoundedRect", kGlass, At({1, 0.5f, 0}, {-254, 0, 0}, {170, 56, 0}))->transform();
  Img("StarsIcon", starPill, "Star", kGold, At({0, 0.5f, 0}, {12, 0, 0}, {36, 36, 0}));
  Label("StarsWon", starPill, std::to_string(stars) + "/" + std::to_string(3 * t_.levels.size()), 26,
        At({1, 0.5f, 0}, {-14, 0, 0}, {110, 44, 0}), kWhite, TextAlign::MiddleRight);
  Transform* coinPill =
      &Img("CoinsPill", bar, "RoundedRect", kGlass, At({1, 0.5f, 0}, {-24, 0, 0}, {214, 56, 0}))->transform();
  Img("CoinsIcon", coinPill, "Coin", kGold, At({0, 0.5f, 0}, {12, 0, 0}, {36, 36, 0}));
  Label("TotalCoins", coinPill, std::to_string(t_.coins), 26, At({1, 0.5f, 0}, {-14, 0, 0}, {150, 44, 0}), kWhite,
        TextAlign::MiddleRight);
}

void Builder::Strip(Transform* canvas) {
  constexpr float kStripY = 135, kStripH = 250;
  const float pitch = LevelMapUi::kButtonPitch;
  const int count = static_cast<int>(t_.levels.size());
  Img("StripBand", canvas, "", {1, 1, 1, 0.035f}, Mid(0, kStripY, 1280, kStripH));
  Img("StripEdgeBottom", canvas, "", kFaint, Mid(0, kStripY - kStripH / 2, 1280, 1));

  // The surface a pointer drags; its content is the Slider, in the holder that makes 95 world
  // units one button.
  Button* surface = Catcher("LevelStrip", canvas, Mid(0, kStripY, 1280, kStripH));
  auto* strip = surface->gameObject().AddComponent<DragScroll>();
  GameObject* holder = e_.CreateObject("StripUnits", &surface->transform());
  const float units = LevelSelection::kLevelPitch / pitch;
  holder->transform.localScale = {units, units, units};
  ::sw::Image* slider = Img("Slider", &holder->transform, "", kClear, Mid(LevelMapUi::kRestX, 0, 2, 2));
  Transform* s = &slider->transform();
  out_.Slider = &slider->gameObject();
  strip->content = s;
  // The first button may come as far right as the middle, the last as far left.
  strip->maxX = -LevelMapUi::kRestX;
  strip->minX = -LevelMapUi::kRestX - pitch * static_cast<float>(std::max(count - 1, 0));
  out_.strip = strip;

  // The road from the first level to the last, lit up to the highest open one.
  const float last = pitch * static_cast<float>(std::max(count - 1, 0));
  Img("Road", s, "RoundedRect", {0.22f, 0.26f, 0.35f, 1}, Mid(last / 2, 0, last + 40, 12));
  const float open = pitch * static_cast<float>(t_.highestOpen);
  Img("RoadOpen", s, "RoundedRect", {0.95f, 0.7f, 0.2f, 1}, Mid(open / 2, 0, open + 24, 6));

  // The selection frame: a warm glow behind the selected button, set on the highest open one
  // until the preselection moves it there.
  ::sw::Image* frame = Img("SelectionGlow", s, "Soft", {1, 0.78f, 0.3f, 0.6f}, Mid(0, 0, 360, 320));
  frame->transform().localPosition.x = open;
  out_.Image = &frame->gameObject();

  for (int i = 0; i < count; ++i) LevelButton(s, i);
}

void Builder::LevelButton(Transform* slider, int level) {
  const LevelMapEntry& entry = t_.levels[static_cast<size_t>(level)];
  const std::string number = std::to_string(level + 1);
  Button* button = Catcher(("Level" + number).c_str(), slider, Mid(0, 0, kTileW, kTileH));
  GameObject* go = &button->gameObject();
  go->transform.localPosition.x = LevelMapUi::kButtonPitch * static_cast<float>(level);
  const float small = InfoChangeBtnScript::kUnselectedScale;
  go->transform.localScale = {small, small, small};
  auto* record = go->AddComponent<InfoChangeBtnScript>();
  record->LevelNoValue = entry.values.LevelNoValue;
  record->BestTimeValue = entry.values.BestTimeValue;
  record->CoinsValue = entry.values.CoinsValue;
  record->BonusValue = entry.values.BonusValue;
  record->SuccessValue = entry.values.SuccessValue;
  Bind(button, go, "InfoChangeBtnScript", "OnButtonClick");
  Transform* t = &go->transform;

  // Child 0: the highlight, a gold rim round the tile.
  Img("Highlight", t, "RoundedRect", kGold, Mid(0, 0, kTileW + 22, kTileH + 22))->gameObject().SetActive(false);

  // Child 1: the tile, with the course seen from above, the number and the stars of its last
  // finish.
  Transform* tile = &Img("Tile", t, "RoundedRect", kTile, Mid(0, 0, kTileW, kTileH))->transform();
  Img("PictureEdge", tile, "", kWell, Mid(0, 27, 248, 141));
  ::sw::Image* picture = Img("Picture", tile, "", kWhite, Mid(0, 27, 244, 137));
  picture->picture = entry.picture;
  Label("Number", tile, number, 52, Mid(-62, -72, 120, 60), kWhite, TextAlign::MiddleLeft);
  const int won = entry.stars > 0 ? CheckCollider::StarCount(entry.stars) : 0;
  for (int k = 0; k < 3; ++k)
    Img("Star", tile, "Star", k < won ? kGold : Color{1, 1, 1, 0.16f},
        Mid(22 + 38.0f * static_cast<float>(k), -72, 34, 34));

  // Child 2: the marker over the newest level.
  Img("Marker", t, "ArrowDown", kGold, Mid(0, kTileH / 2 + 34, 56, 56))->gameObject().SetActive(false);

  // Child 3: the lock cover; it takes the taps of a level not open yet.
  Button* cover = Catcher("Lock", t, Mid(0, 0, kTileW, kTileH));
  cover->GetComponent<::sw::Image>()->sprite = "RoundedRect";
  cover->GetComponent<::sw::Image>()->color = {0.02f, 0.03f, 0.06f, 0.74f};
  Transform* lock = &cover->transform();
  Img("Shackle", lock, "Ring", {0.85f, 0.88f, 0.95f, 1}, Mid(0, 22, 58, 64));
  Img("LockBody", lock, "RoundedRect", {0.85f, 0.88f, 0.95f, 1}, Mid(0, -14, 76, 58));
  Img("Keyhole", lock, "Circle", {0.1f, 0.12f, 0.18f, 1}, Mid(0, -10, 16, 16));

  out_.buttons.push_back(go);
  out_.covers.push_back(&cover->gameObject());
}

void Builder::Panel(Transform* canvas) {
  // The card with the level's figures, the play button beside it and the tip line under both.
  Transform* card = &Img("InfoBg", canvas, "RoundedRect", kCard, Mid(-110, -152, 1020, 270))->transform();

  Transform* block = &Img("LevelBlock", card, "RoundedRect", kWell, Mid(-385, 0, 230, 246))->transform();
  SlotLabel(Slot::LevelNumber, block, 24, Mid(0, 94, 210, 34), kLabel);
  out_.LevelNoTxt = Label("LevelNoTxt", block, "", 84, Mid(0, 26, 210, 100), kGold);
  out_.courseName = Label("CourseName", block, "", 20, Mid(0, -46, 214, 30), kWhite);
  Img("StarBar", block, "RoundedRect", {0.2f, 0.23f, 0.3f, 1}, Mid(0, -96, 180, 12));
  ::sw::Image* fill = Img("StarFill", block, "RoundedRect", kGold, Mid(0, -96, 180, 12));
  fill->filled = true;
  fill->fillMethod = FillMethod::Horizontal;
  fill->fillAmount = 0;
  out_.StarFill = &fill->gameObject();
  // A star over the bar where each star's value ends (0.3, 0.7, 1.0).
  const float marks[3] = {0.3f, 0.7f, 1.0f};
  for (int k = 0; k < 3; ++k)
    out_.panelStars[static_cast<size_t>(k)] =
        Img("PanelStar", block, "Star", {0.35f, 0.38f, 0.46f, 1}, Mid(-90 + 180 * marks[k], -96, 34, 34));

  // Two figures of time and three of awards, each in a cell: its label over its value.
  // The values are named as the panel's fields.
  auto cell = [&](const char* name, float x, float y, float w, Slot slot, const char* icon, const char* valueName,
                  Text** value) {
    Transform* c = &Img(name, card, "RoundedRect", kCell, Mid(x, y, w, 96))->transform();
    SlotLabel(slot, c, 20, Mid(0, 24, w - 20, 30), kLabel);
    *value = Label(valueName, c, "", 34, Mid(20, -16, w - 60, 46), kGold);
    Transform* i = &Img((std::string(name) + "Icon").c_str(), c, icon, kGold, Mid(-w / 2 + 34, -16, 32, 32))->transform();
    if (std::string_view(icon) == "Ring") {  // a clock: two hands on the ring
      Img("HandLong", i, "", kGold, Mid(0, 5, 3, 12));
      Img("HandShort", i, "", kGold, Mid(4, 0, 9, 3));
    }
  };
  cell("BestTimeCell", -71.5f, 70, 367, Slot::BestTime, "Ring", "BestTimeTxt", &out_.BestTimeTxt);
  cell("YourTimeCell", 311.5f, 70, 367, Slot::YourTime, "Ring", "YourTimeTxt", &out_.YourTimeTxt);
  // Shown while the level has no last time.
  out_.noTime = &Label("NoTime", &out_.YourTimeTxt->transform(), "—", 34, Stretch(), {1, 1, 1, 0.3f})->gameObject();
  SlotLabel(Slot::Awards, card, 20, Mid(-135, 0, 240, 28), kGold, TextAlign::MiddleLeft);
  cell("CoinCell", -135.3f, -72, 239, Slot::Coin, "Coin", "CoinsTxt", &out_.CoinsTxt);
  cell("BonusCell", 120, -72, 239, Slot::Bonus, "Star", "BonusTxt", &out_.BonusTxt);
  cell("SuccessCell", 375.3f, -72, 239, Slot::Success, "Check", "SuccessTxt", &out_.SuccessTxt);

  out_.play = Btn("PlayBtn", canvas, Mid(515, -152, 210, 150), kGreen);
  SlotLabel(Slot::PlayLS, &out_.play->transform(), 40, Mid(-14, 0, 150, 64));
  Img("PlayIcon", &out_.play->transform(), "ArrowRight", kWhite, Mid(76, 0, 34, 34));
  Bind(out_.play, t_.panel, "InfoBgAllData", "PlayBtn");

  Transform* tip = &Img("TipBox", canvas, "RoundedRect", kGlass, Mid(0, -326, 1240, 60))->transform();
  Img("TipIcon", tip, "Star", {1, 0.8f, 0.2f, 0.8f}, At({0, 0.5f, 0}, {14, 0, 0}, {26, 26, 0}));
  out_.TipsTxt = Label("TipsTxt", tip, "", 17, Mid(10, 0, 1180, 54), {0.86f, 0.89f, 0.96f, 1});
  out_.TipsTxt->bestFit = true;
}

void Builder::ExitPopup(Transform* canvas) {
  out_.ExitPopup = Layer("ExitPopup", canvas);
  Transform* card = &Img("ExitCard", &out_.ExitPopup->transform, "RoundedRect", kCard, Mid(0, 0, 520, 330))->transform();
  // Back to the garage? Asked without words, as the buttons answer it.
  Transform* icon = &Img("ExitIcon", card, "Circle", kGrey, Mid(0, 62, 130, 130))->transform();
  Img("ExitArrow", icon, "ArrowLeft", kWhite, Mid(-4, 0, 70, 70));
  Label("ExitQuestion", card, "?", 64, Mid(100, 80, 60, 80), kGold);
  out_.exitNo = IconBtn("ExitNo", card, Mid(-120, -94, 200, 84), kRed, "Cross");
  out_.exitYes = IconBtn("ExitYes", card, Mid(120, -94, 200, 84), kGreen, "Check");
  Bind(out_.exitNo, t_.map, "LevelSelection", "ExitNo");
  Bind(out_.exitYes, t_.map, "LevelSelection", "ExitYes");
}

void Builder::Loading(Transform* canvas) {
  out_.BG = Layer("BG", canvas, {0.04f, 0.05f, 0.09f, 1});
  Transform* bg = &out_.BG->transform;
  Img("LoadingGlow", bg, "Soft", {1, 0.78f, 0.3f, 0.18f}, Mid(0, 40, 1100, 640));
  // The course to come, seen from above, its number on a badge at the corner and its name below.
  Img("LoadingFrame", bg, "RoundedRect", kCard, Mid(0, 50, 672, 392));
  out_.loadingPicture = Img("LoadingPicture", bg, "", kWhite, Mid(0, 50, 640, 360));
  Transform* badge = &Img("LoadingBadge", bg, "Circle", kGold, Mid(-320, 230, 110, 110))->transform();
  out_.loadingNumber = Label("LoadingNumber", badge, "", 52, Stretch(), {0.08f, 0.09f, 0.14f, 1});
  out_.loadingName = Label("LoadingName", bg, "", 40, Mid(0, -200, 900, 60), kWhite);
  ::sw::Image* spinner = Img("Spinner", bg, "Ring", kGold, Mid(0, -280, 52, 52));
  spinner->filled = true;
  spinner->fillMethod = FillMethod::Radial360;
  spinner->fillAmount = 0.3f;
  out_.spinner = &spinner->gameObject();
}

}  // namespace

LevelMapUi BuildLevelMapUi(Engine& e, const LevelMapTargets& targets) {
  LevelMapUi ui;
  Builder b(e, targets, ui);
  ui.canvas = e.CreateObject("LevelMapCanvas");
  Transform* canvas = &ui.canvas->transform;
  // Later parts draw over earlier ones.
  b.Backdrop(canvas);
  b.TopBar(canvas);
  b.Strip(canvas);
  b.Panel(canvas);
  b.ExitPopup(canvas);
  b.Loading(canvas);

  auto* focus = AddFocus(e, *ui.canvas, {{ui.ExitPopup, {ui.exitNo, ui.exitYes}, ui.exitNo}}, kGold);
  ui.focus = focus;
  return ui;
}

}  // namespace sw
