// Our wheel: a ray cast per wheel and step, a spring-damper carrying its share of the body's weight,
// and tyre friction from the curves times the load, solved together with the wheel's spin.
//
// The tyre is solved as a few velocity constraints per grounded wheel (rolling, sideways, brake)
// with sequential impulses, each bounded by what the friction curve allows at the slip the step
// starts with: the peak while the slip is under the curve's extremum, the curve's value beyond.
// A constraint never pushes past zero slip, so very stiff tyres, heavy wheels and huge motor
// torques cannot flip the slip from one step to the next. The solved impulses go to Bullet as the
// step's forces.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace sw {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kGravity = 9.81f;
// Slips are ratios to the rolling speed, measured against at least this speed so that they stay
// finite at a standstill.
constexpr float kSlipSpeedFloor = 1.0f;
// How far past the ground the motor may turn the tread, as a share of the curve's extremum slip.
constexpr float kDriveSlipShare = 0.1f;
// Below this contact speed a tyre grips with its peak value whatever the slip: it holds a
// standing vehicle instead of letting it creep.
constexpr float kStictionSpeed = 0.5f;
constexpr int kSolverIterations = 8;
// A tyre stands on nothing steeper than 60 degrees from the body's up: steeper faces are walls,
// which the body's colliders meet. The same angle bounds the edge it can roll up onto: a step no
// higher than radius x (1 - cos 60) above the ground it stood on (a kerb, the seam between two
// road pieces); the top of anything higher is out of its reach from below.
constexpr float kGroundFacing = 0.5f;  // cos 60 degrees
// Casts per wheel and step when the nearest ground is such an out-of-reach top.
constexpr int kGroundCasts = 3;

float Inertia(const WheelCollider& w) {
  float r = std::max(w.radius, 1e-3f);
  return 0.5f * std::max(w.mass, 1e-3f) * r * r;
}

}  // namespace

// ---------------------------------------------------------------- friction curve

float WheelFrictionCurve::Evaluate(float slip) const {
  float s = std::fabs(slip);
  float value;
  if (s < extremumSlip) {
    value = extremumValue * s / extremumSlip;
  } else if (s < asymptoteSlip) {
    float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    value = extremumValue + (asymptoteValue - extremumValue) * t * t * (3 - 2 * t);
  } else {
    value = asymptoteValue;
  }
  if (!std::isfinite(value)) value = 0;
  return std::max(value * stiffness, 0.0f);
}

// ---------------------------------------------------------------- component

WheelCollider::WheelCollider(const WheelCollider& o)
    : Component(o),
      radius(o.radius),
      mass(o.mass),
      suspensionDistance(o.suspensionDistance),
      suspensionSpring(o.suspensionSpring),
      forwardFriction(o.forwardFriction),
      sidewaysFriction(o.sidewaysFriction),
      motorTorque(o.motorTorque),
      brakeTorque(o.brakeTorque),
      steerAngle(o.steerAngle) {}

void WheelCollider::OnEnable() {
  if (PhysicsWorld::Impl* w = WorldOf(*this)) w->RegisterWheel(*this);
}

void WheelCollider::OnDisable() {
  if (registered_)
    if (PhysicsWorld::Impl* w = WorldOf(*this)) w->UnregisterWheel(*this);
  grounded_ = false;
  hit_ = WheelHit{};
  compression_ = 0;
}

void WheelCollider::OnDestroy() { OnDisable(); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
  for (Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  Quat own = t.rotation();
  Quat bodyRotation = own;
  if (Rigidbody* rb = attachedRigidbody()) bodyRotation = rb->transform().rotation();
  Vec3 up = bodyRotation * Vec3::Up();
  position = t.position() - up * (std::max(suspensionDistance, 0.0f) - compression_);
  Quat steered = own * Quat::AngleAxis(steerAngle, Vec3::Up());
  rotation = steered * Quat::AngleAxis(spinAngle_ * 180.0f / kPi, Vec3::Right());
  if (!grounded_) return;
  // On a bank the axle lies along the road, so the tread rests on it across its width.
  btVector3 axle = ToBt(steered * Vec3::Right()), n = ToBt(hit_.normal);
  btVector3 along = axle - n * n.dot(axle);
  if (along.length2() < 1e-8f) return;
  rotation = ToQuat(shortestArcQuat(axle.normalized(), along.normalized())) * rotation;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Impl::RegisterWheel(WheelCollider& w) {
  if (w.registered_) return;
  w.registered_ = true;
  wheels.push_back(&w);
  wheelsDirty = true;
}

void PhysicsWorld::Impl::UnregisterWheel(WheelCollider& w) {
  if (!w.registered_) return;
  w.registered_ = false;
  w.body_ = nullptr;
  std::erase(wheels, &w);
  wheelsDirty = true;
}

void PhysicsWorld::Impl::RebuildWheelGroups() {
  for (Rigidbody::Impl* b : wheelBodies) b->wheels.clear();
  wheelBodies.clear();
  for (WheelCollider* w : wheels) {
    w->body_ = nullptr;
    for (Transform* t = &w->transform(); t && !w->body_; t = t->parent())
      if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
          rb && rb->impl() && rb->impl()->inWorld())
        w->body_ = rb->impl();
    if (!w->body_) {
      w->grounded_ = false;
      w->hit_ = WheelHit{};
      continue;
    }
    if (w->body_->wheels.empty()) wheelBodies.push_back(w->body_);
    w->body_->wheels.push_back(w);
  }
  wheelsDirty = false;
}

// ---------------------------------------------------------------- the model

namespace {

// The body as the tyre solve sees it: velocities after this step's other forces, and how an
// impulse at a point changes them (Bullet's angular factor applied after the inverse inertia).
struct SolverBody {
  btVector3 v, w, com, linearFactor, angularFactor;
  btMatrix3x3 invInertia;
  float invMass;

  btVector3 VelocityAt(const btVector3& p) const { return v + w.cross(p - com); }
  float InverseMass(const btVector3& p, const btVector3& d) const {
    btVector3 arm = (p - com).cross(d);
    return invMass * (d * linearFactor).dot(d) + arm.dot((invInertia * arm) * angularFactor);
  }
  void ApplyImpulse(const btVector3& p, const btVector3& impulse) {
    v += impulse * linearFactor * invMass;
    w += (invInertia * (p - com).cross(impulse)) * angularFactor;
  }
};

float Finite(float x) { return std::isfinite(x) ? x : 0.0f; }

// The most a tyre gives at a slip. Up to the extremum it holds with the peak value: the solve
// finds the force that stops the slide, so a steep rising curve neither lags a step behind (a
// wheel flipping between locked and rolling) nor lets a standing vehicle creep. Beyond it, the
// curve's value: a spinning, locked or sideways-sliding tyre has less. Standing still, the peak.
float Grip(const WheelFrictionCurve& curve, float slip, float stiction) {
  float peak = std::max(curve.extremumValue * curve.stiffness, 0.0f);
  if (std::fabs(slip) <= curve.extremumSlip) return peak;
  return std::max(curve.Evaluate(slip), stiction * peak);
}

// The motor turns the tread at most `reach` (m/s) faster than the ground, as a slipping clutch
// would. After the solve the reach is a tenth of the extremum slip: the tyre holds with its peak
// grip up to the extremum anyway, so flooring it gives the best traction, and a heavy wheel never
// stores a burnout's worth of spin that a brake, a lift of the throttle or a landing would later
// throw into the body.
float LimitDrive(float omega, float motor, float groundSpeed, float radius, float reach) {
  if (motor > 0) return std::min(omega, std::max((groundSpeed + reach) / radius, 0.0f));
  if (motor < 0) return std::max(omega, std::min((groundSpeed - reach) / radius, 0.0f));
  return omega;
}

float DriveReach(const WheelFrictionCurve& curve, float groundSpeed, float share) {
  return share * std::max(curve.extremumSlip, 0.0f) * std::max(std::fabs(groundSpeed), kSlipSpeedFloor);
}

}  // namespace

void PhysicsWorld::Impl::SimulateWheels(Rigidbody::Impl* b, float dt) {
  Rigidbody& rb = *b->rb;
  btRigidBody& body = *b->body;
  const bool dynamic = !b->addedKinematic;
  const btTransform& pose = body.getWorldTransform();
  const btMatrix3x3& basis = pose.getBasis();
  const btVector3 com = pose.getOrigin();
  const btVector3 up = basis.getColumn(1);
  const size_t count = b->wheels.size();

  // Each wheel carries its share of the weight; two wheels share it by the lever rule.
  wheelOrigins.clear();
  for (WheelCollider* w : b->wheels) wheelOrigins.push_back(ToBt(w->transform().position()));
  float shares[2] = {0.5f, 0.5f};
  if (count == 2) {
    btVector3 d = wheelOrigins[1] - wheelOrigins[0];
    float t =
        d.length2() > 1e-8f ? std::clamp((com - wheelOrigins[0]).dot(d) / d.length2(), 0.0f, 1.0f) : 0.5f;
    shares[0] = 1 - t;
    shares[1] = t;
  }
  const float weightPerG = dynamic && rb.useGravity() ? kGravity * std::max(up.y(), 0.0f) : 0.0f;

  if (b->wheelsStop) {
    // Put down somewhere new: no spin kept, and the ground it stood on is somewhere else.
    b->wheelsStop = false;
    for (WheelCollider* w : b->wheels) {
      w->spin_ = 0;
      w->rpm_ = 0;
      w->grounded_ = false;
      w->hit_ = WheelHit{};
    }
  }

  contacts.clear();
  for (size_t i = 0; i < count; ++i) {
    WheelCollider& w = *b->wheels[i];
    const float inertia = Inertia(w);
    const float radius = std::max(w.radius, 1e-3f);
    const float travel = std::max(w.suspensionDistance, 0.0f);
    const btVector3& origin = wheelOrigins[i];
    // The cast finds the ground under the wheel's centre; the tread touches that ground's plane
    // where the centre is one radius from it along the normal, radius / cos(slope) above the hit
    // along up (a radius on the flat), so no part of the tyre sinks into a slope or bank.
    RaycastHit hit;
    const btCollisionObject* object = nullptr;
    btVector3 point(0, 0, 0), normal = up;
    float x = 0;
    bool grounded = false;
    if (w.isActiveAndEnabled()) {
      btVector3 from = origin;
      const btVector3 to = origin - up * (travel + radius / kGroundFacing);
      for (int k = 0; k < kGroundCasts && Cast(from, to, b, false, hit, &object, kGroundFacing); ++k) {
        point = ToBt(hit.point);
        normal = ToBt(hit.normal);
        const float facing = normal.dot(up);
        const float below = (origin - point).dot(up);
        if (below > travel + radius / facing) break;  // out of reach: in the air
        // The top of a step higher than the tyre can climb, met from the ground beside it: the
        // tyre is at its face, not on it; the ground it stands on lies under that top.
        if (w.grounded_ && normal.dot(point - ToBt(w.hit_.point)) > radius * (1 - kGroundFacing) * facing) {
          from = point - up * 1e-3f;
          continue;
        }
        x = std::clamp(travel - below + radius / facing, 0.0f, travel);
        grounded = true;
        break;
      }
    }
    float omega = w.spin_ + dt * w.motorTorque / inertia;
    const float brake = std::max(w.brakeTorque, 0.0f);
    if (!grounded) {
      // In the air only the motor and the brake turn it; the brake stops it, never reverses it.
      float stop = dt * brake / inertia;
      omega = std::fabs(omega) <= stop ? 0.0f : omega - std::copysign(stop, omega);
      btVector3 heading = quatRotate(ToBt(w.transform().rotation()), btVector3(0, 0, 1));
      float along = body.getVelocityInLocalPoint(origin - com).dot(heading);
      omega = LimitDrive(omega, w.motorTorque, along, radius,
                         DriveReach(w.forwardFriction, along, kDriveSlipShare));
      w.spin_ = Finite(omega);
      w.grounded_ = false;
      w.hit_ = WheelHit{};
      w.compression_ = 0;
      continue;
    }
    const float share = count == 2 ? shares[i] : 1.0f / static_cast<float>(count);
    const float sprung = rb.mass() * share;
    const float target = std::clamp(w.suspensionSpring.targetPosition, 0.0f, 1.0f) * travel;

    Contact c{};
    c.wheel = &w;
    c.ground = hit.collider;
    // Where the tread meets the ground: the centre's foot on the ground's plane.
    const btVector3 centre = origin - up * (travel - x);
    c.normal = normal;
    c.point = centre - normal * normal.dot(centre - point);
    c.groundRecord = object ? OwnerOf(object) : nullptr;
    c.groundBody = nullptr;
    c.groundVelocity.setZero();
    if (c.groundRecord && c.groundRecord->inWorld()) {
      btRigidBody& g = *c.groundRecord->body;
      c.groundVelocity = g.getVelocityInLocalPoint(c.point - g.getCenterOfMassPosition());
      if (!c.groundRecord->addedKinematic) c.groundBody = &g;
    } else if (object) {
      c.groundVelocity = StaticVelocityAt(object, c.point);  // a moving platform carries the vehicle
    }
    // Compression speed from the contact's relative velocity: no lag, no step-to-step noise.
    btVector3 relative = body.getVelocityInLocalPoint(c.point - com) - c.groundVelocity;
    float compressing = -relative.dot(up);
    float damper = w.suspensionSpring.damper * compressing;
    // The damper may stop the compression within a step, never turn it round.
    float damperLimit = std::max(sprung, 1.0f) * std::fabs(compressing) / dt;
    damper = std::clamp(damper, -damperLimit, damperLimit);
    float load = Finite(sprung * weightPerG + w.suspensionSpring.spring * (x - target) + damper);
    c.load = std::max(load, 0.0f);  // a wheel pushes, never pulls
    c.compression = x;
    c.inertia = inertia;
    c.omega = omega;
    c.motor = w.motorTorque;
    c.brake = brake;

    btVector3 heading = quatRotate(ToBt(w.transform().rotation()), btVector3(0, 0, 1));
    heading = quatRotate(btQuaternion(up, w.steerAngle * kPi / 180.0f), heading);
    btVector3 forward = heading - c.normal * heading.dot(c.normal);
    if (forward.length2() < 1e-8f) forward = basis.getColumn(2) - c.normal * basis.getColumn(2).dot(c.normal);
    c.forward = forward.safeNormalize();
    c.side = c.normal.cross(c.forward);
    contacts.push_back(c);

    if (dynamic && c.load > 0) {
      btVector3 f = up * c.load;
      b->force += f;
      b->torque += (c.point - com).cross(f);
    }
  }

  // The body after this step's forces so far, for the tyres to act on.
  SolverBody sb;
  sb.com = com;
  sb.v = body.getLinearVelocity();
  sb.w = body.getAngularVelocity();
  sb.linearFactor = body.getLinearFactor();
  sb.angularFactor = body.getAngularFactor();
  // A kinematic body does not give: only the wheels' spin answers the tyres.
  sb.invMass = dynamic ? body.getInvMass() : 0.0f;
  sb.invInertia = dynamic ? basis.scaled(body.getInvInertiaDiagLocal()) * basis.transpose()
                          : btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0);
  if (dynamic) {
    btVector3 gravity = rb.useGravity() ? world.getGravity() : btVector3(0, 0, 0);
    sb.v += ((b->force * dt + b->impulse) * sb.invMass + gravity * dt + b->deltaV) * sb.linearFactor;
    sb.w += (sb.invInertia * (b->torque * dt + b->angularImpulse)) * sb.angularFactor +
            b->deltaW * sb.angularFactor;
  }

  for (Contact& c : contacts) {
    const WheelCollider& w = *c.wheel;
    const float radius = std::max(w.radius, 1e-3f);
    btVector3 rel = sb.VelocityAt(c.point) - c.groundVelocity;
    float along = rel.dot(c.forward), across = rel.dot(c.side);
    // The grip the tread will have: the motor does not take it past the extremum.
    float spin = LimitDrive(c.omega, c.motor, along, radius, DriveReach(w.forwardFriction, along, 1));
    float scale = std::max(std::fabs(along), kSlipSpeedFloor);
    float forwardSlip = (spin * radius - along) / scale;
    float sideSlip = across / scale;
    float stiction =
        std::clamp(1.0f - std::sqrt(along * along + across * across) / kStictionSpeed, 0.0f, 1.0f);
    c.capForward = c.load * Grip(w.forwardFriction, forwardSlip, stiction);
    c.capSide = c.load * Grip(w.sidewaysFriction, sideSlip, stiction);
    c.gripSide = c.load * std::max(Grip(w.sidewaysFriction, 0, 1), w.sidewaysFriction.Evaluate(1e9f));
    c.kForward = sb.InverseMass(c.point, c.forward) + radius * radius / c.inertia;
    c.kSide = sb.InverseMass(c.point, c.side);
    c.impulseForward = c.impulseSide = c.impulseBrake = 0;
  }

  for (int iteration = 0; iteration < kSolverIterations; ++iteration) {
    for (Contact& c : contacts) {
      const float radius = std::max(c.wheel->radius, 1e-3f);
      if (c.brake > 0) {
        float limit = c.brake * dt;
        float next = std::clamp(c.impulseBrake - c.omega * c.inertia, -limit, limit);
        c.omega += (next - c.impulseBrake) / c.inertia;
        c.impulseBrake = next;
      }
      // Sideways first: no sliding across the tread, up to the sideways curve.
      float limitSide = c.capSide * dt;
      float sideSpeed = (sb.VelocityAt(c.point) - c.groundVelocity).dot(c.side);
      float nextSide =
          c.kSide > 0 ? std::clamp(c.impulseSide - sideSpeed / c.kSide, -limitSide, limitSide) : 0.0f;
      float dSide = Finite(nextSide - c.impulseSide);
      c.impulseSide += dSide;
      sb.ApplyImpulse(c.point, c.side * dSide);
      // Rolling: the tread's speed towards the ground's, with what the friction ellipse leaves. Grip
      // across the tread comes first, so flooring it or braking in a bend does not throw the
      // vehicle into a spin; a tyre that slides sideways has little left to drive or brake with.
      float peakSide = c.gripSide * dt;
      float used = peakSide > 0 ? std::min(std::fabs(c.impulseSide) / peakSide, 1.0f) : 0.0f;
      float limitForward = c.capForward * dt * std::sqrt(std::max(0.0f, 1.0f - used * used));
      float slipSpeed = c.omega * radius - (sb.VelocityAt(c.point) - c.groundVelocity).dot(c.forward);
      float nextForward = std::clamp(c.impulseForward + slipSpeed / c.kForward, -limitForward, limitForward);
      float dForward = Finite(nextForward - c.impulseForward);
      c.impulseForward += dForward;
      sb.ApplyImpulse(c.point, c.forward * dForward);
      c.omega -= dForward * radius / c.inertia;
    }
  }

  for (Contact& c : contacts) {
    WheelCollider& w = *c.wheel;
    const float radius = std::max(w.radius, 1e-3f);
    btVector3 rel = sb.VelocityAt(c.point) - c.groundVelocity;
    float along = rel.dot(c.forward);
    c.omega =
        LimitDrive(c.omega, c.motor, along, radius, DriveReach(w.forwardFriction, along, kDriveSlipShare));
    btVector3 friction = (c.forward * c.impulseForward + c.side * c.impulseSide) / dt;
    if (dynamic) {
      b->force += friction;
      b->torque += (c.point - com).cross(friction);
    }
    if (c.groundBody && c.groundRecord != b) {
      btVector3 reaction = -(friction + up * c.load);
      c.groundRecord->force += reaction;
      c.groundRecord->torque += (c.point - c.groundBody->getCenterOfMassPosition()).cross(reaction);
    }
    w.spin_ = Finite(c.omega);
    w.compression_ = c.compression;
    w.grounded_ = true;
    w.hit_.collider = c.ground;
    w.hit_.point = ToVec(c.point);
    w.hit_.normal = ToVec(c.normal);
    w.hit_.forwardDir = ToVec(c.forward);
    w.hit_.sidewaysDir = ToVec(c.side);
    w.hit_.force = c.load;
    float scale = std::max(std::fabs(along), kSlipSpeedFloor);
    w.hit_.forwardSlip = Finite((w.spin_ * radius - along) / scale);
    w.hit_.sidewaysSlip = Finite(rel.dot(c.side) / scale);
  }

  for (WheelCollider* w : b->wheels) {
    w->rpm_ = w->spin_ * 60.0f / (2 * kPi);
    w->spinAngle_ = std::fmod(w->spinAngle_ + w->spin_ * dt, 2 * kPi);
    if (w->spinAngle_ < 0) w->spinAngle_ += 2 * kPi;
  }
}

}  // namespace sw
