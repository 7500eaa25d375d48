#pragma once
// Frustum: the six planes of a view-projection matrix, for culling by bounding sphere (internal).

#include <algorithm>

#include "engine/core/math.h"

namespace heft {

/// The planes of `viewProj`'s clip volume, normals pointing inwards.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    for (Vec4& p : planes) p /= std::max(1e-12f, glm::length(Vec3(p)));
  }
  /// True unless the sphere lies wholly outside one plane.
  bool sees(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

}  // namespace heft
