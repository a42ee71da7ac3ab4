// The view the renderer draws: where from (its object's position and rotation; it looks along
// its forward, +z), how wide, and what is behind everything. Screen points are in pixels from the
// lower-left corner, z the distance in front of the camera along its forward.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Mat4.h"
#include "platform/render/RenderRegistry.h"
#include "platform/scene/Engine.h"

namespace sw {

enum class CameraClear : uint8_t {
  Skybox,      // the render settings' sky (the background colour without one)
  SolidColor,  // the background colour
};

struct CameraRay {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
  SW_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  // The size of what it draws into; the renderer sets it to its target each frame.
  int pixelWidth = 1280;
  int pixelHeight = 720;

  float aspect() const { return pixelHeight > 0 ? static_cast<float>(pixelWidth) / pixelHeight : 1.0f; }
  // World to view (OpenGL's view space, looking down -z) and view to clip.
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // `screen.z` is the distance in front of the camera of the point wanted.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // From the near plane through a screen point (x, y in pixels).
  CameraRay ScreenPointToRay(const Vec3& screen) const;

  // The camera drawn to the screen: the first active, enabled camera tagged "MainCamera", else
  // the first active, enabled camera (first as made); null when there is none.
  static Camera* Main(Engine& engine);

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderListing listing_;

  // Half the view's width and height at distance 1 (perspective) or in units (orthographic).
  void HalfExtents(float& halfW, float& halfH) const;
};

}  // namespace sw
