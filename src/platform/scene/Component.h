// A behaviour attached to a game object. The engine calls, in this order over its life:
// Awake, OnEnable (each time it becomes active and enabled), Start (once, before its first
// FixedUpdate or Update), then every physics step FixedUpdate and the trigger/collision
// callbacks, every frame Update and LateUpdate; OnDisable when it stops being active and
// enabled, and OnDestroy at the end of the frame in which it or its object was destroyed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Operations.h"
#include "platform/scene/Routine.h"

namespace sw {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;
struct CloneMap;

class Component {
 public:
  Component() = default;
  Component(const Component&) = default;  // Clone() copies fields; the engine resets the rest
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual const TypeInfo& Type() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  bool started() const { return started_; }

  template <class T>
  T* GetComponent() const;

  // Calls one of this class's own operations by name after `seconds` of game time.
  void Invoke(std::string_view operation, float seconds);
  void InvokeRepeating(std::string_view operation, float delay, float rate);
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;

  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Calls a declared operation; false (and no call) when the name is unknown or the argument
  // does not fit.
  bool CallOperation(std::string_view operation, const OpArg& arg = {});

  // Lifecycle; see the comment at the top.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The application went to the background (true) or came back (false); see Engine.
  virtual void OnApplicationPause(bool /*paused*/) {}

  // After a copy from a template: point references into the template at the copies.
  virtual void OnCloned(const CloneMap& /*map*/) {}
  // When its scene is built (or its object copied at run time): resolve operations bound by
  // name, appending a message per unresolved one.
  virtual void ResolveBindings(std::vector<std::string>& /*errors*/) {}

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledNotified_ = false;  // OnEnable was called and OnDisable not yet
  bool started_ = false;
  bool destroyed_ = false;
  bool inStartQueue_ = false;
};

}  // namespace sw
