// Triangle meshes as the renderer draws them, and the builders of the shapes the game is made of
// (all built in code, no files). Axes as everywhere: x right, y up, z forward. Front faces wind
// counter-clockwise about their outward normal (cross(b - a, c - a) points out).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace sw {

struct Vec2 {
  float x = 0, y = 0;
};

struct MeshBounds {
  Vec3 min, max;
  Vec3 Centre() const { return (min + max) * 0.5f; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
};

class Mesh {
 public:
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;  // per vertex; multiplied by the material's colour
  std::vector<uint32_t> indices;  // triangles

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  MeshBounds bounds() const { return bounds_; }

  // Call after editing the arrays: recomputes the bounds, fills missing normals, uvs and colours
  // (white) and bumps the version so a renderer uploads the mesh again.
  void MarkChanged();
  uint32_t version() const { return version_; }
  // Every array the same length and every index in range.
  bool Valid() const;

  // Appends a flat quad a-b-c-d (in order around it) facing `normal`; the winding is chosen to
  // face it whichever way round the corners were given.
  void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal, const Color& color);
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal, const Color& color);
  // Appends another mesh moved by `offset`.
  void Append(const Mesh& other, const Vec3& offset = {});

 private:
  MeshBounds bounds_;
  uint32_t version_ = 0;
};

using MeshPtr = std::shared_ptr<const Mesh>;

struct RoadMarkings {
  float edgeLineWidth = 0.15f;
  float edgeInset = 0.25f;  // from the side of the road to the edge line
  float centreLineWidth = 0.15f;
  float dashLength = 3.0f;
  float gapLength = 4.5f;
  Color asphalt{0.24f, 0.24f, 0.26f, 1};
  Color paint{0.95f, 0.95f, 0.92f, 1};
};

namespace meshes {

// Centred on the origin; size = full extents.
std::shared_ptr<Mesh> Box(const Vec3& size, const Color& color = {});
// Axis along x, centred: `width` along x, `diameter` across.
std::shared_ptr<Mesh> CylinderX(float width, float diameter, int segments = 24, const Color& color = {});
// A wedge on the ground (y = 0 at its foot) rising along +z from 0 to `height` over `length`,
// `width` wide, centred on x; the back face is vertical.
std::shared_ptr<Mesh> Ramp(float width, float length, float height, const Color& color = {});
// A flat road surface at y = 0 from z = 0 to `length` along +z, `width` wide, with edge lines
// and a dashed centre line as coloured strips of the surface itself (no second layer to flicker).
std::shared_ptr<Mesh> RoadStrip(float length, float width, const RoadMarkings& markings = {});
// A coin standing on its edge, facing ±z, centred: a gold disc with a raised rim.
std::shared_ptr<Mesh> CoinDisc(float diameter, float thickness, int segments = 24,
                               const Color& face = {1.0f, 0.8f, 0.15f, 1}, const Color& rim = {0.85f, 0.6f, 0.1f, 1});
// A roadside barrier along +z from z = 0 to `length`: posts every `postSpacing` and a rail in
// alternating red and white panels, standing on y = 0.
std::shared_ptr<Mesh> Barrier(float length, float height, float postSpacing = 2.0f,
                              const Color& a = {0.85f, 0.12f, 0.1f, 1}, const Color& b = {0.95f, 0.95f, 0.95f, 1});
// A disc of diameter 1 at y = 0 facing up, black, opaque at its middle and fading to clear at its
// rim: a soft shadow (scaled to the footprint it darkens).
std::shared_ptr<Mesh> ShadowDisc(int segments = 24);
// A flat ground plane at y = 0, centred, facing up.
std::shared_ptr<Mesh> Plane(float sizeX, float sizeZ, const Color& color = {});

}  // namespace meshes

}  // namespace sw
