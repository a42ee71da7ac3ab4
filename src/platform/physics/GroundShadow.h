// A soft dark patch on whatever lies straight below an object, so that a player can judge how
// high a jump is and where it will land: it lies on the ground under the object as drawn (ray
// cast down past the object's own body, along the ground's slope), darkest and as big as the
// object's footprint when it stands on the ground, larger and fainter as it rises, and gone
// beyond `reach`. One see-through draw and one ray cast a frame.
#pragma once

#include <memory>

#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"

namespace sw {

class MeshRenderer;
class Material;

// What the object and its patch share: whether each is still there.
struct GroundShadowLink {
  bool ownerAlive = true;
  bool patchAlive = true;
};

// On the patch's object: takes the patch away at the first frame after its object has gone
// (an object cannot be destroyed while others are being destroyed).
class GroundShadowPatch final : public Component {
  SW_COMPONENT(GroundShadowPatch)
 public:
  std::shared_ptr<GroundShadowLink> link;
  void Update() override {
    if (link && !link->ownerAlive) engine().Destroy(&gameObject());
  }
  void OnDestroy() override {
    if (link) link->patchAlive = false;
  }
};

class GroundShadow final : public Component {
  SW_COMPONENT(GroundShadow)
 public:
  GroundShadow() = default;
  GroundShadow(const GroundShadow& o)
      : Component(o), footprint(o.footprint), darkness(o.darkness), reach(o.reach), spread(o.spread) {}

  // Across and along the object on the ground, metres; zero: the size of the largest box
  // collider on the object (its body), a little wider.
  Vec2 footprint;
  float darkness = 0.6f;  // the patch's opacity at its middle, standing on the ground
  float reach = 25;       // metres below the object beyond which there is no patch
  float spread = 0.08f;   // how much larger per metre of height (and fainter alike)

  // The patch's object (made at Start; null once it is gone), whether it is drawn, and its
  // opacity now (0 when it is not drawn).
  GameObject* patch() const { return link_ && link_->patchAlive ? patch_ : nullptr; }
  bool shown() const;
  float opacity() const;

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Hide();
  std::shared_ptr<GroundShadowLink> link_;
  GameObject* patch_ = nullptr;
  MeshRenderer* drawn_ = nullptr;
  Vec2 size_;
  float rest_ = 1e9f;  // the nearest the object has come to the ground below it
};

}  // namespace sw
