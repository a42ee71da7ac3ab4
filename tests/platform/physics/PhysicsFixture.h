// A headless engine with a physics world, stepped exactly one physics step per frame, and
// builders for the bodies the tests drop, hit and drive.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/physics/Physics.h"
#include "platform/scene/EngineFixture.h"

namespace sw::test {

// Counts what it hears and keeps the last one.
class Listener : public Component {
  SW_COMPONENT(Listener)
 public:
  int triggers = 0;
  int collisions = 0;
  Collider* lastOther = nullptr;
  Collision lastCollision;
  std::function<void(Listener&, Collider&)> onTrigger;
  void OnTriggerEnter(Collider& other) override {
    ++triggers;
    lastOther = &other;
    if (onTrigger) onTrigger(*this, other);
  }
  void OnCollisionEnter(const Collision& c) override {
    ++collisions;
    lastOther = c.collider;
    lastCollision = c;
  }
};

struct PhysicsScene : TestEngine {
  PhysicsWorld world{**this};

  // One physics step per frame.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(Time::kFixedDeltaTime);
  }
  void StepSeconds(float s) { Steps(static_cast<int>(s / Time::kFixedDeltaTime + 0.5f)); }

  // A static box whose top face is at `top`.
  GameObject* Ground(float top = 0, float size = 400, const std::string& tag = "street") {
    GameObject* g = engine->CreateObject("Ground");
    g->tag = tag;
    g->transform.localPosition = {0, top - 0.5f, 0};
    g->AddComponent<BoxCollider>()->size = {size, 1, size};
    return g;
  }

  GameObject* StaticBox(const std::string& name, const Vec3& at, const Vec3& size, bool trigger = false) {
    GameObject* g = engine->CreateObject(name);
    g->transform.localPosition = at;
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return g;
  }

  Rigidbody* DynamicBox(const std::string& name, const Vec3& at, const Vec3& size = Vec3::One(),
                        float mass = 1) {
    GameObject* g = engine->CreateObject(name);
    g->transform.localPosition = at;
    g->AddComponent<BoxCollider>()->size = size;
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
  }
};

// The player's vehicle as the drive controller builds it: one body on two wheel colliders on its
// centre line, front at +z, rear at -z, each on its own child object.
struct TwoWheeler {
  Rigidbody* body = nullptr;
  WheelCollider* front = nullptr;
  WheelCollider* rear = nullptr;

  static constexpr float kMass = 300;
  static constexpr float kWheelBase = 1.4f;

  static TwoWheeler Build(Engine& e, const Vec3& at, float stiffness = 1) {
    TwoWheeler v;
    GameObject* root = e.CreateObject("Vehicle");
    root->tag = "Player";
    root->transform.localPosition = at;
    auto* shell = root->AddComponent<BoxCollider>();
    shell->center = {0, 0.25f, 0};
    shell->size = {0.5f, 0.6f, 1.8f};
    v.body = root->AddComponent<Rigidbody>();
    v.body->SetMass(kMass);
    v.body->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    v.body->SetCenterOfMass({0, -0.6f, 0});
    v.front = Wheel(e, root, "FrontWheelCollider", kWheelBase / 2, stiffness);
    v.rear = Wheel(e, root, "RearWheelCollider", -kWheelBase / 2, stiffness);
    return v;
  }

  static WheelCollider* Wheel(Engine& e, GameObject* root, const char* name, float z, float stiffness) {
    GameObject* g = e.CreateObject(name, &root->transform);
    g->transform.localPosition = {0, -0.2f, z};
    auto* w = g->AddComponent<WheelCollider>();
    w->radius = 0.3f;
    w->mass = 1000;
    w->suspensionDistance = 0.2f;
    w->suspensionSpring = {35000, 4000, 0.5f};
    w->forwardFriction = {0.4f, 1, 0.8f, 0.5f, stiffness};
    w->sidewaysFriction = {0.2f, 1, 0.5f, 0.75f, stiffness};
    return w;
  }

  Vec3 velocity() const { return body->velocity(); }
  float heading() const {  // degrees, 0 along +z, 90 along +x
    Vec3 f = body->rotation() * Vec3::Forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
  }
};

}  // namespace sw::test
