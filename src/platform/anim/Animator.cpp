/*
 * Keeps parameters and limb goals, and once a frame lets listeners move the goals. LateUpdate puts
 * the goals on the rest poses and then calls the listeners, which use the SetIK methods.
 * EvaluateLimb blends rest pose and goal on demand, so it should be asked after the pass; a goal
 * set outside the pass lasts only until the next one.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

namespace sw {

void Animator::SetFloat(std::string_view name, float value) {
  auto it = floats_.find(name);
  if (it == floats_.end())
    floats_.emplace(std::string(name), value);
  else
    it->second = value;
}

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end())
    bools_.emplace(std::string(name), value);
  else
    it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  limb(goal).positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  limb(goal).rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& worldPosition) {
  limb(goal).goalPosition = worldPosition;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& worldRotation) {
  limb(goal).goalRotation = worldRotation;
}

// Reads the transform at the time of the call, so a bone that moves after the pass also shifts the
// start of EvaluateLimb's blend.
LimbPose Animator::RestPose(AvatarIKGoal goal) const {
  const Transform& rest = limb(goal).bone ? *limb(goal).bone : transform();
  return {rest.position(), rest.rotation()};
}

LimbPose Animator::EvaluateLimb(AvatarIKGoal goal) const {
  const Limb& l = limb(goal);
  LimbPose rest = RestPose(goal);
  // With rest x 2, goal x 6 and weight 0.25 the limb lands at x 3.
  Vec3 position = rest.position + (l.goalPosition - rest.position) * l.positionWeight;  // weight in 0..1
  return {position, Quat::Slerp(rest.rotation, l.goalRotation, l.rotationWeight)};
}

void Animator::LateUpdate() {
  // Listeners are gathered each pass: components come and go on the object between frames.
  listeners_.clear();
  for (const auto& c : gameObject().components())
    if (auto* l = dynamic_cast<AnimatorIKListener*>(c.get()); l && !c->destroyed() && c->enabled())
      listeners_.push_back(l);
  for (int i = 0; i < kAvatarIKGoalCount; ++i) {
    LimbPose rest = RestPose(static_cast<AvatarIKGoal>(i));
    limbs_[static_cast<size_t>(i)].goalPosition = rest.position;
    limbs_[static_cast<size_t>(i)].goalRotation = rest.rotation;
  }
  // Counted before the listeners run, so a pass that is cut short still counts.
  ++ikPasses_;
  for (AnimatorIKListener* l : listeners_) {
    l->OnAnimatorIK(*this);
    if (!isActiveAndEnabled()) break;  // a listener switched the animator off mid-pass
  }
}

void Animator::OnCloned(const CloneMap& map) {
  // The copied pointer still names the source's bone; without this remapping the clone's limbs
  // would rest on the source's.
  for (Limb& l : limbs_)
    if (l.bone) l.bone = &map.Map(&l.bone->gameObject())->transform;
}

}  // namespace sw
