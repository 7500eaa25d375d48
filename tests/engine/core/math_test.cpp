// Vector helpers that must never produce NaN.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.h"

namespace heft {
namespace {

TEST(NormalizeOrZero, GivesAUnitVectorOrZeroButNeverNaN) {
  const struct {
    Vec3 in;
    Vec3 out;
  } cases[] = {
      {{0, 0, 90}, {0, 0, 1}},
      {{45, 0, 45}, {0.70710678f, 0, 0.70710678f}},
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {{0, 0, 0}, {0, 0, 0}},          // a waterFlow zone that is not turned pushes nowhere
      {{1e-7f, 0, -1e-7f}, {0, 0, 0}},  // a monster standing on its village
  };
  for (const auto& c : cases) {
    const Vec3 n = normalizeOrZero(c.in);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(std::isnan(n[i]));
      EXPECT_NEAR(n[i], c.out[i], 1e-5f) << "axis " << i << " of (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
    }
  }
}

}  // namespace
}  // namespace heft
