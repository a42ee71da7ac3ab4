/*
 * Builds tweens from named arguments, attaches them as components to the object they change, and
 * runs them from a per-frame hook. A maker adds the component, then Read turns the arguments into
 * fields; while enabled, the tween stays in TweenSystem's list. Its Tick waits out the delay,
 * calls Begin once to fix start, end and duration, then has Apply write the eased value until the
 * time share reaches 1. Callbacks run in the middle of these steps and may stop the tween or make
 * others, so Tick tests done_ and destroyed() again after Begin and Apply.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace sw {

namespace {

constexpr float kPi = 3.14159265f;

// Folds only ASCII A to Z, so the result does not depend on the locale; other bytes must match
// exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

struct EaseName {
  const char* name;
  EaseType type;
};
// A new EaseType needs a row here as well as a case in Ease; without the row, its name in scene
// data is reported as unknown.
constexpr EaseName kEaseNames[] = {
    {"linear", EaseType::Linear},           {"spring", EaseType::Spring},
    {"easeInQuad", EaseType::EaseInQuad},   {"easeOutQuad", EaseType::EaseOutQuad},
    {"easeInOutQuad", EaseType::EaseInOutQuad}, {"easeInCubic", EaseType::EaseInCubic},
    {"easeOutCubic", EaseType::EaseOutCubic}, {"easeInOutCubic", EaseType::EaseInOutCubic},
    {"easeInSine", EaseType::EaseInSine},   {"easeOutSine", EaseType::EaseOutSine},
    {"easeInOutSine", EaseType::EaseInOutSine}, {"easeInExpo", EaseType::EaseInExpo},
    {"easeOutExpo", EaseType::EaseOutExpo}, {"easeInOutExpo", EaseType::EaseInOutExpo},
    {"easeOutBack", EaseType::EaseOutBack}, {"easeOutBounce", EaseType::EaseOutBounce},
};

// Four parabolas that meet at 1, since n is d squared: the first reaches 1 at t = 1/2.75 (0.364),
// and the later ones dip to 0.75, 0.9375 and 0.984375. The comma expressions first shift t to the
// middle of the arc, then give its height.
float Bounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return (t -= 1.5f / d, n * t * t + 0.75f);
  if (t < 2.5f / d) return (t -= 2.25f / d, n * t * t + 0.9375f);
  return (t -= 2.625f / d, n * t * t + 0.984375f);
}

// With duplicate names the first one wins. The pointer refers into `args`, so it lasts only as
// long as they do.
const TweenValue* Find(const TweenArgs& args, std::string_view name) {
  for (const auto& [key, value] : args)
    if (SameName(key, name)) return &value;
  return nullptr;
}

// Used only for the warning about unknown names. An argument newly read in Read must be listed
// here too, or it is reported as ignored although it works.
constexpr const char* kKnown[] = {"x", "y", "z", "position", "scale", "islocal", "from", "to", "time", "speed",
                                  "delay", "easetype", "onstart", "onupdate", "oncomplete", "onstarttarget",
                                  "onupdatetarget", "oncompletetarget"};

}  // namespace

// The two guards make the ends exact, which some curves are not by themselves: at t = 1 the spring
// formula gives about 1.0025, and at t = 0 easeInExpo gives 2^-10.
float Ease(EaseType type, float t) {
  if (!(t > 0)) return 0;  // NaN too
  if (t >= 1) return 1;
  switch (type) {
    case EaseType::Linear: return t;
    case EaseType::Spring: return 1 - std::exp(-6 * t) * std::cos(3 * kPi * t);  // overshoots, settles
    case EaseType::EaseInQuad: return t * t;
    case EaseType::EaseOutQuad: return t * (2 - t);
    case EaseType::EaseInOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case EaseType::EaseInCubic: return t * t * t;
    case EaseType::EaseOutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case EaseType::EaseInOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case EaseType::EaseInSine: return 1 - std::cos(t * kPi / 2);
    case EaseType::EaseOutSine: return std::sin(t * kPi / 2);
    case EaseType::EaseInOutSine: return 0.5f * (1 - std::cos(t * kPi));
    case EaseType::EaseInExpo: return std::exp2(10 * (t - 1));
    case EaseType::EaseOutExpo: return 1 - std::exp2(-10 * t);
    // Each half is a full curve squeezed into half the time and height: t = 0.25 gives 0.5 * 2^-5
    // = 0.0156, and at t = 0.5 the second half starts from 0, giving exactly 0.5.
    case EaseType::EaseInOutExpo:
      return t < 0.5f ? 0.5f * Ease(EaseType::EaseInExpo, 2 * t) : 0.5f + 0.5f * Ease(EaseType::EaseOutExpo, 2 * t - 1);
    // With u running from -1 to 0, the curve passes 1 before settling: t = 0.5 already gives about
    // 1.088.
    case EaseType::EaseOutBack: {
      constexpr float s = 1.70158f;
      const float u = t - 1;
      return 1 + u * u * ((s + 1) * u + s);
    }
    case EaseType::EaseOutBounce: return Bounce(t);
  }
  // Reached only by a value that is no enumerator, which then runs linearly.
  return t;
}

// `out` is written only on a match; Read relies on this to keep its default ease after an unknown
// name.
bool EaseFromName(std::string_view name, EaseType& out) {
  for (const EaseName& e : kEaseNames)
    if (SameName(name, e.name)) {
      out = e.type;
      return true;
    }
  return false;
}

// ---- making

Tween* Tween::MoveTo(GameObject& target, const TweenArgs& args) { return Make(TweenKind::MoveTo, target, args); }
Tween* Tween::ScaleTo(GameObject& target, const TweenArgs& args) { return Make(TweenKind::ScaleTo, target, args); }
Tween* Tween::ValueTo(GameObject& target, const TweenArgs& args) { return Make(TweenKind::ValueTo, target, args); }

Tween* Tween::ScaleFrom(GameObject& target, const TweenArgs& args) {
  // It jumps to where it starts at once (also during the delay) and grows back to its scale.
  const Vec3 original = target.transform.localScale;
  Tween* t = Make(TweenKind::ScaleFrom, target, args);
  // The end is set here, not in Begin, because the lines below overwrite the scale it is taken
  // from. An axis not given stays at its original value and so does not move.
  t->end_ = original;
  if (t->axis_[0]) target.transform.localScale.x = t->goal_.x;
  if (t->axis_[1]) target.transform.localScale.y = t->goal_.y;
  if (t->axis_[2]) target.transform.localScale.z = t->goal_.z;
  return t;
}

// The component is added before the arguments are read because Warn needs its engine and game
// object.
Tween* Tween::Make(TweenKind kind, GameObject& target, const TweenArgs& args) {
  Tween* t = target.AddComponent<Tween>();
  t->kind_ = kind;
  t->Read(args);
  return t;
}

// done_ is set along with the destroy request, so a tween stopped from inside its own callback
// leaves Tick at the next test, with no completion call.
void Tween::Stop(GameObject& target) {
  for (const auto& c : target.components())
    if (auto* t = dynamic_cast<Tween*>(c.get()); t && !t->destroyed()) {
      t->done_ = true;
      t->engine().Destroy(t);
    }
}

int Tween::Count(const GameObject& target) {
  int n = 0;
  for (const auto& c : target.components())
    if (auto* t = dynamic_cast<Tween*>(c.get()); t && !t->destroyed() && !t->done_) ++n;
  return n;
}

void Tween::Warn(const std::string& what) {
  engine().log().WarnOnce("tween: " + what, "tween on " + gameObject().Path() + ": " + what);
}

void Tween::Read(const TweenArgs& args) {
  for (const auto& [key, value] : args) {
    bool known = false;
    for (const char* k : kKnown) known = known || SameName(key, k);
    if (!known) Warn("unknown argument \"" + key + "\" (ignored)");
  }
  // Returns true only when it has written `out`; a missing or rejected argument leaves the default
  // in place.
  auto number = [&](const char* name, auto& out) {
    const TweenValue* v = Find(args, name);
    if (!v) return false;
    const double* d = std::get_if<double>(&v->v);
    if (!d || !std::isfinite(*d)) {
      Warn(std::string("\"") + name + "\" must be a finite number (ignored)");
      return false;
    }
    out = static_cast<std::remove_reference_t<decltype(out)>>(*d);
    return true;
  };
  auto name = [&](const char* key, std::string& out) {
    const TweenValue* v = Find(args, key);
    if (!v) return;
    if (const std::string* s = std::get_if<std::string>(&v->v)) out = *s;
    else Warn(std::string("\"") + key + "\" must be an operation name (ignored)");
  };
  auto object = [&](const char* key, GameObject*& out) {
    const TweenValue* v = Find(args, key);
    if (!v) return;
    if (GameObject* const* g = std::get_if<GameObject*>(&v->v)) out = *g;
    else Warn(std::string("\"") + key + "\" must be an object (ignored)");
  };

  number("time", time_);
  number("speed", speed_);
  number("delay", delay_);
  // A time of 0 is allowed and finishes on the first tick after the delay. A speed of 0 means that
  // none is set, so time_ counts.
  time_ = std::max(time_, 0.0f);
  delay_ = std::max(delay_, 0.0f);
  if (speed_ < 0) speed_ = 0;
  // Numbers are not taken as flags: {"islocal", 1} is stored as a double and only causes the
  // warning.
  if (const TweenValue* v = Find(args, "islocal")) {
    if (const bool* b = std::get_if<bool>(&v->v)) local_ = *b;
    else Warn("\"islocal\" must be true or false (ignored)");
  }
  if (const TweenValue* v = Find(args, "easetype")) {
    if (const EaseType* e = std::get_if<EaseType>(&v->v)) ease_ = *e;
    else if (const std::string* s = std::get_if<std::string>(&v->v); s && EaseFromName(*s, ease_)) {
    } else {
      Warn("unknown \"easetype\" (easeOutExpo used)");
    }
  }
  // The goal: a whole vector ("position" or "scale"), then single axes over it.
  const char* whole = kind_ == TweenKind::MoveTo ? "position" : "scale";
  // A single number sets all three axes for the scale kinds, so {"scale", 2} means (2, 2, 2); a
  // MoveTo position has to be a Vec3.
  if (kind_ != TweenKind::ValueTo) {
    if (const TweenValue* v = Find(args, whole)) {
      if (const Vec3* p = std::get_if<Vec3>(&v->v)) {
        goal_ = *p;
        axis_[0] = axis_[1] = axis_[2] = true;
      } else if (const double* d = std::get_if<double>(&v->v); d && kind_ != TweenKind::MoveTo && std::isfinite(*d)) {
        goal_ = {static_cast<float>(*d), static_cast<float>(*d), static_cast<float>(*d)};
        axis_[0] = axis_[1] = axis_[2] = true;
      } else {
        Warn(std::string("\"") + whole + "\" must be a vector (ignored)");
      }
    }
    // number() must stand on the left of ||: the other way round, an axis already set by the whole
    // vector would skip the call and its single value would be lost.
    axis_[0] = number("x", goal_.x) || axis_[0];
    axis_[1] = number("y", goal_.y) || axis_[1];
    axis_[2] = number("z", goal_.z) || axis_[2];
  } else {
    number("from", from_);
    number("to", to_);
  }
  name("onstart", onStart_);
  name("onupdate", onUpdate_);
  name("oncomplete", onComplete_);
  object("onstarttarget", onStartTarget_);
  object("onupdatetarget", onUpdateTarget_);
  object("oncompletetarget", onCompleteTarget_);
}

// ---- running

void Tween::OnEnable() {
  // Without this, the first tick after a pause would add the whole pause to elapsed_ and make the
  // tween jump.
  last_ = engine().time().time();  // time spent inactive does not count
  engine().System<TweenSystem>().Add(this);
}

void Tween::OnDisable() { engine().System<TweenSystem>().Remove(this); }

// Sends the callback targets through the clone map, so that a copy calls the objects that belong
// to it.
void Tween::OnCloned(const CloneMap& map) {
  onStartTarget_ = map.Map(onStartTarget_);
  onUpdateTarget_ = map.Map(onUpdateTarget_);
  onCompleteTarget_ = map.Map(onCompleteTarget_);
}

// Runs once, when the delay is over, so MoveTo and ScaleTo start from where the object is then,
// not from where it was when the tween was made.
void Tween::Begin() {
  started_ = true;
  Transform& tr = transform();
  switch (kind_) {
    case TweenKind::MoveTo: {
      start_ = local_ ? tr.localPosition : tr.position();
      // The end starts as a copy of the start and only given axes are replaced: from (3, 5, 0)
      // with just x = 0, the end is (0, 5, 0).
      end_ = start_;
      break;
    }
    case TweenKind::ScaleTo:
      start_ = end_ = tr.localScale;
      break;
    case TweenKind::ScaleFrom:
      start_ = tr.localScale;  // where it was put when made; end_ is the scale it had then
      break;
    case TweenKind::ValueTo:
      break;
  }
  if (kind_ == TweenKind::MoveTo || kind_ == TweenKind::ScaleTo) {
    if (axis_[0]) end_.x = goal_.x;
    if (axis_[1]) end_.y = goal_.y;
    if (axis_[2]) end_.z = goal_.z;
  }
  // A speed overrides the time, and can do so only now that both ends are known: from 0 to 250 at
  // 500 units per second takes 0.5 s. A distance of 0 gives time 0, so the tween completes in this
  // tick.
  if (speed_ > 0) {
    const double distance = kind_ == TweenKind::ValueTo ? std::fabs(to_ - from_) : (end_ - start_).Length();
    time_ = static_cast<float>(distance / speed_);
  }
  // The newest tween of a kind owns the value.
  for (const auto& c : gameObject().components())
    if (auto* other = dynamic_cast<Tween*>(c.get());
        other && other != this && !other->destroyed() && other->started_ && other->kind_ == kind_) {
      // Only started tweens are stopped. One still waiting out its delay survives and takes over
      // when it begins itself.
      other->done_ = true;
      engine().Destroy(other);
    }
  if (!onStart_.empty()) Call(onStart_, onStartTarget_, nullptr);
}

void Tween::Apply(float share) {
  const float e = Ease(ease_, share);
  Transform& tr = transform();
  if (kind_ == TweenKind::ValueTo) {
    // The last step uses the goal itself rather than the formula, whose rounding could miss it
    // slightly; the Vec3 case below does the same.
    const double value = share >= 1 ? to_ : from_ + (to_ - from_) * e;
    if (!onUpdate_.empty()) {
      const OpArg arg = static_cast<float>(value);
      Call(onUpdate_, onUpdateTarget_, &arg);
    }
    return;
  }
  const Vec3 at = share >= 1 ? end_ : start_ + (end_ - start_) * e;
  if (kind_ == TweenKind::MoveTo) {
    if (local_) tr.localPosition = at;
    else tr.SetPosition(at);
  } else {
    tr.localScale = at;
  }
  // Called after the transform is written, so the callback sees this frame's position or scale.
  if (!onUpdate_.empty()) Call(onUpdate_, onUpdateTarget_, nullptr);
}

void Tween::Tick() {
  if (done_ || destroyed()) return;
  const double now = engine().time().time();
  elapsed_ += static_cast<float>(now - last_);
  last_ = now;
  if (!started_) {
    if (elapsed_ < delay_) return;
    // The time past the delay is kept: with a delay of 1.3 and 1.35 elapsed, the tween starts 0.05
    // s in, so its end does not slip with the frame length.
    elapsed_ -= delay_;
    Begin();
    if (done_ || destroyed()) return;  // its start callback stopped it
  }
  // Testing time_ first avoids dividing by 0. The share may pass 1 on the last frame, so it is
  // clamped for Apply but compared unclamped below.
  const float share = time_ > 0 ? elapsed_ / time_ : 1.0f;
  Apply(std::min(share, 1.0f));
  if (share < 1 || done_ || destroyed()) return;
  // Set before the callback, so Count called from oncomplete no longer includes this tween.
  done_ = true;
  if (!onComplete_.empty()) Call(onComplete_, onCompleteTarget_, nullptr);
  engine().Destroy(this);
}

// Calls `op` on every live component of the target that declares it, fitting the argument to each
// one's declared type. A null target means the tweened object, and a null `arg` means there is no
// value to pass.
void Tween::Call(const std::string& op, GameObject* target, const OpArg* arg) {
  GameObject* to = target ? target : &gameObject();
  if (to->destroyed()) return;
  bool found = false;
  // By index: a callback may add components (another tween) to the object, which may move the
  // list; the ones added are not called. Components are only removed at the end of a frame.
  const size_t count = to->components().size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = to->components()[i].get();
    // A component destroyed earlier in the frame is still in the list and must not be called.
    if (c->destroyed()) continue;
    const OperationInfo* info = c->Type().Find(op);
    if (!info) continue;
    // Set before the argument is checked, so a mismatch gives its own warning and not the one
    // about a missing operation.
    found = true;
    OpArg given = arg ? *arg : OpArg{};
    OpArg converted;
    if (info->argType == ArgType::Int && ArgTypeOf(given) == ArgType::Float) {
      // Counting callbacks take whole numbers: the value truncated, reaching `to` at the end. A
      // count near the 32-bit limit is a float past it (2147483647 is 2^31 as a float): held at
      // the limit, never converted past it, which is undefined and shows a negative count.
      const float value = std::get<float>(given);
      constexpr float kLimit = 2147483648.0f;  // 2^31
      converted = std::isnan(value)    ? 0
                  : value >= kLimit    ? std::numeric_limits<int32_t>::max()
                  : value <= -kLimit   ? std::numeric_limits<int32_t>::min()
                                       : static_cast<int32_t>(value);
    } else if (!arg && info->argType != ArgType::None) {
      Warn("\"" + op + "\" takes an argument; the tween gives none (not called)");
      continue;
    } else if (arg && info->argType == ArgType::None) {
      // An operation without a parameter may still serve as ValueTo's onupdate; the value is
      // dropped.
      converted = OpArg{};
    } else if (!ConvertArg(given, info->argType, converted)) {
      Warn("\"" + op + "\" takes another kind of argument (not called)");
      continue;
    }
    info->call(*c, converted);
  }
  if (!found) Warn("no component of " + to->Path() + " declares \"" + op + "\"");
}

// ---- the system

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {
  tweens_.reserve(64);
  ticking_.reserve(64);
  engine_.AddFrameHook([this] { Tick(); });
}

// The entry in ticking_ is nulled, not erased, because Tick may be walking that list: erasing
// would shift its elements, and leaving the pointer could let a removed tween be ticked.
void TweenSystem::Remove(Tween* t) {
  std::erase(tweens_, t);
  std::replace(ticking_.begin(), ticking_.end(), t, static_cast<Tween*>(nullptr));
}

void TweenSystem::Tick() {
  // Walks a copy because callbacks can add to or remove from tweens_ meanwhile. A tween added
  // during the walk gets its first tick next frame.
  ticking_ = tweens_;
  for (Tween* t : ticking_)
    if (t) t->Tick();
}

}  // namespace sw
