// The world's records of bodies, colliders and wheels on Bullet. Only the physics sources include
// this (and through it Bullet).
#pragma once

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics/Physics.h"

namespace sw {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

namespace physics {

// Broadphase groups. Solids of two bodies, body vs static, and triggers against anything with a
// body meet; static vs static and a kinematic solid vs static never do: neither side is moved by
// physics, so a contact between them would push nothing, and a trigger that only static things
// can enter would fire for every placed prop and never for anything that drives.
enum Group : int {
  kDynamicSolid = 1,
  kKinematicSolid = 2,
  kStaticSolid = 4,
  kBodyTrigger = 8,  // a trigger (or concave mesh) that moves with a body
  kStaticTrigger = 16,
};
int MaskOf(int group);

// What a Bullet object's user pointer points at.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2, kCompoundObject = 3 };

// Contact points further apart than this do not count as touching: 1 cm, well under any gap a
// player can see, and wide enough that a resting contact does not flicker between steps.
constexpr float kContactOffset = 0.01f;

// A static collider moved further than this, or turned more than this, within one step has been
// put there, not moved: it jumps, with no velocity to throw what it lands on.
constexpr float kJumpDistance = 4.0f;
constexpr float kJumpAngle = 1.0f;  // radians
// A moving static collider this many steps still goes back to sleep as a plain static object.
constexpr int kStillStepsToRest = 10;

// A dynamic body that moves further in a step than this share of its thinnest part is swept
// from where the step began to where it ended, so it cannot pass into or through what it meets.
constexpr float kSweepShare = 0.25f;
// How far short of what it met a sweep stops a body: a millimetre inside it, so that Bullet has a
// resting contact at once. Left a hair short, a rounded body meets Bullet's contact a step late
// and is knocked by it.
constexpr float kSweepGap = -0.001f;

}  // namespace physics

// A transform's own fields as the world last saw them. The world checks hundreds of still ones
// every step, so the check compares their 40 bytes in three loads a side (GCC's and Clang's
// vectors: SSE2 or NEON), without branches; a NaN stays the same NaN. Transform keeps the three
// fields one after the other; the world checks that once when it is made.
struct LocalPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;

  static LocalPose Of(const Transform& t) { return {t.localPosition, t.localRotation, t.localScale}; }
  bool Same(const Transform& t) const {
    using Words = uint64_t __attribute__((vector_size(16)));
    const char* now = reinterpret_cast<const char*>(&t.localPosition);  // its bytes from the position on
    const char* was = reinterpret_cast<const char*>(this);
    Words a0, a1, b0, b1;
    uint64_t a2, b2;
    std::memcpy(&a0, now, 16);
    std::memcpy(&a1, now + 16, 16);
    std::memcpy(&a2, now + 32, 8);
    std::memcpy(&b0, was, 16);
    std::memcpy(&b1, was + 16, 16);
    std::memcpy(&b2, was + 32, 8);
    Words d = (a0 ^ b0) | (a1 ^ b1);
    return (d[0] | d[1] | (a2 ^ b2)) == 0;
  }
  bool SameScale(const Transform& t) const { return std::memcmp(&scale, &t.localScale, sizeof scale) == 0; }
  // Whether Transform's fields lie as Same expects.
  static bool LaidOutAs(const Transform& t) {
    auto at = [&t](const void* p) { return static_cast<const char*>(p) - reinterpret_cast<const char*>(&t); };
    return at(&t.localRotation) - at(&t.localPosition) == offsetof(LocalPose, rotation) &&
           at(&t.localScale) - at(&t.localPosition) == offsetof(LocalPose, scale);
  }
};
static_assert(sizeof(LocalPose) == 40 && sizeof(Vec3) == 12 && sizeof(Quat) == 16);

// One level of a collider's hierarchy, from its own transform up to the root.
struct ChainLink {
  const Transform* transform;
  LocalPose pose;
};

struct Rigidbody::Impl {
  Rigidbody* rb;
  PhysicsWorld::Impl* world;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider::Impl*> children;   // in compound order
  std::vector<Collider::Impl*> followers;  // triggers and concave meshes that move with the body
  std::vector<WheelCollider*> wheels;      // enabled wheels acting on it (rebuilt on changes)

  Vec3 appliedCom;  // the centre of mass Bullet's frame is at
  Vec3 lastPos;     // the transform as the world last wrote or read it
  Quat lastRot;
  // Where the last step started from (its end is lastPos/lastRot): drawing goes between the two.
  // A placement starts a step from where it was put, so nothing is drawn on the way there.
  Vec3 fromPos;
  Quat fromRot;
  // While a frame is drawn: the transform's own fields, put back when it ends.
  Vec3 heldLocalPos;
  Quat heldLocalRot;
  bool renderPosed = false;

  // Added since the last step, world frame.
  btVector3 force{0, 0, 0}, torque{0, 0, 0};
  btVector3 impulse{0, 0, 0}, angularImpulse{0, 0, 0};
  btVector3 deltaV{0, 0, 0}, deltaW{0, 0, 0};
  Vec3 movePosition;
  Quat moveRotation;
  bool movePositionPending = false;
  bool moveRotationPending = false;

  // Velocities at the start of the step, for collision reports.
  btVector3 preVelocity{0, 0, 0}, preAngularVelocity{0, 0, 0};
  // Where Bullet's step began (centre of mass frame), and the move beyond which it is swept.
  btTransform stepStart = btTransform::getIdentity();
  float sweepMotion = 0;
  // A sweep stopped it at the end of the last step: the velocity it met the obstacle with.
  btVector3 impactVelocity{0, 0, 0};
  bool swept = false;
  // Put somewhere by its transform or released from kinematic: its wheels stop turning and
  // forget their last contact at the next step.
  bool wheelsStop = false;

  int allIndex = -1;     // in the world's list of records
  int activeIndex = -1;  // in the world's list of bodies in Bullet; -1 when out
  bool dirty = false;    // queued for the next flush
  bool massDirty = false;
  bool addedKinematic = false;  // the kind it was added to Bullet as

  bool inWorld() const { return activeIndex >= 0; }
  // Pose of the object's origin (not the centre of mass) as Bullet has it.
  btTransform ObjectPose() const;
};

struct Collider::Impl {
  Collider* collider;
  PhysicsWorld::Impl* world;
  Rigidbody::Impl* body = nullptr;  // the body it is part of (compound child or follower)
  StaticCompound::Impl* compound = nullptr;  // or the static compound it is a part of
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::vector<btScalar> vertices;  // scaled copies that the mesh interface points into
  std::vector<int> indices;
  std::unique_ptr<btCollisionObject> object;       // a static object or a follower
  btTransform local = btTransform::getIdentity();  // relative to the body's object (children, followers)
  float volume = 0;                                // shares the body's mass out among its children
  int allIndex = -1;
  int childIndex = -1;   // in the body's compound or the static compound
  bool inWorld = false;  // static object, follower or compound child
  bool dirty = false;
  bool shapeDirty = true;
  bool builtTrigger = false;
  bool builtConcave = false;
  bool builtForBody = false;  // the shape was built for a dynamic body (meshes turn convex there)
  Vec3 builtScale;            // the lossy scale the shape has (absolute values)
  // The primitive's centre field, found once: placing the shape every step needs no type tests.
  // Null for meshes (their frame is the object's).
  const Vec3* center = nullptr;

  // The hierarchy as it was when the collider was last placed, its own transform first. Its pose
  // in the world follows from these fields alone; for a body's part only the levels below the
  // body's object (`bodyDepth` of them) place it, the rest only scale it.
  std::vector<ChainLink> chain;
  size_t bodyDepth = 0;
  int watchIndex = -1;   // static objects: in the world's watch list
  int movingIndex = -1;  // static objects moving as kinematic ones: in the world's list of them
  uint32_t movedAtStep = 0;
};

// One Bullet object, standing at the origin, for the still colliders under a StaticCompound: a
// compound shape with its tree of bounds, each part at its collider's world pose.
struct StaticCompound::Impl {
  StaticCompound* owner;
  PhysicsWorld::Impl* world;
  std::unique_ptr<btCompoundShape> shape;
  std::unique_ptr<btRigidBody> object;
  std::vector<Collider::Impl*> parts;  // in compound order
  int allIndex = -1;
  bool inBullet = false;
  bool builtTriggers = false;  // what it joined Bullet as
  bool dirty = false;          // queued for the flush: join Bullet, leave it, or new bounds
};

// Lets no two parts of one body meet each other.
class PhysicsDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

struct PhysicsWorld::Impl {
  explicit Impl(Engine& engine);
  ~Impl();

  Engine& engine;
  btDefaultCollisionConfiguration config;
  // Sphere against box by the exact test (registered with the dispatcher; see the constructor).
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  PhysicsDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  float dt = 0.02f;  // the step the damping factors were worked out for

  std::vector<Rigidbody::Impl*> bodies;       // every record; owned
  std::vector<Rigidbody::Impl*> active;       // the ones in Bullet
  std::vector<Collider::Impl*> colliders;     // every record; owned
  std::vector<StaticCompound::Impl*> compounds;       // every record; owned
  std::vector<StaticCompound::Impl*> dirtyCompounds;  // queued for the flush
  std::vector<WheelCollider*> wheels;         // enabled wheels
  std::vector<Rigidbody::Impl*> wheelBodies;  // bodies with at least one of them
  bool wheelsDirty = true;

  // Every static collider's own transform as it was last placed, in parallel arrays in the order
  // of the transforms' addresses: the check that hundreds of still ones have not moved reads
  // little more than the transforms, front to back through memory (three times faster than in
  // the order they joined, which jumps from page to page).
  struct WatchList {
    std::vector<const Transform*> transforms;
    std::vector<const Transform*> parents;
    std::vector<LocalPose> poses;
    std::vector<Collider::Impl*> colliders;
    bool sorted = true;

    size_t size() const { return transforms.size(); }
    void Reserve(size_t n);
    void Add(Collider::Impl* c, const Transform* t);
    void Remove(Collider::Impl* c);
    void Sort();  // and the colliders' indices
  };
  WatchList watches;
  std::vector<Collider::Impl*> moving;  // static colliders moving as kinematic objects
  uint32_t stepIndex = 0;
  uint64_t follows = 0;  // colliders re-placed after their transforms changed

  std::vector<Rigidbody::Impl*> dirtyBodies;
  std::vector<Collider::Impl*> dirtyColliders;
  std::vector<Rigidbody::Impl*> massDirtyBodies;

  // Touching pairs, a < b, sorted; `pairs` holds the last step's.
  struct Pair {
    Collider::Impl* a;
    Collider::Impl* b;
    btVector3 point;
    btVector3 normalTowardsA;
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool SameAs(const Pair& o) const { return a == o.a && b == o.b; }
  };
  std::vector<Pair> pairs, currentPairs;

  // One side's callback: `self`'s object (and its body's object) hear about `other`.
  struct Event {
    Collider* self;
    Collider* other;
    GameObject* selfBodyObject;  // null when static or the same object
    Rigidbody* otherBody;
    bool trigger;
    Vec3 point, normal, relativeVelocity;
  };
  std::vector<Event> events;

  // Per grounded wheel, for the tyre solve.
  struct Contact {
    WheelCollider* wheel;
    btVector3 point, normal, forward, side;
    btVector3 groundVelocity;
    btRigidBody* groundBody;  // dynamic ground that takes the reaction, or null
    Rigidbody::Impl* groundRecord;
    Collider* ground;
    float compression, load, inertia, omega, motor, brake;
    float capForward, capSide;
    float gripSide;  // the most the tyre can give sideways: the friction ellipse's size
    float impulseForward, impulseSide, impulseBrake;
    float kForward, kSide;
  };
  std::vector<Contact> contacts;
  std::vector<btVector3> wheelOrigins;
  std::vector<const btCollisionObject*> sweepCandidates;
  std::vector<int> sweepParts;  // a static compound's parts within a sweep's bounds

  // ---- records (Rigidbody.cpp, Colliders.cpp)
  Rigidbody::Impl* CreateBody(Rigidbody& rb);
  void DestroyBody(Rigidbody::Impl* b);
  void QueueBody(Rigidbody::Impl* b);
  void AddBody(Rigidbody::Impl* b);
  void RemoveBody(Rigidbody::Impl* b);
  void ApplyKinematic(Rigidbody::Impl* b);
  void ApplySettings(Rigidbody::Impl* b);  // damping, gravity, constraints
  void FreezeRoll(Rigidbody::Impl* b);     // FreezeRotationZ: nothing turns it about its own z
  void RebuildMass(Rigidbody::Impl* b);
  void ApplyCenterOfMass(Rigidbody::Impl* b);
  void QueueMass(Rigidbody::Impl* b);
  void QueueSubtree(GameObject& go, const Rigidbody* owner);

  Collider::Impl* CreateCollider(Collider& c);
  void DestroyCollider(Collider::Impl* c);
  void QueueCollider(Collider::Impl* c);
  void Reattach(Collider::Impl* c);
  void Attach(Collider::Impl* c, Rigidbody::Impl* owner, StaticCompound::Impl* compound = nullptr);
  void Detach(Collider::Impl* c);
  void BuildShape(Collider::Impl* c, bool forDynamicBody);
  bool Resize(Collider::Impl* c, const Vec3& scale);  // in place; false when it needs a rebuild
  void PlaceFollowers(Rigidbody::Impl* b);

  // ---- static compounds (Colliders.cpp)
  StaticCompound::Impl* CreateCompound(StaticCompound& k);
  void DestroyCompound(StaticCompound::Impl* k);
  void EnableCompound(StaticCompound::Impl* k);
  void DisableCompound(StaticCompound::Impl* k);
  void QueueCompound(StaticCompound::Impl* k);
  void FlushCompound(StaticCompound::Impl* k);

  // ---- following moved transforms (Colliders.cpp)
  void Capture(Collider::Impl* c);
  bool Changed(const Collider::Impl* c, bool& relinked) const;
  void FollowTransforms();
  void FollowStatic(Collider::Impl* c);
  void FollowPart(Collider::Impl* c, bool relinked);
  void MoveStatic(Collider::Impl* c, const btTransform& to);
  void RestStatic(Collider::Impl* c);
  void Unwatch(Collider::Impl* c);
  // Velocity of a world point of a static collider's object: not zero only while it moves.
  static btVector3 StaticVelocityAt(const btCollisionObject* o, const btVector3& point);

  void RegisterWheel(WheelCollider& w);
  void UnregisterWheel(WheelCollider& w);

  // ---- stepping (PhysicsWorld.cpp)
  void Flush();
  void SyncIn(Rigidbody::Impl* b);
  void ApplyPending(Rigidbody::Impl* b);
  void WriteBack(Rigidbody::Impl* b);
  // The pose `alpha` of the way through the last step; false when the body stood still in it or
  // has been put somewhere since (it is drawn where it is).
  bool RenderPoseOf(const Rigidbody::Impl* b, float alpha, Vec3& position, Quat& rotation) const;
  void GatherPairs();
  void SetDamping(Rigidbody::Impl* b);

  // ---- continuous collision (Sweep.cpp)
  void SetSweepMotion(Rigidbody::Impl* b);  // from the body's shape, when it changes
  void Sweep(Rigidbody::Impl* b);           // after Bullet's step

  // ---- wheels (WheelCollider.cpp)
  void RebuildWheelGroups();
  void SimulateWheels(Rigidbody::Impl* b, float dt);

  // ---- queries
  Collider::Impl* Resolve(const btCollisionObject* o, int childIndex) const;
  static Rigidbody::Impl* OwnerOf(const btCollisionObject* o);
  // Hits whose normal leans more than acos(minFacing) from the ray's reverse are passed through
  // (a wheel's cast takes only what it can stand on).
  bool Cast(const btVector3& from, const btVector3& to, const Rigidbody::Impl* ignore, bool hitTriggers,
            RaycastHit& hit, const btCollisionObject** object, float minFacing = -2) const;
};

// The world the component's engine runs, if there is one.
inline PhysicsWorld::Impl* WorldOf(Component& c) {
  PhysicsWorld* w = PhysicsWorld::Of(c.engine());
  return w ? &w->impl() : nullptr;
}

}  // namespace sw
