/*
 * Maps points between world space and screen pixels, builds the matrices for drawing, and picks
 * the main camera. HalfExtents supplies the half size shared by the point conversions and the
 * orthographic projection, so they must keep agreeing on it. Enabling a camera puts it in the
 * engine's registry, the list Main searches.
 */
#include "platform/render/Camera.h"

#include <cmath>

namespace sw {

void Camera::HalfExtents(float& halfW, float& halfH) const {
  // Dividing by 360 halves the angle and turns it into radians: 60 degrees gives tan 30, about
  // 0.577, and at 1280 x 720 a half width of about 1.026.
  halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 3.14159265358979323846f / 360.0f);
  halfW = halfH * aspect();
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Unit scale keeps the object's own scale out of the view.
  Mat4 world = Mat4::TRS(t.position(), t.rotation(), Vec3::One());
  // Our forward is +z; OpenGL's view space looks down -z.
  return Mat4::Scale({1, 1, -1}) * world.Inverse();
}

Mat4 Camera::projectionMatrix() const {
  if (!orthographic) return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
  float hw, hh;
  HalfExtents(hw, hh);
  return Mat4::Orthographic(-hw, hw, -hh, hh, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Transform& t = transform();
  Vec3 local = t.rotation().Inverse() * (world - t.position());
  float hw, hh;
  HalfExtents(hw, hh);
  float depth = orthographic ? 1.0f : local.z;
  // A point on the camera's plane has no place on the screen; keep it finite.
  if (!orthographic && std::fabs(depth) < 1e-6f) depth = depth < 0 ? -1e-6f : 1e-6f;
  float nx = local.x / (depth * hw), ny = local.y / (depth * hh);
  // z stays signed: in perspective a point behind the camera comes out mirrored, and only its
  // negative z tells.
  return {(nx + 1) * 0.5f * pixelWidth, (ny + 1) * 0.5f * pixelHeight, local.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Transform& t = transform();
  float hw, hh;
  HalfExtents(hw, hh);
  float nx = pixelWidth > 0 ? screen.x / pixelWidth * 2 - 1 : 0;
  float ny = pixelHeight > 0 ? screen.y / pixelHeight * 2 - 1 : 0;
  float scale = orthographic ? 1.0f : screen.z;
  Vec3 local{nx * hw * scale, ny * hh * scale, screen.z};
  return t.position() + t.rotation() * local;
}

CameraRay Camera::ScreenPointToRay(const Vec3& screen) const {
  // Two depths one unit apart give the direction in both modes; orthographic rays come out
  // parallel.
  Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1});
  return {nearPoint, (farPoint - nearPoint).Normalized()};
}

void Camera::OnEnable() { RenderRegistry::Of(engine()).cameras.Add(*this, listing_); }
void Camera::OnDisable() { listing_.Leave(); }

Camera* Camera::Main(Engine& engine) {
  Camera* first = nullptr;
  for (Camera* cam : RenderRegistry::Of(engine).cameras) {
    if (!cam->isActiveAndEnabled()) continue;
    if (cam->gameObject().tag == "MainCamera") return cam;
    // Only a fallback: a tagged camera may still follow.
    if (!first) first = cam;
  }
  return first;
}

}  // namespace sw
