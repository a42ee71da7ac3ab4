// Draws a shared mesh with a shared material at its object's transform (scale included), or at
// each pose of a set of instances in one draw.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderRegistry.h"
#include "platform/scene/Engine.h"

namespace sw {

// Copies of one mesh drawn in one call, each at its own pose (coins, lamps, barriers: hundreds of
// them are one draw). A hidden copy is not drawn. Every copy turns by `spin` degrees a second of
// game time about its own up axis, all together (the coins' spin costs nothing per coin).
struct MeshInstances {
  struct Instance {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    bool visible = true;
  };
  float spin = 0;

  size_t Add(const Vec3& position, const Quat& rotation, const Vec3& scale = Vec3::One()) {
    items_.push_back({position, rotation, scale, true});
    ++version_;
    return items_.size() - 1;
  }
  void SetVisible(size_t i, bool visible) {
    if (i >= items_.size() || items_[i].visible == visible) return;
    items_[i].visible = visible;
    ++version_;
  }
  const std::vector<Instance>& items() const { return items_; }
  uint32_t version() const { return version_; }  // changes with every change the renderer must see

 private:
  std::vector<Instance> items_;
  uint32_t version_ = 0;
};
using MeshInstancesPtr = std::shared_ptr<MeshInstances>;

class MeshRenderer final : public Component {
  SW_COMPONENT(MeshRenderer)
 public:
  MeshPtr mesh;
  MaterialPtr material;  // none: drawn plain white
  // Glows with the Light on the same object (brake lights, headlights): the light's colour
  // times its intensity, up to full, is added to the material's emission.
  // With instances it glows with the lights of the instances' links (MeshInstanceLink) instead.
  bool emissionFromLight = false;
  // Drawn at each visible instance instead of at this object.
  MeshInstancesPtr instances;
  // Not drawn when all of it is further from the camera than this (metres; 0: at any distance):
  // small things far down a course that would cover a pixel or two.
  float cullDistance = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderListing listing_;
};

// Shows its instance while its object is active and this is enabled, hides it otherwise: a coin
// collected (its object switched off) disappears from the set's draw. With `glow`, a Light on this
// object that is on makes the set's renderer glow (if it takes emission from lights).
class MeshInstanceLink final : public Component {
  SW_COMPONENT(MeshInstanceLink)
 public:
  MeshInstancesPtr set;
  size_t index = 0;
  bool glow = false;

  void OnEnable() override {
    if (set) set->SetVisible(index, true);
  }
  void OnDisable() override {
    if (set) set->SetVisible(index, false);
  }
};

}  // namespace sw
