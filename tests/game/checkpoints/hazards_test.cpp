// Hazard companions: waitDie's timer, attackWillDead's tag check, onenterrotate's spin.

#include "engine/core/world.h"
#include "game/checkpoints/hazards.h"
#include "tests/game/checkpoints/checkpoint_fixture.h"

namespace heft::game {
namespace {

// Each hazard component is put on an object built in the test, and its effect is read from the
// object's survival, its body's spin or the log. Cases share one world, so each removes what it
// made before the next begins.
class Hazards : public CheckpointFixture {};

// With frames of 0.02 s, 0.1 s is 5 frames: the object must live through 4 and be gone after 6,
// which leaves one frame of tolerance. Zero and negative times get a single step.
TEST_F(Hazards, WaitDieRemovesItsObjectWhenItsTimeIsUp) {
  const struct {
    float wtime;
    int framesAlive;  // frames of 0.02 s it survives
  } cases[] = {{0, 0}, {-1, 0}, {0.1f, 4}, {0.5f, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE("wtime " + std::to_string(c.wtime));
    GameObject* g = tw->createObject("debris");
    g->addComponent<waitDie>()->wtime = c.wtime;
    // The reference turns false once the object is destroyed, where a raw pointer would be left
    // dangling.
    Ref<GameObject> ref(g);
    tw.step(c.framesAlive);
    EXPECT_TRUE(ref) << "still there";
    tw.step(1 + (c.framesAlive > 0 ? 1 : 0));
    EXPECT_FALSE(ref) << "removed";
  }
}

TEST_F(Hazards, AttackWillDeadGoesOnlyWhenSomethingInteractiveHitsIt) {
  for (bool interactive : {false, true}) {
    SCOPED_TRACE(interactive ? "interactive" : "the weapon");
    GameObject* target = tw->createObject("crate");
    target->addComponent<BoxCollider>()->setSize({2, 0.4f, 2});
    target->addComponent<attackWillDead>();
    Ref<GameObject> ref(target);
    makeWeapon({0, 1, 0});
    if (interactive) weapon->setTag("interactive");
    const int before = tw.log().count("godowndown");
    tw.advance(0.6);
    // Checked in both cases, so a surviving crate was really hit and not just missed.
    EXPECT_GT(tw.log().count("godowndown"), before) << "the hit is seen";
    EXPECT_EQ(bool(ref), !interactive);
    tw->destroy(weapon);
    // In the interactive case the crate is already gone, and its raw pointer must not be used.
    if (ref) tw->destroy(target);
    tw.step();
  }
}

TEST_F(Hazards, OnEnterRotateSpinsItsBodyAboutItsAxisWhenTheWeaponEnters) {
  const struct {
    int layer;
    bool spins;
  } cases[] = {{0, false}, {kWeaponLayer, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("layer " + std::to_string(c.layer));
    GameObject* mill = tw->createObject("mill");
    mill->transform()->setPosition({0, -2, 0});
    auto* millBody = mill->addComponent<Rigidbody>();
    // Without this the mill would fall along with the weapon, since its body is not kinematic.
    millBody->setUseGravity(false);
    // Raised well above 20 so that the speed limit cannot cut the spin being measured.
    millBody->setMaxAngularVelocity(1000);
    auto* trigger = mill->addComponent<BoxCollider>();
    trigger->setSize({3, 1, 3});
    trigger->setTrigger(true);
    auto* spin = mill->addComponent<onenterrotate>();
    EXPECT_EQ(spin->force, 20.f);
    EXPECT_EQ(spin->direction, Vec3(0, 1, 0));
    makeWeapon({0, 0, 0});
    weapon->setLayerRecursively(c.layer);
    bool entered = false;
    const int before = tw.log().count("youdead");
    // Stops in the very frame of the entry: one step later the torque has been added and the speed
    // is no longer exactly force 20 times direction (0, 1, 0).
    for (int i = 0; i < 60 && !entered; ++i) {
      tw.step();
      entered = tw.log().count("youdead") > before;
    }
    EXPECT_EQ(entered, c.spins);
    if (c.spins) {
      EXPECT_EQ(millBody->angularVelocity(), Vec3(0, 20, 0)) << "set at once";
      tw.step();
      const Vec3 w = millBody->angularVelocity();
      EXPECT_GT(w.y, 20.f) << "the torque adds at the next step";
      EXPECT_NEAR(w.x, 0.f, 1e-3f);
      EXPECT_NEAR(w.z, 0.f, 1e-3f);
      EXPECT_EQ(tw->time().timeScale, 1.f) << "it does not kill";
    } else {
      EXPECT_EQ(millBody->angularVelocity(), Vec3(0));
    }
    tw->destroy(mill);
    tw->destroy(weapon);
    tw.step();
  }
}

}  // namespace
}  // namespace heft::game
