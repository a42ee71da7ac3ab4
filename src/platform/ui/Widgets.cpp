/*
 * Connects widgets to the operations they trigger and keeps the enabled ones listed for the
 * canvas. Bindings start as names; ResolveBindings turns them into a component and an operation,
 * which Button::Press and Slider::SetValue then call through InvokeBinding. Until that has run,
 * presses and value changes call nothing. Cloning re-aims only a binding's target, so a clone's
 * bindings must be resolved again before they act on the new object.
 */
#include "platform/ui/Widgets.h"

#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sw {

// The old result is cleared first and the new one stored only after every check passes, so a
// failed binding is skipped rather than calling what it pointed at before.
void ResolveBinding(Binding& b, const GameObject& owner, std::vector<std::string>& errors) {
  b.resolvedComponent = nullptr;
  b.resolvedOp = nullptr;
  std::string where = owner.Path() + ": ";
  if (!b.target) {
    errors.push_back(where + "binding to " + b.component + "." + b.operation + " has no target object");
    return;
  }
  Component* c = b.target->GetComponent(b.component);
  if (!c) {
    errors.push_back(where + "object '" + b.target->Path() + "' has no component " + b.component);
    return;
  }
  const OperationInfo* op = c->Type().Find(b.operation);
  if (!op) {
    errors.push_back(where + "class " + b.component + " declares no operation '" + b.operation + "'");
    return;
  }
  // The slider's value arrives at call time, so there is no fixed argument to convert and only the
  // operation's type is checked.
  if (b.passValue) {
    if (op->argType != ArgType::Float) {
      errors.push_back(where + b.component + "." + b.operation + " takes " + ArgTypeName(op->argType) +
                       ", but a slider passes a float");
      return;
    }
  } else if (!ConvertArg(b.arg, op->argType, b.resolvedArg)) {
    errors.push_back(where + b.component + "." + b.operation + " takes " + ArgTypeName(op->argType) +
                     ", but the binding gives " + ArgTypeName(ArgTypeOf(b.arg)));
    return;
  }
  b.resolvedComponent = c;
  b.resolvedOp = op;
}

// A null value means the binding's own converted argument. The destroyed check covers a component
// that an earlier handler destroyed in the same frame.
void InvokeBinding(const Binding& b, const OpArg* value) {
  if (!b.resolvedOp || !b.resolvedComponent || b.resolvedComponent->destroyed()) return;
  b.resolvedOp->call(*b.resolvedComponent, value ? *value : b.resolvedArg);
}

bool Button::Press() {
  if (!interactable || !isActiveAndEnabled()) return false;
  auto& log = engine().log();
  // Logged before the hook and the bindings, so a tap on a button with no bindings still leaves an
  // event.
  log.Emit(JsonObject().Add("event", "button").Add("name", gameObject().name));
  if (clickHook) clickHook(*this);
  // A handler may load a scene or destroy this button; the bindings stay valid until the end of
  // the frame because destruction is deferred.
  for (const Binding& b : onClick) {
    if (!b.resolvedOp) continue;
    // Written before the call, so whatever the handler logs itself comes after it.
    log.Emit(EventLog::CallEvent(b.component + "." + b.operation, b.resolvedArg));
    InvokeBinding(b, nullptr);
  }
  return true;
}

void Button::ResolveBindings(std::vector<std::string>& errors) {
  for (Binding& b : onClick) ResolveBinding(b, gameObject(), errors);
}

void Button::OnCloned(const CloneMap& map) {
  for (Binding& b : onClick) b.target = map.Map(b.target);
}

namespace {

// Within the range; a value that is no number (a NaN from a damaged setting) is the range's low
// end, since std::clamp lets NaN through.
float SliderValue(float v, float lo, float hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }

}  // namespace

// With a range of 0..1, setting 1.7 stores 1 and notifies; setting 1.7 again changes nothing and
// calls nobody. The value is stored before the bindings run, so a handler that reads it sees the
// new one, and one that sets it again to the same value does not loop.
void Slider::SetValue(float v) {
  v = SliderValue(v, minValue, maxValue);
  if (v == value_) return;
  value_ = v;
  OpArg arg = value_;
  for (const Binding& b : onValueChanged) InvokeBinding(b, b.passValue ? &arg : nullptr);
}

void Slider::Update() {
  if (!returnToMiddle || dragging_) return;
  const float m = middle();
  if (value_ == m) return;
  // For a range of -1..1 at speed 4 and a frame of 0.02 s, the step is 4 * 2 * 0.5 * 0.02 = 0.08.
  // A speed of 0 or less makes it infinite, which reaches the middle in one frame.
  const float step = returnSpeed > 0
                         ? returnSpeed * (maxValue - minValue) * 0.5f * engine().time().unscaledDeltaTime()
                         : std::numeric_limits<float>::infinity();
  // Stopping at the middle prevents overshoot: with that step, 0.1 goes to 0.02 and then to
  // exactly 0. SetValue is used so the bindings follow the value back.
  SetValue(value_ > m ? std::max(m, value_ - step) : std::min(m, value_ + step));
}

// Widgets that can be seen are listed with the canvas, so laying it out never searches the scene.
void Text::OnEnable() { UiWidgets::Of(engine()).Add(*this); }
void Text::OnDisable() { UiWidgets::Of(engine()).Remove(*this); }
void Image::OnEnable() { UiWidgets::Of(engine()).Add(*this); }
void Image::OnDisable() { UiWidgets::Of(engine()).Remove(*this); }
void Button::OnEnable() { UiWidgets::Of(engine()).Add(*this); }
void Button::OnDisable() {
  // Cleared here so the button does not come back pressed or tinted when it is enabled again.
  held_ = hovered_ = false;
  UiWidgets::Of(engine()).Remove(*this);
}
void Slider::OnEnable() { UiWidgets::Of(engine()).Add(*this); }

void Slider::OnDisable() {
  UiWidgets::Of(engine()).Remove(*this);
  dragging_ = false;
  // Set without notifying, so hiding the slider does not call its bindings.
  if (returnToMiddle) SetValueWithoutNotify(middle());
}

// Uses the same clamp as SetValue, so a NaN here also becomes minValue.
void Slider::SetValueWithoutNotify(float v) { value_ = SliderValue(v, minValue, maxValue); }

void Slider::ResolveBindings(std::vector<std::string>& errors) {
  for (Binding& b : onValueChanged) ResolveBinding(b, gameObject(), errors);
}

void Slider::OnCloned(const CloneMap& map) {
  for (Binding& b : onValueChanged) b.target = map.Map(b.target);
}

}  // namespace sw
