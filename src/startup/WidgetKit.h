// What the game's widget trees are built from: places on the 1280x720 reference canvas (anchored,
// centred, stretched), and labels, images, buttons, dimmed layers and cards made under a parent.
// A label of a localisation slot starts with the table's English, shrinks to fit its rect where a
// translation is longer, and is listed for the scene's localiser. Header-only: each scene's tree
// builder derives from it and adds what only it has.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/ButtonFocus.h"
#include "platform/ui/Widgets.h"
#include "startup/LocalisationTable.h"

namespace sw::ui {

inline constexpr Vec3 kCentre{0.5f, 0.5f, 0}, kTopLeft{0, 1, 0}, kTopRight{1, 1, 0}, kTopMiddle{0.5f, 1, 0};
inline constexpr Vec3 kLeftMiddle{0, 0.5f, 0}, kRightMiddle{1, 0.5f, 0};
inline constexpr Vec3 kBottomLeft{0, 0, 0}, kBottomRight{1, 0, 0}, kBottomMiddle{0.5f, 0, 0};
inline constexpr Color kWhite{1, 1, 1, 1};

// At `anchor` of the parent, with the rect's pivot there too.
inline RectLayout At(Vec3 anchor, Vec3 position, Vec3 size) {
  RectLayout r;
  r.anchorMin = r.anchorMax = r.pivot = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}
inline RectLayout Mid(float x, float y, float w, float h) { return At(kCentre, {x, y, 0}, {w, h, 0}); }
// The parent's whole rect, `inset` pixels in on every side.
inline RectLayout Stretch(float inset = 0) {
  RectLayout r;
  r.anchorMin = {0, 0, 0};
  r.anchorMax = {1, 1, 0};
  r.sizeDelta = {-2 * inset, -2 * inset, 0};
  return r;
}

// The keys' and pads' focus over `panels` on `canvas`: arrows and the d-pad move it, Enter and
// the pad's A press, and a frame of `frameColor` shows where it is.
inline ButtonFocus* AddFocus(Engine& e, GameObject& canvas, std::vector<ButtonFocus::Panel> panels, Color frameColor) {
  auto* focus = canvas.AddComponent<ButtonFocus>();
  focus->panels = std::move(panels);
  focus->previousButtons = {"Focus Up", "Focus Left"};
  focus->nextButtons = {"Focus Down", "Focus Right"};
  focus->pressButtons = {"Submit"};
  focus->frame = ButtonFocus::BuildFrame(e, &canvas.transform, frameColor);
  return focus;
}

struct KitLook {
  Color dim{0, 0, 0, 0.55f};               // a layer under a popup
  Color card{0.07f, 0.09f, 0.13f, 1};      // a popup's card
  float iconInset = 0.22f;                 // an icon button's icon, inset by this of its height
};

class WidgetKit {
 public:
  using Slots = std::vector<std::pair<Slot, Text*>>;

  // `slots` lists the slot labels for the scene's localiser; a tree without any passes null.
  // `pending` lists the "Class.Operation" pairs Bind left out because the class does not declare
  // the operation (yet).
  WidgetKit(Engine& e, Slots* slots, KitLook look = {}, std::vector<std::string>* pending = nullptr)
      : e_(e), slots_(slots), look_(look), pending_(pending) {}

  // The button calls `cls.op` on `target` when the class declares it; otherwise the pair is
  // listed as pending, once.
  void Bind(Button* b, GameObject* target, std::string_view cls, std::string_view op, OpArg arg = {}) {
    const Component* c = target ? target->GetComponent(cls) : nullptr;
    if (!c || !c->Type().Find(op)) {
      std::string name = std::string(cls) + "." + std::string(op);
      if (pending_ && std::find(pending_->begin(), pending_->end(), name) == pending_->end())
        pending_->push_back(std::move(name));
      return;
    }
    b->onClick.emplace_back(target, std::string(cls), std::string(op), std::move(arg));
  }

  Text* Label(const char* name, Transform* parent, std::string text, int size, const RectLayout& rect,
              Color color = kWhite, TextAlign align = TextAlign::MiddleCenter) {
    auto* label = e_.CreateObject(name, parent)->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->color = color;
    label->alignment = align;
    label->rect = rect;
    return label;
  }
  // Named as the slot unless `name` is given.
  Text* SlotLabel(Slot slot, Transform* parent, int size, const RectLayout& rect, Color color = kWhite,
                  TextAlign align = TextAlign::MiddleCenter, const char* name = nullptr) {
    const std::string objectName = name ? name : std::string(GetSlotInfo(slot).name);
    Text* label = Label(objectName.c_str(), parent, std::string(FixedText(1, slot)), size, rect, color, align);
    label->bestFit = true;
    if (slots_) slots_->emplace_back(slot, label);
    return label;
  }
  Image* Img(const char* name, Transform* parent, const char* sprite, Color color, const RectLayout& rect) {
    auto* image = e_.CreateObject(name, parent)->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->rect = rect;
    return image;
  }
  Button* Btn(const char* name, Transform* parent, const RectLayout& rect, Color color) {
    Image* plate = Img(name, parent, "RoundedRect", color, rect);
    auto* button = plate->gameObject().AddComponent<Button>();
    button->rect = rect;
    return button;
  }
  Button* IconBtn(const char* name, Transform* parent, const RectLayout& rect, Color color, const char* icon) {
    Button* b = Btn(name, parent, rect, color);
    Img((std::string(name) + "Icon").c_str(), &b->transform(), icon, kWhite,
        Stretch(rect.sizeDelta.y * look_.iconInset));
    return b;
  }
  // A dimmed full-screen layer, switched off: a panel opens over the scene on it. It carries a
  // button that does nothing, so a tap beside the panel's own buttons stops there instead of
  // reaching a button under it.
  GameObject* Layer(const char* name, Transform* parent) { return Layer(name, parent, look_.dim); }
  GameObject* Layer(const char* name, Transform* parent, Color color) {
    Image* dim = Img(name, parent, "", color, Stretch());
    dim->gameObject().AddComponent<Button>()->rect = dim->rect;
    dim->gameObject().SetActive(false);
    return &dim->gameObject();
  }
  // The steering-layout chooser's pictures and names, built the same in every settings panel:
  // a well at `wellRect` with a small picture of each layout (its steering on the left, its
  // pedals on the right; only `shown` switched on), then the four names, hidden (they are only
  // read, copied into the line under the picture), and that line at height `nameY`.
  struct LayoutChooser {
    std::array<GameObject*, 4> pictures{};
    std::array<Text*, 4> names{};
    Text* shownName = nullptr;
  };
  LayoutChooser LayoutChooserParts(Transform* card, const RectLayout& wellRect, Color wellColor, float nameY,
                                   Color nameColor, int shown) {
    LayoutChooser parts;
    Transform* well = &Img("StearingPreview", card, "RoundedRect", wellColor, wellRect)->transform();
    const char* names[4] = {"StearingA", "StearingB", "StearingC", "StearingD"};
    const Color pedal{0.15f, 0.6f, 0.3f, 0.9f}, back{0.6f, 0.2f, 0.15f, 0.9f};
    for (int k = 0; k < 4; ++k) {
      GameObject* preview = &Img(names[k], well, "", {0, 0, 0, 0}, Stretch())->gameObject();
      Transform* p = &preview->transform;
      switch (k) {
        case 0:
          Img("Wheel", p, "SteeringWheel", kWhite, At(kLeftMiddle, {30, -10, 0}, {160, 160, 0}));
          break;
        case 1:
          Img("Track", p, "RoundedRect", {1, 1, 1, 0.35f}, At(kLeftMiddle, {24, -50, 0}, {200, 36, 0}));
          Img("Knob", p, "Circle", kWhite, At(kLeftMiddle, {106, -50, 0}, {44, 44, 0}));
          break;
        case 2:
          Img("Left", p, "ArrowLeft", kWhite, At(kLeftMiddle, {24, -40, 0}, {90, 90, 0}));
          Img("Right", p, "ArrowRight", kWhite, At(kLeftMiddle, {124, -40, 0}, {90, 90, 0}));
          break;
        default:
          Img("Left", p, "ArrowLeft", kWhite, At(kLeftMiddle, {20, -70, 0}, {100, 64, 0}));
          Img("Right", p, "ArrowRight", kWhite, At(kLeftMiddle, {128, -70, 0}, {100, 64, 0}));
          break;
      }
      if (k == 0 || k == 2) {  // the first pedal set: back and a tall accelerator side by side
        Img("Back", p, "Pedal", back, At(kRightMiddle, {-120, -30, 0}, {70, 80, 0}));
        Img("Gas", p, "Pedal", pedal, At(kRightMiddle, {-30, -10, 0}, {76, 120, 0}));
      } else {  // the second: forward over back
        Img("Gas", p, "ArrowUp", pedal, At(kRightMiddle, {-30, 40, 0}, {80, 80, 0}));
        Img("Back", p, "ArrowDown", back, At(kRightMiddle, {-30, -56, 0}, {80, 80, 0}));
      }
      parts.pictures[static_cast<size_t>(k)] = preview;
    }
    const Slot nameSlots[4] = {Slot::InStreaingTypeA, Slot::InStreaingTypeB, Slot::InStreaingTypeC,
                               Slot::InStreaingTypeD};
    const char* textNames[4] = {"StearingAtxt", "StearingBtxt", "StearingCtxt", "StearingDtxt"};
    for (int k = 0; k < 4; ++k) {
      Text* name = SlotLabel(nameSlots[k], card, 30, Mid(0, nameY, 400, 44), nameColor, TextAlign::MiddleCenter,
                             textNames[k]);
      name->gameObject().SetActive(false);
      parts.names[static_cast<size_t>(k)] = name;
      parts.pictures[static_cast<size_t>(k)]->SetActive(k == shown);
    }
    parts.shownName = Label("StearingTextABCD", card, parts.names[static_cast<size_t>(shown)]->text, 30,
                            Mid(0, nameY, 400, 44), nameColor);
    parts.shownName->bestFit = true;
    return parts;
  }

  Transform* Card(const char* name, Transform* parent, float w, float h) { return Card(name, parent, w, h, look_.card); }
  Transform* Card(const char* name, Transform* parent, float w, float h, Color color) {
    return &Img(name, parent, "RoundedRect", color, Mid(0, 0, w, h))->transform();
  }

 protected:
  Engine& e_;
  Slots* slots_;
  KitLook look_;
  std::vector<std::string>* pending_;
};

}  // namespace sw::ui
