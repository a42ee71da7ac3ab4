// Interface widgets as data the game writes: texts, images, buttons, sliders. A renderer draws
// them; headless runs and tests drive them directly (a button can be pressed by name).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Engine.h"

namespace sw {

// Placement on the 1280x720 reference canvas: anchors and pivot in 0..1, offsets in pixels.
struct RectLayout {
  Vec3 anchorMin{0.5f, 0.5f, 0};
  Vec3 anchorMax{0.5f, 0.5f, 0};
  Vec3 pivot{0.5f, 0.5f, 0};
  Vec3 anchoredPosition;
  Vec3 sizeDelta{100, 30, 0};
};

enum class TextAlign : uint8_t { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                                 LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
  SW_COMPONENT(Text)
 public:
  std::string text;
  int fontSize = 24;
  Color color;
  TextAlign alignment = TextAlign::MiddleCenter;
  RectLayout rect;
  // Shrink to fit: drawn at the largest size from fontSize down to minFontSize at which every
  // line fits the rect, width and height (a translation longer than the word it replaces stays
  // on its button). Off, the text is drawn at fontSize whatever its length.
  bool bestFit = false;
  int minFontSize = 10;

  void OnEnable() override;
  void OnDisable() override;
};

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

class Image : public Component {
  SW_COMPONENT(Image)
 public:
  std::string sprite;
  Color color;
  float fillAmount = 1.0f;  // 0..1 of the fill method
  FillMethod fillMethod = FillMethod::Horizontal;
  bool filled = false;
  RectLayout rect;
  // A PNG file (platform/ui/Picture.h) drawn in its own colours times `color`, stretched over the
  // rect, instead of the sprite. One that cannot be read is a plain tile, warned of once.
  std::string picture;

  void OnEnable() override;
  void OnDisable() override;
};

// An operation to call by name on a component of an object, with a fixed argument or, for a
// slider, its value.
struct Binding {
  Binding() = default;
  Binding(GameObject* t, std::string comp, std::string op, OpArg a = {})
      : target(t), component(std::move(comp)), operation(std::move(op)), arg(std::move(a)) {}

  GameObject* target = nullptr;
  std::string component;  // class name
  std::string operation;
  OpArg arg;
  bool passValue = false;  // sliders: call with the slider's value instead of `arg`

  // Resolved when the scene is built.
  Component* resolvedComponent = nullptr;
  const OperationInfo* resolvedOp = nullptr;
  OpArg resolvedArg;
};

// Resolves `b` against its target, appending a message to `errors` when it does not resolve.
void ResolveBinding(Binding& b, const GameObject& owner, std::vector<std::string>& errors);
// Calls a resolved binding; an unresolved one is skipped.
void InvokeBinding(const Binding& b, const OpArg* value);

class Button : public Component {
  SW_COMPONENT(Button)
 public:
  bool interactable = true;
  std::vector<Binding> onClick;
  RectLayout rect;

  // The button was tapped: calls every binding in order. False when not active or not
  // interactable (nothing is called).
  bool Press();
  void ResolveBindings(std::vector<std::string>& errors) override;
  void OnCloned(const CloneMap& map) override;

  // Held down (a pedal, an arrow): set by whatever tracks touches and the mouse, or the console.
  // Reads false while the button is hidden or not interactable, and a button that is hidden
  // lets go, so a finger resting on a control that disappears does not keep driving.
  bool held() const { return held_ && interactable && isActiveAndEnabled(); }
  void SetHeld(bool held) { held_ = held && isActiveAndEnabled(); }  // a hidden button cannot be grabbed
  // Under the mouse (for the hover tint).
  bool hovered() const { return hovered_ && interactable && isActiveAndEnabled(); }
  void SetHovered(bool hovered) { hovered_ = hovered; }
  void OnEnable() override;
  void OnDisable() override;

  // Heard by every button's tap (the game plays its click sound here).
  static inline std::function<void(Button&)> clickHook;

 private:
  bool held_ = false;
  bool hovered_ = false;
};

// How a pointer moves a slider: along its width, or round its centre like a steering wheel.
enum class SliderDrag : uint8_t { Linear, Rotary };

class Slider : public Component {
  SW_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool interactable = true;
  std::vector<Binding> onValueChanged;
  RectLayout rect;

  SliderDrag drag = SliderDrag::Linear;
  // Rotary: the turn, in degrees either side of upright, that reaches minValue (anticlockwise)
  // and maxValue (clockwise). Drawn as `sprite` turned by the value.
  float maxAngle = 135;
  std::string sprite;
  // Linear: the track and the knob's sprites. An empty name draws a plain rect, as for images.
  std::string trackSprite;
  std::string knobSprite;
  // A control that springs back (a steering wheel): when let go, the value returns to the middle
  // of its range at `returnSpeed` range-halves per second (0: at once).
  bool returnToMiddle = false;
  float returnSpeed = 4;

  // A pointer is dragging it (set by whatever tracks the mouse and touches).
  bool dragging() const { return dragging_; }
  void SetDragging(bool d) { dragging_ = d; }
  float middle() const { return (minValue + maxValue) * 0.5f; }
  // Springs back while not dragged; counts real time, so slow motion does not hold the wheel.
  void Update() override;
  void OnEnable() override;
  // A hidden control lets go (and a springing one is back in the middle when shown again).
  void OnDisable() override;

  float value() const { return value_; }
  // Clamps, and notifies the bindings when the value changes.
  void SetValue(float v);
  // Sets without notifying (as scripts do when they show a stored setting).
  void SetValueWithoutNotify(float v);
  void ResolveBindings(std::vector<std::string>& errors) override;
  void OnCloned(const CloneMap& map) override;

 private:
  float value_ = 0;
  bool dragging_ = false;
};

}  // namespace sw
