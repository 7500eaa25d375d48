// Hinge joints: the axis, limits, spring toward a target and the motor.

#include "engine/core/log.h"
#include "engine/physics/hinge_joint.h"
#include "physics_context.h"

namespace heft::test {
namespace {

struct Hinges : PhysicsContext {
  // A door: a 2 × 1 × 0.1 panel hinged to the world along world y at its left edge.
  HingeJoint* door(bool gravity) {
    Rigidbody* rb = dynamicBox("door", {1, 2, 0}, {2, 1, 0.1f});
    rb->setUseGravity(gravity);
    rb->setAngularDrag(0.05f);
    auto* h = rb->gameObject()->addComponent<HingeJoint>();
    h->setAnchor({-1, 0, 0});
    h->setAxis({0, 1, 0});
    return h;
  }
};

TEST_F(Hinges, SpringSettlesAtItsTargetInsideTheLimits) {
  HingeJoint* h = door(false);
  h->setUseLimits(true);
  h->setLimits({-45, 45});
  h->setUseSpring(true);
  h->setSpring({20, 4, 30});
  simulate(6);
  EXPECT_NEAR(h->angle(), 30, 1.0f);
  EXPECT_NEAR(h->velocity(), 0, 1.0f);
  // The hinge point stayed put.
  Vec3 edge = h->transform()->transformPoint({-1, 0, 0});
  EXPECT_NEAR(glm::length(edge - Vec3(0, 2, 0)), 0, 0.01f);
  // The angle's sign follows the axis: +30° about +y turns the door's +x toward −z.
  EXPECT_LT(h->transform()->right().z, -0.3f);
}

TEST_F(Hinges, LimitsHoldASpringThatPullsPastThem) {
  HingeJoint* h = door(false);
  h->setUseLimits(true);
  h->setLimits({-45, 45});
  h->setUseSpring(true);
  h->setSpring({20, 4, 80});
  simulate(6);
  EXPECT_NEAR(h->angle(), 45, 2.0f);
  // Retargeting every frame (like a driver) moves the door to the new target.
  for (int i = 0; i < 300; ++i) {
    h->setSpring({h->spring().spring, h->spring().damper, -20});
    step();
  }
  EXPECT_NEAR(h->angle(), -20, 1.0f);
}

TEST_F(Hinges, MotorDrivesTheHingeAtItsSpeed) {
  HingeJoint* h = door(false);
  h->setUseMotor(true);
  h->setMotor({90, 50});
  simulate(1);
  EXPECT_NEAR(h->velocity(), 90, 5.f);
}

TEST_F(Hinges, GravityHangsABodyOnAConnectedBody) {
  Rigidbody* anchor = dynamicBox("anchor", {0, 5, 0}, Vec3(0.5f));
  anchor->setKinematic(true);
  Rigidbody* arm = dynamicBox("arm", {1, 5, 0}, {1.5f, 0.2f, 0.2f});
  auto* h = arm->gameObject()->addComponent<HingeJoint>();
  h->connectedBody = anchor;
  h->setAnchor({-1, 0, 0});
  h->setAxis({0, 0, 1});
  simulate(5);
  // It swings down and hangs below the hinge point (damped by angular drag over time).
  Vec3 tip = arm->transform()->transformPoint({0.75f, 0, 0});
  EXPECT_LT(tip.y, 5.f);
  EXPECT_NEAR(glm::length(arm->transform()->transformPoint({-1, 0, 0}) - Vec3(0, 5, 0)), 0, 0.02f);
}

TEST_F(Hinges, JointWithoutABodyWarnsAndDoesNothing) {
  LogCapture capture;
  GameObject* g = world.createObject("loose");
  g->addComponent<HingeJoint>();
  step(3);
  EXPECT_EQ(capture.count("needs a Rigidbody"), 1);
}

}  // namespace
}  // namespace heft::test
