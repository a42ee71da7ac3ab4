/*
 * The component's side of the engine: each call goes through the owning game object to the engine,
 * which holds the delayed calls, the routines and the enable notifications. A component must
 * therefore be attached before any of these is used, since the object pointer starts as null.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Assert.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace sw {

Transform& Component::transform() const { return gameObject_->transform; }
Engine& Component::engine() const { return gameObject_->engine(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  engine().NotifyEnabledState(*this);
}

void Component::Invoke(std::string_view operation, float seconds) {
  engine().ScheduleInvoke(*this, operation, seconds, 0);
}

void Component::InvokeRepeating(std::string_view operation, float delay, float rate) {
  // A rate of 0 is how ScheduleInvoke marks a call that fires once, so a repeating one must be
  // above it.
  SW_ASSERT(rate > 0, "InvokeRepeating needs a positive rate");
  engine().ScheduleInvoke(*this, operation, delay, rate);
}

void Component::CancelInvoke(std::string_view operation) { engine().CancelInvoke(*this, operation); }
// An empty name matches every operation of this component.
void Component::CancelInvoke() { engine().CancelInvoke(*this, {}); }
bool Component::IsInvoking(std::string_view operation) const { return engine().IsInvoking(*this, operation); }

RoutineId Component::StartCoroutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { engine().StopRoutine(*this, id); }
void Component::StopAllCoroutines() { engine().StopRoutines(*this); }

bool Component::CallOperation(std::string_view operation, const OpArg& arg) {
  const OperationInfo* op = Type().Find(operation);
  OpArg converted;
  // The argument is converted before the call, so a misfit leaves the component untouched.
  if (!op || !ConvertArg(arg, op->argType, converted)) return false;
  op->call(*this, converted);
  return true;
}

}  // namespace sw
