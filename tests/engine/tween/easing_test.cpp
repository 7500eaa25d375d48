// Easing curves and smooth-damp.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/easing.h"
#include "engine/tween/smooth_damp.h"

using namespace heft;

namespace {
// Checks easing curves at known points, at their ends and by name, then checks the smooth-damp
// step as a simulated spring. The rules shared by the curves are tested by looping over one table,
// so a curve has to be listed in it to be covered. The smooth-damp tests feed the returned
// position and the velocity, which is passed by reference, into the next call, so a motion needs
// its own velocity variable kept alive between steps.
const Ease kAll[] = {Ease::Linear,  Ease::InSine,   Ease::OutSine,    Ease::InOutSine,
                     Ease::InQuad,  Ease::OutQuad,  Ease::InOutQuad,  Ease::InCubic,
                     Ease::OutCubic, Ease::InOutCubic, Ease::OutCirc};
}

TEST(Easing, ValuesAtFractions) {
  struct Case {
    Ease curve;
    float t, want;
  };
  // Worked by hand: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and InOutCubic at 0.25 is 4 *
  // 0.25^3 = 0.0625.
  const Case cases[] = {
      {Ease::OutQuad, 0.25f, 0.4375f},   {Ease::OutQuad, 0.5f, 0.75f},      {Ease::OutQuad, 0.75f, 0.9375f},
      {Ease::InOutSine, 0.25f, 0.146447f}, {Ease::InOutSine, 0.5f, 0.5f},   {Ease::InOutSine, 0.75f, 0.853553f},
      {Ease::InQuad, 0.5f, 0.25f},       {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InSine, 0.5f, 0.292893f}, {Ease::OutSine, 0.5f, 0.707107f},
      {Ease::OutCirc, 0.5f, 0.866025f},  {Ease::Linear, 0.3f, 0.3f},
  };
  for (const Case& c : cases) EXPECT_NEAR(ease(c.curve, c.t), c.want, 1e-5f) << easeName(c.curve) << " at " << c.t;
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndNeverGoesBack) {
  for (Ease e : kAll) {
    // The start must be exactly 0, while the end may miss 1 by a few float rounding steps.
    EXPECT_EQ(ease(e, 0.f), 0.f) << easeName(e);
    EXPECT_FLOAT_EQ(ease(e, 1.f), 1.f) << easeName(e);
    EXPECT_EQ(ease(e, -1.f), 0.f) << easeName(e) << " clamps below 0";
    EXPECT_FLOAT_EQ(ease(e, 2.f), 1.f) << easeName(e) << " clamps above 1";
    float last = 0;
    for (int i = 1; i <= 100; ++i) {
      const float v = ease(e, i / 100.f);
      // The 1e-6 slack forgives rounding between neighbouring samples but not a real step
      // backwards.
      EXPECT_GE(v + 1e-6f, last) << easeName(e) << " at " << i;
      last = v;
    }
  }
}

TEST(Easing, NamesRoundTrip) {
  for (Ease e : kAll) {
    Ease back = Ease::Linear;
    ASSERT_TRUE(easeFromName(easeName(e), back)) << easeName(e);
    EXPECT_EQ(back, e);
  }
  Ease e;
  // Lookup by name ignores case.
  EXPECT_TRUE(easeFromName("INOUTSINE", e));
  EXPECT_EQ(e, Ease::InOutSine);
  EXPECT_FALSE(easeFromName("bounce", e));
  EXPECT_FALSE(easeFromName("", e));
}

TEST(SmoothDamp, SettlesOnTargetWithoutOvershoot) {
  for (float dt : {1 / 30.f, 1 / 60.f, 1 / 144.f}) {
    float x = 0, v = 0;
    float t = 0;
    // Two seconds are 20 smoothing times, ample for the spring to settle.
    while (t < 2.f) {
      x = smoothDamp(x, 1.f, v, 0.1f, dt);
      ASSERT_LE(x, 1.f) << "overshoot at dt " << dt;
      t += dt;
    }
    EXPECT_NEAR(x, 1.f, 1e-4f) << dt;
  }
}

TEST(SmoothDamp, ProgressDoesNotDependOnFrameRate) {
  // After 0.1 s (one smoothing time) a critically damped spring from rest covers ~59 % of the way.
  auto after = [](float dt) {
    float x = 0, v = 0;
    // The small margin stops the summed t from falling just short of 0.1 and adding an extra step.
    for (float t = 0; t < 0.1f - 1e-6f; t += dt) x = smoothDamp(x, 1.f, v, 0.1f, dt);
    return x;
  };
  // Critically damped motion from rest covers 1 - (1 + wt)e^(-wt); with w = 2 / 0.1 and t = 0.1,
  // wt is 2, giving about 0.594.
  const float ref = 1.f - 3.f * std::exp(-2.f);
  EXPECT_NEAR(after(1 / 30.f), ref, 0.03f);
  EXPECT_NEAR(after(1 / 60.f), ref, 0.02f);
  EXPECT_NEAR(after(1 / 240.f), ref, 0.01f);
}

TEST(SmoothDamp, MaxSpeedCapsTheStepAndZeroDtChangesNothing) {
  float v = 0;
  // A top speed of 1 over 0.1 s allows a step of at most 0.1, however far the target is.
  float x = smoothDamp(0.f, 100.f, v, 0.5f, 0.1f, 1.f);
  EXPECT_LE(x, 0.1f + 1e-4f);
  // Starts non-zero so that a velocity reset at zero dt would show.
  float v2 = 3;
  EXPECT_EQ(smoothDamp(5.f, 10.f, v2, 0.1f, 0.f), 5.f);
  EXPECT_EQ(v2, 3.f);
}

TEST(SmoothDamp, VectorsMoveAlongTheLine) {
  Vec3 p(0), v(0);
  for (int i = 0; i < 30; ++i) p = smoothDamp(p, Vec3(3, 4, 0), v, 0.1f, 1 / 60.f);
  // Both axes start at rest and cover the same fraction of their distance, so x / y stays 3 / 4
  // throughout.
  EXPECT_NEAR(p.x / p.y, 0.75f, 1e-4f);
  for (int i = 0; i < 300; ++i) p = smoothDamp(p, Vec3(3, 4, 0), v, 0.1f, 1 / 60.f);
  EXPECT_NEAR(glm::length(p - Vec3(3, 4, 0)), 0.f, 1e-4f);
  Vec2 q(0), w(0);
  q = smoothDamp(q, Vec2(-1, 0), w, 0.2f, 1 / 60.f);
  EXPECT_LT(q.x, 0.f);
  EXPECT_EQ(q.y, 0.f);
}
