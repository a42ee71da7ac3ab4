// The main camera of a driving scene ("Main Camera", tag "MainCamera"): it follows the vehicle
// tagged "Player" from behind and above (SmoothFollow).
#pragma once

#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"

namespace sw {

Camera* BuildChaseCamera(Engine& engine);

}  // namespace sw
