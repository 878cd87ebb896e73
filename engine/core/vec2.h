/*
 * Vector arithmetic and the transforms that act on it. A transform is built from translation,
 * degrees and scale, chained with operator*, and applied to points, or to directions without the
 * translation.
 */
#pragma once
// Plain 2D vector in world units (x right, y up). Free to copy.
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
};

// Affine 2D transform (rotation, scale, translation) as a 2x3 matrix.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a*x + c*y + tx; y' = b*x + d*y + ty

  static Affine2 FromTRS(Vec2 t, float degrees, Vec2 s) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    // The columns are the turned and scaled axes: 90 degrees with scale (2, 3) sends (1, 0) to (0,
    // 2), plus `t`.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  [[nodiscard]] Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  [[nodiscard]] Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // The right-hand transform acts first: (p * q).Apply(v) equals p.Apply(q.Apply(v)).
  [[nodiscard]] Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  [[nodiscard]] Affine2 Inverse() const {
    const float det = a * d - b * c;
    // A scale of 0 on either axis cannot be undone; the identity comes back instead of a division
    // by zero.
    if (det == 0.0f) return {};
    const float id = 1.0f / det;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
    // Needs the inverted 2x2 part already in `r`.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  [[nodiscard]] float RotationDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
  [[nodiscard]] Vec2 Scale() const {
    const float sx = std::sqrt(a * a + b * b);
    const float det = a * d - b * c;
    // A mirror shows up in y: scale (-1, 1) reads back as (1, -1) with a half turn.
    return {sx, sx == 0.0f ? 0.0f : det / sx};
  }
};

}  // namespace engine
