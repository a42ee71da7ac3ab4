/*
 * Creates a tagged camera with a follower set to trail 8 units behind and 3 above; no target is
 * set here, because SmoothFollow looks it up by tag after it starts.
 */
#include "vehicle/ChaseCameraBuilder.h"

#include "vehicle/SmoothFollow.h"

namespace sw {

Camera* BuildChaseCamera(Engine& e) {
  GameObject* cam = e.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = {0, 4, -9};
  auto* camera = cam->AddComponent<Camera>();
  auto* follow = cam->AddComponent<SmoothFollow>();
  follow->distance = 8;
  follow->height = 3;
  follow->rotationDamping = 3;
  follow->heightDamping = 2;
  return camera;
}

}  // namespace sw
