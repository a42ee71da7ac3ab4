// The tweening service: move-to, scale-to, scale-from and value-to tweens described by named
// arguments, calling operations back by name when they start, update and complete.
//
//   Tween::MoveTo(*title, {{"x", 0}, {"islocal", true}, {"time", 0.5f}, {"delay", 1.3f},
//                          {"onstart", "Arrow"}, {"onstarttarget", self}, {"easetype", "linear"}});
//   Tween::ValueTo(*owner, {{"from", 0}, {"to", 250}, {"time", 0.5f}, {"onupdate", "TotalC"},
//                           {"easetype", EaseType::EaseOutQuad}});
//
// Arguments (names matched without regard to case, so "Scale" and "scale" are one):
//   "x" "y" "z"           MoveTo, ScaleTo: one axis of the goal; axes not given keep their value
//   "position"            MoveTo: the whole goal (a Vec3)
//   "scale"               ScaleTo: the goal; ScaleFrom: where it starts (a Vec3, or a number for all
//                         three axes)
//   "islocal"             MoveTo: local position instead of world (default false)
//   "from" "to"           ValueTo: the numbers between which the value runs
//   "time"                seconds of game time (default 1); "speed" instead: units per second
//   "delay"               seconds of game time before it starts (default 0)
//   "easetype"            a name ("linear", "spring", "easeOutQuad", ...) or an EaseType
//                         (default easeOutExpo)
//   "onstart" "onupdate" "oncomplete"   operation names, called on every component of the
//                         target object that declares them; ValueTo's onupdate gets the value
//   "onstarttarget" "onupdatetarget" "oncompletetarget"   the object (default: the tweened one)
// A tween counts game time, so a time scale of 0 holds it. It belongs to its object: it waits
// while the object is inactive and goes with it. When a tween starts, an older running tween of
// the same kind on the object stops, so two never fight over a value. Unknown argument names,
// wrong types, unknown ease names and callbacks no component declares are logged once each and
// otherwise ignored.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/scene/Engine.h"

namespace sw {

enum class EaseType : uint8_t {
  Linear, Spring,
  EaseInQuad, EaseOutQuad, EaseInOutQuad,
  EaseInCubic, EaseOutCubic, EaseInOutCubic,
  EaseInSine, EaseOutSine, EaseInOutSine,
  EaseInExpo, EaseOutExpo, EaseInOutExpo,
  EaseOutBack, EaseOutBounce,
};

// The eased share of the way at time share t (0..1): 0 at 0 and 1 at 1; spring and back
// overshoot on the way.
float Ease(EaseType type, float t);
// The ease of a name as written in scene data ("easeOutQuad"), matched without regard to case.
bool EaseFromName(std::string_view name, EaseType& out);

struct TweenValue {
  std::variant<double, bool, Vec3, std::string, GameObject*, EaseType> v;
  TweenValue(int x) : v(static_cast<double>(x)) {}
  TweenValue(float x) : v(static_cast<double>(x)) {}
  TweenValue(double x) : v(x) {}
  TweenValue(bool x) : v(x) {}
  TweenValue(const Vec3& x) : v(x) {}
  TweenValue(const char* x) : v(std::string(x)) {}
  TweenValue(std::string x) : v(std::move(x)) {}
  TweenValue(GameObject* x) : v(x) {}
  TweenValue(EaseType x) : v(x) {}
};

using TweenArgs = std::vector<std::pair<std::string, TweenValue>>;

enum class TweenKind : uint8_t { MoveTo, ScaleTo, ScaleFrom, ValueTo };

// One running tween, as a component of the tweened object.
class Tween : public Component {
  SW_COMPONENT(Tween)
 public:
  static Tween* MoveTo(GameObject& target, const TweenArgs& args);
  static Tween* ScaleTo(GameObject& target, const TweenArgs& args);
  static Tween* ScaleFrom(GameObject& target, const TweenArgs& args);
  static Tween* ValueTo(GameObject& target, const TweenArgs& args);
  // Removes every tween of the object (they stop where they are, without completing).
  static void Stop(GameObject& target);
  // How many tweens the object has, running or waiting.
  static int Count(const GameObject& target);

  TweenKind kind() const { return kind_; }
  bool running() const { return started_; }

  // Moved on by the tween system once a frame (the engine's tween phase), by the game time
  // passed since its last move.
  void Tick();
  void OnEnable() override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  static Tween* Make(TweenKind kind, GameObject& target, const TweenArgs& args);
  void Read(const TweenArgs& args);
  void Begin();
  void Apply(float share);
  void Call(const std::string& op, GameObject* target, const OpArg* arg);
  void Warn(const std::string& what);

  TweenKind kind_ = TweenKind::MoveTo;
  EaseType ease_ = EaseType::EaseOutExpo;
  float time_ = 1, delay_ = 0, speed_ = 0, elapsed_ = 0;
  double last_ = 0;  // game time of the last move
  bool started_ = false, local_ = false, done_ = false;
  // Goal axes given (x, y, z) and the values.
  bool axis_[3] = {false, false, false};
  Vec3 goal_, start_, end_;
  double from_ = 0, to_ = 0;
  std::string onStart_, onUpdate_, onComplete_;
  GameObject* onStartTarget_ = nullptr;
  GameObject* onUpdateTarget_ = nullptr;
  GameObject* onCompleteTarget_ = nullptr;
};

// Drives every enabled tween of an engine, in the order they were made.
class TweenSystem : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);
  void Add(Tween* t) { tweens_.push_back(t); }
  void Remove(Tween* t);

 private:
  void Tick();
  Engine& engine_;
  std::vector<Tween*> tweens_;
  std::vector<Tween*> ticking_;  // this frame's, so tweens made or stopped by callbacks are safe
};

}  // namespace sw
