// Moving platforms through the physics world, on the shipped templates.

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "game/level_objects/platforms.h"
#include "tests/game/level_objects/level_object_fixture.h"

namespace heft::game {
namespace {

class Platforms : public LevelObjectFixture {};

// force 1, speed 1: 2 units either way, back where it started after 4π s; speed 0 holds still.
TEST_F(Platforms, BridgeSwingsWithItsAmplitudeAndPeriodAndSpeedZeroHoldsStill) {
  GameObject* bridge = place("swing_bridge", {0, 5, 0});
  float lo = 0, hi = 0;
  const int period = int(std::lround(4 * M_PI / kStep));
  for (int i = 0; i < period; ++i) {
    tw.step();
    lo = std::min(lo, bridge->transform()->position().x);
    hi = std::max(hi, bridge->transform()->position().x);
  }
  EXPECT_NEAR(hi, 2.f, 0.01f);
  EXPECT_NEAR(lo, -2.f, 0.01f);
  EXPECT_NEAR(bridge->transform()->position().x, 0.f, 0.05f) << "one period";
  GameObject* still = place("swing_bridge", {0, 10, 0});
  still->getComponent<bridgeMove>()->speed = 0;
  tw.step(300);
  EXPECT_NEAR(still->transform()->position().x, 0.f, 1e-5f);
}

TEST_F(Platforms, ConveyorSpacesItsBoxesUnderTheGroupAndSendsThemBack) {
  GameObject* line = place("conveyor", {0, 5, 0});
  tw.step();
  ASSERT_EQ(line->childCount(), 2u + 5u) << "two markers and five boxes, under the group";
  for (size_t i = 2; i < line->childCount(); ++i)
    EXPECT_NEAR(line->child(i)->transform()->position().x, -2.4f * float(i - 2), 1e-3f) << "12 / 5 apart";
  // A box knocked 3 units off the line is still sent back when it passes the end of the line.
  GameObject* box = line->child(6);
  box->transform()->setPosition(box->transform()->position() + Vec3(0, 0, 3));
  float furthest = 0;
  for (int i = 0; i < 300; ++i) {
    tw.step();
    furthest = std::min(furthest, box->transform()->position().x);
  }
  EXPECT_GT(furthest, -12.1f);
  EXPECT_LT(furthest, -11.5f);
}

TEST_F(Platforms, LiftDropsUnderTheWeaponWithItsCrates) {
  GameObject* dropLift = place("drop_lift", {0, 5, 0});
  tw.step(60);
  Rigidbody* plank = dropLift->findChild("platform")->getComponent<Rigidbody>();
  EXPECT_NEAR(plank->position().y, 5.f, 1e-4f) << "held until landed on";
  makeWeapon({0, 5.5f, 0});
  tw.step(60);
  EXPECT_TRUE(dropLift->findChild("platform")->getComponent<game::lift>()->dropped());
  EXPECT_FALSE(plank->isKinematic());
  EXPECT_LT(plank->position().y, 4.f);
  EXPECT_TRUE(dropLift->findChild("crate0")->getComponent<Rigidbody>()->useGravity());
}

// While the weapon stays on the pad: 500 × step ÷ mass upward in each step of contact (it stays for
// one or two steps before it leaves), once per body, not per collider.
TEST_F(Platforms, BouncePadLiftsALightWeaponFasterThanAHeavyOne) {
  float top[2];
  int k = 0;
  for (float mass : {0.7f, 1.5f}) {
    SCOPED_TRACE(mass);
    GameObject* pad = place("bounce_pad");
    makeWeapon({0, 0.71f, 0}, mass);
    float fastest = 0;
    for (int i = 0; i < 30; ++i) {
      tw.step();
      fastest = std::max(fastest, body->velocity().y);
    }
    const float pushes = fastest / (pong::kLift * kStep / mass);
    EXPECT_GT(pushes, 0.8f);
    EXPECT_LT(pushes, 2.2f) << "two colliders pushed separately would make it about 4";
    top[k++] = fastest;
    tw->destroy(pad);
    tw->destroy(weapon);
    tw.step();
  }
  EXPECT_GT(top[0], top[1] * 1.6f) << "the light weapon goes up faster";
}

TEST_F(Platforms, HingeFollowsTheDriverMirroredFirstThenKeptInsideItsLimits) {
  GameObject* gate = place("flip_gate");
  auto* walk = gate->getComponent<HJWalk>();
  HingeJoint* hinge = gate->findChild("gate")->getComponent<HingeJoint>();
  const struct {
    float min, max;
    bool negative;
    float pitch, target;
  } cases[] = {
      {-45, 45, false, 350, -10}, {-45, 45, false, 60, 40}, {-45, 45, true, 20, -20},
      {-10, 30, true, 20, -5},  // mirrored to -20, kept inside -5..25
      {0, 6, false, 40, 3},     // limits closer than 10 degrees: the middle
  };
  for (const auto& c : cases) {
    hinge->setLimits({c.min, c.max});
    walk->negative = c.negative;
    EXPECT_FLOAT_EQ(walk->targetFor(c.pitch), c.target) << c.min << ".." << c.max << " pitch " << c.pitch;
  }
}

}  // namespace
}  // namespace heft::game
