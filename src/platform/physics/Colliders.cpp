#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Assert.h"

namespace sw {

namespace {

PhysicsWorld::Impl* WorldOf(Component& c) {
  PhysicsWorld* w = PhysicsWorld::Of(c.engine());
  return w ? &w->impl() : nullptr;
}

constexpr float kPi = 3.14159265358979323846f;
constexpr float kMinimumExtent = 1e-4f;
constexpr float kDefaultMargin = 0.04f;

Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// The pose of the shape's own frame: the object's origin moved by the (scaled) centre.
btTransform ShapePose(const Collider& c) {
  const Transform& t = c.transform();
  Vec3 center;
  if (auto* b = dynamic_cast<const BoxCollider*>(&c))
    center = b->center;
  else if (auto* s = dynamic_cast<const SphereCollider*>(&c))
    center = s->center;
  else if (auto* k = dynamic_cast<const CapsuleCollider*>(&c))
    center = k->center;
  Quat rot = t.rotation();
  Vec3 pos = t.position() + rot * Vec3::Scale(t.lossyScale(), center);
  return btTransform(ToBt(rot), ToBt(pos));
}

btTransform ObjectPoseFromTransform(const Transform& t) {
  return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

bool WantsConcave(const Collider& c, bool forDynamicBody) {
  auto* m = dynamic_cast<const MeshCollider*>(&c);
  return m && !m->convex && !forDynamicBody;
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
  r->allIndex = static_cast<int>(colliders.size());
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

}  // namespace

void PhysicsWorld::Impl::Reattach(Collider::Impl* c) {
  Collider& col = *c->collider;
  bool want = col.isActiveAndEnabled();
  Rigidbody::Impl* owner = want ? FindOwner(col) : nullptr;
  bool forDynamic = owner && !owner->addedKinematic;
  bool rebuild = c->shapeDirty || !c->shape || WantsConcave(col, forDynamic) != c->builtConcave ||
                 col.isTrigger != c->builtTrigger;
  if (c->inWorld && (!want || owner != c->body || rebuild)) Detach(c);
  if (!want || c->inWorld) return;
  if (rebuild) BuildShape(c, forDynamic);
  if (c->shape) Attach(c, owner);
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

  if (auto* box = dynamic_cast<BoxCollider*>(&col)) {
    Vec3 half = Abs(Vec3::Scale(box->size, s)) * 0.5f;
    half = {std::max(half.x, kMinimumExtent), std::max(half.y, kMinimumExtent),
            std::max(half.z, kMinimumExtent)};
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps its margin inside the box; thin boxes need a thinner one.
    shape->setMargin(std::min(kDefaultMargin, 0.2f * std::min(half.x, std::min(half.y, half.z))));
    c->volume = 8 * half.x * half.y * half.z;
    c->shape = std::move(shape);
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(&col)) {
    float r = std::max(std::fabs(sphere->radius) * MaxOf(s), kMinimumExtent);
    c->shape = std::make_unique<btSphereShape>(r);
    c->volume = 4.0f / 3.0f * kPi * r * r * r;
  } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&col)) {
    int axis = std::clamp(capsule->direction, 0, 2);
    float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = std::max(std::fabs(capsule->radius) * across, kMinimumExtent);
    float straight = std::max(std::fabs(capsule->height) * along - 2 * r, 0.0f);
    if (axis == 0)
      c->shape = std::make_unique<btCapsuleShapeX>(r, straight);
    else if (axis == 1)
      c->shape = std::make_unique<btCapsuleShape>(r, straight);
    else
      c->shape = std::make_unique<btCapsuleShapeZ>(r, straight);
    c->volume = kPi * r * r * straight + 4.0f / 3.0f * kPi * r * r * r;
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

void PhysicsWorld::Impl::Attach(Collider::Impl* c, Rigidbody::Impl* owner) {
  Collider& col = *c->collider;
  btTransform shapePose = ShapePose(col);
  c->builtTrigger = col.isTrigger;
  if (!owner) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c->shape.get());
    object->setWorldTransform(shapePose);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c->builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserPointer(c);
    object->setUserIndex(physics::kColliderObject);
    int group = c->builtTrigger ? physics::kStaticTrigger : physics::kStaticSolid;
    world.addCollisionObject(object.get(), group, physics::MaskOf(group));
    // Asleep, so that the world does not recompute its bounds every step.
    object->forceActivationState(ISLAND_SLEEPING);
    c->object = std::move(object);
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
}

void PhysicsWorld::Impl::Detach(Collider::Impl* c) {
  if (!c->inWorld) return;
  Rigidbody::Impl* owner = c->body;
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

}  // namespace sw
