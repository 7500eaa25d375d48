/*
 * Parses hex colours, blends colours, and converts between Euler angles in degrees and
 * quaternions. Both conversions use the same yaw, pitch, roll order, so a change to one must be
 * matched in the other. The angles read back from a quaternion pass through wrapDegrees360 and so
 * land in 0 up to, but not including, 360.
 */
#include "engine/core/math.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace heft {

bool colorFromHex(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  // Alpha starts at 255 so that six digits give an opaque colour. For "#ff8000" the second pair is
  // 8 * 16 + 0 = 128, or about 0.5 green. Any bad digit returns before out is written, leaving the
  // caller's colour unchanged.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      char c = text[1 + i * 2 + k];
      unsigned d;
      if (c >= '0' && c <= '9') d = unsigned(c - '0');
      else if (c >= 'a' && c <= 'f') d = unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') d = unsigned(c - 'A' + 10);
      else return false;
      byte = byte * 16 + d;
    }
    v[i] = byte;
  }
  out = Color(v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f);
  return true;
}

Color lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat quatFromEuler(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  const Quat yaw = glm::angleAxis(r.y, kUp);
  const Quat pitch = glm::angleAxis(r.x, kRight);
  const Quat roll = glm::angleAxis(r.z, kForward);
  // Read right to left when applied to a vector: roll first, then pitch, then yaw.
  return glm::normalize(yaw * pitch * roll);
}

float wrapDegrees360(float deg) {
  // fmod keeps the sign, so -90 stays -90 and becomes 270 below. A tiny negative value plus 360
  // can round to exactly 360, which the second test brings back to 0.
  float w = std::fmod(deg, 360.f);
  if (w < 0) w += 360.f;
  if (w >= 360.f) w -= 360.f;
  // Values a hair below 360 from rounding read as 0, as a player would expect.
  if (360.f - w < 1e-4f) w = 0.f;
  return w + 0.f;  // never -0
}

float deltaAngle(float a, float b) {
  // The shortest signed turn from a to b, above -180 and up to 180. From 350 to 10 the remainder
  // is -340, which becomes 20; a half turn always comes out as +180.
  float d = std::fmod(b - a, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}

Vec3 eulerFromQuat(const Quat& qIn) {
  // R = Ry(yaw) * Rx(pitch) * Rz(roll). With m = R as column-major glm matrix:
  //   m[2][1] = -sin(pitch); m[2][0] = sin(yaw)cos(pitch); m[2][2] = cos(yaw)cos(pitch)
  //   m[0][1] = cos(pitch)sin(roll); m[1][1] = cos(pitch)cos(roll)
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  const float sp = glm::clamp(-m[2][1], -1.f, 1.f);
  float pitch = std::asin(sp);
  float yaw, roll;
  if (std::fabs(sp) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold roll into yaw.
    roll = 0.f;
    // Near 90 degrees of pitch both arguments of the usual yaw formula approach zero, so yaw is
    // read from the first column, which with zero roll is (cos yaw, 0, -sin yaw).
    yaw = std::atan2(-m[0][2], m[0][0]);
  }
  return {wrapDegrees360(glm::degrees(pitch)), wrapDegrees360(glm::degrees(yaw)),
          wrapDegrees360(glm::degrees(roll))};
}

Vec3 normalizeOrZero(const Vec3& v) {
  const float length = glm::length(v);
  // Written as a negated test so that a NaN length also gives zero.
  if (!(length > 1e-5f)) return Vec3(0);
  return v / length;
}

}  // namespace heft
