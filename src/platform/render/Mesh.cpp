/*
 * Builds triangle meshes in code and keeps their bounds and version current. Shapes go through
 * AddQuad, AddTriangle, Tube, Disc or AddBoxTo, which push vertices into four parallel arrays
 * through Vertex and add indices through Triangle. ShadowDisc fills the arrays by hand instead.
 * None of these steps touches the bounds or the version, so each builder in `meshes` ends with
 * MarkChanged, and code that edits a mesh afterwards must do the same.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Each face gets four vertices of its own, 24 in all, because a corner shared by three faces could
// hold only one normal and the edges would shade round. The lambda takes signs: for a size of 2 by
// 4 by 6 about the origin, p(1, -1, 1) is (1, -2, 3).
void AddBoxTo(Mesh& m, const Vec3& c, const Vec3& size, const Color& color) {
  Vec3 h = size * 0.5f;
  auto p = [&](float sx, float sy, float sz) { return Vec3{c.x + sx * h.x, c.y + sy * h.y, c.z + sz * h.z}; };
  m.AddQuad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), {1, 0, 0}, color);
  m.AddQuad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), {-1, 0, 0}, color);
  m.AddQuad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), {0, 1, 0}, color);
  m.AddQuad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), {0, -1, 0}, color);
  m.AddQuad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), {0, 0, 1}, color);
  m.AddQuad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), {0, 0, -1}, color);
}

// Pushes to all four arrays at once, so one index serves them all. This holds only if they were
// equally long before; otherwise the new normal, uv and colour land at other indices than the
// position.
uint32_t Vertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv, const Color& c) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  m.colors.push_back(c);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// Orders a triangle's indices so that it faces `normal`.
void Triangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c, const Vec3& normal) {
  // The cross product points to the side from which a, b, c run counter-clockwise. If that is
  // against `normal`, swapping two corners turns the triangle round. One without area gives 0 and
  // keeps its order.
  Vec3 n = Vec3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (Vec3::Dot(n, normal) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A disc in the plane x = `x` (axis along x) or z = `z` (axis along z), as a fan.
void Disc(Mesh& m, const Vec3& centre, const Vec3& normal, const Vec3& u, const Vec3& v, float r0, float r1,
          int segments, const Color& color) {
  for (int i = 0; i < segments; ++i) {
    // Segment i spans the angles from i to i + 1 parts of the circle: with 4 segments, i = 1 runs
    // from 90 to 180 degrees. The count must be above 0 for anything to be drawn, and the builders
    // raise it to at least 3.
    float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
    Vec3 d0 = u * std::cos(a0) + v * std::sin(a0);
    Vec3 d1 = u * std::cos(a1) + v * std::sin(a1);
    uint32_t o0 = Vertex(m, centre + d0 * r1, normal, {0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)}, color);
    uint32_t o1 = Vertex(m, centre + d1 * r1, normal, {0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)}, color);
    // Without an inner radius the segment is one triangle to the centre. With one it is a quad
    // between the two circles, split along i0-o1, which leaves the hole open.
    if (r0 <= 0) {
      uint32_t c = Vertex(m, centre, normal, {0.5f, 0.5f}, color);
      Triangle(m, c, o0, o1, normal);
    } else {
      uint32_t i0 = Vertex(m, centre + d0 * r0, normal, {}, color);
      uint32_t i1 = Vertex(m, centre + d1 * r0, normal, {}, color);
      Triangle(m, i0, o0, o1, normal);
      Triangle(m, i0, o1, i1, normal);
    }
  }
}

// The side of a cylinder between `c0` and `c1` (axis `axis`), smooth-shaded.
void Tube(Mesh& m, const Vec3& c0, const Vec3& c1, const Vec3& u, const Vec3& v, float r, int segments,
          const Color& color) {
  // Neighbouring segments repeat the vertices on their common edge with the same normal, so the
  // shading runs smoothly across. The repetition also lets u reach 1 at the end of the last
  // segment while the first starts at 0.
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
    Vec3 n0 = u * std::cos(a0) + v * std::sin(a0);
    Vec3 n1 = u * std::cos(a1) + v * std::sin(a1);
    float s0 = static_cast<float>(i) / segments, s1 = static_cast<float>(i + 1) / segments;
    uint32_t p00 = Vertex(m, c0 + n0 * r, n0, {s0, 0}, color);
    uint32_t p01 = Vertex(m, c1 + n0 * r, n0, {s0, 1}, color);
    uint32_t p11 = Vertex(m, c1 + n1 * r, n1, {s1, 1}, color);
    uint32_t p10 = Vertex(m, c0 + n1 * r, n1, {s1, 0}, color);
    // The direction halfway between the two edge normals decides the winding. With 2 segments they
    // would be opposite and cancel out, one reason for the minimum of 3.
    Vec3 out = (n0 + n1).Normalized();
    Triangle(m, p00, p01, p11, out);
    Triangle(m, p00, p11, p10, out);
  }
}

}  // namespace

// The resizes also cut arrays that are longer than the positions. Indices are left as they are, so
// after removing vertices the caller must correct them too.
void Mesh::MarkChanged() {
  size_t n = positions.size();
  normals.resize(n, Vec3::Up());
  uvs.resize(n);
  colors.resize(n, Color{});
  if (n == 0) {
    bounds_ = {};
  } else {
    // Starting from the first vertex, not from the origin, keeps the box tight: vertices at x = 2
    // and x = 5 give 2 to 5, not 0 to 5.
    bounds_ = {positions[0], positions[0]};
    for (const Vec3& p : positions) {
      bounds_.min = {std::min(bounds_.min.x, p.x), std::min(bounds_.min.y, p.y), std::min(bounds_.min.z, p.z)};
      bounds_.max = {std::max(bounds_.max.x, p.x), std::max(bounds_.max.y, p.y), std::max(bounds_.max.z, p.z)};
    }
  }
  ++version_;
}

// An empty mesh passes. The count of indices must divide by 3, since each three form a triangle.
bool Mesh::Valid() const {
  size_t n = positions.size();
  if (normals.size() != n || uvs.size() != n || colors.size() != n || indices.size() % 3 != 0) return false;
  return std::all_of(indices.begin(), indices.end(), [n](uint32_t i) { return i < n; });
}

void Mesh::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal,
                   const Color& color) {
  uint32_t ia = Vertex(*this, a, normal, {0, 0}, color);
  uint32_t ib = Vertex(*this, b, normal, {1, 0}, color);
  uint32_t ic = Vertex(*this, c, normal, {1, 1}, color);
  uint32_t id = Vertex(*this, d, normal, {0, 1}, color);
  // The quad is cut along a-c, and each half is wound on its own. The corners must follow the
  // outline, or the halves would overlap instead of filling it.
  Triangle(*this, ia, ib, ic, normal);
  Triangle(*this, ia, ic, id, normal);
}

void Mesh::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal, const Color& color) {
  uint32_t ia = Vertex(*this, a, normal, {0, 0}, color);
  uint32_t ib = Vertex(*this, b, normal, {1, 0}, color);
  uint32_t ic = Vertex(*this, c, normal, {0, 1}, color);
  Triangle(*this, ia, ib, ic, normal);
}

void Mesh::Append(const Mesh& other, const Vec3& offset) {
  // Taken before the positions grow: with 4 vertices already here, index 2 of the other mesh
  // becomes 6. Both meshes need arrays of equal length, or the appended normals, uvs and colours
  // shift against their positions.
  auto base = static_cast<uint32_t>(positions.size());
  for (const Vec3& p : other.positions) positions.push_back(p + offset);
  normals.insert(normals.end(), other.normals.begin(), other.normals.end());
  uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
  colors.insert(colors.end(), other.colors.begin(), other.colors.end());
  for (uint32_t i : other.indices) indices.push_back(base + i);
}

namespace meshes {

std::shared_ptr<Mesh> Box(const Vec3& size, const Color& color) {
  auto m = std::make_shared<Mesh>();
  AddBoxTo(*m, {}, size, color);
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> CylinderX(float width, float diameter, int segments, const Color& color) {
  auto m = std::make_shared<Mesh>();
  // Fewer than 3 segments enclose no volume.
  segments = std::max(segments, 3);
  float r = diameter * 0.5f, h = width * 0.5f;
  const Vec3 u{0, 1, 0}, v{0, 0, 1};
  Tube(*m, {-h, 0, 0}, {h, 0, 0}, u, v, r, segments, color);
  // The caps have vertices of their own with normals along x, which keeps the edge to the smooth
  // side sharp.
  Disc(*m, {h, 0, 0}, {1, 0, 0}, u, v, 0, r, segments, color);
  Disc(*m, {-h, 0, 0}, {-1, 0, 0}, u, v, 0, r, segments, color);
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> Ramp(float width, float length, float height, const Color& color) {
  auto m = std::make_shared<Mesh>();
  float x = width * 0.5f;
  // At right angles to the rise (0, height, length), pointing up and back towards the foot. For
  // length 4 and height 3 it is (0, 0.8, -0.6).
  Vec3 slope = Vec3{0, length, -height}.Normalized();
  m->AddQuad({-x, 0, 0}, {x, 0, 0}, {x, height, length}, {-x, height, length}, slope, color);
  m->AddQuad({-x, 0, length}, {x, 0, length}, {x, height, length}, {-x, height, length}, {0, 0, 1}, color);
  m->AddQuad({-x, 0, 0}, {x, 0, 0}, {x, 0, length}, {-x, 0, length}, {0, -1, 0}, color);
  m->AddTriangle({x, 0, 0}, {x, 0, length}, {x, height, length}, {1, 0, 0}, color);
  m->AddTriangle({-x, 0, 0}, {-x, 0, length}, {-x, height, length}, {-1, 0, 0}, color);
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> RoadStrip(float length, float width, const RoadMarkings& k) {
  auto m = std::make_shared<Mesh>();
  const Vec3 up{0, 1, 0};
  auto strip = [&](float x0, float x1, float z0, float z1, const Color& c) {
    // Drops strips of no or negative size, which arise when a marking has no width, a dash ends at
    // the road's end or the road is too narrow for its lines.
    if (x1 - x0 <= 0 || z1 - z0 <= 0) return;
    m->AddQuad({x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, up, c);
  };
  float w = width * 0.5f;
  // A road 8 wide with the default markings has w = 4, e0 = 3.6, e1 = 3.75 and c = 0.075: asphalt
  // from 0.075 to 3.6, paint to 3.75, asphalt to 4.
  float e0 = w - k.edgeInset - k.edgeLineWidth, e1 = w - k.edgeInset;
  float c = k.centreLineWidth * 0.5f;
  for (float s : {-1.0f, 1.0f}) {
    // From the centre line outwards: asphalt, edge line, the shoulder.
    auto span = [&](float a, float b, const Color& col) {
      // On the left side the signs reverse the order: 3.6 to 3.75 becomes -3.6 to -3.75. Without
      // min and max, `strip` would drop it as negative.
      strip(std::min(s * a, s * b), std::max(s * a, s * b), 0, length, col);
    };
    span(c, e0, k.asphalt);
    span(e0, e1, k.paint);
    span(e1, w, k.asphalt);
  }
  // The lower limit keeps the loop moving when dash and gap are both 0. With 3 and 4.5 on a road
  // of 20, dashes lie at 0 to 3, 7.5 to 10.5 and 15 to 18, and the last gap is cut at 20.
  float period = std::max(k.dashLength + k.gapLength, 0.01f);
  for (float z = 0; z < length; z += period) {
    float dashEnd = std::min(z + k.dashLength, length);
    strip(-c, c, z, dashEnd, k.paint);
    strip(-c, c, dashEnd, std::min(z + period, length), k.asphalt);
  }
  // Uvs in metres, so a texture could repeat along the road.
  for (size_t i = 0; i < m->positions.size(); ++i) m->uvs[i] = {m->positions[i].x, m->positions[i].z};
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> CoinDisc(float diameter, float thickness, int segments, const Color& face, const Color& rim) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  // For diameter 1 and thickness 0.1, the face has radius 0.39 and lies at 0.03 from the middle,
  // the rim at 0.05.
  float r = diameter * 0.5f, h = thickness * 0.5f, inner = r * 0.78f;
  const Vec3 u{1, 0, 0}, v{0, 1, 0};
  Tube(*m, {0, 0, -h}, {0, 0, h}, u, v, r, segments, rim);
  for (float s : {-1.0f, 1.0f}) {
    Vec3 n{0, 0, s};
    Disc(*m, {0, 0, s * h}, n, u, v, inner, r, segments, rim);
    // The face sits a little lower than the rim.
    Disc(*m, {0, 0, s * h * 0.6f}, n, u, v, 0, inner, segments, face);
    Tube(*m, {0, 0, s * h * 0.6f}, {0, 0, s * h}, u, v, inner, segments, rim);
  }
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> Barrier(float length, float height, float postSpacing, const Color& a, const Color& b) {
  auto m = std::make_shared<Mesh>();
  postSpacing = std::max(postSpacing, 0.2f);
  const Color post{0.45f, 0.45f, 0.48f, 1};
  // The small addition saves a post when the division lands just under a whole number. Length 6 at
  // spacing 2 gives posts at 0, 2, 4 and 6; length 5 gives 0, 2 and 4.
  int posts = std::max(1, static_cast<int>(std::floor(length / postSpacing + 1e-4f)));
  for (int i = 0; i <= posts; ++i) {
    // Matters when the barrier is shorter than one spacing: length 1 at spacing 2 puts the second
    // post at 1, not 2.
    float z = std::min(i * postSpacing, length);
    AddBoxTo(*m, {0, height * 0.5f, z}, {0.12f, height, 0.12f}, post);
  }
  const float panel = 1.0f;
  int n = 0;
  for (float z = 0; z < length; z += panel, ++n) {
    // The last panel takes what is left: length 2.5 gives panels of 1, 1 and 0.5. They reach from
    // 0.52 to 0.92 of the height.
    float z1 = std::min(z + panel, length);
    AddBoxTo(*m, {0, height * 0.72f, (z + z1) * 0.5f}, {0.08f, height * 0.4f, z1 - z}, n % 2 ? b : a);
  }
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> ShadowDisc(int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  const Vec3 up{0, 1, 0};
  // A solid middle out to 0.3 of the radius, then a ring fading to nothing at the rim.
  const float inner = 0.15f, outer = 0.5f;
  // The order of the vertices carries meaning below: 0 is the centre, odd indices are on the inner
  // circle, and the even ones after 0 are on the rim.
  m->positions.push_back({0, 0, 0});
  for (int i = 0; i < segments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    m->positions.push_back({inner * std::cos(a), 0, inner * std::sin(a)});
    m->positions.push_back({outer * std::cos(a), 0, outer * std::sin(a)});
  }
  for (size_t i = 0; i < m->positions.size(); ++i) {
    m->normals.push_back(up);
    m->uvs.push_back({m->positions[i].x, m->positions[i].z});
    m->colors.push_back({0, 0, 0, i == 0 || i % 2 == 1 ? 1.0f : 0.0f});
  }
  const auto n = static_cast<uint32_t>(segments);
  for (uint32_t i = 0; i < n; ++i) {
    // The remainder closes the circle: with 24 segments, i = 23 gives a = 47 and b = 1. Vertices
    // are shared here, 49 in all, since the normals are all the same.
    const uint32_t a = 1 + 2 * i, b = 1 + 2 * ((i + 1) % n);  // inner vertices; +1 their rim
    // Counter-clockwise seen from above (+y): cross(b - a, c - a) points up.
    m->indices.insert(m->indices.end(), {0, b, a});
    m->indices.insert(m->indices.end(), {a, b, b + 1, a, b + 1, a + 1});
  }
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> Plane(float sizeX, float sizeZ, const Color& color) {
  auto m = std::make_shared<Mesh>();
  float x = sizeX * 0.5f, z = sizeZ * 0.5f;
  m->AddQuad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 1, 0}, color);
  // Replaces the 0 to 1 uvs from AddQuad with positions, so a texture keeps its scale whatever the
  // plane's size.
  for (size_t i = 0; i < m->positions.size(); ++i) m->uvs[i] = {m->positions[i].x, m->positions[i].z};
  m->MarkChanged();
  return m;
}

}  // namespace meshes

}  // namespace sw
