// Steering: torque magnitudes per upgrade level, both controls at once, the axes following the
// weapon, and a replaced weapon steered at once.

#include "tests/game/spine/spine_fixture.h"

namespace heft::game {
namespace {

class Steering : public SpineFixture {
 protected:
  // One step of holding: the angular velocity gained by a cube of inertia 1/6 (dω = dt · T / I).
  Vec3 spinAfterOneStep(bool left, bool right) {
    sm->makeNewSwordToSave();
    Rigidbody* rb = sm->playingsword->getComponent<Rigidbody>();
    rb->setUseGravity(false);
    sm->moving = false;
    tw.step();  // starts: the steering takes its force from the save
    rb->setAngularVelocity({0, 0, 0});
    if (left) steer->LeftButtonDown();
    if (right) steer->RightButtonDown();
    tw->tick(0.02f);  // exactly one physics step
    steer->LeftButtonUp();
    steer->RightButtonUp();
    return rb->angularVelocity();
  }
};

TEST_F(Steering, TorquesAre35And30AtLevelOneAndGrowTwoPercentPerLevel) {
  struct Case {
    int level;
    bool left, right;
    Vec3 torque;
  } cases[] = {
      {1, true, false, {0, 0, 35}},
      {1, false, true, {30, 0, 0}},
      {6, true, false, {0, 0, 38.5f}},
      {6, false, true, {33, 0, 0}},
      {1, true, true, {30, 0, 35}},  // both in one step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " left " << c.left << " right " << c.right);
    nsm->nowsave.swords[size_t(nsm->nowsave.nowsword)].force = c.level;
    steer->changeforce();
    Vec3 w = spinAfterOneStep(c.left, c.right);
    Vec3 expected = c.torque * 0.02f * 6.f;
    EXPECT_NEAR(w.x, expected.x, 1e-3f);
    EXPECT_NEAR(w.y, expected.y, 1e-3f);
    EXPECT_NEAR(w.z, expected.z, 1e-3f);
  }
}

TEST_F(Steering, AxesFollowTheWeaponAndTheKeyboardSteersToo) {
  sm->makeNewSwordToSave();
  Rigidbody* rb = sm->playingsword->getComponent<Rigidbody>();
  rb->setUseGravity(false);
  sm->moving = false;
  sm->playingsword->transform()->setEulerAngles({0, 90, 0});  // local z now points along world x
  tw.step();
  rb->setAngularVelocity({0, 0, 0});
  tw.press(Key::A);
  tw->tick(0.02f);
  tw.release(Key::A);
  Vec3 w = rb->angularVelocity();
  EXPECT_NEAR(w.x, 35 * 0.02f * 6, 1e-2f);
  EXPECT_NEAR(w.z, 0, 1e-2f);
}

TEST_F(Steering, UpgradeChangesNothingUntilForceIsRecomputed) {
  tw.step();
  EXPECT_FLOAT_EQ(steer->force, 1.f);
  nsm->addNowSwordForce(10);
  EXPECT_FLOAT_EQ(steer->force, 1.f);
  steer->changeforce();
  EXPECT_FLOAT_EQ(steer->force, 1.2f);
}

TEST_F(Steering, ReplacedWeaponIsSteeredAtTheNextStep) {
  sm->makeNewSwordToSave();
  tw.step();
  sm->tryagain();
  tw.step();
  Rigidbody* rb = sm->playingsword->getComponent<Rigidbody>();
  rb->setUseGravity(false);
  rb->setAngularVelocity({0, 0, 0});
  steer->LeftButtonDown();
  tw->tick(0.02f);
  EXPECT_GT(glm::length(rb->angularVelocity()), 1.f);
}

}  // namespace
}  // namespace heft::game
