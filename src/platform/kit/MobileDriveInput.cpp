/*
 * Copies the state of on-screen controls into the shared KitCarController every frame. The Assign
 * methods only change which buttons the slots point to; Update reads whatever the slots hold, so a
 * new layout drives from the next Update on.
 */
#include "platform/kit/MobileDriveInput.h"

#include <algorithm>
#include <string>

#include "platform/kit/KitCarController.h"

namespace sw {

namespace {
// An empty slot counts as not held, so a layout may leave slots unbound.
bool Held(const Button* b) { return b && b->held(); }
float HeldValue(const Button* b) { return Held(b) ? 1.0f : 0.0f; }

void Warn(Engine& e, const char* what, int value) {
  e.log().WarnOnce(what, std::string(what) + " " + std::to_string(value) + "; the slots are unchanged");
}
}  // namespace

void MobileDriveInput::Awake() { instance = this; }

void MobileDriveInput::AssignPedalSet(int set) {
  if (set != kFirstPedalSet && set != kSecondPedalSet) {
    Warn(engine(), "MobileDriveInput: no such pedal set", set);
    return;
  }
  // Sets are numbered from 1 and the array from 0; the check above keeps the index at 0 or 1.
  const PedalSet& p = pedalSets[static_cast<size_t>(set - 1)];
  slots.accelerate = p.accelerate;
  slots.brake = p.back;
  slots.handbrake = p.brake;
}

void MobileDriveInput::AssignSteerArrows(int pair) {
  if (pair != kArrowsC && pair != kArrowsD) {
    Warn(engine(), "MobileDriveInput: no such arrow pair", pair);
    return;
  }
  const ArrowPair& a = arrowPairs[static_cast<size_t>(pair - 1)];
  slots.steerLeft = a.left;
  slots.steerRight = a.right;
}

float MobileDriveInput::SteerValue() const {
  // The first active slider decides alone, even when it rests at 0; the arrows are then ignored.
  for (const Slider* s : steeringControls)
    if (s && s->isActiveAndEnabled()) return std::clamp(s->value(), -1.0f, 1.0f);
  return HeldValue(slots.steerRight) - HeldValue(slots.steerLeft);
}

void MobileDriveInput::Update() {
  KitCarController* car = KitCarController::instance;
  // Leaves the inputs untouched, so the handbrake value set by ReleaseControls is not overwritten.
  if (!car || !car->canControl) return;
  car->motorInput = HeldValue(slots.accelerate);
  car->brakeInput = HeldValue(slots.brake);
  car->handbrakeInput = HeldValue(slots.handbrake);
  car->steerInput = SteerValue();
}

void MobileDriveInput::OnCloned(const CloneMap& map) {
  for (Slider*& s : steeringControls) s = map.Map(s);
  for (ArrowPair& a : arrowPairs) {
    a.left = map.Map(a.left);
    a.right = map.Map(a.right);
  }
  for (PedalSet& p : pedalSets) {
    p.accelerate = map.Map(p.accelerate);
    p.back = map.Map(p.back);
    p.brake = map.Map(p.brake);
  }
  // The slots hold their own pointers into the pedal sets and arrow pairs, so remapping those
  // arrays does not update them.
  for (Button** b : {&slots.accelerate, &slots.brake, &slots.handbrake, &slots.steerLeft, &slots.steerRight})
    *b = map.Map(*b);
}

void MobileDriveInput::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace sw
