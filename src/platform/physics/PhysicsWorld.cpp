#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Assert.h"

namespace sw {

namespace {

// Bullet's heap blocks, recycled. Bullet frees and asks again for the same few sizes whenever a
// pair of objects starts or stops touching (a compound body's collision algorithms); a free list
// per size serves those from blocks it gave back, so steady play takes nothing from the heap.
class BlockPool {
 public:
  void* Allocate(size_t size) {
    size_t cls = (size + kGranule - 1) / kGranule;
    std::lock_guard<std::mutex> lock(mutex_);
    if (cls < kClasses && free_[cls]) {
      Header* h = free_[cls];
      free_[cls] = h->next;
      h->next = nullptr;
      return h + 1;
    }
    heapBlocks_.fetch_add(1, std::memory_order_relaxed);
    size_t bytes = cls < kClasses ? cls * kGranule : size;
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + std::max<size_t>(bytes, 1)));
    if (!h) return nullptr;
    h->magic = kMagic;
    h->cls = cls < kClasses ? cls : 0;
    h->next = nullptr;
    return h + 1;
  }

  void Free(void* block) {
    if (!block) return;
    Header* h = static_cast<Header*>(block) - 1;
    // A block Bullet took before the pool was installed came straight from malloc.
    if (h->magic != kMagic) {
      std::free(block);
      return;
    }
    if (h->cls == 0) {
      std::free(h);
      return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    h->next = free_[h->cls];
    free_[h->cls] = h;
  }

  uint64_t heapBlocks() const { return heapBlocks_.load(std::memory_order_relaxed); }

 private:
  static constexpr size_t kGranule = 16;
  static constexpr size_t kClasses = 129;  // blocks up to 2 KiB are recycled
  static constexpr uint64_t kMagic = 0x5357'5048'5953'4943ull;
  struct alignas(16) Header {
    uint64_t magic;
    size_t cls;  // 0: too large to recycle
    Header* next;
  };
  std::mutex mutex_;
  Header* free_[kClasses] = {};
  std::atomic<uint64_t> heapBlocks_{0};
};

// Never destroyed: Bullet may free blocks while the program shuts down.
BlockPool& Pool() {
  static BlockPool* pool = new BlockPool;
  return *pool;
}

void* PoolAlloc(size_t size) { return Pool().Allocate(size); }
void PoolFree(void* block) { Pool().Free(block); }

// Before any world exists. Blocks Bullet took earlier go back to the heap as they came.
void InstallBlockPool() {
  static const bool installed = [] {
    Pool();
    btAlignedAllocSetCustom(PoolAlloc, PoolFree);
    return true;
  }();
  (void)installed;
}

constexpr float kGravity = 9.81f;

}  // namespace

uint64_t PhysicsAllocationCount() { return Pool().heapBlocks(); }

namespace physics {
int MaskOf(int group) {
  switch (group) {
    case kDynamicSolid:
      return kDynamicSolid | kKinematicSolid | kStaticSolid | kBodyTrigger | kStaticTrigger;
    case kKinematicSolid:
      return kDynamicSolid | kBodyTrigger | kStaticTrigger;
    case kStaticSolid:
      return kDynamicSolid | kBodyTrigger;
    case kBodyTrigger:
      return kDynamicSolid | kKinematicSolid | kStaticSolid | kBodyTrigger | kStaticTrigger;
    case kStaticTrigger:
      return kDynamicSolid | kKinematicSolid | kBodyTrigger;
    default:
      return 0;
  }
}
}  // namespace physics

bool PhysicsDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  Rigidbody::Impl* ba = PhysicsWorld::Impl::OwnerOf(a);
  if (ba && ba == PhysicsWorld::Impl::OwnerOf(b)) return false;
  return btCollisionDispatcher::needsCollision(a, b);
}

// ---------------------------------------------------------------- world

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
  SW_ASSERT(LocalPose::LaidOutAs(Transform{}), "Transform's position, rotation and scale are no longer together");
  world.setGravity(btVector3(0, -kGravity, 0));
  // Bullet's default meets a sphere and a box with its general convex test, which on a long
  // ground (the 4 km road, a kilometre from its centre) gives a resting ball contacts facing
  // down as well as up: they push it into the ground (a crashed vehicle sank through its
  // wheels' solid colliders onto its body). Bullet's sphere-box test works in the box's frame.
  boxSphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  // Static objects sleep, so their bounds are not recomputed every step.
  world.setForceUpdateAllAabbs(false);
  bodies.reserve(64);
  active.reserve(64);
  colliders.reserve(1024);
  wheels.reserve(16);
  wheelBodies.reserve(8);
  dirtyBodies.reserve(64);
  dirtyColliders.reserve(256);
  massDirtyBodies.reserve(64);
  watches.Reserve(1024);
  moving.reserve(64);
  pairs.reserve(256);
  currentPairs.reserve(256);
  events.reserve(128);
  contacts.reserve(16);
  wheelOrigins.reserve(16);
  sweepCandidates.reserve(64);
  sweepParts.reserve(256);
  compounds.reserve(16);
  dirtyCompounds.reserve(16);
}

PhysicsWorld::Impl::~Impl() {
  // Components may outlive the world: they find no record and leave physics alone.
  for (WheelCollider* w : wheels) {
    w->registered_ = false;
    w->body_ = nullptr;
    w->grounded_ = false;
  }
  for (Collider::Impl* c : colliders) {
    if (c->object) {
      if (auto* rb = btRigidBody::upcast(c->object.get()))
        world.removeRigidBody(rb);
      else
        world.removeCollisionObject(c->object.get());
    }
    c->collider->impl_ = nullptr;
    delete c;
  }
  for (StaticCompound::Impl* k : compounds) {
    if (k->inBullet) world.removeRigidBody(k->object.get());
    k->owner->impl_ = nullptr;
    delete k;
  }
  for (Rigidbody::Impl* b : bodies) {
    if (b->inWorld()) world.removeRigidBody(b->body.get());
    b->rb->impl_ = nullptr;
    delete b;
  }
}

PhysicsWorld::PhysicsWorld(Engine& engine) {
  InstallBlockPool();
  impl_ = std::make_unique<Impl>(engine);
  engine.SetFixedStepSystem(this);
  // A world made after its scene takes in the bodies, colliders and wheels already there (those
  // still waiting for Awake come in on their own; registering twice is harmless).
  for (const auto& go : engine.objects()) {
    if (go->destroyed() || !go->activeInHierarchy()) continue;
    for (const auto& c : go->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
        rb->OnEnable();
      else if (auto* k = dynamic_cast<StaticCompound*>(c.get()))
        k->OnEnable();
      else if (auto* col = dynamic_cast<Collider*>(c.get()))
        col->OnEnable();
      else if (auto* wheel = dynamic_cast<WheelCollider*>(c.get()))
        wheel->OnEnable();
    }
  }
}

PhysicsWorld::~PhysicsWorld() {
  if (impl_->engine.fixedStepSystem() == this) impl_->engine.SetFixedStepSystem(nullptr);
}

uint64_t PhysicsWorld::followedMoves() const { return impl_->follows; }

PhysicsWorld* PhysicsWorld::Of(Engine& engine) {
  return dynamic_cast<PhysicsWorld*>(engine.fixedStepSystem());
}

void PhysicsWorld::OnObjectDestroyed(GameObject&) {
  // Every record left with its component's OnDisable/OnDestroy; nothing refers to the object.
}

// ---------------------------------------------------------------- lookups

Rigidbody::Impl* PhysicsWorld::Impl::OwnerOf(const btCollisionObject* o) {
  if (o->getUserIndex() == physics::kBodyObject) return static_cast<Rigidbody::Impl*>(o->getUserPointer());
  if (o->getUserIndex() == physics::kColliderObject)
    return static_cast<Collider::Impl*>(o->getUserPointer())->body;
  return nullptr;
}

Collider::Impl* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int childIndex) const {
  if (o->getUserIndex() == physics::kColliderObject) return static_cast<Collider::Impl*>(o->getUserPointer());
  if (o->getUserIndex() == physics::kCompoundObject) {
    auto* k = static_cast<StaticCompound::Impl*>(o->getUserPointer());
    if (childIndex < 0 || childIndex >= static_cast<int>(k->parts.size())) return nullptr;
    return k->parts[static_cast<size_t>(childIndex)];
  }
  if (o->getUserIndex() != physics::kBodyObject) return nullptr;
  auto* b = static_cast<Rigidbody::Impl*>(o->getUserPointer());
  if (b->children.empty()) return nullptr;
  if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return b->children.front();
  return b->children[static_cast<size_t>(childIndex)];
}

btTransform Rigidbody::Impl::ObjectPose() const {
  const btTransform& t = body->getWorldTransform();
  return btTransform(t.getBasis(), t.getOrigin() - t.getBasis() * ToBt(appliedCom));
}

// ---------------------------------------------------------------- flush

void PhysicsWorld::Impl::Flush() {
  if (dirtyBodies.empty() && dirtyColliders.empty() && massDirtyBodies.empty() && dirtyCompounds.empty()) return;
  for (size_t i = 0; i < dirtyBodies.size(); ++i) {
    Rigidbody::Impl* b = dirtyBodies[i];
    b->dirty = false;
    bool want = b->rb->isActiveAndEnabled();
    if (want && !b->inWorld())
      AddBody(b);
    else if (!want && b->inWorld())
      RemoveBody(b);
  }
  dirtyBodies.clear();
  for (size_t i = 0; i < dirtyColliders.size(); ++i) {
    Collider::Impl* c = dirtyColliders[i];
    c->dirty = false;
    Reattach(c);
  }
  dirtyColliders.clear();
  for (size_t i = 0; i < dirtyCompounds.size(); ++i) FlushCompound(dirtyCompounds[i]);
  dirtyCompounds.clear();
  for (size_t i = 0; i < massDirtyBodies.size(); ++i) {
    Rigidbody::Impl* b = massDirtyBodies[i];
    b->massDirty = false;
    RebuildMass(b);
  }
  massDirtyBodies.clear();
}

// ---------------------------------------------------------------- step

void PhysicsWorld::Impl::SetDamping(Rigidbody::Impl* b) {
  // Drag as a per-step factor 1 / (1 + drag * dt), written as Bullet's (1 - d)^dt.
  auto damping = [this](float drag) {
    if (!(drag > 0)) return 0.0f;
    float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
  };
  b->body->setDamping(damping(b->rb->drag()), damping(b->rb->angularDrag()));
}

void PhysicsWorld::Impl::SyncIn(Rigidbody::Impl* b) {
  // A kinematic body with nothing on it sleeps (RebuildMass): it has nothing to place in Bullet,
  // and a move asked of it moves its transform. The first step after a collider joins it finds
  // it moved since, and places it there.
  if (b->addedKinematic && b->children.empty() && b->followers.empty()) {
    Transform& t = b->rb->transform();
    if (b->movePositionPending) t.SetPosition(b->movePosition);
    if (b->moveRotationPending) t.SetRotation(b->moveRotation.Normalized());
    b->movePositionPending = b->moveRotationPending = false;
    return;
  }
  Rigidbody& rb = *b->rb;
  btRigidBody& body = *b->body;
  Transform& t = rb.transform();
  const Vec3 placedAt = t.position();
  const Quat placedAs = t.rotation();
  b->fromPos = b->lastPos;
  b->fromRot = b->lastRot;
  bool moved = !(placedAt == b->lastPos && placedAs == b->lastRot);
  bool moves = b->movePositionPending || b->moveRotationPending;
  Vec3 p = b->movePositionPending ? b->movePosition : placedAt;
  Quat q = b->moveRotationPending ? b->moveRotation.Normalized() : placedAs;
  b->movePositionPending = b->moveRotationPending = false;
  bool comChanged = !(rb.centerOfMass() == b->appliedCom);

  if (comChanged && !moved && !moves && !b->addedKinematic) {
    ApplyCenterOfMass(b);
    return;
  }
  if (comChanged) {
    b->appliedCom = rb.centerOfMass();
    RebuildMass(b);
  }
  if (!moved && !moves && !comChanged) return;
  if (moved || !moves) {
    // Put where its transform says: a jump, not a motion. A dynamic body keeps its velocities
    // and is not swept from its old place; a kinematic one carries no velocity from the jump
    // (Bullet would read it as thousands of m/s and throw what it meets). A move asked for in
    // the same step goes on from here, so a placement followed by a turn is still a placement.
    btQuaternion rot = ToBt(placedAs);
    btTransform placed(rot, ToBt(placedAt) + quatRotate(rot, ToBt(b->appliedCom)));
    body.setWorldTransform(placed);
    body.setInterpolationWorldTransform(placed);
    if (b->addedKinematic) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (moved) b->wheelsStop = true;
  }
  if (moves) {
    btQuaternion rot = ToBt(q);
    btTransform pose(rot, ToBt(p) + quatRotate(rot, ToBt(b->appliedCom)));
    body.setWorldTransform(pose);
    // Dynamic bodies jump to it; kinematic ones get the velocity of the move from Bullet.
    if (!b->addedKinematic) body.setInterpolationWorldTransform(pose);
    t.SetPosition(p);
    t.SetRotation(q);
  }
  if (!b->addedKinematic) {
    body.updateInertiaTensor();
    body.activate(true);
  }
  b->lastPos = t.position();
  b->lastRot = t.rotation();
  if (moved) {
    b->fromPos = b->lastPos;
    b->fromRot = b->lastRot;
  }
  PlaceFollowers(b);
}

void PhysicsWorld::Impl::ApplyCenterOfMass(Rigidbody::Impl* b) {
  btRigidBody& body = *b->body;
  Vec3 next = b->rb->centerOfMass();
  btTransform t = body.getWorldTransform();
  btVector3 shift = t.getBasis() * ToBt(next - b->appliedCom);
  // The object stays where it is; the new centre's velocity is the old body's there.
  body.setLinearVelocity(body.getLinearVelocity() + body.getAngularVelocity().cross(shift));
  t.setOrigin(t.getOrigin() + shift);
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  b->appliedCom = next;
  RebuildMass(b);
}

void PhysicsWorld::Impl::ApplyPending(Rigidbody::Impl* b) {
  btRigidBody& body = *b->body;
  if (!b->addedKinematic) {
    bool any = !b->force.isZero() || !b->torque.isZero() || !b->impulse.isZero() ||
               !b->angularImpulse.isZero() || !b->deltaV.isZero() || !b->deltaW.isZero();
    if (any) {
      body.activate(true);
      body.applyCentralForce(b->force);
      body.applyTorque(b->torque);
      body.applyCentralImpulse(b->impulse);
      body.applyTorqueImpulse(b->angularImpulse);
      body.setLinearVelocity(body.getLinearVelocity() + b->deltaV * body.getLinearFactor());
      body.setAngularVelocity(body.getAngularVelocity() + b->deltaW * body.getAngularFactor());
    }
    // No inverse inertia about its z keeps anything from starting a roll; this keeps the body
    // from carrying one in as it turns and pitches.
    if (b->rb->constraints() == RigidbodyConstraints::FreezeRotationZ) {
      btVector3 z = body.getWorldTransform().getBasis().getColumn(2);
      btVector3 w = body.getAngularVelocity();
      body.setAngularVelocity(w - z * w.dot(z));
    }
  }
  b->force.setZero();
  b->torque.setZero();
  b->impulse.setZero();
  b->angularImpulse.setZero();
  b->deltaV.setZero();
  b->deltaW.setZero();
  b->preVelocity = b->swept ? b->impactVelocity : body.getLinearVelocity();
  b->preAngularVelocity = body.getAngularVelocity();
  b->swept = false;
  b->stepStart = body.getWorldTransform();
}

void PhysicsWorld::Impl::WriteBack(Rigidbody::Impl* b) {
  if (b->addedKinematic || !b->body->isActive()) return;
  btTransform pose = b->ObjectPose();
  Transform& t = b->rb->transform();
  t.SetPosition(ToVec(pose.getOrigin()));
  t.SetRotation(ToQuat(pose.getRotation()));
  b->lastPos = t.position();
  b->lastRot = t.rotation();
  PlaceFollowers(b);
}

// ---------------------------------------------------------------- drawing between steps

bool PhysicsWorld::Impl::RenderPoseOf(const Rigidbody::Impl* b, float alpha, Vec3& position,
                                      Quat& rotation) const {
  if (b->fromPos == b->lastPos && b->fromRot == b->lastRot) return false;
  const Transform& t = b->rb->transform();
  if (!(t.position() == b->lastPos && t.rotation() == b->lastRot)) return false;
  position = b->fromPos + (b->lastPos - b->fromPos) * alpha;
  rotation = Quat::Slerp(b->fromRot, b->lastRot, alpha);
  return true;
}

namespace {

// The outermost body in the world at or above `t`: a body under another body's object is drawn
// riding on the outer one.
const Rigidbody* CarryingBody(const Transform& t) {
  const Rigidbody* found = nullptr;
  for (const Transform* level = &t; level; level = level->parent())
    if (const Rigidbody* rb = level->gameObject().GetComponent<Rigidbody>();
        rb && rb->impl() && rb->impl()->inWorld())
      found = rb;
  return found;
}

}  // namespace

void PhysicsWorld::BeginRenderPoses(float alpha) {
  Impl& w = *impl_;
  for (Rigidbody::Impl* b : w.active) {
    Vec3 p;
    Quat q;
    if (!w.RenderPoseOf(b, alpha, p, q)) continue;
    Transform& t = b->rb->transform();
    if (t.parent() && CarryingBody(t) != b->rb) continue;
    b->heldLocalPos = t.localPosition;
    b->heldLocalRot = t.localRotation;
    b->renderPosed = true;
    t.SetPosition(p);
    t.SetRotation(q);
  }
}

void PhysicsWorld::EndRenderPoses() {
  for (Rigidbody::Impl* b : impl_->active) {
    if (!b->renderPosed) continue;
    Transform& t = b->rb->transform();
    t.localPosition = b->heldLocalPos;
    t.localRotation = b->heldLocalRot;
    b->renderPosed = false;
  }
}

bool PhysicsWorld::RenderPose(const Transform& t, float alpha, Vec3& position, Quat& rotation) const {
  const Rigidbody* rb = CarryingBody(t);
  if (!rb) return false;
  const Rigidbody::Impl* b = rb->impl();
  Vec3 p;
  Quat q;
  if (!impl_->RenderPoseOf(b, alpha, p, q)) return false;
  if (&t == &rb->transform()) {
    position = p;
    rotation = q;
    return true;
  }
  // What rides on the body moves with it: its pose relative to the body's is kept.
  const Quat back = b->lastRot.Inverse();
  position = p + q * (back * (t.position() - b->lastPos));
  rotation = q * (back * t.rotation());
  return true;
}

void PhysicsWorld::Step(float dt) {
  Impl& w = *impl_;
  w.events.clear();
  if (!(dt > 0)) return;
  if (dt != w.dt) {
    w.dt = dt;
    for (Rigidbody::Impl* b : w.active) w.SetDamping(b);
  }
  w.FollowTransforms();
  w.Flush();
  for (size_t i = 0; i < w.active.size(); ++i) w.SyncIn(w.active[i]);
  if (w.wheelsDirty) w.RebuildWheelGroups();
  for (Rigidbody::Impl* b : w.wheelBodies) w.SimulateWheels(b, dt);
  for (Rigidbody::Impl* b : w.active) w.ApplyPending(b);
  w.world.stepSimulation(dt, 0, dt);
  for (Rigidbody::Impl* b : w.active) w.Sweep(b);
  for (Rigidbody::Impl* b : w.active) w.WriteBack(b);
  w.GatherPairs();
}

// ---------------------------------------------------------------- events

void PhysicsWorld::Impl::GatherPairs() {
  currentPairs.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > physics::kContactOffset) continue;
      Collider::Impl* c0 = Resolve(o0, pt.m_index0);
      Collider::Impl* c1 = Resolve(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      // Bullet's normal points from body1 towards body0.
      if (c0 < c1)
        currentPairs.push_back(Pair{c0, c1, point, pt.m_normalWorldOnB});
      else
        currentPairs.push_back(Pair{c1, c0, point, -pt.m_normalWorldOnB});
    }
  }
  std::sort(currentPairs.begin(), currentPairs.end());
  currentPairs.erase(std::unique(currentPairs.begin(), currentPairs.end(),
                                 [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
                     currentPairs.end());

  auto pointVelocity = [](const Collider::Impl* c, const btVector3& p) {
    if (!c->body) return StaticVelocityAt(c->object.get(), p);
    const Rigidbody::Impl* b = c->body;
    btVector3 r = p - b->body->getWorldTransform().getOrigin();
    return b->preVelocity + b->preAngularVelocity.cross(r);
  };
  auto emit = [&](const Pair& p, Collider::Impl* self, Collider::Impl* other, const btVector3& normal) {
    Event e;
    e.self = self->collider;
    e.other = other->collider;
    GameObject* bodyObject = self->body ? &self->body->rb->gameObject() : nullptr;
    e.selfBodyObject = bodyObject == &self->collider->gameObject() ? nullptr : bodyObject;
    e.otherBody = other->body ? other->body->rb : nullptr;
    e.trigger = self->builtTrigger || other->builtTrigger;
    e.point = ToVec(p.point);
    e.normal = ToVec(normal.normalized());
    e.relativeVelocity = ToVec(pointVelocity(other, p.point) - pointVelocity(self, p.point));
    events.push_back(e);
  };
  size_t k = 0;
  for (const Pair& p : currentPairs) {
    while (k < pairs.size() && pairs[k] < p) ++k;
    if (k < pairs.size() && pairs[k].SameAs(p)) continue;
    emit(p, p.a, p.b, p.normalTowardsA);
    emit(p, p.b, p.a, -p.normalTowardsA);
  }
  pairs.swap(currentPairs);
}

void PhysicsWorld::DeliverEvents() {
  Impl& w = *impl_;
  auto alive = [](const Collider* c) { return c->isActiveAndEnabled(); };
  auto deliver = [&](const Impl::Event& e, GameObject& go) {
    Collision collision;
    if (!e.trigger) {
      collision.collider = e.other;
      collision.gameObject = &e.other->gameObject();
      collision.rigidbody = e.otherBody;
      collision.point = e.point;
      collision.normal = e.normal;
      collision.relativeVelocity = e.relativeVelocity;
    }
    // Callbacks may add components, disable colliders or destroy objects: look again each time.
    for (size_t i = 0; i < go.components().size(); ++i) {
      if (!alive(e.self) || !alive(e.other)) return;
      Component* c = go.components()[i].get();
      if (!c->isActiveAndEnabled()) continue;
      if (e.trigger)
        c->OnTriggerEnter(*e.other);
      else
        c->OnCollisionEnter(collision);
    }
  };
  // Nothing can add events while they are delivered: only Step gathers them.
  for (size_t i = 0; i < w.events.size(); ++i) {
    const Impl::Event e = w.events[i];
    if (!alive(e.self) || !alive(e.other)) continue;
    deliver(e, e.self->gameObject());
    if (e.selfBodyObject && !e.selfBodyObject->destroyed()) deliver(e, *e.selfBodyObject);
  }
  w.events.clear();
}

// ---------------------------------------------------------------- ray casts

namespace {

// Bullet's broadphase finds the candidates; boxes and spheres (nearly every static collider) are
// hit exactly here, because Bullet's convex casts lose precision on large boxes (a ground of a few
// kilometres gets missed now and then). Other shapes go through Bullet's own per-object test.
struct RayQuery : btBroadphaseRayCallback {
  const PhysicsWorld::Impl* world;
  const Rigidbody::Impl* ignore;
  bool hitTriggers;
  btVector3 from, to;
  float best = 1;  // fraction of the way from `from` to `to`
  Collider::Impl* collider = nullptr;
  const btCollisionObject* object = nullptr;
  btVector3 normal{0, 1, 0};
  btVector3 dir;
  float minFacing;

  RayQuery(const PhysicsWorld::Impl* w, const btVector3& a, const btVector3& b, const Rigidbody::Impl* ign,
           bool triggers, float facing)
      : world(w), ignore(ign), hitTriggers(triggers), from(a), to(b), minFacing(facing) {
    dir = (b - a).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(b - a);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!hitTriggers && !o->hasContactResponse()) return true;
    int kind = o->getUserIndex();
    if (kind == physics::kCompoundObject) {
      auto* k = static_cast<const StaticCompound::Impl*>(o->getUserPointer());
      if (const btDbvt* tree = k->shape->getDynamicAabbTree(); tree && tree->m_root) Walk(o, *k, tree->m_root);
      return true;
    }
    if (kind != physics::kBodyObject && kind != physics::kColliderObject) return true;
    if (ignore && PhysicsWorld::Impl::OwnerOf(o) == ignore) return true;
    if (kind == physics::kBodyObject) {
      auto* b = static_cast<const Rigidbody::Impl*>(o->getUserPointer());
      const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
      for (int i = 0; i < compound->getNumChildShapes() && i < static_cast<int>(b->children.size()); ++i)
        Test(o, compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i),
             b->children[static_cast<size_t>(i)]);
    } else {
      Test(o, o->getCollisionShape(), o->getWorldTransform(),
           static_cast<Collider::Impl*>(o->getUserPointer()));
    }
    return true;
  }

  // A static compound's tree of bounds, down to the parts whose boxes the ray meets before the
  // nearest hit so far (the compound stands at the origin: its frame is the world's).
  void Walk(const btCollisionObject* o, const StaticCompound::Impl& k, const btDbvtNode* node) {
    if (!Meets(node->volume.Mins(), node->volume.Maxs())) return;
    if (node->isinternal()) {
      Walk(o, k, node->childs[0]);
      Walk(o, k, node->childs[1]);
      return;
    }
    const int i = node->dataAsInt;
    if (i < 0 || i >= static_cast<int>(k.parts.size())) return;
    Test(o, k.shape->getChildShape(i), k.shape->getChildTransform(i), k.parts[static_cast<size_t>(i)]);
  }

  // Whether the ray, up to the nearest hit so far, passes through the box.
  bool Meets(const btVector3& lo, const btVector3& hi) const {
    const btVector3 d = to - from;
    float enter = 0, exit = best;
    for (int k = 0; k < 3; ++k) {
      if (std::fabs(d[k]) < 1e-12f) {
        if (from[k] < lo[k] || from[k] > hi[k]) return false;
        continue;
      }
      float t1 = (lo[k] - from[k]) / d[k], t2 = (hi[k] - from[k]) / d[k];
      if (t1 > t2) std::swap(t1, t2);
      enter = std::max(enter, t1);
      exit = std::min(exit, t2);
      if (enter > exit) return false;
    }
    return true;
  }

  void Take(float fraction, const btVector3& n, Collider::Impl* c, const btCollisionObject* o) {
    if (!(fraction >= 0 && fraction < best)) return;
    if (minFacing > -1 && -n.dot(dir) < minFacing * n.length()) return;
    best = fraction;
    normal = n;
    collider = c;
    object = o;
  }

  void Test(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose,
            Collider::Impl* c) {
    // Destroyed this frame but not yet gone: no longer there for the game.
    if (!c || c->collider->destroyed()) return;
    btVector3 a = pose.invXform(from), d = pose.invXform(to) - a;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      float enter = -1, exit = 1;
      int axis = -1;
      for (int k = 0; k < 3; ++k) {
        if (std::fabs(d[k]) < 1e-12f) {
          if (a[k] < -h[k] || a[k] > h[k]) return;
          continue;
        }
        float t1 = (-h[k] - a[k]) / d[k], t2 = (h[k] - a[k]) / d[k];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
          enter = t1;
          axis = k;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return;
      }
      if (axis < 0 || enter < 0) return;  // starts inside: a ray from inside a shape finds what lies beyond it
      btVector3 n(0, 0, 0);
      n[axis] = d[axis] > 0 ? -1 : 1;
      Take(enter, pose.getBasis() * n, c, o);
    } else if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      float r = static_cast<const btSphereShape*>(shape)->getRadius();
      float qa = d.length2(), qb = 2 * a.dot(d), qc = a.length2() - r * r;
      if (qc <= 0 || qa <= 0) return;  // starts inside
      float disc = qb * qb - 4 * qa * qc;
      if (disc < 0) return;
      float t = (-qb - std::sqrt(disc)) / (2 * qa);
      if (t < 0 || t > 1) return;
      Take(t, pose.getBasis() * (a + d * t).normalized(), c, o);
    } else {
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to),
                                      const_cast<btCollisionObject*>(o), shape, pose, cb);
      if (cb.hasHit()) Take(cb.m_closestHitFraction, cb.m_hitNormalWorld, c, o);
    }
  }
};

}  // namespace

bool PhysicsWorld::Impl::Cast(const btVector3& from, const btVector3& to, const Rigidbody::Impl* ignore,
                              bool hitTriggers, RaycastHit& hit, const btCollisionObject** object,
                              float minFacing) const {
  RayQuery q(this, from, to, ignore, hitTriggers, minFacing);
  const_cast<btDbvtBroadphase&>(broadphase).rayTest(from, to, q);
  if (!q.collider) return false;
  btVector3 point = from.lerp(to, q.best);
  hit.collider = q.collider->collider;
  hit.point = ToVec(point);
  hit.normal = ToVec(q.normal.safeNormalize());
  hit.distance = (point - from).length();
  if (object) *object = q.object;
  return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           bool hitTriggers, const Rigidbody* ignore) const {
  Vec3 dir = direction.Normalized();
  if (dir.SqrLength() == 0 || !(maxDistance > 0)) return false;
  impl_->Flush();
  float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  btVector3 from = ToBt(origin);
  return impl_->Cast(from, from + ToBt(dir) * reach, ignore ? ignore->impl() : nullptr, hitTriggers, hit, nullptr);
}

}  // namespace sw
