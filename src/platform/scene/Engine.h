// The engine of one run: objects and their components, scenes by name, time, delayed calls,
// routines, and the services components reach (store, input, audio, clock, random, log).
//
// One frame, in order:
//   1. input: key/button edges of this frame
//   2. time: real frame time (capped at Time::kMaximumDeltaTime) scaled by the time scale
//   3. Start of components that have not started yet
//   4. fixed steps due (at most Time::kMaxFixedStepsPerFrame; the rest is dropped), each:
//      physics step, FixedUpdate of every component, trigger and collision callbacks
//   5. Start of components created during the fixed steps
//   6. Update of every component
//   7. due delayed calls (by due time, then by order of scheduling), then due routines
//   8. frame hooks (tweens)
//   9. LateUpdate of every component
//  10. end of frame: objects destroyed during the frame are removed (OnDisable, OnDestroy), a
//      requested scene load happens, the store commits the frame's writes, audio and a fixed
//      clock advance by the real frame time
//  11. render hook: the renderer draws with bodies (and what rides on them) put between their
//      last two physics states for the time it draws (RenderPoseScope), then puts them back
// Within a phase, components are called in the order they were created.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/EventLog.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/system/Clock.h"
#include "platform/system/Random.h"

namespace sw {

class SaveStore;
class AudioDevice;
class RewardedVideoService;
class Engine;

// Builds a scene's objects; runs inside Engine when the scene loads.
using SceneBuilder = std::function<void(Engine&)>;

// The base of systems kept by Engine::System<T>().
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
};

// Physics and other fixed-step systems plug in here.
class FixedStepSystem {
 public:
  virtual ~FixedStepSystem() = default;
  virtual void Step(float dt) = 0;          // before FixedUpdate
  virtual void DeliverEvents() = 0;         // after FixedUpdate: trigger/collision callbacks
  virtual void OnObjectDestroyed(GameObject&) {}
  // Drawing: put what the system moves at its pose `alpha` of the way from before the last step
  // to after it, and later back exactly as it was. Nothing but drawing runs in between.
  virtual void BeginRenderPoses(float /*alpha*/) {}
  virtual void EndRenderPoses() {}
  // Where `t` is drawn this frame, when the system moves it (it is or rides on a body that moved
  // in the last step); false: it is drawn where it is.
  virtual bool RenderPose(const Transform& /*t*/, float /*alpha*/, Vec3& /*position*/,
                          Quat& /*rotation*/) const {
    return false;
  }
};

struct EngineOptions {
  // The services, made by the program and outliving the engine; all required, none owned.
  SaveStore* store = nullptr;
  AudioDevice* audio = nullptr;          // OpenAL, or the silent device for headless runs
  RewardedVideoService* ads = nullptr;
  uint64_t seed = 0;
  bool seeded = false;           // false: seed from the system
  std::optional<LocalDateTime> clock;  // fixed local clock
};

class Engine {
 public:
  explicit Engine(const EngineOptions& options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // ---- services
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  SaveStore& store() { return *store_; }
  Clock& clock() { return clock_; }
  Random& random() { return random_; }
  EventLog& log() { return log_; }
  AudioDevice& audio() { return *audio_; }
  RewardedVideoService& ads() { return *ads_; }

  // The application went to the background (the window lost focus) or came back: the audio
  // pauses and every live, active component hears OnApplicationPause, in creation order.
  // Telling the same state twice does nothing.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return applicationPaused_; }

  // ---- objects
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Copies an object with its children and components (active state included).
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);
  // Active objects only, as players see them.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  void FindObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  // Any object, active or not.
  GameObject* FindIncludingInactive(std::string_view name) const;
  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && !c->destroyed() && c->gameObject().activeInHierarchy()) return t;
    return nullptr;
  }
  // Live components of a class (by name) in creation order.
  void FindComponentsByClass(std::string_view className, std::vector<Component*>& out) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // ---- scenes
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // The registered scene names, sorted.
  std::vector<std::string> RegisteredScenes() const;
  // Takes effect at the end of the current frame; an unknown name is reported and ignored.
  void LoadScene(std::string_view name);
  // Loads at once (start-up, tests). Returns false with the problems in `errors` when the scene
  // is unknown or its bindings do not resolve.
  bool LoadSceneNow(std::string_view name, std::vector<std::string>* errors = nullptr);
  const std::string& activeSceneName() const { return activeScene_; }
  // A scene builder reports content it cannot use (a vehicle missing a part, a bad file); the
  // load then fails with these messages.
  void ReportSceneError(std::string message) { sceneErrors_.push_back(std::move(message)); }
  bool sceneLoadPending() const { return pendingScene_.has_value(); }
  // A scene failed to build during play: the run cannot go on.
  bool failed() const { return failed_; }

  // ---- frame
  void Frame(double realDeltaSeconds);
  void SetFixedStepSystem(FixedStepSystem* system) { fixedSystem_ = system; }
  // The engine keeps the system and destroys it after its objects, which may call into it.
  void AdoptFixedStepSystem(std::unique_ptr<FixedStepSystem> system) {
    ownedFixedSystem_ = std::move(system);
    fixedSystem_ = ownedFixedSystem_.get();
  }
  FixedStepSystem* fixedStepSystem() const { return fixedSystem_; }
  void AddFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }
  // A system that plugs into the engine once (the tweens): made with the engine on first use,
  // kept until the engine goes, after its objects.
  template <class T>
  T& System() {
    auto& slot = systems_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<T>(*this);
    return static_cast<T&>(*slot);
  }
  void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }
  // The world pose `t` is drawn at this frame: for a body and what rides on it, between its last
  // two physics states (Time::interpolationAlpha); otherwise where it is. A camera that follows
  // a body reads this, so that it moves with the body as drawn; game logic reads the transform.
  void RenderPose(const Transform& t, Vec3& position, Quat& rotation) const;
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- used by Component
  void ScheduleInvoke(Component& c, std::string_view op, float delay, float rate);
  void CancelInvoke(const Component& c, std::string_view op);  // empty op: all of c
  bool IsInvoking(const Component& c, std::string_view op) const;
  RoutineId StartRoutine(Component& c, Routine routine);
  void StopRoutine(const Component& c, RoutineId id);
  void StopRoutines(const Component& c);
  size_t pendingInvokeCount() const;
  size_t routineCount() const;

 private:
  friend class GameObject;
  friend class Component;
  friend class RenderPoseScope;

  struct InvokeEntry {
    Component* target;
    const OperationInfo* op;
    double due;
    float rate;  // > 0: repeats
    uint64_t seq;
    bool cancelled;
  };
  struct RoutineEntry {
    Component* owner;
    Routine::Handle handle;
    RoutineId id;
    bool stopped;
  };

  // Lifecycle plumbing.
  static bool Ready(const Component* c);
  void OnComponentAttached(Component& c);
  void AwakeAndEnable(Component& c);
  void NotifyEnabledState(Component& c);
  void OnHierarchyActiveChanged(GameObject& go);
  void RunStarts();
  void RunInvokes();
  void RunRoutines();
  void EndOfFrame(double realDt);
  void EndOfFrameDestroy();
  void DestroyAllRoots(bool keepPersistent);
  void KillComponent(Component& c);
  void UnloadScene();
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();
  GameObject* CloneTree(const GameObject& original, Transform* parent, CloneMap& map);
  bool ResolveAllBindings(const std::vector<Component*>& comps, std::vector<std::string>& errors);

  Time time_;
  Input input_;
  EventLog log_;
  Clock clock_;
  Random random_;
  SaveStore* store_;
  AudioDevice* audio_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;  // outlive the objects
  RewardedVideoService* ads_;
  bool applicationPaused_ = false;
  RoutineClock routineClock_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order
  // Those of components_ whose class has the phase, in the same order.
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> awakeQueue_;  // held while a batch (scene build, copy) runs
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  bool componentsDirty_ = false;
  bool tearingDown_ = false;  // EndOfFrameDestroy is draining
  int batchDepth_ = 0;

  std::vector<InvokeEntry> invokes_;
  uint64_t invokeSeq_ = 0;
  std::vector<RoutineEntry> routines_;
  RoutineId nextRoutineId_ = 1;
  bool runningRoutines_ = false;

  std::unordered_map<std::string, SceneBuilder> scenes_;
  std::string activeScene_;
  std::optional<std::string> pendingScene_;
  std::vector<std::string> sceneErrors_;
  bool failed_ = false;
  bool quitRequested_ = false;
  bool smoothInit_ = false;
  int renderPoseDepth_ = 0;

  FixedStepSystem* fixedSystem_ = nullptr;
  std::unique_ptr<FixedStepSystem> ownedFixedSystem_;
  std::vector<std::function<void()>> frameHooks_;
  std::function<void()> renderHook_;
};

// Held by a renderer while it draws a frame: bodies, and everything under their objects, stand
// at their render poses, and go back to their physics poses bit for bit when it ends. Scopes
// nest; only the outermost one moves anything.
class RenderPoseScope {
 public:
  explicit RenderPoseScope(Engine& engine);
  ~RenderPoseScope();
  RenderPoseScope(const RenderPoseScope&) = delete;
  RenderPoseScope& operator=(const RenderPoseScope&) = delete;

 private:
  Engine& engine_;
};

}  // namespace sw
