// The world's records of bodies, colliders and wheels on Bullet. Only the physics sources include
// this (and through it Bullet).
#pragma once

#include <btBulletDynamicsCommon.h>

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
// body meet; static vs static and a kinematic solid vs static never do (nothing would move them,
// and Unity reports no trigger there either).
enum Group : int {
  kDynamicSolid = 1,
  kKinematicSolid = 2,
  kStaticSolid = 4,
  kBodyTrigger = 8,  // a trigger (or concave mesh) that moves with a body
  kStaticTrigger = 16,
};
int MaskOf(int group);

// What a Bullet object's user pointer points at.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

// Contact points further apart than this do not count as touching (Unity's default contact offset).
constexpr float kContactOffset = 0.01f;

}  // namespace physics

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
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::vector<btScalar> vertices;  // scaled copies that the mesh interface points into
  std::vector<int> indices;
  std::unique_ptr<btCollisionObject> object;       // a static object or a follower
  btTransform local = btTransform::getIdentity();  // relative to the body's object (children, followers)
  float volume = 0;                                // shares the body's mass out among its children
  int allIndex = -1;
  int childIndex = -1;   // in the body's compound
  bool inWorld = false;  // static object, follower or compound child
  bool dirty = false;
  bool shapeDirty = true;
  bool builtTrigger = false;
  bool builtConcave = false;
  bool builtForBody = false;  // the shape was built for a dynamic body (meshes turn convex there)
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
  PhysicsDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  float dt = 0.02f;  // the step the damping factors were worked out for

  std::vector<Rigidbody::Impl*> bodies;       // every record; owned
  std::vector<Rigidbody::Impl*> active;       // the ones in Bullet
  std::vector<Collider::Impl*> colliders;     // every record; owned
  std::vector<WheelCollider*> wheels;         // enabled wheels
  std::vector<Rigidbody::Impl*> wheelBodies;  // bodies with at least one of them
  bool wheelsDirty = true;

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
  void Attach(Collider::Impl* c, Rigidbody::Impl* owner);
  void Detach(Collider::Impl* c);
  void BuildShape(Collider::Impl* c, bool forDynamicBody);
  void PlaceFollowers(Rigidbody::Impl* b);

  void RegisterWheel(WheelCollider& w);
  void UnregisterWheel(WheelCollider& w);

  // ---- stepping (PhysicsWorld.cpp)
  void Flush();
  void SyncIn(Rigidbody::Impl* b);
  void ApplyPending(Rigidbody::Impl* b);
  void WriteBack(Rigidbody::Impl* b);
  void GatherPairs();
  void SetDamping(Rigidbody::Impl* b);

  // ---- wheels (WheelCollider.cpp)
  void RebuildWheelGroups();
  void SimulateWheels(Rigidbody::Impl* b, float dt);

  // ---- queries
  Collider::Impl* Resolve(const btCollisionObject* o, int childIndex) const;
  static Rigidbody::Impl* OwnerOf(const btCollisionObject* o);
  bool Cast(const btVector3& from, const btVector3& to, const Rigidbody::Impl* ignore, bool hitTriggers,
            RaycastHit& hit, const btCollisionObject** object) const;
};

}  // namespace sw
