// Axis and Euler conventions, world and local values, reparenting.

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace heft::testing {
namespace {

// Compares each component with an absolute tolerance; the default of 1e-4 absorbs the rounding of
// sines and cosines. A failure is reported at these lines, not at the caller's.
void expectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Conventions, YawAndPitchTurnForwardAsTheGameExpects) {
  struct Case {
    Vec3 euler;
    Vec3 forward;
  } cases[] = {
      {{0, 90, 0}, {1, 0, 0}},    // yaw right
      {{0, -90, 0}, {-1, 0, 0}},
      {{90, 0, 0}, {0, -1, 0}},   // positive pitch looks down
      {{0, 180, 0}, {0, 0, -1}},
      {{0, 0, 90}, {0, 0, 1}},    // roll keeps forward
  };
  for (const Case& c : cases) expectVec(quatFromEuler(c.euler) * kForward, c.forward);
  // Roll leaves forward alone, so its sign shows only in up: a roll of 90 carries up to -x.
  expectVec(quatFromEuler({0, 0, 90}) * kUp, {-1, 0, 0});
}

TEST(Conventions, EulerRoundTripGivesEachAngleIn0To360) {
  const Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {350, 10, 0}, {45, 300, 170}, {89, 45, 10}, {0, 0, 0}};
  for (const Vec3& e : cases) {
    Quat q = quatFromEuler(e);
    Vec3 back = eulerFromQuat(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.f);
      // The range is half-open, so a full turn has to come back as 0, not 360.
      EXPECT_LT(back[i], 360.f);
    }
    Quat q2 = quatFromEuler(back);
    // The rotations are compared, not the angles, since several Euler triples can give one
    // rotation. q and -q are also the same rotation, hence the absolute value of the dot product.
    EXPECT_NEAR(std::abs(glm::dot(q, q2)), 1.f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
  expectVec(eulerFromQuat(quatFromEuler({-10, -20, -30})), {350, 340, 330}, 1e-3f);
}

TEST(Conventions, RotationOrderIsRollThenPitchThenYaw) {
  Quat q = quatFromEuler({30, 40, 50});
  // A quaternion product acts on a vector from right to left, so roll comes first here. Three
  // different angles make a swapped order show up.
  Quat expected = glm::angleAxis(glm::radians(40.f), kUp) * glm::angleAxis(glm::radians(30.f), kRight) *
                  glm::angleAxis(glm::radians(50.f), kForward);
  EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.f, 1e-6f);
}

// At a pitch of 90 yaw and roll turn about the same axis, so the angles are not unique and only
// the rotation can be checked.
TEST(Conventions, GimbalLockedPitchStillRoundTrips) {
  for (float yaw : {0.f, 30.f, 200.f}) {
    Quat q = quatFromEuler({90, yaw, 0});
    EXPECT_NEAR(std::abs(glm::dot(q, quatFromEuler(eulerFromQuat(q)))), 1.f, 1e-4f);
  }
}

TEST(TransformTree, WorldValuesComposeThroughParents) {
  TestWorld tw;
  GameObject* p = tw->createObject("p");
  GameObject* c = tw->createObject("c", p);
  p->transform()->setPosition({10, 0, 0});
  p->transform()->setEulerAngles({0, 90, 0});
  p->transform()->setLocalScale({2, 2, 2});
  c->transform()->setLocalPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), yawed to (2, 0, 0) and moved by (10, 0, 0).
  expectVec(c->transform()->position(), {12, 0, 0});  // forward of a yawed, scaled parent
  expectVec(c->transform()->forward(), {1, 0, 0});
  c->transform()->setPosition({10, 5, 0});
  // The world offset from the parent is (0, 5, 0); yaw does not touch y, and the parent's scale of
  // 2 halves it to 2.5.
  expectVec(c->transform()->localPosition(), {0, 2.5f, 0});
  expectVec(c->transform()->inverseTransformPoint(c->transform()->transformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(TransformTree, ReparentKeepsWorldPoseOrLocalValues) {
  TestWorld tw;
  GameObject* a = tw->createObject("a");
  GameObject* b = tw->createObject("b");
  GameObject* c = tw->createObject("c");
  a->transform()->setPosition({5, 0, 0});
  b->transform()->setPosition({0, 3, 0});
  c->transform()->setPosition({1, 1, 1});
  // By default the world position is kept and the local one is recomputed: (1, 1, 1) - (5, 0, 0) =
  // (-4, 1, 1).
  c->transform()->setParent(a->transform());
  expectVec(c->transform()->position(), {1, 1, 1});
  expectVec(c->transform()->localPosition(), {-4, 1, 1});
  // With false the local values are kept, so the object moves in the world: (0, 3, 0) + (-4, 1, 1)
  // = (-4, 4, 1).
  c->transform()->setParent(b->transform(), false);
  expectVec(c->transform()->localPosition(), {-4, 1, 1});
  expectVec(c->transform()->position(), {-4, 4, 1});
  EXPECT_EQ(b->childCount(), 1u);
  EXPECT_EQ(a->childCount(), 0u);
  // A cycle is refused.
  b->transform()->setParent(c->transform());
  EXPECT_EQ(b->parent(), nullptr);
}

TEST(TransformTree, ReparentUnderInactiveParentDeactivates) {
  TestWorld tw;
  GameObject* off = tw->createObject("off");
  off->setActive(false);
  GameObject* c = tw->createObject("c");
  // Only the new parent is switched off, so the inactive state has to come from the hierarchy.
  c->transform()->setParent(off->transform());
  EXPECT_FALSE(c->activeInHierarchy());
}

TEST(TransformTree, LookAtPointsForwardAtTarget) {
  TestWorld tw;
  GameObject* g = tw->createObject("cam");
  g->transform()->setPosition({0, 5, -5});
  g->transform()->lookAt({0, 0, 0});
  // Target minus position is (0, -5, 5).
  expectVec(g->transform()->forward(), glm::normalize(Vec3(0, -5, 5)));
  // Forward alone leaves the roll open; up pointing upwards and a horizontal right axis fix it.
  EXPECT_GT(g->transform()->up().y, 0.f);
  EXPECT_NEAR(g->transform()->right().y, 0.f, 1e-5f);
}

TEST(Math, ShortestAngleAndHexColours) {
  // The plain difference is -340, which wraps to the shorter way round, 20.
  EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(wrapDegrees360(-90), 270);
  Color c;
  ASSERT_TRUE(colorFromHex("#FF5A2A", c));
  EXPECT_NEAR(c.g, 0x5A / 255.f, 1e-6f);
  EXPECT_EQ(c.a, 1.f);
  ASSERT_TRUE(colorFromHex("#4FB3E8B3", c));
  EXPECT_NEAR(c.a, 0xB3 / 255.f, 1e-6f);
  // Refused in turn: no leading #, five digits, and digits that are not hexadecimal.
  EXPECT_FALSE(colorFromHex("4FB3E8", c));
  EXPECT_FALSE(colorFromHex("#4FB3E", c));
  EXPECT_FALSE(colorFromHex("#GGGGGG", c));
}

TEST(Refs, HandleIsReusedButOldRefsStayNull) {
  TestWorld tw;
  GameObject* a = tw->createObject("a");
  Ref<GameObject> ra(a);
  tw->destroy(a);
  tw.step();
  GameObject* b = tw->createObject("b");  // may take a's slot
  Ref<GameObject> rb(b);
  // This holds whether or not b took over the slot: an old reference must not come to life as the
  // new object.
  EXPECT_FALSE(ra);
  EXPECT_TRUE(rb);
  EXPECT_NE(ra, rb);
  Ref<GameObject> none;
  EXPECT_TRUE(none == nullptr);
}

}  // namespace
}  // namespace heft::testing
