#pragma once
// Vector, rotation and colour types of the engine, and the Euler-angle convention:
// +x right, +y up, +z forward; Euler degrees (x pitch, y yaw, z roll) applied roll, then pitch,
// then yaw (q = yaw * pitch * roll); read back each in [0, 360).

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace heft {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Linear RGBA colour with components in 0..1 (scene files write sRGB hex, see colorFromHex).
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  /// The colour with alpha replaced.
  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  Vec4 vec() const { return {r, g, b, a}; }
};

/// Parses "#RRGGBB" or "#RRGGBBAA"; false on anything else.
bool colorFromHex(const char* text, Color& out);
/// Component-wise interpolation of two colours.
Color lerp(const Color& a, const Color& b, float t);

/// World axes.
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

/// Rotation from Euler degrees (pitch x, yaw y, roll z): q = yaw * pitch * roll.
Quat quatFromEuler(const Vec3& degrees);
/// Euler degrees of a rotation, each in [0, 360), such that quatFromEuler gives the rotation back.
Vec3 eulerFromQuat(const Quat& q);
/// Wraps an angle in degrees into [0, 360).
float wrapDegrees360(float degrees);
/// Shortest signed difference b - a in degrees, in (-180, 180].
float deltaAngle(float a, float b);
/// The unit vector along v, or the zero vector when v is shorter than 1e-5 (never NaN).
Vec3 normalizeOrZero(const Vec3& v);

}  // namespace heft
