#include "platform/physics/GroundShadow.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace sw {

namespace {

// A few centimetres above what it lies on, so that it never fights the road for its pixels.
constexpr float kLift = 0.03f;

}  // namespace

bool GroundShadow::shown() const { return patch() && drawn_->enabled(); }

float GroundShadow::opacity() const { return shown() ? drawn_->material->color.a : 0.0f; }

void GroundShadow::Hide() {
  // Going in the same destruction as this (a scene unloaded): nothing to hide.
  if (patch() && !patch_->destroyed()) drawn_->SetEnabled(false);
}

void GroundShadow::Start() {
  size_ = footprint;
  if (!(size_.x > 0 && size_.y > 0)) {
    size_ = {1.2f, 2.4f};
    float best = 0;
    for (const auto& c : gameObject().components())
      if (auto* box = dynamic_cast<BoxCollider*>(c.get()); box && !box->isTrigger) {
        const Vec3 s = Vec3::Scale(box->size, transform().lossyScale());
        if (std::fabs(s.x * s.z) > best) {
          best = std::fabs(s.x * s.z);
          size_ = {std::fabs(s.x) * 1.15f, std::fabs(s.z) * 1.1f};
        }
      }
  }
  // An object of its own at the top: it lies on the ground, not on the body it follows.
  patch_ = engine().CreateObject(gameObject().name + ".GroundShadow");
  link_ = std::make_shared<GroundShadowLink>();
  patch_->AddComponent<GroundShadowPatch>()->link = link_;
  drawn_ = patch_->AddComponent<MeshRenderer>();
  drawn_->mesh = meshes::ShadowDisc();
  drawn_->material = MakeMaterial({0, 0, 0, darkness}, "GroundShadow");
  drawn_->material->shader = MaterialShader::Unlit;
  LateUpdate();
}

void GroundShadow::LateUpdate() {
  if (!patch()) return;
  PhysicsWorld* world = PhysicsWorld::Of(engine());
  // Where the object is drawn this frame (between its last two physics states).
  Vec3 at;
  Quat turn;
  engine().RenderPose(transform(), at, turn);
  RaycastHit hit;
  const Rigidbody* body = nullptr;
  for (Transform* t = &transform(); t && !body; t = t->parent()) body = t->gameObject().GetComponent<Rigidbody>();
  if (!world || !world->Raycast(at, {0, -1, 0}, reach, hit, false, body) || hit.normal.y < 0.2f) {
    Hide();
    return;
  }
  drawn_->SetEnabled(true);
  // The object's heading laid on the ground's plane.
  const Vec3 n = hit.normal;
  Vec3 forward = turn * Vec3::Forward();
  forward = forward - n * Vec3::Dot(forward, n);
  if (forward.SqrLength() < 1e-6f) forward = Vec3::Cross(Vec3::Right(), n);
  // Its height above where it rests: the nearest it has come to the ground.
  rest_ = std::min(rest_, hit.distance);
  const float grow = 1 + spread * (hit.distance - rest_);
  Transform& p = patch_->transform;
  p.localPosition = hit.point + n * kLift;
  p.localRotation = Quat::LookRotation(forward.Normalized(), n);
  p.localScale = {size_.x * grow, 1, size_.y * grow};
  // Spread wider, the same shade covers more ground: fainter as the square of its size, and fading
  // out towards the reach.
  drawn_->material->color.a = darkness / (grow * grow) * std::clamp(2 * (1 - hit.distance / reach), 0.0f, 1.0f);
}

void GroundShadow::OnDisable() { Hide(); }

void GroundShadow::OnDestroy() {
  Hide();
  if (link_) link_->ownerAlive = false;  // the patch goes at the next frame
}

}  // namespace sw
