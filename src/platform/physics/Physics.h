// Rigid bodies, colliders, trigger volumes, ray casts and wheel colliders. Bodies, shapes,
// contacts and casts run on Bullet; the wheel model is our own, on casts against the world.
// Only files in this folder include Bullet. Units: metres, kilograms, seconds; gravity -9.81 on y.
//
// A PhysicsWorld is the engine's fixed-step system: each fixed step it pushes moved transforms
// and kinematic bodies into Bullet, steps 0.02 s, sweeps fast bodies along their move so that
// they stop at what they meet instead of passing into it, writes body poses back to their
// transforms, and after FixedUpdate delivers the new trigger and collision pairs of that step.
// A body whose transform is set from outside is placed there: no velocity from the jump, and its
// wheels stop turning. For drawing it keeps each body's pose before the last step, so frames show
// bodies between the two.
//
// Bodies and colliders join the world at the next step (or ray cast) after they are enabled, so
// fields set right after AddComponent count; they leave it at once when disabled or deactivated.
// Each step puts colliders whose transforms (or any above them) changed where they now are: a
// static collider (no rigid body above it) that moves pushes what it meets with the velocity of
// its move, as a kinematic body does; a collider moved relative to its body moves on the body.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"

namespace sw {

class PhysicsWorld;
class Rigidbody;
class Collider;

enum class RigidbodyConstraints : uint8_t {
  None,
  FreezeRotationZ,  // no rotation about the body's own z (forward) axis: no roll, whatever its heading
  FreezeRotation,   // no rotation at all
};

enum class ForceMode : uint8_t { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody : public Component {
  SW_COMPONENT(Rigidbody)
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);
  ~Rigidbody() override;

  // Set before the body enters the world (Awake) or at any time after.
  void SetMass(float kg);
  float mass() const { return mass_; }
  void SetDrag(float d);
  float drag() const { return drag_; }
  void SetAngularDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetUseGravity(bool g);
  bool useGravity() const { return useGravity_; }
  void SetKinematic(bool k);
  bool isKinematic() const { return kinematic_; }
  void SetConstraints(RigidbodyConstraints c);
  RigidbodyConstraints constraints() const { return constraints_; }
  // In the body's local frame (unscaled); the body turns about it. Applied at the next step, so
  // setting it every step, or to the same value, costs nothing.
  void SetCenterOfMass(const Vec3& local);
  Vec3 centerOfMass() const { return centerOfMass_; }

  // The centre of mass's velocity.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians per second, world frame
  void SetAngularVelocity(const Vec3& w);
  Vec3 position() const;  // the object's world position
  Quat rotation() const;
  // Applied at the start of the next physics step; the object's origin stays put when turned.
  void MoveRotation(const Quat& q);
  void MovePosition(const Vec3& p);
  // World frame; everything added before a step acts in that step, then is cleared.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  // Velocity of a world point of the body.
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  struct Impl;  // the world's record of this body
  Impl* impl() const { return impl_; }

 private:
  friend class PhysicsWorld;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vec3 centerOfMass_;
  Impl* impl_ = nullptr;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  // The body this collider moves with: on its object or the nearest ancestor; null for static.
  Rigidbody* attachedRigidbody() const;
  const std::string& tag() const { return gameObject().tag; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  struct Impl;
  Impl* impl() const { return impl_; }

  // Call after changing a shape's fields (size, center, radius, mesh, isTrigger) once the
  // collider is in the world; it is rebuilt at the next step. Scale needs no call: a changed
  // lossy scale is seen at the next step.
  void ShapeChanged();

 protected:
  Collider() = default;
  Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger) {}

 private:
  friend class PhysicsWorld;
  Impl* impl_ = nullptr;
};

class BoxCollider : public Collider {
  SW_COMPONENT(BoxCollider)
 public:
  Vec3 center;
  Vec3 size = Vec3::One();
};

class SphereCollider : public Collider {
  SW_COMPONENT(SphereCollider)
 public:
  Vec3 center;
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
  SW_COMPONENT(CapsuleCollider)
 public:
  Vec3 center;
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis: 0 x, 1 y, 2 z
};

struct CollisionMesh {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // triangles
};

class MeshCollider : public Collider {
  SW_COMPONENT(MeshCollider)
 public:
  std::shared_ptr<const CollisionMesh> mesh;
  bool convex = false;  // convex hull of the vertices (required on moving bodies)
};

// Still colliders gathered into one shape. Every collider on this object or below it that is
// part of no body, is no trigger and no concave mesh joins one static compound with its own tree
// of bounds instead of being an object of its own: the world holds, pairs and wakes one object
// for all of them, and contacts, ray casts and sweeps reach the few parts they meet through the
// tree. Each part keeps its collider, object and tag in events, hits and wheel contacts. Parts
// are taken as still: they are placed when they join and not checked for moves each step (that
// is the point); after moving one, call its ShapeChanged() to put it where it now is.
// With `triggers` set (before it is enabled) it gathers the trigger colliders below it instead,
// as one trigger volume whose parts are entered one by one (a course's coins).
class StaticCompound final : public Component {
  SW_COMPONENT(StaticCompound)
 public:
  StaticCompound() = default;
  StaticCompound(const StaticCompound& o) : Component(o), triggers(o.triggers) {}

  bool triggers = false;
  ~StaticCompound() override;

  // Colliders in it now (they join at the next step after they are enabled).
  size_t partCount() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  struct Impl;
  Impl* impl() const { return impl_; }

 private:
  friend class PhysicsWorld;
  Impl* impl_ = nullptr;
};

struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;  // the other collider's body, or null
  Vec3 point;
  Vec3 normal;            // unit, pointing from the other collider towards this one
  Vec3 relativeVelocity;  // the other's velocity minus this one's at the contact, before the step
  const std::string& tag() const { return gameObject->tag; }
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

struct WheelFrictionCurve {
  float extremumSlip = 1.0f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 2.0f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  // Of |slip|: a straight rise from 0 to the extremum, a smooth (Hermite) fall to the asymptote,
  // flat after it; times stiffness.
  float Evaluate(float slip) const;
};

struct JointSpring {
  float spring = 0;
  float damper = 0;
  float targetPosition = 0.5f;  // 0 fully extended … 1 fully compressed
};

// Slips are ratios to the contact's rolling speed, counted as at least 1 m/s so that they stay
// finite at a standstill: forward = (spin x radius - forward speed) / max(|forward speed|, 1),
// > 0 spinning, < 0 braking (-1 locked); sideways = sideways speed / max(|forward speed|, 1),
// about the tangent of the slip angle. With the drive controller's curves a tyre holds with its
// peak grip up to 0.4 forwards and 0.2 (11 degrees) sideways; above about 0.5 sideways it is
// sliding (a visible skid).
struct WheelHit {
  Collider* collider = nullptr;
  Vec3 point;  // where the tread touches: the wheel centre's foot on the ground's plane
  Vec3 normal;
  Vec3 forwardDir;
  Vec3 sidewaysDir;
  float force = 0;  // suspension force, newtons
  float forwardSlip = 0;
  float sidewaysSlip = 0;  // > 0 sliding towards sidewaysDir
};

// A wheel on the rigid body of its object or an ancestor, cast downwards along the body's -y from
// the object's position. Our own model: the tread rests on the plane of the ground under the
// centre, one radius from it along its normal (on slopes and banks too), never on faces steeper
// than 60 degrees nor on top of a step higher than its tyre could roll up onto; a spring-damper
// that also carries its share of the body's weight, friction curves times the suspension load,
// and a spinning wheel of inertia mass x radius^2 / 2 solved together with the tyre each step.
class WheelCollider : public Component {
  SW_COMPONENT(WheelCollider)
 public:
  WheelCollider() = default;
  // Copies the settings; spin, contact and registration start fresh.
  WheelCollider(const WheelCollider& o);

  float radius = 0.5f;
  float mass = 20.0f;
  float suspensionDistance = 0.3f;
  JointSpring suspensionSpring{35000, 4500, 0.5f};
  WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  float motorTorque = 0;  // newton metres, positive forwards
  float brakeTorque = 0;  // newton metres, >= 0
  float steerAngle = 0;   // degrees about the body's up axis

  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  // The last step's contact; false when the wheel is in the air (or disabled).
  bool GetGroundHit(WheelHit& hit) const;
  Rigidbody* attachedRigidbody() const;
  // Where the wheel centre is now (suspension included), and its rotation (steer and spin; on the
  // ground also tilted so that its axle lies along the road, as a tyre resting on a bank does).
  void GetWorldPose(Vec3& position, Quat& rotation) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  float rpm_ = 0;
  float spin_ = 0;         // radians per second
  float spinAngle_ = 0;    // radians
  float compression_ = 0;  // metres into the travel
  bool grounded_ = false;
  WheelHit hit_;
  bool registered_ = false;
  Rigidbody::Impl* body_ = nullptr;  // the world's record of the body it acts on, this step
};

// The world registers itself as the engine's fixed-step system and unregisters when it goes.
// Made after a scene, it takes in the physics components already there. Destroy it before the
// engine; components that outlive it simply leave physics.
class PhysicsWorld final : public FixedStepSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  // The world serving an engine, or null when it has none.
  static PhysicsWorld* Of(Engine& engine);

  // The nearest hit along the ray within maxDistance; false when nothing is hit. Sees bodies
  // where the last step left them; `ignore`'s colliders are passed through.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               bool hitTriggers = false, const Rigidbody* ignore = nullptr) const;

  // Moved colliders followed, pending changes, MovePosition/MoveRotation, moved bodies, wheels,
  // one Bullet step of exactly dt, poses written back, new contact pairs gathered. Events a
  // previous step gathered and nobody delivered are dropped.
  void Step(float dt) override;
  void DeliverEvents() override;
  void OnObjectDestroyed(GameObject& go) override;
  // Drawing: every body that moved in the last step stands between its poses before and after
  // it (position lerped, rotation slerped), and is put back exactly afterwards; a body put
  // somewhere since the step is drawn where it is. Nothing is allocated.
  void BeginRenderPoses(float alpha) override;
  void EndRenderPoses() override;
  bool RenderPose(const Transform& t, float alpha, Vec3& position, Quat& rotation) const override;

  // Colliders put where their changed transforms took them, static ones and parts of bodies,
  // since the world was made. Still colliders add nothing; tests and benchmarks read it.
  uint64_t followedMoves() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Heap blocks taken for Bullet since the first world was made. Bullet's blocks are recycled, so
// this only grows while the world meets new sizes and numbers of objects; tests and benchmarks
// check that steady steps take none.
uint64_t PhysicsAllocationCount();

}  // namespace sw
