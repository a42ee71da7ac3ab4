/*
 * Owns the game objects and drives them through a frame: input, time, starts, fixed steps,
 * updates, delayed calls, routines, hooks, late updates, end of frame, render. Components are
 * owned by their objects; the engine keeps plain pointers to them in per-callback lists.
 * Destroying only marks and queues; the end of the frame runs the teardown callbacks, drops those
 * pointers and then frees. A requested scene load waits for that same point. Callbacks may create,
 * destroy or start things at any moment, so loops go by index and flags are set before the
 * callback they guard.
 */
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/scene/Assert.h"
#include "platform/store/SaveStore.h"

namespace sw {

namespace {
// Slack for comparing summed times: without it a call whose due time rounding left just above the
// clock would wait one more frame.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

// Asked again before each callback, because an earlier one in the same pass may have disabled or
// destroyed this component. Requiring started_ keeps Update from reaching a component made in
// mid-pass before its Start.
bool Engine::Ready(const Component* c) {
  return c->started_ && !c->destroyed_ && c->enabled_ && c->gameObject_->activeInHierarchy();
}

void Time::SetTimeScale(float scale) {
  // NaN, infinite and negative scales leave the old one in place. Zero is allowed: game time
  // stands still while unscaled time goes on.
  if (std::isfinite(scale) && scale >= 0) timeScale_ = scale;
}

Engine::Engine(const EngineOptions& options) : store_(options.store), audio_(options.audio), ads_(options.ads) {
  SW_ASSERT(store_ != nullptr, "the engine needs a store (EngineOptions::store)");
  SW_ASSERT(audio_ != nullptr, "the engine needs an audio device (EngineOptions::audio; the silent one for headless runs)");
  SW_ASSERT(ads_ != nullptr, "the engine needs a rewarded-video service (EngineOptions::ads)");
  if (options.seeded) random_.Seed(options.seed);
  if (options.clock) clock_.Fix(*options.clock);
  // Capacity up front so that frames of a steady scene do not allocate.
  startQueue_.reserve(256);
  invokes_.reserve(64);
  routines_.reserve(64);
}

Engine::~Engine() {
  // Every object is destroyed as at a scene unload (OnDisable, OnDestroy), so components that
  // publish a static instance let go of it.
  DestroyAllRoots(false);
  // Routine frames go before the objects, so that locals still held in a frame are destroyed while
  // what they may point at exists.
  for (auto& r : routines_) r.handle.destroy();
  routines_.clear();
  objects_.clear();
  fixedSystem_ = nullptr;
  ownedFixedSystem_.reset();
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* raw = go.get();
  // The list owns the object by pointer, so the raw pointer stays valid when the list grows.
  objects_.push_back(std::move(go));
  if (parent) raw->transform.SetParent(parent, false);
  return raw;
}

void Engine::OnComponentAttached(Component& c) {
  // A clone copies these flags from its template; without the reset, a copy of a started component
  // would never get its own Awake or Start.
  c.awoken_ = c.enabledNotified_ = c.started_ = c.destroyed_ = c.inStartQueue_ = false;
  components_.push_back(&c);
  const TypeInfo& type = c.Type();
  if (type.hasFixedUpdate) fixedUpdaters_.push_back(&c);
  if (type.hasUpdate) updaters_.push_back(&c);
  if (type.hasLateUpdate) lateUpdaters_.push_back(&c);
  // In a batch, Awake waits until the whole tree or scene has been built; outside one it runs at
  // once.
  if (batchDepth_ > 0) awakeQueue_.push_back(&c);
  else AwakeAndEnable(c);
}

void Engine::AwakeAndEnable(Component& c) {
  // On an inactive object nothing happens yet: Awake comes when the object is activated, through
  // NotifyEnabledState.
  if (c.destroyed_ || !c.gameObject_->activeInHierarchy()) return;
  if (!c.awoken_) {
    // Set before the call, so that an Awake which changes the enabled state does not lead back
    // into Awake.
    c.awoken_ = true;
    c.Awake();
  }
  NotifyEnabledState(c);
}

// Compares what the component should have been told with what it was told last, and calls back
// only on a difference. Repeated calls are therefore harmless, and OnEnable and OnDisable
// alternate.
void Engine::NotifyEnabledState(Component& c) {
  bool active = !c.destroyed_ && c.gameObject_->activeInHierarchy();
  // Awake depends on the object being active, not on the component being enabled: a disabled one
  // still wakes, then stops short of OnEnable.
  if (active && !c.awoken_) {
    if (batchDepth_ == 0) AwakeAndEnable(c);  // in a batch, the awake queue will get to it
    return;
  }
  bool should = active && c.enabled_;
  if (should && !c.enabledNotified_) {
    // Set before the callback: if OnEnable disables its own component, the nested call sees true
    // and delivers the matching OnDisable. The component may still enter the start queue below,
    // where RunStarts passes over it.
    c.enabledNotified_ = true;
    c.OnEnable();
    if (!c.started_ && !c.inStartQueue_ && !c.destroyed_) {
      c.inStartQueue_ = true;
      startQueue_.push_back(&c);
    }
  } else if (!should && c.enabledNotified_) {
    c.enabledNotified_ = false;
    c.OnDisable();
  }
}

void Engine::OnHierarchyActiveChanged(GameObject& go) {
  // By index with the size read anew, since a callback may attach components to this object. Its
  // routines are stopped for good: activating the object again does not resume them.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (!go.activeInHierarchy()) StopRoutines(c);  // routines end when their object goes inactive
    NotifyEnabledState(c);
  }
}

void Engine::EndBatch() {
  SW_ASSERT(batchDepth_ > 0, "unbalanced batch");
  // Only the outermost batch wakes anything. The depth is 0 during the loop, so a component
  // attached directly by an Awake wakes on the spot. An Instantiate in an Awake ends its own batch
  // here: the inner pass walks the whole queue, where those already awake are not woken twice, and
  // clears it, which also ends the outer loop.
  if (--batchDepth_ > 0) return;
  // Awake may create more components; they join the queue and are handled in this loop.
  for (size_t i = 0; i < awakeQueue_.size(); ++i) AwakeAndEnable(*awakeQueue_[i]);
  awakeQueue_.clear();
}

// Copies an object, its components, then its children, noting each original and its copy in the
// map. References are not redirected here, because the target of one may not have been copied yet.
GameObject* Engine::CloneTree(const GameObject& original, Transform* parent, CloneMap& map) {
  GameObject* go = CreateObject(original.name, parent);
  go->tag = original.tag;
  go->transform.localPosition = original.transform.localPosition;
  go->transform.localRotation = original.transform.localRotation;
  go->transform.localScale = original.transform.localScale;
  go->SetActive(original.activeSelf());
  map.objects[&original] = go;
  for (const auto& c : original.components_) {
    if (c->destroyed_) continue;
    std::unique_ptr<Component> copy = c->Clone();
    Component* raw = copy.get();
    go->Attach(std::move(copy));
    map.components[c.get()] = raw;
  }
  for (Transform* child : original.transform.children())
    if (!child->gameObject().destroyed()) CloneTree(child->gameObject(), &go->transform, map);
  return go;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
  // The batch holds back every Awake until OnCloned has redirected the references and the bindings
  // are resolved, so no Awake sees a pointer into the template.
  BeginBatch();
  size_t first = components_.size();
  CloneMap map;
  GameObject* root = CloneTree(original, parent, map);
  for (auto& [from, to] : map.components) to->OnCloned(map);
  // Components are appended as they attach, so those from `first` on are the new ones. The list is
  // copied because resolving may attach more and move the original.
  std::vector<Component*> created(components_.begin() + static_cast<std::ptrdiff_t>(first), components_.end());
  std::vector<std::string> errors;
  // An unresolved binding is logged, but the copy is still woken and returned.
  if (!ResolveAllBindings(created, errors)) {
    for (const auto& e : errors) log_.Error("copy of " + original.Path() + ": " + e);
  }
  EndBatch();
  return root;
}

void Engine::Destroy(GameObject* object) {
  // Null and an object already marked are ignored, so nothing is queued twice by repeated calls.
  if (!object || object->destroyed_) return;
  // Marked now (no more callbacks, not found), removed at the end of the frame.
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroyed_ = true;
    for (auto& c : g->components_) c->destroyed_ = true;
    for (Transform* t : g->transform.children()) stack.push_back(&t->gameObject());
  }
  // Only the top object is queued; teardown reaches the rest by walking its children.
  destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  // Update and the like stop from here on, but OnDisable and OnDestroy come at the end of the
  // frame.
  component->destroyed_ = true;
  componentDestroyQueue_.push_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The mark goes on the root because a scene unload looks only at roots. Keeping one child thus
  // keeps its whole tree.
  object->transform.root()->gameObject().keepAlive_ = true;
}

GameObject* Engine::Find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    // "Menu/Panel/Play" looks up "Menu" among all objects, then "Panel/Play" below it. Only the
    // first active "Menu" is tried, even if another one has that child.
    size_t slash = name.find('/');
    GameObject* root = Find(name.substr(0, slash));
    if (!root) return nullptr;
    Transform* t = root->transform.Find(name.substr(slash + 1));
    return t && t->gameObject().activeInHierarchy() ? &t->gameObject() : nullptr;
  }
  // Objects stand in creation order, so among equal names the oldest active one wins.
  for (const auto& go : objects_)
    if (!go->destroyed_ && go->activeInHierarchy() && go->name == name) return go.get();
  return nullptr;
}

GameObject* Engine::FindIncludingInactive(std::string_view name) const {
  // The name is compared whole here; a slash is not taken as a path.
  for (const auto& go : objects_)
    if (!go->destroyed_ && go->name == name) return go.get();
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& go : objects_)
    if (!go->destroyed_ && go->activeInHierarchy() && go->tag == tag) return go.get();
  return nullptr;
}

void Engine::FindObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  // Matches are appended; what `out` held before stays.
  for (const auto& go : objects_)
    if (!go->destroyed_ && go->activeInHierarchy() && go->tag == tag) out.push_back(go.get());
}

void Engine::FindComponentsByClass(std::string_view className, std::vector<Component*>& out) const {
  // Inactive and disabled components count as well. The class name must match exactly, so a
  // derived class is not found by its base's name.
  for (Component* c : components_)
    if (!c->destroyed_ && c->Type().name == className) out.push_back(c);
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return scenes_.count(std::string(name)) > 0; }

std::vector<std::string> Engine::RegisteredScenes() const {
  std::vector<std::string> names;
  names.reserve(scenes_.size());
  for (const auto& entry : scenes_) names.push_back(entry.first);
  std::sort(names.begin(), names.end());
  return names;
}

void Engine::LoadScene(std::string_view name) {
  // An unknown name is only logged, and a request made earlier this frame remains pending.
  if (!HasScene(name)) {
    log_.Error("no scene named '" + std::string(name) + "'");
    return;
  }
  // Carried out by EndOfFrame, so the caller's scene lives on until then. Of several requests in a
  // frame the last wins.
  pendingScene_ = std::string(name);
}

bool Engine::ResolveAllBindings(const std::vector<Component*>& comps, std::vector<std::string>& errors) {
  // `errors` may already hold messages from the caller, so success means that none were added, not
  // that it is empty.
  size_t before = errors.size();
  for (Component* c : comps)
    if (!c->destroyed_) c->ResolveBindings(errors);
  return errors.size() == before;
}

void Engine::UnloadScene() { DestroyAllRoots(true); }

bool Engine::LoadSceneNow(std::string_view name, std::vector<std::string>* errorsOut) {
  auto it = scenes_.find(std::string(name));
  std::vector<std::string> errors;
  // Checked before the unload, so a wrong name leaves the current scene standing.
  if (it == scenes_.end()) {
    errors.push_back("no scene named '" + std::string(name) + "'");
  } else {
    // Dropped before the unload, so that a LoadScene made by a teardown callback or by the builder
    // survives and is served at a later end of frame.
    pendingScene_.reset();
    UnloadScene();
    activeScene_ = it->first;
    time_.levelLoadTime_ = time_.time_;
    BeginBatch();
    size_t first = components_.size();
    sceneErrors_.clear();
    it->second(*this);
    errors.insert(errors.end(), sceneErrors_.begin(), sceneErrors_.end());
    sceneErrors_.clear();
    EndBatch();
    // Taken after the batch ended, so components made by an Awake are included. In a scene load,
    // then, Awake runs before bindings are resolved; Instantiate has it the other way round.
    std::vector<Component*> created(components_.begin() + static_cast<std::ptrdiff_t>(first), components_.end());
    ResolveAllBindings(created, errors);
  }
  for (const auto& e : errors) log_.Error(e);
  if (errorsOut) *errorsOut = errors;
  if (errors.empty()) log_.Emit(JsonObject().Add("event", "scene").Add("name", activeScene_));
  return errors.empty();
}

// ---------------------------------------------------------------- delayed calls

void Engine::ScheduleInvoke(Component& c, std::string_view op, float delay, float rate) {
  // Looked up now rather than when due, so a misspelt name stops the program at the call that
  // scheduled it.
  const OperationInfo* info = c.Type().Find(op);
  SW_ASSERT(info != nullptr, "class " + c.Type().name + " declares no operation '" + std::string(op) + "'");
  SW_ASSERT(info->argType == ArgType::None,
            "delayed call of " + c.Type().name + "." + std::string(op) + " needs an operation without argument");
  if (c.destroyed_) return;
  // A negative delay counts as 0. Scheduled at time 2 with delay 0.5 and rate 1, a call is due at
  // 2.5, 3.5, 4.5; with rate 0 only at 2.5.
  invokes_.push_back(InvokeEntry{&c, info, time_.time_ + std::max(0.0f, delay), rate, invokeSeq_++, false});
}

// Only marks entries, because the caller may be an operation that RunInvokes is firing from this
// very list.
void Engine::CancelInvoke(const Component& c, std::string_view op) {
  for (auto& e : invokes_)
    if (e.target == &c && (op.empty() || e.op->name == op)) e.cancelled = true;
}

bool Engine::IsInvoking(const Component& c, std::string_view op) const {
  for (const auto& e : invokes_)
    if (!e.cancelled && e.target == &c && (op.empty() || e.op->name == op)) return true;
  return false;
}

size_t Engine::pendingInvokeCount() const {
  return static_cast<size_t>(std::count_if(invokes_.begin(), invokes_.end(), [](const auto& e) { return !e.cancelled; }));
}

void Engine::RunInvokes() {
  if (invokes_.empty()) return;
  const double now = time_.time_ + kTimeEpsilon;
  // A repeating call takes a new number when it fires, so it too runs at most once a frame. With
  // rate 0.1, due at 1.0 and the clock at 1.35, it fires once, becomes due at 1.1 and fires again
  // next frame.
  const uint64_t seqLimit = invokeSeq_;  // calls scheduled while firing wait for the next frame
  while (true) {
    InvokeEntry* next = nullptr;
    for (auto& e : invokes_) {
      if (e.cancelled || e.due > now || e.seq >= seqLimit) continue;
      // Earliest due time first, and among equals the one scheduled first. The list is searched
      // afresh after every call, since a call may cancel others.
      if (!next || e.due < next->due || (e.due == next->due && e.seq < next->seq)) next = &e;
    }
    if (!next) break;
    // Copied out because the call may schedule more and move the list, leaving `next` dangling.
    Component* target = next->target;
    const OperationInfo* op = next->op;
    // Rescheduled before the call, so that an operation cancelling itself hits the entry for its
    // next turn.
    if (next->rate > 0) {
      next->due += next->rate;
      next->seq = invokeSeq_++;
    } else {
      next->cancelled = true;
    }
    if (!target->destroyed_) op->call(*target, OpArg{});
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---------------------------------------------------------------- routines

RoutineId Engine::StartRoutine(Component& c, Routine routine) {
  // From here the engine owns the coroutine frame and must destroy it on every path, including the
  // refusal below. An id of 0 tells the caller that nothing was started.
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  if (c.destroyed_ || !c.gameObject_->activeInHierarchy()) {
    log_.WarnOnce("routine-inactive:" + c.Type().name,
                  "a routine of " + c.Type().name + " was not started: its object " + c.gameObject_->Path() +
                      " is inactive");
    h.destroy();
    return 0;
  }
  // Refreshed here because a routine can start before the first frame has set the clock. The
  // promise keeps a pointer to it, so later updates reach every routine.
  routineClock_.time = time_.time_;
  routineClock_.frame = time_.frameCount_;
  h.promise().clock = &routineClock_;
  RoutineId id = nextRoutineId_++;
  // Listed before its first run, so that StopAllCoroutines called from its body finds it.
  routines_.push_back(RoutineEntry{&c, h, id, false});
  // An index, not a reference: the body may start further routines and move the list.
  size_t index = routines_.size() - 1;
  h.resume();  // runs up to its first wait, as a call would
  if (h.done()) routines_[index].stopped = true;
  return id;
}

void Engine::StopRoutine(const Component& c, RoutineId id) {
  for (auto& r : routines_)
    if (r.owner == &c && r.id == id) r.stopped = true;
}

void Engine::StopRoutines(const Component& c) {
  for (auto& r : routines_)
    if (r.owner == &c) r.stopped = true;
}

size_t Engine::routineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r.stopped; }));
}

void Engine::RunRoutines() {
  if (routines_.empty()) return;
  runningRoutines_ = true;
  const double now = time_.time_ + kTimeEpsilon;
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].stopped) continue;
    Routine::Handle h = routines_[i].handle;
    auto& p = h.promise();
    // A routine that suspended in this frame waits for the next, even if its wake time has passed.
    // This also passes over one started earlier in the same frame.
    if (p.suspendFrame >= time_.frameCount_ || p.wakeTime > now) continue;
    h.resume();
    if (h.done()) routines_[i].stopped = true;
  }
  runningRoutines_ = false;
  // Frames are destroyed only here and at the end of the frame, never while one runs.
  for (auto& r : routines_)
    if (r.stopped) r.handle.destroy();
  std::erase_if(routines_, [](const RoutineEntry& r) { return r.stopped; });
}

// ---------------------------------------------------------------- frame

void Engine::RunStarts() {
  // Start may create components; they are appended and started in the same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // Cleared before the checks, so that a component skipped here can be queued again when it is
    // next enabled.
    c->inStartQueue_ = false;
    if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;  // re-queued on enable
    // Set before Start, so that a Start which disables and re-enables its component does not queue
    // it a second time.
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

void Engine::Frame(double realDt) {
  // Written as a negation so that NaN ends up as 0 along with negative values.
  if (!(realDt >= 0)) realDt = 0;
  const float unscaled = static_cast<float>(std::min(realDt, static_cast<double>(Time::kMaximumDeltaTime)));

  // 1. input
  ++time_.frameCount_;
  input_.BeginFrame(time_.frameCount_);

  // 2. time
  time_.unscaledDeltaTime_ = unscaled;
  time_.deltaTime_ = unscaled * time_.timeScale_;
  time_.time_ += time_.deltaTime_;
  time_.unscaledTime_ += unscaled;
  // Moves a fifth of the way to the new value each frame: from 0.020 with a frame of 0.030 it goes
  // to 0.022. The first frame is taken as it is, with nothing to blend from.
  time_.smoothDeltaTime_ = smoothInit_ ? time_.smoothDeltaTime_ + (time_.deltaTime_ - time_.smoothDeltaTime_) * 0.2f
                                       : time_.deltaTime_;
  smoothInit_ = true;
  routineClock_.time = time_.time_;
  routineClock_.frame = time_.frameCount_;

  // 3-5. starts, fixed steps
  RunStarts();
  int steps = 0;
  // Runs as many whole steps as fit into the time gained; the rest carries over to the next frame.
  while (time_.fixedTime_ + Time::kFixedDeltaTime <= time_.time_ + kTimeEpsilon) {
    // Reached only when yet another step is due after the limit. Giving up the backlog keeps a
    // slow frame from causing even more steps in the next.
    if (steps == Time::kMaxFixedStepsPerFrame) {
      time_.fixedTime_ = time_.time_;  // drop the backlog
      break;
    }
    time_.fixedTime_ += Time::kFixedDeltaTime;
    time_.inFixedStep_ = true;
    // The step goes first, so FixedUpdate sees its results; trigger and collision callbacks follow
    // after all FixedUpdates.
    if (fixedSystem_) fixedSystem_->Step(Time::kFixedDeltaTime);
    for (size_t i = 0; i < fixedUpdaters_.size(); ++i)
      if (Ready(fixedUpdaters_[i])) fixedUpdaters_[i]->FixedUpdate();
    if (fixedSystem_) fixedSystem_->DeliverEvents();
    time_.inFixedStep_ = false;
    ++steps;
  }
  // How far the clock is past the last fixed step: with a step of 0.02, say, time 1.05 and fixed
  // time 1.04 give 0.5.
  time_.interpolationAlpha_ =
      static_cast<float>(std::clamp((time_.time_ - time_.fixedTime_) / Time::kFixedDeltaTime, 0.0, 1.0));
  // Second pass, so that components made during the fixed steps get their Start before this
  // frame's updates.
  RunStarts();

  // 6. updates
  for (size_t i = 0; i < updaters_.size(); ++i)
    if (Ready(updaters_[i])) updaters_[i]->Update();

  // 7. delayed calls and routines
  RunInvokes();
  RunRoutines();

  // 8. tweens and other per-frame systems
  for (auto& hook : frameHooks_) hook();

  // 9. late updates
  for (size_t i = 0; i < lateUpdaters_.size(); ++i)
    if (Ready(lateUpdaters_[i])) lateUpdaters_[i]->LateUpdate();

  // 10. end of frame
  EndOfFrame(realDt);

  // 11. render
  if (renderHook_) renderHook_();
}

void Engine::RenderPose(const Transform& t, Vec3& position, Quat& rotation) const {
  // While a scope holds the render poses, the transforms are already there.
  if (renderPoseDepth_ == 0 && fixedSystem_ &&
      fixedSystem_->RenderPose(t, time_.interpolationAlpha(), position, rotation))
    return;
  position = t.position();
  rotation = t.rotation();
}

RenderPoseScope::RenderPoseScope(Engine& engine) : engine_(engine) {
  // Scopes nest: the first one in switches the transforms to the render poses, and the last one
  // out switches them back.
  if (engine_.renderPoseDepth_++ == 0 && engine_.fixedSystem_)
    engine_.fixedSystem_->BeginRenderPoses(engine_.time_.interpolationAlpha());
}

RenderPoseScope::~RenderPoseScope() {
  if (--engine_.renderPoseDepth_ == 0 && engine_.fixedSystem_) engine_.fixedSystem_->EndRenderPoses();
}

void Engine::KillComponent(Component& c) {
  // A component that was never told OnEnable gets no OnDisable, and a second call does nothing.
  if (c.enabledNotified_) {
    c.enabledNotified_ = false;
    c.OnDisable();
  }
}

void Engine::EndOfFrameDestroy() {
  // A teardown callback that gets here again (a scene load from OnDestroy) leaves its objects to
  // the drain already running.
  if (tearingDown_ || (destroyQueue_.empty() && componentDestroyQueue_.empty())) return;
  tearingDown_ = true;
  // OnDisable/OnDestroy may destroy, create or reparent objects: the queues are drained until
  // empty, and nothing is freed before every callback has run, so no callback meets a freed
  // object and nothing is torn down twice or freed without its teardown.
  std::vector<GameObject*> doomed;
  std::vector<Component*> doomedLoose;
  std::vector<Component*> comps;
  std::vector<GameObject*> stack;
  bool more = true;
  while (more) {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
      std::vector<GameObject*> roots;
      // Swapped out, so callbacks can add to the real queue without disturbing this round; the
      // loop picks those up next.
      roots.swap(destroyQueue_);
      std::vector<Component*> loose;
      loose.swap(componentDestroyQueue_);

      // Everything that goes, in hierarchy order, marked before any of it hears a callback.
      size_t firstDying = doomed.size();
      for (GameObject* r : roots) {
        stack.assign(1, r);
        while (!stack.empty()) {
          GameObject* g = stack.back();
          stack.pop_back();
          // An object can be reached twice, queued itself and also under a queued parent.
          // destroyed_ cannot tell, as Destroy has already set it, so tornDown_ marks the visit.
          if (g->tornDown_) continue;
          g->tornDown_ = g->destroyed_ = true;
          for (auto& c : g->components_) c->destroyed_ = true;
          doomed.push_back(g);
          // Pushed in reverse so that the first child is popped first: children A, B are pushed as
          // B, A and visited as A, B.
          for (auto it = g->transform.children().rbegin(); it != g->transform.children().rend(); ++it)
            stack.push_back(&(*it)->gameObject());
        }
      }
      comps = loose;
      for (size_t i = firstDying; i < doomed.size(); ++i)
        for (auto& c : doomed[i]->components_) comps.push_back(c.get());
      doomedLoose.insert(doomedLoose.end(), loose.begin(), loose.end());

      // OnDisable for all, then OnDestroy for those that woke. `comps` is ours: callbacks may
      // add to the queues and to the objects, never to it.
      std::vector<Component*> round;
      round.swap(comps);
      // The whole round is disabled before any OnDestroy, so no OnDestroy runs while another
      // member of the round still counts as enabled.
      for (Component* c : round) KillComponent(*c);
      for (Component* c : round)
        if (c->awoken_) {
          c->awoken_ = false;  // once, even when destroyed twice over
          c->OnDestroy();
        }
    }
    // Objects made under (or moved under) one that went during teardown go with it.
    more = false;
    for (GameObject* g : doomed)
      for (Transform* t : g->transform.children())
        if (!t->gameObject().destroyed_) {
          Destroy(&t->gameObject());
          more = true;
        }
  }

  // Forget every reference the engine holds, then free.
  auto isDead = [](const Component* c) { return c->destroyed_; };
  // These filters read flags inside the components, so all of them must run before any component
  // is freed.
  for (auto& e : invokes_)
    if (e.target->destroyed_) e.cancelled = true;
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
  for (auto& r : routines_)
    if (r.owner->destroyed_ || r.stopped) {
      r.handle.destroy();
      r.stopped = true;
    }
  std::erase_if(routines_, [](const RoutineEntry& r) { return r.stopped; });
  std::erase_if(startQueue_, isDead);
  std::erase_if(awakeQueue_, isDead);
  std::erase_if(components_, isDead);
  std::erase_if(fixedUpdaters_, isDead);
  std::erase_if(updaters_, isDead);
  std::erase_if(lateUpdaters_, isDead);
  if (fixedSystem_)
    for (GameObject* g : doomed) fixedSystem_->OnObjectDestroyed(*g);

  // Comes before the objects are freed, since it reaches each list through the component's own
  // object.
  for (Component* c : doomedLoose) {
    auto& list = c->gameObject_->components_;
    std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  // Only a parent that stays keeps a list of children to leave.
  for (GameObject* g : doomed) {
    Transform* p = g->transform.parent_;
    // With a doomed parent there is nothing to unlink, as both are freed together.
    if (p && !p->owner_->tornDown_) {
      auto& sib = p->children_;
      sib.erase(std::find(sib.begin(), sib.end(), &g->transform));
      g->transform.parent_ = nullptr;
    }
  }
  // Frees the objects together with the components they own; no engine list points at them any
  // more.
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->tornDown_; });
  tearingDown_ = false;
}

void Engine::DestroyAllRoots(bool keepPersistent) {
  // Teardown may make new objects; they go as well, up to a bound against a component that
  // makes another every time it goes.
  constexpr int kMaxPasses = 8;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool any = false;
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject* go = objects_[i].get();
      // Children go with their root. Persistent roots are spared at a scene unload, but not when
      // the engine itself ends.
      if (go->destroyed_ || go->transform.parent() || (keepPersistent && go->keepAlive_)) continue;
      Destroy(go);
      any = true;
    }
    // The usual way out, once a pass finds nothing left. When called from a teardown callback, the
    // pass only queues, as EndOfFrameDestroy returns at once; the next pass then finds everything
    // marked and ends here.
    if (!any) return;
    EndOfFrameDestroy();
  }
  log_.WarnOnce("teardown-passes", "objects kept being made while the scene was torn down");
}

void Engine::EndOfFrame(double realDt) {
  EndOfFrameDestroy();
  if (pendingScene_) {
    // Copied and reset first, since the load clears the pending name itself and may receive a new
    // one.
    std::string name = *pendingScene_;
    pendingScene_.reset();
    if (!LoadSceneNow(name)) failed_ = true;
  }
  std::string error;
  // A failed save does not stop the frame. While writes remain pending it is tried again every
  // frame, with the warning given once.
  if (store_->HasPendingWrites() && !store_->Commit(&error)) log_.WarnOnce("store-commit", "progress could not be saved: " + error);
  // Sound and the clock advance by the real time, without the cap and the time scale that apply to
  // game time.
  audio_->Update(realDt);
  clock_.Advance(realDt);
}

void Engine::SetApplicationPaused(bool paused) {
  // Handlers hear only changes; repeating the current state does nothing.
  if (paused == applicationPaused_) return;
  applicationPaused_ = paused;
  audio_->SetPaused(paused);
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c->destroyed_ && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  }
}

}  // namespace sw
