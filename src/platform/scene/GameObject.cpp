/*
 * Keeps the object tree and what follows from it. Only local poses are stored, so world values are
 * worked out on request by walking up the parents, and setting one converts it back through the
 * parent. Parenting and active flags feed one downward pass that refreshes the cached active state
 * and tells the engine of changes. Components are attached here and then handed to the engine.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/Assert.h"
#include "platform/scene/Engine.h"

namespace sw {

// ---- Transform

Transform* Transform::GetChild(int index) const {
  SW_ASSERT(index >= 0 && index < childCount(), "child index out of range on " + owner_->Path());
  return children_[static_cast<size_t>(index)];
}

// Among children with the same name the first one not destroyed wins, with no going back if the
// rest of the path fails under it. An empty path gives this transform, and "a/" gives the same as
// "a".
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->owner_->name == part && !c->owner_->destroyed()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk starts at the new parent itself, so parenting to itself is covered too; a loop would
  // make the walks up the parents endless.
  for (Transform* p = newParent; p; p = p->parent_)
    SW_ASSERT(p != this, "cannot parent " + owner_->Path() + " under its own child");
  // Read before the links change, since these follow the current parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // A world scale of 6 under a parent scale of 2 gives a local 3. An axis where the parent is 0
    // keeps the world value, avoiding a division by zero.
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                  ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
  }
  owner_->UpdateActiveInHierarchy(parent_ ? parent_->owner_->activeInHierarchy() : true);
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(const Vec3& p) { localPosition = parent_ ? parent_->InverseTransformPoint(p) : p; }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::SetRotation(const Quat& q) {
  localRotation = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q.Normalized();
}

Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale) : localScale;
}

// Scale, then rotation, then offset: with scale 2, no rotation and an offset of 10 on x, a local x
// of 1 becomes 12 in the parent's space.
Vec3 Transform::TransformPoint(const Vec3& local) const {
  Vec3 p = localPosition + localRotation * Vec3::Scale(localScale, local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes the parents first, then this step in reverse: (12 - 10) / 2 = 1. An axis scaled to 0
// cannot be undone and yields 0.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 r = localRotation.Inverse() * (p - localPosition);
  return {localScale.x != 0 ? r.x / localScale.x : 0, localScale.y != 0 ? r.y / localScale.y : 0,
          localScale.z != 0 ? r.z / localScale.z : 0};
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vec3& eulerDeg, bool worldSpace) {
  Quat r = Quat::Euler(eulerDeg);
  if (worldSpace) SetRotation(r * rotation());
  else localRotation = (localRotation * r).Normalized();
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - position();
  // A target closer than about 1e-6 gives no usable direction, so the rotation stays.
  if (d.SqrLength() > 1e-12f) SetRotation(Quat::LookRotation(d, up));
}

// ---- GameObject

namespace {
uint64_t nextSerial = 0;  // main thread only, as every object is made there
}  // namespace

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine), serial_(++nextSerial) {
  transform.owner_ = this;
}

GameObject::~GameObject() = default;

bool GameObject::persistent() const {
  const Transform* t = &transform;
  while (t->parent()) t = t->parent();
  return t->gameObject().keepAlive_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(transform.parent() ? transform.parent()->gameObject().activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  // Set before the engine is told, so that its callbacks read the new state; children follow after
  // their parent.
  activeInHierarchy_ = now;
  engine_->OnHierarchyActiveChanged(*this);
  // By index: OnEnable/OnDisable may add children.
  for (size_t i = 0; i < transform.children_.size(); ++i) transform.children_[i]->owner_->UpdateActiveInHierarchy(now);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  SW_ASSERT(!destroyed_, "component added to destroyed object " + Path());
  c->gameObject_ = this;
  // Taken before the move, which leaves c empty.
  Component& ref = *c;
  components_.push_back(std::move(c));
  engine_->OnComponentAttached(ref);
}

Component* GameObject::GetComponent(std::string_view className) const {
  for (const auto& c : components_)
    if (!c->destroyed() && c->Type().name == className) return c.get();
  return nullptr;
}

std::string GameObject::Path() const {
  std::string p = name;
  for (const Transform* t = transform.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
  return p;
}

}  // namespace sw
