// Draws a shared mesh with a shared material at its object's transform (scale included).
#pragma once

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderRegistry.h"
#include "platform/scene/Engine.h"

namespace sw {

class MeshRenderer final : public Component {
  SW_COMPONENT(MeshRenderer)
 public:
  MeshPtr mesh;
  MaterialPtr material;  // none: drawn plain white
  // Glows with the Light on the same object (brake lights, headlights): the light's colour
  // times its intensity, up to full, is added to the material's emission.
  bool emissionFromLight = false;

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderListing listing_;
};

}  // namespace sw
