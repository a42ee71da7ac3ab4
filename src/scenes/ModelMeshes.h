// Gives the model parts of a built object (a vehicle, a block of the course) something to draw:
// a MeshRenderer with the part's mesh (or a box or cylinder of its size) and colour on its object.
#pragma once

#include <optional>

#include "platform/render/Material.h"
#include "platform/scene/Engine.h"

namespace sw {

// Every ModelPart under `root`, the root included and inactive objects too (headlights that are
// switched on later). Parts that already have a MeshRenderer are left alone, so it can run again
// after more parts were added. Paint-slot parts share one material, returned (null without any):
// repainting the vehicle is setting its colour. `paint` overrides the parts' own colour.
MaterialPtr AttachModelMeshes(GameObject& root, std::optional<Color> paint = std::nullopt);
// The same for every root object of the scene.
void AttachModelMeshes(Engine& engine);

}  // namespace sw
