// An animator: named float and bool parameters that game code feeds, and an inverse-kinematics
// pass that pins four limbs (hands and feet) to goals. It plays no clips; the renderer turns the
// parameters into a pose later and asks EvaluateLimb where each limb ends up.
//
// The IK pass runs in the Animator's LateUpdate, so once per frame after every Update, the delayed
// calls, the routines and the tweens, in the Animator's place among the LateUpdates (creation
// order). It calls OnAnimatorIK of every component on the Animator's own object that implements
// AnimatorIKListener, in their order on the object. A disabled Animator (or one on an inactive
// object) runs no pass. Each pass starts with every goal on its limb's rest pose, so a limb whose
// goal no listener sets this frame follows the animation whatever its weight; weights keep their
// values from frame to frame until set again.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/input/Input.h"  // StringHash
#include "platform/scene/Engine.h"

namespace sw {

class Animator;

enum class AvatarIKGoal : uint8_t { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int kAvatarIKGoalCount = 4;

// Mix into a component that sits on an Animator's object to be called in its IK pass.
class AnimatorIKListener {
 public:
  virtual void OnAnimatorIK(Animator& animator) = 0;

 protected:
  ~AnimatorIKListener() = default;
};

struct LimbPose {
  Vec3 position;
  Quat rotation;
};

class Animator : public Component {
  SW_COMPONENT(Animator)
 public:
  // Parameters: an unknown name reads as 0 / false; setting one creates it. Floats and bools
  // live apart, so a float and a bool may share a name.
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
  bool HasBool(std::string_view name) const { return bools_.find(name) != bools_.end(); }

  // Limb goals, in world space; set them in the IK pass. Weights are held to 0..1.
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  void SetIKPosition(AvatarIKGoal goal, const Vec3& worldPosition);
  void SetIKRotation(AvatarIKGoal goal, const Quat& worldRotation);
  float GetIKPositionWeight(AvatarIKGoal goal) const { return limb(goal).positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return limb(goal).rotationWeight; }
  Vec3 GetIKPosition(AvatarIKGoal goal) const { return limb(goal).goalPosition; }
  Quat GetIKRotation(AvatarIKGoal goal) const { return limb(goal).goalRotation; }

  // The limb's animated rest pose comes from its bone (hand, foot); a limb without a bone rests
  // at the Animator's own object.
  void SetLimbBone(AvatarIKGoal goal, Transform* bone) { limb(goal).bone = bone; }
  Transform* limbBone(AvatarIKGoal goal) const { return limb(goal).bone; }
  LimbPose RestPose(AvatarIKGoal goal) const;
  // Where the limb ends up: rest pose blended towards the goal by the weights.
  LimbPose EvaluateLimb(AvatarIKGoal goal) const;

  // Number of IK passes run so far (tests, the renderer's "has a pose" check).
  int ikPassCount() const { return ikPasses_; }

  void LateUpdate() override;
  void OnCloned(const CloneMap& map) override;

 private:
  struct Limb {
    float positionWeight = 0;
    float rotationWeight = 0;
    Vec3 goalPosition;
    Quat goalRotation;
    Transform* bone = nullptr;
  };
  Limb& limb(AvatarIKGoal g) { return limbs_[static_cast<size_t>(g)]; }
  const Limb& limb(AvatarIKGoal g) const { return limbs_[static_cast<size_t>(g)]; }

  std::unordered_map<std::string, float, StringHash, std::equal_to<>> floats_;
  std::unordered_map<std::string, bool, StringHash, std::equal_to<>> bools_;
  std::array<Limb, kAvatarIKGoalCount> limbs_{};
  std::vector<AnimatorIKListener*> listeners_;  // reused by each pass
  int ikPasses_ = 0;
};

}  // namespace sw
