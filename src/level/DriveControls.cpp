/*
 * Builds the on-screen driving controls and switches which of them are visible for the steering
 * layout held in the store. BuildDriveControls makes each group switched off and hands the same
 * sliders, arrows and pedals to the drive input and to the DriveControls component. Start then
 * only switches groups on, so it relies on nothing being shown before it, while ApplyLayout sets
 * each group on or off and can run in any state. The buttons of the quick chooser reach the
 * component by operation name, and its two picks write the layout back to the store.
 */
#include "level/DriveControls.h"

#include "core/SaveKeys.h"

namespace sw {

namespace {
// A null object is skipped, so a component with only some of its controls filled in still switches
// the ones it has.
void Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void DriveControls::Start() {
  // LayoutOf folds anything outside 0..3 into 3, so the choices below cover every stored value: 7
  // is treated as D.
  const int layout = LayoutOf(engine().store().GetInt(keys::Stearing));
  const bool wheelOrSlider = layout == kLayoutA || layout == kLayoutB;
  // One group is chosen out of four. Stored 1 (B) gives steering[1]; stored 2 (C) is no wheel or
  // slider, so it gives arrows[0].
  Show(wheelOrSlider ? steering[layout == kLayoutA ? 0 : 1] : arrows[layout == kLayoutC ? 0 : 1], true);
  const bool second = layout == kLayoutB || layout == kLayoutD;
  Show(pedals[second ? 1 : 0], true);
  // The groups are already visible by here; without an input only the slot assignment is skipped.
  if (!input) return;
  if (second) input->AssignPedalSet(MobileDriveInput::kSecondPedalSet);
  if (layout == kLayoutD) input->AssignSteerArrows(MobileDriveInput::kArrowsD);
}

// Each group gets an explicit state, so the previous layout does not matter. The layout is not
// written to the store here, unlike in the two quick picks below.
void DriveControls::ApplyLayout(int layout) {
  layout = LayoutOf(layout);
  Show(steering[0], layout == kLayoutA);
  Show(steering[1], layout == kLayoutB);
  Show(arrows[0], layout == kLayoutC);
  Show(arrows[1], layout == kLayoutD);
  const bool second = layout == kLayoutB || layout == kLayoutD;
  Show(pedals[0], !second);
  Show(pedals[1], second);
  if (!input) return;
  // Assigned for the first set too, because an earlier B or D may have left the second set in the
  // slots.
  input->AssignPedalSet(second ? MobileDriveInput::kSecondPedalSet : MobileDriveInput::kFirstPedalSet);
  // A and B show no arrows, so they leave the arrow slots as they were.
  if (layout == kLayoutC) input->AssignSteerArrows(MobileDriveInput::kArrowsC);
  if (layout == kLayoutD) input->AssignSteerArrows(MobileDriveInput::kArrowsD);
}

void DriveControls::OpenChooser() { Show(chooser, true); }
void DriveControls::CloseChooser() { Show(chooser, false); }

// The pick takes effect at once and is also stored, so the next Start brings up the same layout.
void DriveControls::ChooseSteering() {
  Show(steering[0], true);
  Show(arrows[0], false);
  Show(chooser, false);
  engine().store().SetInt(keys::Stearing, kLayoutA);
}

void DriveControls::ChooseArrows() {
  Show(arrows[0], true);
  Show(steering[0], false);
  Show(chooser, false);
  engine().store().SetInt(keys::Stearing, kLayoutC);
}

// A clone starts with pointers into the object it was copied from; the map swaps each for its
// counterpart, so the clone switches its own controls.
void DriveControls::OnCloned(const CloneMap& map) {
  input = map.Map(input);
  // The inner loop binds each entry by reference, so the mapped pointer lands in the array itself
  // and not in a temporary copy.
  for (auto* list : {&steering, &arrows, &pedals})
    for (GameObject*& go : *list) go = map.Map(go);
  chooser = map.Map(chooser);
}

// ---- the scene's controls

namespace {

constexpr Color kGlass{0.08f, 0.1f, 0.14f, 0.45f};
constexpr Color kIcon{1, 1, 1, 0.9f};
constexpr Vec3 kLowerLeft{0, 0, 0}, kLowerRight{1, 0, 0}, kTop{0.5f, 1, 0}, kUpperLeft{0, 1, 0};

// Anchors and pivot share one point, so the position is an offset from that corner and the size is
// absolute. At kLowerRight, x = -40 leaves 40 units between the pad and the right edge.
RectLayout Placed(Vec3 anchor, Vec3 position, Vec3 size) {
  RectLayout r;
  r.anchorMin = r.anchorMax = r.pivot = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}

GameObject* Group(Engine& e, const char* name, Transform* parent) {
  GameObject* go = e.CreateObject(name, parent);
  go->SetActive(false);
  return go;
}

// A held pad: a translucent plate with an icon (a sprite, turned by `iconTurn` degrees) and an
// optional label.
Button* Pad(Engine& e, const char* name, Transform* parent, const RectLayout& rect, const char* icon,
            Color plate = kGlass, float iconTurn = 0, const char* label = nullptr, Image** iconOut = nullptr) {
  GameObject* go = e.CreateObject(name, parent);
  auto* image = go->AddComponent<Image>();
  image->sprite = "RoundedRect";
  image->color = plate;
  image->rect = rect;
  auto* button = go->AddComponent<Button>();
  // The button has its own rect; giving it the plate's keeps the area that takes presses equal to
  // the area drawn.
  button->rect = rect;
  GameObject* iconObject = e.CreateObject(std::string(name) + "Icon", &go->transform);
  iconObject->transform.localRotation = Quat::Euler(0, 0, iconTurn);
  auto* iconImage = iconObject->AddComponent<Image>();
  iconImage->sprite = icon;
  iconImage->color = kIcon;
  // The icon spans 0.2 to 0.8 of the plate each way, so a 150-unit pad gets a 90-unit icon.
  iconImage->rect.anchorMin = {0.2f, 0.2f, 0};
  iconImage->rect.anchorMax = {0.8f, 0.8f, 0};
  iconImage->rect.sizeDelta = {};
  if (iconOut) *iconOut = iconImage;
  if (label) {
    auto* text = e.CreateObject(std::string(name) + "Label", &go->transform)->AddComponent<Text>();
    text->text = label;
    text->fontSize = 26;
    text->rect.anchorMin = {0, 0, 0};
    text->rect.anchorMax = {1, 1, 0};
    text->rect.sizeDelta = {};
  }
  return button;
}

Slider* Steering(Engine& e, const char* name, Transform* parent, const RectLayout& rect, SliderDrag drag) {
  GameObject* go = Group(e, name, parent);
  auto* s = go->AddComponent<Slider>();
  s->minValue = -1;
  s->maxValue = 1;
  // The middle of -1..1 is straight ahead; it is set without notifying, so building the control
  // sends no steering change.
  s->SetValueWithoutNotify(0);
  s->drag = drag;
  s->returnToMiddle = true;
  s->returnSpeed = 5;
  s->rect = rect;
  if (drag == SliderDrag::Rotary) {
    s->sprite = "SteeringWheel";
    s->maxAngle = 120;
  } else {
    s->trackSprite = "RoundedRect";
    s->knobSprite = "Circle";
  }
  return s;
}

}  // namespace

DriveControls* BuildDriveControls(Engine& e) {
  GameObject* root = e.CreateObject("DriveControls");
  Transform* r = &root->transform;
  auto* input = root->AddComponent<MobileDriveInput>();
  auto* controls = root->AddComponent<DriveControls>();
  controls->input = input;

  // A and B: a wheel to turn, and a bar to slide; both spring back to straight ahead.
  Slider* wheel = Steering(e, "SteeringA", r, Placed(kLowerLeft, {40, 24, 0}, {260, 260, 0}), SliderDrag::Rotary);
  Slider* bar = Steering(e, "SteeringB", r, Placed(kLowerLeft, {50, 70, 0}, {400, 80, 0}), SliderDrag::Linear);
  input->steeringControls = {wheel, bar};
  // Index 0 is A and index 1 is B; Start and ApplyLayout depend on this order.
  controls->steering = {&wheel->gameObject(), &bar->gameObject()};

  // C: two arrows side by side; D: two wide, low arrows along the bottom edge.
  GameObject* arrowsC = Group(e, "ArrowsC", r);
  Button* leftC = Pad(e, "SteerLeftC", &arrowsC->transform, Placed(kLowerLeft, {40, 40, 0}, {150, 150, 0}), "ArrowLeft");
  // Positions add up from the left: 40 + 150 wide + a gap of 20 = 210.
  Button* rightC = Pad(e, "SteerRightC", &arrowsC->transform, Placed(kLowerLeft, {210, 40, 0}, {150, 150, 0}), "ArrowRight");
  GameObject* arrowsD = Group(e, "ArrowsD", r);
  Button* leftD = Pad(e, "SteerLeftD", &arrowsD->transform, Placed(kLowerLeft, {24, 24, 0}, {190, 120, 0}), "ArrowLeft");
  Button* rightD = Pad(e, "SteerRightD", &arrowsD->transform, Placed(kLowerLeft, {234, 24, 0}, {190, 120, 0}), "ArrowRight");
  input->arrowPairs = {MobileDriveInput::ArrowPair{leftC, rightC}, MobileDriveInput::ArrowPair{leftD, rightD}};
  controls->arrows = {arrowsC, arrowsD};

  // The first set: pedals in a row (handbrake, back, a tall accelerator); the second: forward
  // and back stacked at the edge, the handbrake beside them.
  const Color go{0.15f, 0.55f, 0.25f, 0.6f}, back{0.6f, 0.2f, 0.15f, 0.6f}, hand{0.65f, 0.45f, 0.1f, 0.6f};
  GameObject* first = Group(e, "PedalsFirst", r);
  Button* gas1 = Pad(e, "Accelerate1", &first->transform, Placed(kLowerRight, {-40, 40, 0}, {150, 200, 0}), "Pedal", go);
  Button* back1 =
      Pad(e, "Back1", &first->transform, Placed(kLowerRight, {-210, 40, 0}, {140, 150, 0}), "Pedal", back, 180);
  Button* hand1 =
      Pad(e, "Brake1", &first->transform, Placed(kLowerRight, {-370, 40, 0}, {140, 150, 0}), "Ring", hand, 0, "P");
  GameObject* second = Group(e, "PedalsSecond", r);
  Button* gas2 = Pad(e, "Accelerate2", &second->transform, Placed(kLowerRight, {-30, 200, 0}, {150, 150, 0}), "ArrowUp", go);
  Button* back2 = Pad(e, "Back2", &second->transform, Placed(kLowerRight, {-30, 30, 0}, {150, 150, 0}), "ArrowDown", back);
  Button* hand2 =
      Pad(e, "Brake2", &second->transform, Placed(kLowerRight, {-200, 30, 0}, {150, 150, 0}), "Ring", hand, 0, "P");
  input->pedalSets = {MobileDriveInput::PedalSet{gas1, back1, hand1}, MobileDriveInput::PedalSet{gas2, back2, hand2}};
  controls->pedals = {first, second};
  // Start assigns nothing for A and C, so these slots have to begin as the first pedals and the C
  // arrows.
  input->slots = {gas1, back1, hand1, leftC, rightC};

  // The quick chooser and the small wheel that opens it.
  Button* open = Pad(e, "ChooserOpen", r, Placed(kUpperLeft, {24, -70, 0}, {76, 76, 0}), "SteeringWheel");
  // The operation is looked up by its text, which must match a name registered in
  // DeclareOperations.
  open->onClick.emplace_back(root, "DriveControls", "OpenChooser");
  GameObject* chooser = Group(e, "ControlsChooser", r);
  auto* panel = chooser->AddComponent<Image>();
  panel->sprite = "RoundedRect";
  panel->color = {0.05f, 0.07f, 0.1f, 0.8f};
  panel->rect = Placed(kTop, {0, -90, 0}, {520, 220, 0});
  Button* pickWheel = Pad(e, "ChooseWheel", &chooser->transform, Placed(kLowerLeft, {40, 30, 0}, {160, 160, 0}),
                          "SteeringWheel", {0.2f, 0.35f, 0.6f, 0.9f});
  pickWheel->onClick.emplace_back(root, "DriveControls", "ChooseSteering");
  Image* leftIcon = nullptr;
  Button* pickArrows = Pad(e, "ChooseArrows", &chooser->transform, Placed(kLowerLeft, {220, 30, 0}, {160, 160, 0}),
                           "ArrowLeft", {0.2f, 0.35f, 0.6f, 0.9f}, 0, nullptr, &leftIcon);
  pickArrows->onClick.emplace_back(root, "DriveControls", "ChooseArrows");
  // The arrows choice shows both arrows: its icon takes the left half, a twin the right.
  leftIcon->rect.anchorMin = {0.08f, 0.3f, 0};
  leftIcon->rect.anchorMax = {0.48f, 0.7f, 0};
  auto* rightIcon = e.CreateObject("ChooseArrowsIcon2", &pickArrows->transform())->AddComponent<Image>();
  rightIcon->sprite = "ArrowRight";
  rightIcon->color = kIcon;
  // Copied after the left icon has its final anchors, so both share the same height; only the x
  // range then moves, from 0.08..0.48 to 0.52..0.92.
  rightIcon->rect = leftIcon->rect;
  rightIcon->rect.anchorMin.x = 0.52f;
  rightIcon->rect.anchorMax.x = 0.92f;
  Button* close = Pad(e, "ChooserClose", &chooser->transform, Placed(kLowerRight, {-30, 90, 0}, {90, 90, 0}), "Cross",
                      {0.45f, 0.15f, 0.12f, 0.9f});
  close->onClick.emplace_back(root, "DriveControls", "CloseChooser");
  controls->chooser = chooser;
  return controls;
}

}  // namespace sw
