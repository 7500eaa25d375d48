// Forces, torques, drag, the angular speed limit and locks act on velocities exactly as the game's
// steering and level objects expect.

#include "physics_context.h"

namespace heft::test {
namespace {

struct Forces : PhysicsContext {
  Rigidbody* floating(const Vec3& size, float mass) {
    Rigidbody* rb = dynamicBox("body", {0, 5, 0}, size, mass);
    rb->setUseGravity(false);
    rb->setAngularDrag(0);
    rb->setMaxAngularVelocity(1000);
    return rb;
  }
};

// A box of 1 × 2 × 3 and 2 kg: I = m/12 · (h² + d², w² + d², w² + h²) = (13/6, 10/6, 5/6).
TEST_F(Forces, InertiaOfABoxComesFromItsShape) {
  Rigidbody* rb = floating({1, 2, 3}, 2);
  step();
  Vec3 inertia = rb->inertiaTensor();
  EXPECT_NEAR(inertia.x, 13.f / 6, 1e-5f);
  EXPECT_NEAR(inertia.y, 10.f / 6, 1e-5f);
  EXPECT_NEAR(inertia.z, 5.f / 6, 1e-5f);
}

// Force mode on torques: Δω = step × I⁻¹ × T, exactly, over one step and over many.
TEST_F(Forces, TorqueInForceModeChangesSpinByStepTimesInverseInertia) {
  Rigidbody* rb = floating({1, 2, 3}, 2);
  step();  // build the body
  const float T = 3.f, Iz = 5.f / 6;
  rb->addTorque({0, 0, T});
  step();
  EXPECT_NEAR(rb->angularVelocity().z, kStep * T / Iz, 1e-6f);
  EXPECT_NEAR(rb->angularVelocity().x, 0, 1e-7f);
  for (int i = 0; i < 49; ++i) {
    rb->addTorque({0, 0, T});
    step();
  }
  EXPECT_NEAR(rb->angularVelocity().z, 50 * kStep * T / Iz, 1e-4f);
  EXPECT_NEAR(glm::length(Vec3(rb->angularVelocity().x, rb->angularVelocity().y, 0)), 0, 1e-5f);
}

// The inertia is taken in world space: after a yaw of 90°, the body's z axis lies along world x.
TEST_F(Forces, TorqueUsesTheInertiaOfTheCurrentOrientation) {
  Rigidbody* rb = floating({1, 2, 3}, 2);
  rb->transform()->setEulerAngles({0, 90, 0});
  step();
  rb->addTorque({2, 0, 0});
  step();
  EXPECT_NEAR(rb->angularVelocity().x, kStep * 2 / (5.f / 6), 1e-5f);
}

TEST_F(Forces, EachModeChangesVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    bool torque;
    float expected;  // change of the x component after one step, for a value of 4 on x
  };
  const float m = 2, Ix = 13.f / 6;
  const Case cases[] = {
      {ForceMode::Force, false, 4 * kStep / m},
      {ForceMode::Acceleration, false, 4 * kStep},
      {ForceMode::Impulse, false, 4 / m},
      {ForceMode::VelocityChange, false, 4},
      {ForceMode::Force, true, 4 * kStep / Ix},
      {ForceMode::Acceleration, true, 4 * kStep},  // ignores the inertia
      {ForceMode::Impulse, true, 4 / Ix},
      {ForceMode::VelocityChange, true, 4},
  };
  for (const Case& c : cases) {
    Rigidbody* rb = floating({1, 2, 3}, m);
    step();
    if (c.torque) rb->addTorque({4, 0, 0}, c.mode);
    else rb->addForce({4, 0, 0}, c.mode);
    step();
    float got = c.torque ? rb->angularVelocity().x : rb->velocity().x;
    EXPECT_NEAR(got, c.expected, 1e-5f) << "mode " << int(c.mode) << (c.torque ? " torque" : " force");
    world.destroy(rb->gameObject());
    step();
  }
}

// Forces added during a frame pile up and act together at the next step, then are gone.
TEST_F(Forces, ForcesAccumulateUntilTheNextStepOnly) {
  Rigidbody* rb = floating({1, 1, 1}, 1);
  step();
  rb->addForce({1, 0, 0}, ForceMode::VelocityChange);
  rb->addForce({2, 0, 0}, ForceMode::VelocityChange);
  EXPECT_FLOAT_EQ(rb->velocity().x, 0);  // nothing before the step
  step();
  EXPECT_NEAR(rb->velocity().x, 3, 1e-6f);
  step();
  EXPECT_NEAR(rb->velocity().x, 3, 1e-6f);  // not applied again
}

TEST_F(Forces, RelativeForcesAndTorquesFollowTheBodyAxes) {
  Rigidbody* rb = floating({1, 1, 1}, 1);
  rb->transform()->setEulerAngles({0, 90, 0});  // local z is world x
  step();
  rb->addRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
  rb->addRelativeTorque({0, 0, 1}, ForceMode::VelocityChange);
  step();
  EXPECT_NEAR(rb->velocity().x, 2, 1e-5f);
  EXPECT_NEAR(rb->velocity().z, 0, 1e-5f);
  EXPECT_NEAR(rb->angularVelocity().x, 1, 1e-5f);
}

// A push off the centre also turns the body: torque = r × F.
TEST_F(Forces, ForceAtAPointAlsoTurnsTheBody) {
  Rigidbody* rb = floating({1, 2, 3}, 2);
  step();
  rb->addForceAtPosition({0, 0, 4}, {0, 6, 0}, ForceMode::Impulse);  // 1 unit above the centre
  step();
  EXPECT_NEAR(rb->velocity().z, 4 / 2.f, 1e-5f);
  // r × F = (0,1,0) × (0,0,4) = (4,0,0); Δω = I⁻¹ · 4 about x.
  EXPECT_NEAR(rb->angularVelocity().x, 4 / (13.f / 6), 1e-4f);
  Vec3 top = rb->worldCenterOfMass() + Vec3(0, 1, 0);
  EXPECT_NEAR(rb->pointVelocity(top).z, rb->velocity().z + rb->angularVelocity().x, 1e-4f);  // ω × r
}

// Drag: each step velocity × 1 / (1 + step × drag), also for drags above 1.
TEST_F(Forces, DragDampsByTheGameEngineRule) {
  Rigidbody* rb = floating({1, 1, 1}, 1);
  rb->setDrag(2.5f);
  rb->setAngularDrag(1.5f);
  rb->setVelocity({10, 0, 0});
  rb->setAngularVelocity({0, 2, 0});
  step(10);
  EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 / (1 + kStep * 2.5f), 10.f), 1e-4f);
  EXPECT_NEAR(rb->angularVelocity().y, 2 * std::pow(1 / (1 + kStep * 1.5f), 10.f), 1e-5f);
}

TEST_F(Forces, AngularSpeedIsLimitedByDefaultAndPerBody) {
  Rigidbody* slow = floating({1, 1, 1}, 1);
  slow->setMaxAngularVelocity(-1);  // project default
  Rigidbody* fast = dynamicBox("fast", {5, 5, 0});
  fast->setUseGravity(false);
  fast->setMaxAngularVelocity(20);
  step();
  slow->addTorque({0, 50, 0}, ForceMode::VelocityChange);
  fast->addTorque({0, 50, 0}, ForceMode::VelocityChange);
  step();
  EXPECT_NEAR(glm::length(slow->angularVelocity()), 7, 1e-4f);
  EXPECT_NEAR(glm::length(fast->angularVelocity()), 20, 1e-4f);
  EXPECT_FLOAT_EQ(slow->maxAngularVelocity(), 7);
}

TEST_F(Forces, RotationLocksHoldOrientationUnderTorque) {
  Rigidbody* all = floating({1, 1, 1}, 1);
  all->setConstraints(kFreezeRotation);
  Rigidbody* some = dynamicBox("some", {5, 5, 0});
  some->setUseGravity(false);
  some->setConstraints(kFreezeRotationX | kFreezeRotationY);
  step();
  Quat before = all->rotation();
  for (int i = 0; i < 25; ++i) {
    all->addTorque({3, 4, 5});
    some->addTorque({3, 4, 5});
    step();
  }
  EXPECT_NEAR(std::abs(glm::dot(before, all->rotation())), 1, 1e-6f);
  EXPECT_NEAR(some->angularVelocity().x, 0, 1e-6f);
  EXPECT_NEAR(some->angularVelocity().y, 0, 1e-6f);
  EXPECT_GT(some->angularVelocity().z, 0.5f);
}

TEST_F(Forces, PositionLocksAndGravitySwitch) {
  Rigidbody* hover = dynamicBox("hover", {0, 5, 0});
  hover->setUseGravity(false);
  Rigidbody* falling = dynamicBox("falling", {5, 5, 0});
  Rigidbody* lockedY = dynamicBox("lockedY", {10, 5, 0});
  lockedY->setConstraints(kFreezePositionY);
  simulate(1);
  EXPECT_NEAR(hover->transform()->position().y, 5, 1e-5f);
  EXPECT_LT(falling->transform()->position().y, 0.5f);  // fell ~4.9 units
  EXPECT_NEAR(lockedY->transform()->position().y, 5, 1e-5f);
  // Gravity back on: it falls.
  hover->setUseGravity(true);
  simulate(0.5f);
  EXPECT_LT(hover->transform()->position().y, 4);
}

TEST_F(Forces, CentreOfMassCanBeSetAndReset) {
  Rigidbody* rb = floating({1, 2, 1}, 1);
  step();
  EXPECT_NEAR(glm::length(rb->centerOfMass()), 0, 1e-6f);
  rb->setCenterOfMass({0, -0.5f, 0});
  step();
  EXPECT_NEAR(rb->centerOfMass().y, -0.5f, 1e-6f);
  EXPECT_NEAR(rb->worldCenterOfMass().y, 4.5f, 1e-5f);
  EXPECT_NEAR(rb->transform()->position().y, 5, 1e-5f);  // the object does not jump
  rb->resetCenterOfMass();
  step();
  EXPECT_NEAR(rb->worldCenterOfMass().y, 5, 1e-5f);
}

// Moments given about the object's own axes replace the shape's: a torque about each own axis,
// with the body turned, changes the spin by step × T / I of that axis; reset brings the shape back.
TEST_F(Forces, InertiaCanBeSetAboutTheObjectsOwnAxesAndReset) {
  Rigidbody* rb = floating({1, 2, 3}, 2);
  rb->transform()->setEulerAngles({30, 60, 10});
  rb->setInertiaTensor({1, 4, 2});
  step();
  const Quat q = rb->transform()->rotation();
  const Vec3 own[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const float moments[3] = {1, 4, 2};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    rb->setAngularVelocity({0, 0, 0});
    rb->addTorque(q * own[k] * 2.f);
    step();
    const Vec3 w = glm::inverse(rb->rotation()) * rb->angularVelocity();
    EXPECT_NEAR(w[k], kStep * 2 / moments[k], 1e-4f);
    EXPECT_NEAR(glm::length(w) - std::abs(w[k]), 0, 1e-4f) << "no spin about the other axes";
  }
  EXPECT_TRUE(rb->usesCustomInertiaTensor());
  rb->resetInertiaTensor();
  step();
  EXPECT_NEAR(rb->inertiaTensor().x, 13.f / 6, 1e-4f);
}

// A body that is resting asleep wakes when pushed, torqued or moved.
TEST_F(Forces, SleepingBodiesWakeOnForcesAndMoves) {
  floor();
  Rigidbody* rb = dynamicBox("crate", {0, 0.5f, 0});
  simulate(4);
  ASSERT_TRUE(rb->isSleeping());
  rb->addTorque({0, 30, 0});
  step();
  EXPECT_FALSE(rb->isSleeping());
  EXPECT_GT(std::abs(rb->angularVelocity().y), 0.1f);
  simulate(5);
  ASSERT_TRUE(rb->isSleeping());
  rb->transform()->setPosition({0, 3, 0});
  simulate(0.2f);
  EXPECT_FALSE(rb->isSleeping());
  EXPECT_LT(rb->velocity().y, -0.5f);
}

}  // namespace
}  // namespace heft::test
