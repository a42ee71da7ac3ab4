// A 4x4 float matrix for transforms and projections, column-major as OpenGL takes it.
// Points are columns (M * p). Projections map to OpenGL's clip space (z in -w..w) and look down
// -z of their view space; Camera flips our z-forward world into that.
#pragma once

#include "platform/math/Vector.h"

namespace sw {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // identity

  static constexpr Mat4 Identity() { return {}; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }

  constexpr Mat4 operator*(const Mat4& b) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += (*this)(row, k) * b(k, c);
        r(row, c) = s;
      }
    return r;
  }

  // Affine part only (w = 1, no divide): for model and view matrices.
  constexpr Vec3 MultiplyPoint3x4(const Vec3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Full product with the divide by w: for projections.
  Vec3 MultiplyPoint(const Vec3& p) const {
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return MultiplyPoint3x4(p) / w;
  }
  constexpr Vec3 MultiplyVector(const Vec3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  static constexpr Mat4 Translate(const Vec3& t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
  }
  static constexpr Mat4 Scale(const Vec3& s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
  }
  static Mat4 Rotate(const Quat& q);
  // Translation * rotation * scale.
  static Mat4 TRS(const Vec3& t, const Quat& q, const Vec3& s);
  // Vertical field of view in degrees.
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

  Mat4 Transposed() const;
  // The general inverse; a singular matrix gives the identity.
  Mat4 Inverse() const;
  // Of the upper 3x3: negative when the matrix mirrors (turns the winding of faces).
  float Determinant3x3() const;
};

}  // namespace sw
