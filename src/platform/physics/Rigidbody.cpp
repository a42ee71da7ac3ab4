#include <algorithm>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Assert.h"

namespace sw {

namespace {

constexpr float kMinimumMass = 1e-7f;

}  // namespace

// ---------------------------------------------------------------- component

Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      kinematic_(o.kinematic_),
      constraints_(o.constraints_),
      centerOfMass_(o.centerOfMass_) {}

Rigidbody::~Rigidbody() {
  if (impl_) impl_->world->DestroyBody(impl_);
}

void Rigidbody::Awake() {
  if (!impl_)
    if (PhysicsWorld::Impl* w = WorldOf(*this)) impl_ = w->CreateBody(*this);
}

void Rigidbody::OnEnable() {
  Awake();  // a world made after this body woke
  if (impl_) impl_->world->QueueBody(impl_);
}

void Rigidbody::OnDisable() {
  if (impl_) impl_->world->RemoveBody(impl_);
}

void Rigidbody::OnDestroy() {
  if (impl_) impl_->world->DestroyBody(impl_);
}

void Rigidbody::SetMass(float kg) {
  mass_ = std::max(kg, kMinimumMass);
  if (impl_) impl_->world->QueueMass(impl_);
}

void Rigidbody::SetDrag(float d) {
  drag_ = std::max(d, 0.0f);
  if (impl_) impl_->world->SetDamping(impl_);
}

void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = std::max(d, 0.0f);
  if (impl_) impl_->world->SetDamping(impl_);
}

void Rigidbody::SetUseGravity(bool g) {
  useGravity_ = g;
  if (impl_) impl_->world->ApplySettings(impl_);
}

void Rigidbody::SetKinematic(bool k) {
  if (kinematic_ == k) return;
  kinematic_ = k;
  if (impl_ && impl_->inWorld()) impl_->world->ApplyKinematic(impl_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  if (impl_) impl_->world->ApplySettings(impl_);
}

void Rigidbody::SetCenterOfMass(const Vec3& local) { centerOfMass_ = local; }

Vec3 Rigidbody::velocity() const { return impl_ ? ToVec(impl_->body->getLinearVelocity()) : Vec3{}; }

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!impl_ || impl_->addedKinematic || kinematic_) return;
  impl_->body->setLinearVelocity(ToBt(v) * impl_->body->getLinearFactor());
  impl_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return impl_ ? ToVec(impl_->body->getAngularVelocity()) : Vec3{}; }

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!impl_ || impl_->addedKinematic || kinematic_) return;
  impl_->body->setAngularVelocity(ToBt(w) * impl_->body->getAngularFactor());
  impl_->world->FreezeRoll(impl_);
  impl_->body->activate(true);
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::MoveRotation(const Quat& q) {
  if (!impl_) {
    transform().SetRotation(q);
    return;
  }
  impl_->moveRotation = q;
  impl_->moveRotationPending = true;
}

void Rigidbody::MovePosition(const Vec3& p) {
  if (!impl_) {
    transform().SetPosition(p);
    return;
  }
  impl_->movePosition = p;
  impl_->movePositionPending = true;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!impl_) return;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      impl_->force += f;
      break;
    case ForceMode::Acceleration:
      impl_->force += f * mass_;
      break;
    case ForceMode::Impulse:
      impl_->impulse += f;
      break;
    case ForceMode::VelocityChange:
      impl_->deltaV += f;
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!impl_) return;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      impl_->torque += t;
      break;
    case ForceMode::Impulse:
      impl_->angularImpulse += t;
      break;
    // These two ignore the inertia, as angular accelerations and velocity changes.
    case ForceMode::Acceleration:
      impl_->deltaW += t * impl_->world->dt;
      break;
    case ForceMode::VelocityChange:
      impl_->deltaW += t;
      break;
  }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (!impl_) return;
  btVector3 f = ToBt(force);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
  btVector3 arm = ToBt(worldPoint) - impl_->body->getWorldTransform().getOrigin();
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    impl_->force += f;
    impl_->torque += arm.cross(f);
  } else {
    impl_->impulse += f;
    impl_->angularImpulse += arm.cross(f);
  }
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  if (!impl_) return {};
  const btRigidBody& b = *impl_->body;
  return ToVec(b.getLinearVelocity() +
               b.getAngularVelocity().cross(ToBt(worldPoint) - b.getWorldTransform().getOrigin()));
}

// ---------------------------------------------------------------- the world's body records

Rigidbody::Impl* PhysicsWorld::Impl::CreateBody(Rigidbody& rb) {
  auto* b = new Rigidbody::Impl{};
  b->rb = &rb;
  b->world = this;
  b->compound = std::make_unique<btCompoundShape>(/*enableDynamicAabbTree=*/false, 4);
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, b->compound.get(), btVector3(1, 1, 1));
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(b);
  b->body->setUserIndex(physics::kBodyObject);
  // Bullet's default thresholds freeze slow slides; these only put truly resting bodies to sleep.
  b->body->setSleepingThresholds(0.05f, 0.05f);
  b->children.reserve(4);
  b->wheels.reserve(4);
  b->allIndex = static_cast<int>(bodies.size());
  bodies.push_back(b);
  return b;
}

void PhysicsWorld::Impl::DestroyBody(Rigidbody::Impl* b) {
  RemoveBody(b);
  std::erase(dirtyBodies, b);
  std::erase(massDirtyBodies, b);
  for (WheelCollider* w : wheels)
    if (w->body_ == b) w->body_ = nullptr;
  std::erase(wheelBodies, b);  // its wheels may have left first: the next regrouping must not touch it
  wheelsDirty = true;
  for (Collider::Impl* c : colliders) SW_ASSERT(c->body != b, "a collider still refers to a destroyed body");
  size_t i = static_cast<size_t>(b->allIndex);
  bodies[i] = bodies.back();
  bodies[i]->allIndex = static_cast<int>(i);
  bodies.pop_back();
  b->rb->impl_ = nullptr;
  delete b;
}

void PhysicsWorld::Impl::QueueBody(Rigidbody::Impl* b) {
  if (b->dirty) return;
  b->dirty = true;
  dirtyBodies.push_back(b);
}

void PhysicsWorld::Impl::QueueMass(Rigidbody::Impl* b) {
  if (b->massDirty) return;
  b->massDirty = true;
  massDirtyBodies.push_back(b);
}

void PhysicsWorld::Impl::QueueSubtree(GameObject& go, const Rigidbody* owner) {
  for (const auto& comp : go.components())
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->impl()) QueueCollider(c->impl());
  for (Transform* child : go.transform.children()) QueueSubtree(child->gameObject(), owner);
}

namespace {

void ConfigureKind(btRigidBody& body, bool kinematic) {
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (kinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(flags);
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
}

}  // namespace

void PhysicsWorld::Impl::AddBody(Rigidbody::Impl* b) {
  Rigidbody& rb = *b->rb;
  btRigidBody& body = *b->body;
  Transform& t = rb.transform();
  b->appliedCom = rb.centerOfMass();
  b->lastPos = b->fromPos = t.position();
  b->lastRot = b->fromRot = t.rotation();
  btQuaternion rot = ToBt(b->lastRot);
  btTransform pose(rot, ToBt(b->lastPos) + quatRotate(rot, ToBt(b->appliedCom)));
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  b->addedKinematic = rb.isKinematic();
  ConfigureKind(body, b->addedKinematic);
  RebuildMass(b);
  SetDamping(b);
  int group = b->addedKinematic ? physics::kKinematicSolid : physics::kDynamicSolid;
  world.addRigidBody(&body, group, physics::MaskOf(group));
  ApplySettings(b);  // after adding: Bullet gives every body the world's gravity
  b->activeIndex = static_cast<int>(active.size());
  active.push_back(b);
  QueueSubtree(rb.gameObject(), &rb);
  wheelsDirty = true;
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody::Impl* b) {
  if (!b->inWorld()) return;
  world.removeRigidBody(b->body.get());
  // Its colliders may still be enabled (only the body went): they find a new home at the next flush.
  while (!b->children.empty()) {
    Collider::Impl* c = b->children.back();
    Detach(c);
    QueueCollider(c);
  }
  while (!b->followers.empty()) {
    Collider::Impl* c = b->followers.back();
    Detach(c);
    QueueCollider(c);
  }
  size_t i = static_cast<size_t>(b->activeIndex);
  active[i] = active.back();
  active[i]->activeIndex = static_cast<int>(i);
  active.pop_back();
  b->activeIndex = -1;
  for (WheelCollider* w : wheels)
    if (w->body_ == b) w->body_ = nullptr;
  wheelsDirty = true;
}

void PhysicsWorld::Impl::ApplyKinematic(Rigidbody::Impl* b) {
  btRigidBody& body = *b->body;
  world.removeRigidBody(&body);
  b->addedKinematic = b->rb->isKinematic();
  ConfigureKind(body, b->addedKinematic);
  if (!b->addedKinematic) {
    // A kinematic body's velocity is only its last move; released, it starts from rest, and so
    // do its wheels.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    b->wheelsStop = true;
  }
  RebuildMass(b);
  int group = b->addedKinematic ? physics::kKinematicSolid : physics::kDynamicSolid;
  world.addRigidBody(&body, group, physics::MaskOf(group));
  ApplySettings(b);
  btTransform pose = body.getWorldTransform();
  body.setInterpolationWorldTransform(pose);
  // Concave meshes only move with kinematic bodies; on a dynamic one they become convex hulls.
  auto requeueMeshes = [this](std::vector<Collider::Impl*>& list) {
    for (Collider::Impl* c : list)
      if (dynamic_cast<MeshCollider*>(c->collider)) {
        c->shapeDirty = true;
        QueueCollider(c);
      }
  };
  requeueMeshes(b->children);
  requeueMeshes(b->followers);
}

void PhysicsWorld::Impl::ApplySettings(Rigidbody::Impl* b) {
  Rigidbody& rb = *b->rb;
  btRigidBody& body = *b->body;
  int flags = body.getFlags();
  if (rb.useGravity()) {
    body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world.getGravity());
  } else {
    body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // Freezing all rotation is Bullet's angular factor. Freezing roll is about the body's own z:
  // no inverse inertia there (see FreezeRoll), so it holds whichever way the body heads.
  btVector3 factor =
      rb.constraints() == RigidbodyConstraints::FreezeRotation ? btVector3(0, 0, 0) : btVector3(1, 1, 1);
  body.setAngularFactor(factor);
  body.setAngularVelocity(body.getAngularVelocity() * factor);
  FreezeRoll(b);
  // Bullet's implicit gyroscopic term turns a body about axes its factor has frozen.
  int rbFlags = body.getFlags();
  if (rb.constraints() == RigidbodyConstraints::None)
    body.setFlags(rbFlags | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  else
    body.setFlags(rbFlags & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  body.activate(true);
}

namespace {

// Diagonal inertia of the children about the centre of mass, in the body's frame, each child
// weighing its share of the volume. Bullet takes only a diagonal, so the products are dropped.
btVector3 CompoundInertia(const Rigidbody::Impl& b, float mass) {
  float volume = 0;
  for (const Collider::Impl* c : b.children) volume += c->volume;
  if (b.children.empty() || !(volume > 0)) {
    float i = 0.4f * mass * 0.25f;  // a ball of radius 0.5
    return btVector3(i, i, i);
  }
  btVector3 com = ToBt(b.appliedCom);
  btVector3 sum(0, 0, 0);
  for (const Collider::Impl* c : b.children) {
    float m = mass * c->volume / volume;
    btVector3 own;
    c->shape->calculateLocalInertia(m, own);
    const btMatrix3x3& r = c->local.getBasis();
    btVector3 d = c->local.getOrigin() - com;
    for (int k = 0; k < 3; ++k) {
      float rotated = r[k][0] * r[k][0] * own[0] + r[k][1] * r[k][1] * own[1] + r[k][2] * r[k][2] * own[2];
      float parallel = m * (d.length2() - d[k] * d[k]);
      sum[k] += rotated + parallel;
    }
  }
  float floor = 1e-6f * mass;
  return btVector3(std::max(sum[0], floor), std::max(sum[1], floor), std::max(sum[2], floor));
}

}  // namespace

void PhysicsWorld::Impl::FreezeRoll(Rigidbody::Impl* b) {
  btRigidBody& body = *b->body;
  if (b->addedKinematic || b->rb->constraints() != RigidbodyConstraints::FreezeRotationZ) return;
  btVector3 inverse = body.getInvInertiaDiagLocal();
  if (inverse.z() != 0) {
    inverse.setZ(0);
    body.setInvInertiaDiagLocal(inverse);
    body.updateInertiaTensor();
  }
  btVector3 z = body.getWorldTransform().getBasis().getColumn(2);
  btVector3 w = body.getAngularVelocity();
  body.setAngularVelocity(w - z * w.dot(z));
}

void PhysicsWorld::Impl::RebuildMass(Rigidbody::Impl* b) {
  btCompoundShape& cs = *b->compound;
  btVector3 com = ToBt(b->appliedCom);
  for (size_t i = 0; i < b->children.size(); ++i) {
    const btTransform& local = b->children[i]->local;
    cs.updateChildTransform(static_cast<int>(i), btTransform(local.getBasis(), local.getOrigin() - com),
                            false);
  }
  cs.recalculateLocalAabb();
  btRigidBody& body = *b->body;
  if (b->addedKinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    // With no collider of its own there is nothing for it to meet: asleep, Bullet leaves its
    // bounds, its velocity and the broadphase alone every step (a rider's parts, whose colliders
    // are on only after a crash). It wakes when a collider joins it.
    // Woken, it starts from where it is: Bullet worked out no velocity while it slept, and its
    // last pose before that would read as a jump.
    if (!b->children.empty() && body.getActivationState() == ISLAND_SLEEPING)
      body.setInterpolationWorldTransform(body.getWorldTransform());
    body.forceActivationState(b->children.empty() ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
  } else {
    float mass = b->rb->mass();
    body.setMassProps(mass, CompoundInertia(*b, mass));
    body.activate(true);
  }
  body.updateInertiaTensor();
  FreezeRoll(b);
  SetSweepMotion(b);
  if (body.getBroadphaseHandle()) world.updateSingleAabb(&body);
}

}  // namespace sw
