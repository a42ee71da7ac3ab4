#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Assert.h"

namespace sw {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kMinimumExtent = 1e-4f;
constexpr float kDefaultMargin = 0.04f;

Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// The pose of the shape's own frame: the object's origin moved by the (scaled) centre.
btTransform ShapePose(const Collider::Impl& c) {
  const Transform& t = c.collider->transform();
  Quat rot = t.rotation();
  Vec3 pos = t.position();
  if (c.center) pos = pos + rot * Vec3::Scale(t.lossyScale(), *c.center);
  return btTransform(ToBt(rot), ToBt(pos));
}

const Vec3* CenterOf(Collider& c) {
  if (auto* b = dynamic_cast<BoxCollider*>(&c)) return &b->center;
  if (auto* s = dynamic_cast<SphereCollider*>(&c)) return &s->center;
  if (auto* k = dynamic_cast<CapsuleCollider*>(&c)) return &k->center;
  return nullptr;
}

btTransform ObjectPoseFromTransform(const Transform& t) {
  return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

bool WantsConcave(const Collider& c, bool forDynamicBody) {
  auto* m = dynamic_cast<const MeshCollider*>(&c);
  return m && !m->convex && !forDynamicBody;
}

// The primitive shapes' sizes at a (lossy, absolute) scale.
struct BoxSize {
  btVector3 half;
  float margin;
  float volume;
};

BoxSize BoxSizeOf(const BoxCollider& box, const Vec3& s) {
  Vec3 half = Abs(Vec3::Scale(box.size, s)) * 0.5f;
  half = {std::max(half.x, kMinimumExtent), std::max(half.y, kMinimumExtent), std::max(half.z, kMinimumExtent)};
  // Bullet keeps its margin inside the box; thin boxes need a thinner one.
  float margin = std::min(kDefaultMargin, 0.2f * std::min(half.x, std::min(half.y, half.z)));
  return {ToBt(half), margin, 8 * half.x * half.y * half.z};
}

float SphereRadiusOf(const SphereCollider& sphere, const Vec3& s) {
  return std::max(std::fabs(sphere.radius) * MaxOf(s), kMinimumExtent);
}

float SphereVolume(float r) { return 4.0f / 3.0f * kPi * r * r * r; }

struct CapsuleSize {
  int axis;
  float radius;
  float straight;  // between the caps' centres
  float volume;
};

CapsuleSize CapsuleSizeOf(const CapsuleCollider& capsule, const Vec3& s) {
  int axis = std::clamp(capsule.direction, 0, 2);
  float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
  float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  float r = std::max(std::fabs(capsule.radius) * across, kMinimumExtent);
  float straight = std::max(std::fabs(capsule.height) * along - 2 * r, 0.0f);
  return {axis, r, straight, kPi * r * r * straight + SphereVolume(r)};
}

}  // namespace

// ---------------------------------------------------------------- components

Rigidbody* Collider::attachedRigidbody() const {
  if (impl_ && impl_->body) return impl_->body->rb;
  for (Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider::Awake() {
  if (!impl_)
    if (PhysicsWorld::Impl* w = WorldOf(*this)) impl_ = w->CreateCollider(*this);
}

void Collider::OnEnable() {
  Awake();
  if (impl_) impl_->world->QueueCollider(impl_);
}

void Collider::OnDisable() {
  if (impl_) impl_->world->Detach(impl_);
}

void Collider::OnDestroy() {
  if (impl_) impl_->world->DestroyCollider(impl_);
}

void Collider::ShapeChanged() {
  if (!impl_) return;
  impl_->shapeDirty = true;
  impl_->world->QueueCollider(impl_);
}

// ---------------------------------------------------------------- the world's collider records

Collider::Impl* PhysicsWorld::Impl::CreateCollider(Collider& c) {
  auto* r = new Collider::Impl{};
  r->collider = &c;
  r->world = this;
  r->center = CenterOf(c);
  r->allIndex = static_cast<int>(colliders.size());
  r->chain.reserve(8);  // deep enough for the scenes' hierarchies: re-capturing never allocates
  colliders.push_back(r);
  return r;
}

void PhysicsWorld::Impl::DestroyCollider(Collider::Impl* c) {
  Detach(c);
  std::erase(dirtyColliders, c);
  size_t i = static_cast<size_t>(c->allIndex);
  colliders[i] = colliders.back();
  colliders[i]->allIndex = static_cast<int>(i);
  colliders.pop_back();
  c->collider->impl_ = nullptr;
  delete c;
}

void PhysicsWorld::Impl::QueueCollider(Collider::Impl* c) {
  if (c->dirty) return;
  c->dirty = true;
  dirtyColliders.push_back(c);
}

namespace {

// The nearest body in the world on the collider's object or above it.
Rigidbody::Impl* FindOwner(const Collider& c) {
  for (Transform* t = &c.transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->impl() && rb->impl()->inWorld())
      return rb->impl();
  return nullptr;
}

// The static compound a collider of no body joins: the nearest enabled one on its object or
// above it that gathers its kind (solids or triggers). Concave meshes stay objects of their own.
StaticCompound::Impl* FindCompound(const Collider& c) {
  if (WantsConcave(c, false)) return nullptr;
  for (Transform* t = &c.transform(); t; t = t->parent())
    if (StaticCompound* k = t->gameObject().GetComponent<StaticCompound>();
        k && k->impl() && k->isActiveAndEnabled() && k->triggers == c.isTrigger)
      return k->impl();
  return nullptr;
}

}  // namespace

void PhysicsWorld::Impl::Reattach(Collider::Impl* c) {
  Collider& col = *c->collider;
  bool want = col.isActiveAndEnabled();
  Rigidbody::Impl* owner = want ? FindOwner(col) : nullptr;
  StaticCompound::Impl* compound = want && !owner ? FindCompound(col) : nullptr;
  bool forDynamic = owner && !owner->addedKinematic;
  bool rebuild = c->shapeDirty || !c->shape || WantsConcave(col, forDynamic) != c->builtConcave ||
                 col.isTrigger != c->builtTrigger;
  if (c->inWorld && (!want || owner != c->body || compound != c->compound || rebuild)) Detach(c);
  if (!want || c->inWorld) return;
  if (rebuild) BuildShape(c, forDynamic);
  if (c->shape) Attach(c, owner, compound);
}

void PhysicsWorld::Impl::BuildShape(Collider::Impl* c, bool forDynamicBody) {
  Collider& col = *c->collider;
  c->shape.reset();
  c->meshInterface.reset();
  c->vertices.clear();
  c->indices.clear();
  c->builtConcave = false;
  c->volume = 0;
  c->shapeDirty = false;
  Vec3 s = Abs(col.transform().lossyScale());
  c->builtScale = s;

  if (auto* box = dynamic_cast<BoxCollider*>(&col)) {
    BoxSize size = BoxSizeOf(*box, s);
    auto shape = std::make_unique<btBoxShape>(size.half);
    shape->setMargin(size.margin);
    c->volume = size.volume;
    c->shape = std::move(shape);
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(&col)) {
    float r = SphereRadiusOf(*sphere, s);
    c->shape = std::make_unique<btSphereShape>(r);
    c->volume = SphereVolume(r);
  } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&col)) {
    CapsuleSize size = CapsuleSizeOf(*capsule, s);
    if (size.axis == 0)
      c->shape = std::make_unique<btCapsuleShapeX>(size.radius, size.straight);
    else if (size.axis == 1)
      c->shape = std::make_unique<btCapsuleShape>(size.radius, size.straight);
    else
      c->shape = std::make_unique<btCapsuleShapeZ>(size.radius, size.straight);
    c->volume = size.volume;
  } else if (auto* meshCollider = dynamic_cast<MeshCollider*>(&col)) {
    const CollisionMesh* mesh = meshCollider->mesh.get();
    if (!mesh || mesh->vertices.empty()) return;
    Vec3 lo = Vec3::Scale(mesh->vertices[0], s), hi = lo;
    c->vertices.reserve(mesh->vertices.size() * 3);
    for (const Vec3& v : mesh->vertices) {
      Vec3 p = Vec3::Scale(v, s);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      c->vertices.insert(c->vertices.end(), {p.x, p.y, p.z});
    }
    Vec3 extent = hi - lo;
    c->volume = std::max(extent.x, kMinimumExtent) * std::max(extent.y, kMinimumExtent) *
                std::max(extent.z, kMinimumExtent);
    if (WantsConcave(col, forDynamicBody)) {
      const size_t count = mesh->vertices.size();
      for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], d = mesh->indices[i + 2];
        if (a >= count || b >= count || d >= count) continue;  // a broken triangle is left out
        c->indices.insert(c->indices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(d)});
      }
      if (c->indices.empty()) return;
      c->meshInterface = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(c->indices.size() / 3), c->indices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(count), c->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      c->shape = std::make_unique<btBvhTriangleMeshShape>(c->meshInterface.get(), true);
      c->builtConcave = true;
    } else {
      if (!meshCollider->convex)
        engine.log().WarnOnce("physics-concave-dynamic:" + col.gameObject().Path(),
                              "the mesh collider of " + col.gameObject().Path() +
                                  " is on a moving body, so it acts as its convex hull");
      auto hull = std::make_unique<btConvexHullShape>();
      for (size_t i = 0; i + 2 < c->vertices.size(); i += 3)
        hull->addPoint(btVector3(c->vertices[i], c->vertices[i + 1], c->vertices[i + 2]), false);
      hull->recalcLocalAabb();
      // Bullet puts a hull's margin outside its points: keep it to a few millimetres.
      hull->setMargin(0.004f);
      c->shape = std::move(hull);
    }
  }
  c->builtForBody = forDynamicBody;
  c->builtTrigger = col.isTrigger;
}

bool PhysicsWorld::Impl::Resize(Collider::Impl* c, const Vec3& s) {
  Collider& col = *c->collider;
  btCollisionShape* shape = c->shape.get();
  if (!shape || c->shapeDirty) return false;
  // The same Bullet shape takes its new size, so that every object, compound and pair that
  // refers to it stays as it is (the pairs' events with it). Meshes are built again.
  if (auto* box = dynamic_cast<BoxCollider*>(&col); box && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    BoxSize size = BoxSizeOf(*box, s);
    auto* b = static_cast<btBoxShape*>(shape);
    // Bullet holds the box's dimensions less its margin, and keeps the sum when the margin changes.
    float old = b->getMargin();
    b->setImplicitShapeDimensions(size.half - btVector3(old, old, old));
    b->setMargin(size.margin);
    c->volume = size.volume;
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(&col);
             sphere && shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    float r = SphereRadiusOf(*sphere, s);
    static_cast<btSphereShape*>(shape)->setUnscaledRadius(r);
    c->volume = SphereVolume(r);
  } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&col);
             capsule && shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    auto* k = static_cast<btCapsuleShape*>(shape);
    CapsuleSize size = CapsuleSizeOf(*capsule, s);
    if (k->getUpAxis() != size.axis) return false;
    btVector3 dims(size.radius, size.radius, size.radius);
    dims[size.axis] = 0.5f * size.straight;
    k->setImplicitShapeDimensions(dims);
    // A capsule's margin is its radius; setting its scaling again makes it take the new one.
    btVector3 scaling = k->getLocalScaling();
    k->setLocalScaling(scaling);
    c->volume = size.volume;
  } else {
    return false;
  }
  c->builtScale = s;
  return true;
}

void PhysicsWorld::Impl::Attach(Collider::Impl* c, Rigidbody::Impl* owner, StaticCompound::Impl* compound) {
  Collider& col = *c->collider;
  btTransform shapePose = ShapePose(*c);
  c->builtTrigger = col.isTrigger;
  if (!owner && compound) {
    // The compound stands at the origin: a part's pose in it is its world pose. Not watched.
    c->local = shapePose;
    c->childIndex = static_cast<int>(compound->parts.size());
    compound->shape->addChildShape(shapePose, c->shape.get());
    compound->parts.push_back(c);
    c->compound = compound;
    c->body = nullptr;
    c->inWorld = true;
    QueueCompound(compound);
    return;
  }
  if (!owner) {
    // A body without mass: static while it is still, kinematic while its transform moves it (a
    // plain collision object could not carry the velocity of the move into Bullet's solver).
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c->shape.get());
    info.m_startWorldTransform = shapePose;
    auto object = std::make_unique<btRigidBody>(info);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c->builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserPointer(c);
    object->setUserIndex(physics::kColliderObject);
    int group = c->builtTrigger ? physics::kStaticTrigger : physics::kStaticSolid;
    world.addRigidBody(object.get(), group, physics::MaskOf(group));
    // Asleep, so that the world does not recompute its bounds every step.
    object->forceActivationState(ISLAND_SLEEPING);
    c->object = std::move(object);
    watches.Add(c, &col.transform());
  } else {
    btTransform ownerPose = ObjectPoseFromTransform(owner->rb->transform());
    c->local = ownerPose.inverse() * shapePose;
    if (c->builtTrigger || c->builtConcave) {
      // Triggers (and concave meshes of kinematic bodies) are objects of their own that follow.
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c->shape.get());
      auto follower = std::make_unique<btRigidBody>(info);
      int flags = (follower->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                  btCollisionObject::CF_KINEMATIC_OBJECT;
      if (c->builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      follower->setCollisionFlags(flags);
      follower->forceActivationState(DISABLE_DEACTIVATION);
      follower->setUserPointer(c);
      follower->setUserIndex(physics::kColliderObject);
      btTransform pose = owner->ObjectPose() * c->local;
      follower->setWorldTransform(pose);
      follower->setInterpolationWorldTransform(pose);
      int group = c->builtTrigger ? physics::kBodyTrigger : physics::kKinematicSolid;
      world.addRigidBody(follower.get(), group, physics::MaskOf(group));
      c->object = std::move(follower);
      owner->followers.push_back(c);
    } else {
      c->childIndex = static_cast<int>(owner->children.size());
      btVector3 com = ToBt(owner->appliedCom);
      owner->compound->addChildShape(btTransform(c->local.getBasis(), c->local.getOrigin() - com),
                                     c->shape.get());
      owner->children.push_back(c);
      QueueMass(owner);
    }
  }
  c->body = owner;
  c->inWorld = true;
  Capture(c);
}

void PhysicsWorld::Impl::Detach(Collider::Impl* c) {
  if (!c->inWorld) return;
  Rigidbody::Impl* owner = c->body;
  Unwatch(c);
  if (c->object) {
    if (auto* rb = btRigidBody::upcast(c->object.get()))
      world.removeRigidBody(rb);
    else
      world.removeCollisionObject(c->object.get());
    c->object.reset();
    if (owner) {
      std::erase(owner->followers, c);
    } else if (!c->builtTrigger) {
      // Bodies asleep on it would otherwise hang in the air.
      for (Rigidbody::Impl* b : active)
        if (!b->addedKinematic) b->body->activate(true);
    }
  } else if (StaticCompound::Impl* k = c->compound) {
    size_t i = static_cast<size_t>(c->childIndex);
    k->shape->removeChildShapeByIndex(c->childIndex);
    // Bullet moves its last part into the gap; so do we. The bounds shrink at the next flush.
    auto& parts = k->parts;
    parts[i] = parts.back();
    parts[i]->childIndex = static_cast<int>(i);
    parts.pop_back();
    c->compound = nullptr;
    QueueCompound(k);
    for (Rigidbody::Impl* b : active)
      if (!b->addedKinematic) b->body->activate(true);
  } else if (owner && c->childIndex >= 0) {
    size_t i = static_cast<size_t>(c->childIndex);
    owner->compound->removeChildShapeByIndex(c->childIndex);
    // Bullet moves its last child into the gap; so do we.
    auto& children = owner->children;
    children[i] = children.back();
    children[i]->childIndex = static_cast<int>(i);
    children.pop_back();
    SW_ASSERT(i >= children.size() ||
                  owner->compound->getChildShape(static_cast<int>(i)) == children[i]->shape.get(),
              "compound children out of step");
    owner->compound->recalculateLocalAabb();
    QueueMass(owner);
    if (owner->body->getBroadphaseHandle()) {
      owner->body->activate(true);
      world.updateSingleAabb(owner->body.get());
    }
  }
  c->childIndex = -1;
  c->inWorld = false;
  c->body = nullptr;
  // Gone from the world: its pairs end, and no wheel stands on it any more.
  std::erase_if(pairs, [c](const Pair& p) { return p.a == c || p.b == c; });
  for (WheelCollider* w : wheels)
    if (w->hit_.collider == c->collider) {
      w->grounded_ = false;
      w->hit_ = WheelHit{};
    }
}

void PhysicsWorld::Impl::PlaceFollowers(Rigidbody::Impl* b) {
  if (b->followers.empty()) return;
  btTransform pose = b->ObjectPose();
  for (Collider::Impl* f : b->followers) f->object->setWorldTransform(pose * f->local);
}

// ---------------------------------------------------------------- static compounds

StaticCompound::~StaticCompound() {
  if (impl_) impl_->world->DestroyCompound(impl_);
}

size_t StaticCompound::partCount() const { return impl_ ? impl_->parts.size() : 0; }

void StaticCompound::Awake() {
  if (!impl_)
    if (PhysicsWorld::Impl* w = WorldOf(*this)) impl_ = w->CreateCompound(*this);
}

void StaticCompound::OnEnable() {
  Awake();
  if (impl_) impl_->world->EnableCompound(impl_);
}

void StaticCompound::OnDisable() {
  if (impl_) impl_->world->DisableCompound(impl_);
}

void StaticCompound::OnDestroy() {
  if (impl_) impl_->world->DestroyCompound(impl_);
}

StaticCompound::Impl* PhysicsWorld::Impl::CreateCompound(StaticCompound& k) {
  auto* r = new StaticCompound::Impl{};
  r->owner = &k;
  r->world = this;
  r->shape = std::make_unique<btCompoundShape>(/*enableDynamicAabbTree=*/true, 64);
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r->shape.get());
  r->object = std::make_unique<btRigidBody>(info);
  r->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  r->object->setUserPointer(r);
  r->object->setUserIndex(physics::kCompoundObject);
  r->allIndex = static_cast<int>(compounds.size());
  compounds.push_back(r);
  return r;
}

void PhysicsWorld::Impl::DestroyCompound(StaticCompound::Impl* k) {
  DisableCompound(k);
  std::erase(dirtyCompounds, k);
  if (k->inBullet) world.removeRigidBody(k->object.get());
  size_t i = static_cast<size_t>(k->allIndex);
  compounds[i] = compounds.back();
  compounds[i]->allIndex = static_cast<int>(i);
  compounds.pop_back();
  k->owner->impl_ = nullptr;
  delete k;
}

void PhysicsWorld::Impl::EnableCompound(StaticCompound::Impl* k) {
  // The colliders below join it at the next flush (those already in the world move into it).
  QueueSubtree(k->owner->gameObject(), nullptr);
  QueueCompound(k);
}

void PhysicsWorld::Impl::DisableCompound(StaticCompound::Impl* k) {
  // Its parts that stay enabled become static colliders of their own at the next flush.
  while (!k->parts.empty()) {
    Collider::Impl* c = k->parts.back();
    Detach(c);
    if (c->collider->isActiveAndEnabled() && !c->collider->destroyed()) QueueCollider(c);
  }
  QueueCompound(k);
}

void PhysicsWorld::Impl::QueueCompound(StaticCompound::Impl* k) {
  if (k->dirty) return;
  k->dirty = true;
  dirtyCompounds.push_back(k);
}

void PhysicsWorld::Impl::FlushCompound(StaticCompound::Impl* k) {
  k->dirty = false;
  btRigidBody* o = k->object.get();
  if (k->parts.empty()) {
    if (k->inBullet) world.removeRigidBody(o);
    k->inBullet = false;
    return;
  }
  k->shape->recalculateLocalAabb();
  if (!k->inBullet) {
    k->builtTriggers = k->owner->triggers;
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (k->builtTriggers ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    const int group = k->builtTriggers ? physics::kStaticTrigger : physics::kStaticSolid;
    world.addRigidBody(o, group, physics::MaskOf(group));
    k->inBullet = true;
  } else {
    world.updateSingleAabb(o);
  }
  // Asleep, so that the world does not recompute its bounds every step.
  o->forceActivationState(ISLAND_SLEEPING);
}

// ---------------------------------------------------------------- following moved transforms

void PhysicsWorld::Impl::Capture(Collider::Impl* c) {
  c->chain.clear();
  const Transform* bodyTransform = c->body ? &c->body->rb->transform() : nullptr;
  c->bodyDepth = 0;
  for (const Transform* t = &c->collider->transform(); t; t = t->parent()) {
    if (t == bodyTransform) c->bodyDepth = c->chain.size();
    c->chain.push_back(ChainLink{t, LocalPose::Of(*t)});
  }
  if (!bodyTransform) c->bodyDepth = c->chain.size();
  if (c->watchIndex >= 0) {
    size_t i = static_cast<size_t>(c->watchIndex);
    watches.poses[i] = c->chain[0].pose;
    watches.parents[i] = c->chain.size() > 1 ? c->chain[1].transform : nullptr;
  }
}

bool PhysicsWorld::Impl::Changed(const Collider::Impl* c, bool& relinked) const {
  // Walks the live hierarchy and only compares the cached transforms' addresses, never follows
  // them: an old parent may have been destroyed since.
  bool changed = false;
  size_t i = 0;
  for (const Transform* t = &c->collider->transform(); t; t = t->parent(), ++i) {
    if (i == c->chain.size() || c->chain[i].transform != t) {
      relinked = true;
      return true;
    }
    const LocalPose& was = c->chain[i].pose;
    // A body's own pose and those above it move the whole body, which Bullet has: only their
    // scale reaches the shape.
    if (i < c->bodyDepth ? !was.Same(*t) : !was.SameScale(*t)) changed = true;
  }
  if (i != c->chain.size()) relinked = true;
  return changed || relinked;
}

void PhysicsWorld::Impl::FollowTransforms() {
  ++stepIndex;
  if (!watches.sorted) watches.Sort();
  // Following a collider only rewrites its own entries, so the arrays stay where they are.
  const Transform* const* transforms = watches.transforms.data();
  const Transform* const* parents = watches.parents.data();
  const LocalPose* poses = watches.poses.data();
  const size_t count = watches.size();
  for (size_t i = 0; i < count; ++i) {
    const Transform& t = *transforms[i];
    if (poses[i].Same(t) && t.parent() == parents[i]) {
      if (!parents[i]) continue;  // a still object at the top of the hierarchy: the common case
      bool relinked = false;
      if (!Changed(watches.colliders[i], relinked)) continue;
    }
    FollowStatic(watches.colliders[i]);
  }
  for (Rigidbody::Impl* b : active) {
    for (Collider::Impl* c : b->children) {
      bool relinked = false;
      if (Changed(c, relinked)) FollowPart(c, relinked);
    }
    for (Collider::Impl* c : b->followers) {
      bool relinked = false;
      if (Changed(c, relinked)) FollowPart(c, relinked);
    }
  }
  // A moving static collider that did not move this step stands still in it; after a while it
  // sleeps as a static object again. Backwards: resting ones leave the list.
  for (size_t i = moving.size(); i-- > 0;) {
    Collider::Impl* c = moving[i];
    if (c->movedAtStep == stepIndex) continue;
    auto* o = static_cast<btRigidBody*>(c->object.get());
    o->setInterpolationWorldTransform(o->getWorldTransform());
    o->setLinearVelocity(btVector3(0, 0, 0));
    o->setAngularVelocity(btVector3(0, 0, 0));
    if (stepIndex - c->movedAtStep >= static_cast<uint32_t>(physics::kStillStepsToRest)) RestStatic(c);
  }
}

void PhysicsWorld::Impl::FollowStatic(Collider::Impl* c) {
  bool relinked = false;
  Changed(c, relinked);
  // Reparented, perhaps under a body: the flush finds out.
  if (relinked) QueueCollider(c);
  ++follows;
  const Collider& col = *c->collider;
  Vec3 scale = Abs(col.transform().lossyScale());
  if (!(scale == c->builtScale) && !Resize(c, scale)) {
    c->shapeDirty = true;  // built again, and placed, in the flush
    QueueCollider(c);
    Capture(c);
    return;
  }
  MoveStatic(c, ShapePose(*c));
  Capture(c);
}

void PhysicsWorld::Impl::FollowPart(Collider::Impl* c, bool relinked) {
  Rigidbody::Impl* owner = c->body;
  if (relinked) QueueCollider(c);  // perhaps on another body now
  ++follows;
  const Collider& col = *c->collider;
  Vec3 scale = Abs(col.transform().lossyScale());
  if (!(scale == c->builtScale) && !Resize(c, scale)) {
    c->shapeDirty = true;
    QueueCollider(c);
    Capture(c);
    return;
  }
  c->local = ObjectPoseFromTransform(owner->rb->transform()).inverse() * ShapePose(*c);
  if (c->childIndex >= 0)
    QueueMass(owner);  // the compound's child poses, bounds and inertia again
  else
    c->object->setWorldTransform(owner->ObjectPose() * c->local);
  Capture(c);
}

void PhysicsWorld::Impl::MoveStatic(Collider::Impl* c, const btTransform& to) {
  auto* o = static_cast<btRigidBody*>(c->object.get());
  btTransform from = o->getWorldTransform();
  btVector3 v, w;
  btTransformUtil::calculateVelocity(from, to, dt, v, w);
  if ((to.getOrigin() - from.getOrigin()).length() > physics::kJumpDistance ||
      w.length() * dt > physics::kJumpAngle) {
    from = to;
    v.setZero();
    w.setZero();
  }
  if (c->movingIndex < 0) {
    // Kinematic while it moves: Bullet takes its velocity from the interpolation pose to the new
    // one, and the solver pushes what it meets with that velocity instead of only pushing it out.
    // Same object, same broadphase entry: its pairs and their contacts go on.
    o->setCollisionFlags((o->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
    o->forceActivationState(DISABLE_DEACTIVATION);
    c->movingIndex = static_cast<int>(moving.size());
    moving.push_back(c);
  }
  o->setInterpolationWorldTransform(from);
  o->setWorldTransform(to);
  // Bullet works out the same in its step; the wheels and the events read it before that.
  o->setLinearVelocity(v);
  o->setAngularVelocity(w);
  c->movedAtStep = stepIndex;
}

void PhysicsWorld::Impl::RestStatic(Collider::Impl* c) {
  auto* o = static_cast<btRigidBody*>(c->object.get());
  o->setCollisionFlags((o->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                       btCollisionObject::CF_STATIC_OBJECT);
  o->setLinearVelocity(btVector3(0, 0, 0));
  o->setAngularVelocity(btVector3(0, 0, 0));
  o->setInterpolationWorldTransform(o->getWorldTransform());
  o->forceActivationState(ISLAND_SLEEPING);
  world.updateSingleAabb(o);  // the bounds it sleeps with
  size_t i = static_cast<size_t>(c->movingIndex);
  moving[i] = moving.back();
  moving[i]->movingIndex = static_cast<int>(i);
  moving.pop_back();
  c->movingIndex = -1;
}

void PhysicsWorld::Impl::Unwatch(Collider::Impl* c) {
  if (c->movingIndex >= 0) {
    size_t i = static_cast<size_t>(c->movingIndex);
    moving[i] = moving.back();
    moving[i]->movingIndex = static_cast<int>(i);
    moving.pop_back();
    c->movingIndex = -1;
  }
  if (c->watchIndex >= 0) watches.Remove(c);
}

void PhysicsWorld::Impl::WatchList::Reserve(size_t n) {
  transforms.reserve(n);
  parents.reserve(n);
  poses.reserve(n);
  colliders.reserve(n);
}

void PhysicsWorld::Impl::WatchList::Add(Collider::Impl* c, const Transform* t) {
  c->watchIndex = static_cast<int>(size());
  transforms.push_back(t);
  parents.push_back(nullptr);  // Capture fills these in
  poses.push_back(LocalPose{});
  colliders.push_back(c);
  sorted = false;
}

void PhysicsWorld::Impl::WatchList::Remove(Collider::Impl* c) {
  size_t i = static_cast<size_t>(c->watchIndex);
  transforms[i] = transforms.back();
  parents[i] = parents.back();
  poses[i] = poses.back();
  colliders[i] = colliders.back();
  colliders[i]->watchIndex = static_cast<int>(i);
  transforms.pop_back();
  parents.pop_back();
  poses.pop_back();
  colliders.pop_back();
  c->watchIndex = -1;
  sorted = false;
}

void PhysicsWorld::Impl::WatchList::Sort() {
  // The colliders in their transforms' order, then the rest from what each captured: in place,
  // nothing allocates.
  std::sort(colliders.begin(), colliders.end(), [](const Collider::Impl* a, const Collider::Impl* b) {
    return a->chain[0].transform < b->chain[0].transform;
  });
  for (size_t i = 0; i < size(); ++i) {
    Collider::Impl* c = colliders[i];
    c->watchIndex = static_cast<int>(i);
    transforms[i] = c->chain[0].transform;
    poses[i] = c->chain[0].pose;
    parents[i] = c->chain.size() > 1 ? c->chain[1].transform : nullptr;
  }
  sorted = true;
}

btVector3 PhysicsWorld::Impl::StaticVelocityAt(const btCollisionObject* o, const btVector3& point) {
  if (!o || o->getUserIndex() != physics::kColliderObject || !o->isKinematicObject()) return btVector3(0, 0, 0);
  if (static_cast<const Collider::Impl*>(o->getUserPointer())->body) return btVector3(0, 0, 0);
  const btRigidBody* rb = btRigidBody::upcast(o);
  return rb ? rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

}  // namespace sw
