// Continuous collision for dynamic bodies. Bullet finds contacts where bodies are at the start of
// a step, so a body that moves further in one step than what it meets is thick passes into it or
// through it; deep in a low wall, the way out Bullet finds is upwards, over it. After the step a
// fast body is swept from where the step began to where it ended against static and kinematic
// objects: it stops where it first meets one and slides on along it with what is left of the
// move; a wall keeps none of its velocity into it, a floor takes the landing as a contact in
// Bullet's next step. The pair's event follows from that contact as for any other.
//
// Bullet's own continuous collision sweeps one sphere about the centre of mass, which for a
// vehicle is under its floor: a low wall would meet the bumper a car length before the sphere.
// Here every part of the body is swept: against a box exactly (the separating axes of the two
// boxes along the move; nearly every collider is a box), against anything else by Bullet's
// convex cast.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/PhysicsInternal.h"

namespace sw {

namespace {

// Hits a move may slide along before what is left of it is dropped.
constexpr int kSlides = 3;
// A face turned up more than 60 degrees (gravity is along -y) is one to land on, not a wall.
constexpr float kFloorFacing = 0.5f;

struct Box {
  btTransform pose;
  btVector3 half;
};

// When box `a`, moved by `motion`, first touches the still box `b`: the share of the move in
// (0, 1] and the normal there, from b towards a. False when they do not meet within the move or
// overlap from its start (a contact Bullet already has).
bool SweepBoxes(const Box& a, const btVector3& motion, const Box& b, float& time, btVector3& normal) {
  const btMatrix3x3& ra = a.pose.getBasis();
  const btMatrix3x3& rb = b.pose.getBasis();
  const btVector3 d = b.pose.getOrigin() - a.pose.getOrigin();
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  btVector3 best(0, 0, 0);
  auto axis = [&](btVector3 l) {
    float length2 = l.length2();
    if (length2 < 1e-10f) return true;  // parallel edges: their faces' axes cover them
    l /= std::sqrt(length2);
    float reach =
        std::fabs(ra.getColumn(0).dot(l)) * a.half.x() + std::fabs(ra.getColumn(1).dot(l)) * a.half.y() +
        std::fabs(ra.getColumn(2).dot(l)) * a.half.z() + std::fabs(rb.getColumn(0).dot(l)) * b.half.x() +
        std::fabs(rb.getColumn(1).dot(l)) * b.half.y() + std::fabs(rb.getColumn(2).dot(l)) * b.half.z();
    float apart = d.dot(l), v = motion.dot(l);
    if (std::fabs(v) < 1e-9f) return std::fabs(apart) <= reach;
    float t0 = (apart - reach) / v, t1 = (apart + reach) / v;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      best = apart - v * t0 > 0 ? -l : l;
    }
    exit = std::min(exit, t1);
    return enter <= exit;
  };
  for (int i = 0; i < 3; ++i)
    if (!axis(ra.getColumn(i)) || !axis(rb.getColumn(i))) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!axis(ra.getColumn(i).cross(rb.getColumn(j)))) return false;
  if (!(enter > 0 && enter <= 1)) return false;
  time = enter;
  normal = best;
  return true;
}

// The static and kinematic solids whose bounds meet the swept bounds.
struct Candidates : btBroadphaseAabbCallback {
  const Rigidbody::Impl* self;
  std::vector<const btCollisionObject*>* out;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o->hasContactResponse() || !o->isStaticOrKinematicObject()) return true;
    int kind = o->getUserIndex();
    if (kind != physics::kBodyObject && kind != physics::kColliderObject && kind != physics::kCompoundObject)
      return true;
    if (PhysicsWorld::Impl::OwnerOf(o) == self) return true;
    out->push_back(o);
    return true;
  }
};

// A static compound's parts whose bounds meet the box (in the compound's frame, the world's).
void PartsWithin(const btDbvtNode* node, const btVector3& lo, const btVector3& hi, std::vector<int>& out) {
  const btVector3& a = node->volume.Mins();
  const btVector3& b = node->volume.Maxs();
  if (a.x() > hi.x() || b.x() < lo.x() || a.y() > hi.y() || b.y() < lo.y() || a.z() > hi.z() || b.z() < lo.z())
    return;
  if (node->isinternal()) {
    PartsWithin(node->childs[0], lo, hi, out);
    PartsWithin(node->childs[1], lo, hi, out);
  } else {
    out.push_back(node->dataAsInt);
  }
}

struct Earliest {
  float time = 2;
  btVector3 normal{0, 0, 0};
  void Take(float t, const btVector3& n) {
    if (t < time && n.length2() > 0.5f) {
      time = t;
      normal = n;
    }
  }
};

// The box a part of the moving body is swept as: itself, or the box around a sphere, capsule or
// hull. Against a box obstacle that box is exact on faces and stops a rounded part at most a
// little early at an edge; Bullet's convex cast gives normals a little off, which start a
// capsule that lands on a floor rolling.
Box PartBox(const btCollisionShape* part, const btTransform& pose) {
  if (part->getShapeType() == BOX_SHAPE_PROXYTYPE)
    return {pose, static_cast<const btBoxShape*>(part)->getHalfExtentsWithMargin()};
  btVector3 lo, hi;
  part->getAabb(btTransform::getIdentity(), lo, hi);
  return {btTransform(pose.getBasis(), pose * ((lo + hi) * 0.5f)), (hi - lo) * 0.5f};
}

// One part of the moving body against one part of an obstacle.
void SweepPart(const btCollisionShape* part, const btTransform& from, const btVector3& motion,
               const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose,
               Earliest& earliest) {
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE && part->isConvex()) {
    Box a = PartBox(part, from);
    Box b{pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()};
    float t;
    btVector3 n;
    if (SweepBoxes(a, motion, b, t, n)) earliest.Take(t, n);
    return;
  }
  if (!part->isConvex()) return;
  btTransform to = from;
  to.setOrigin(from.getOrigin() + motion);
  btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
  btCollisionWorld::objectQuerySingle(static_cast<const btConvexShape*>(part), from, to,
                                      const_cast<btCollisionObject*>(object), shape, pose, cb, 0);
  // A cast that starts in contact is Bullet's discrete contact, not a new one.
  if (cb.hasHit() && cb.m_closestHitFraction > 0) {
    btVector3 n = cb.m_hitNormalWorld;
    if (n.dot(motion) > 0) n = -n;
    earliest.Take(cb.m_closestHitFraction, n.safeNormalize());
  }
}

}  // namespace

void PhysicsWorld::Impl::SetSweepMotion(Rigidbody::Impl* b) {
  float thinnest = std::numeric_limits<float>::infinity();
  for (const Collider::Impl* c : b->children) {
    if (!c->shape) continue;
    btVector3 lo, hi;
    c->shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    thinnest = std::min({thinnest, half.x(), half.y(), half.z()});
  }
  b->sweepMotion = std::isfinite(thinnest) ? physics::kSweepShare * std::max(thinnest, 1e-3f) : 0.0f;
}

void PhysicsWorld::Impl::Sweep(Rigidbody::Impl* b) {
  if (b->addedKinematic || !(b->sweepMotion > 0) || b->children.empty()) return;
  btRigidBody& body = *b->body;
  btTransform end = body.getWorldTransform();
  btVector3 motion = end.getOrigin() - b->stepStart.getOrigin();
  if (motion.length2() <= b->sweepMotion * b->sweepMotion) return;

  const btCompoundShape& compound = *b->compound;
  btTransform at(end.getBasis(), b->stepStart.getOrigin());  // the end's turn, on the way there
  btVector3 velocity = body.getLinearVelocity();
  bool stopped = false, walled = false;
  Candidates query;
  query.self = b;
  query.out = &sweepCandidates;
  for (int slide = 0; slide < kSlides; ++slide) {
    btVector3 lo0, hi0, lo1, hi1;
    compound.getAabb(at, lo0, hi0);
    btTransform there(at.getBasis(), at.getOrigin() + motion);
    compound.getAabb(there, lo1, hi1);
    lo0.setMin(lo1);
    hi0.setMax(hi1);
    sweepCandidates.clear();
    broadphase.aabbTest(lo0, hi0, query);

    Earliest earliest;
    for (const btCollisionObject* o : sweepCandidates) {
      const btCollisionShape* shape = o->getCollisionShape();
      if (o->getUserIndex() == physics::kCompoundObject) {
        // Only the parts near the move, found through the compound's tree.
        const auto* parts = static_cast<const btCompoundShape*>(shape);
        sweepParts.clear();
        if (const btDbvt* tree = parts->getDynamicAabbTree(); tree && tree->m_root)
          PartsWithin(tree->m_root, lo0, hi0, sweepParts);
        for (int j : sweepParts) {
          if (j < 0 || j >= parts->getNumChildShapes()) continue;
          for (int i = 0; i < compound.getNumChildShapes(); ++i)
            SweepPart(compound.getChildShape(i), at * compound.getChildTransform(i), motion, o,
                      parts->getChildShape(j), parts->getChildTransform(j), earliest);
        }
        continue;
      }
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btTransform from = at * compound.getChildTransform(i);
        const btCollisionShape* part = compound.getChildShape(i);
        if (shape->isCompound()) {
          const auto* parts = static_cast<const btCompoundShape*>(shape);
          for (int j = 0; j < parts->getNumChildShapes(); ++j)
            SweepPart(part, from, motion, o, parts->getChildShape(j),
                      o->getWorldTransform() * parts->getChildTransform(j), earliest);
        } else {
          SweepPart(part, from, motion, o, shape, o->getWorldTransform(), earliest);
        }
      }
    }
    if (earliest.time > 1) {
      at.setOrigin(at.getOrigin() + motion);
      break;
    }
    // Stop a little short of it, then slide on along it with the rest of the move.
    const btVector3& n = earliest.normal;
    float approach = -motion.dot(n);
    float t = approach > 0 ? std::max(earliest.time - physics::kSweepGap / approach, 0.0f) : earliest.time;
    at.setOrigin(at.getOrigin() + motion * t);
    motion *= 1 - t;
    if (float into = motion.dot(n); into < 0) motion -= n * into;
    // Against a wall it keeps no velocity into it: Bullet's contact would push where the body
    // touches, and a bumper far ahead of and above a vehicle's centre of mass would throw it up
    // and over. What it lands on (a face turned up) takes the landing in Bullet's next step, with
    // the knock and the tumble that gives.
    if (float into = velocity.dot(n); into < 0 && n.y() < kFloorFacing) {
      velocity -= n * into;
      walled = true;
    }
    stopped = true;
  }
  if (!stopped) return;
  if (walled) {
    // The next step's new pairs report how fast it came, not what is left of that.
    b->impactVelocity = body.getLinearVelocity();
    b->swept = true;
  }
  body.setWorldTransform(at);
  body.setInterpolationWorldTransform(at);
  body.setLinearVelocity(velocity);
}

}  // namespace sw
