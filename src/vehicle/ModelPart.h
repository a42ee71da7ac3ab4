// One piece of a procedural vehicle model as data for the renderer: a box, a cylinder or a mesh
// built in code, of a colour, centred on its object and turning with it. Nothing here simulates
// anything.
#pragma once

#include <cstdint>

#include "platform/math/Color.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Engine.h"

namespace sw {

enum class ModelShape : uint8_t {
  Box,       // size = full extents along x, y, z
  Cylinder,  // axis along local x: size.x is the width, size.y the diameter (size.z = size.y)
  Mesh,      // `mesh`, in the object's frame; `size` is not used
};

class ModelPart : public Component {
  SW_COMPONENT(ModelPart)
 public:
  ModelShape shape = ModelShape::Box;
  Vec3 size = Vec3::One();
  MeshPtr mesh;  // ModelShape::Mesh: shared, its vertex colours times `color`
  Color color;   // alpha below 1 draws it see-through (glass)
  float glossiness = 0.25f;
  bool paintSlot = false;  // drawn in the vehicle's paint instead of `color`
};

}  // namespace sw
