// Water through the physics world, on the shipped templates: buoyancy that grows with depth, the
// two currents and a body's own drag switch.

#include "engine/core/world.h"
#include "game/level_objects/water.h"
#include "tests/game/level_objects/level_object_fixture.h"

namespace heft::game {
namespace {

class Water : public LevelObjectFixture {
 protected:
  /// Velocity change of the weapon over one step, after a few steps inside.
  Vec3 oneStepChange() {
    tw.step(3);
    const Vec3 v0 = body->velocity();
    tw.step();
    return body->velocity() - v0;
  }
};

// The weapon (two colliders, one body) held at a height in a pool with gravity off, so that only the
// lift moves it: the lift is mass × |gravity| × lerp(at surface, 1.4, depth), once per body.
TEST_F(Water, BuoyancyLiftsByDepthOncePerBodyWithTheWorldsGravity) {
  const struct {
    const char* pool;
    float y;        // height of the weapon's centre (surface -0.4, full immersion -1.6)
    float gravity;  // of the world
    float share;    // of the weight
  } cases[] = {
      {"water_pool", -0.4f, 9.81f, 0.5f},    // at the surface: half its weight
      {"water_pool", -0.35f, 9.81f, 0.5f},   // above it, still in the zone: the same
      {"water_pool", -1.0f, 9.81f, 0.95f},   // half way down
      {"water_pool", -1.6f, 9.81f, 1.4f},    // at the marker
      {"water_pool", -2.0f, 9.81f, 1.4f},    // below it
      {"deep_pool", -0.4f, 9.81f, 1.0f},     // damped pool: its full weight at the surface
      {"deep_pool", -1.9f, 9.81f, 1.4f},
      {"water_pool", -0.4f, 5.0f, 0.5f},     // on a lighter world, lighter lift
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pool) + " at " + std::to_string(c.y) + " g " + std::to_string(c.gravity));
    PhysicsSettings settings;
    settings.gravity = {0, -c.gravity, 0};
    PhysicsWorld::of(tw.world()).configure(settings);
    GameObject* pool = place(c.pool);
    makeWeapon({0, c.y, 0}, 2.f, false);
    body->setVelocity(Vec3(0));
    tw.step(3);
    // Back to the height measured, at rest, for the step that is measured.
    weapon->transform()->setPosition({0, c.y, 0});
    body->setVelocity(Vec3(0));
    tw.step();
    const float expected = c.share * c.gravity * kStep / (1 + kStep * body->drag());
    EXPECT_NEAR(body->velocity().y, expected, 1e-3f) << "the body moves a little in the step";
    tw->destroy(pool);
    tw->destroy(weapon);
    tw.step();
  }
}

TEST_F(Water, MarkersAtOneHeightGiveTheFullLiftBelowTheSurface) {
  for (float y : {-1.0f, -0.35f}) {
    SCOPED_TRACE(y);
    GameObject* pool = place("water_pool");
    pool->findChild("entireIn")->transform()->setPosition({0, -0.4f, 0});
    makeWeapon({0, y, 0}, 1.f, false);
    const Vec3 dv = oneStepChange();
    EXPECT_TRUE(std::isfinite(dv.y));
    EXPECT_NEAR(dv.y, (y < -0.4f ? 1.4f : 0.5f) * 9.81f * kStep, 2e-4f);
    EXPECT_TRUE(tw.log().contains(LogLevel::Warning, "not below the surface"));
    tw->destroy(pool);
    tw->destroy(weapon);
    tw.step();
  }
}

TEST_F(Water, AWeaponFloatsWhereTheLiftMatchesItsWeight) {
  place("water_pool");
  makeWeapon({0, 0.5f, 0}, 1.f, true);
  body->setDrag(2);  // to settle within the test
  tw.step(600);
  // lerp(0.5, 1.4, d) = 1 at d = 5/9 of the way from the surface (-0.4) to the marker (-1.6).
  EXPECT_NEAR(body->worldCenterOfMass().y, -0.4f - 1.2f * 5.f / 9.f, 0.05f);
}

// The turned zone of the shipped current pushes along +z (its Euler angles (0, 0, 90) read as a
// vector), 6 per step for the whole body.
TEST_F(Water, CurrentPushesAlongItsAnglesAndTheChannelUpToItsSpeed) {
  GameObject* current = place("water_current");
  auto* flow = current->findChild("zone")->getComponent<waterFlow>();
  EXPECT_NEAR(flow->push().z, 6.f, 1e-4f);
  makeWeapon({0, -1.0f, 0}, 1.f, false);
  Vec3 dv = oneStepChange();
  EXPECT_NEAR(dv.z, 6.f * kStep, 1e-4f);
  EXPECT_NEAR(dv.x, 0.f, 1e-5f);
  tw->destroy(current);
  tw->destroy(weapon);
  tw.step();

  // The channel: direction -x, forcee 1.5: pushed by 15 while dot(v, direction × forcee) < 5 × forcee,
  // that is below 5 u/s along it.
  const struct {
    float vx;
    bool pushed;
  } cases[] = {{0, true}, {3, true}, {-4.5f, true}, {-5.5f, false}};
  GameObject* channel = place("water_channel");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vx);
    makeWeapon({0, -1.0f, 0}, 1.f, false);
    body->setVelocity({c.vx, 0, 0});
    EXPECT_NEAR(oneStepChange().x, c.pushed ? -15.f * kStep : 0.f, 1e-3f);
    tw->destroy(weapon);
    tw.step();
  }
  (void)channel;
}

// The floating crate's drag: 0.3 / 0.5 in flowing water, at least 1.5 in the damped pool, and its
// own 0.1 / 0.2 again once out, decided per physics step, so frames without a step change nothing.
TEST_F(Water, DragFollowsTheWaterAndComesBackToTheBodysOwn) {
  GameObject* channel = place("water_channel");
  GameObject* deep = place("deep_pool", {30, 0, 0});
  GameObject* crate = place("floating_crate", {0, -1, 0});
  Rigidbody* rb = crate->getComponent<Rigidbody>();
  rb->setUseGravity(false);
  tw.setFrameSeconds(0.01f);  // a physics step every other frame
  for (int i = 0; i < 20; ++i) {
    tw.step();
    if (i < 6) continue;  // the first steps of the copy
    EXPECT_FLOAT_EQ(rb->drag(), waterDrag::kFlowDrag) << "frame " << i;
    EXPECT_FLOAT_EQ(rb->angularDrag(), waterDrag::kFlowAngularDrag) << "frame " << i;
  }
  tw.setFrameSeconds(kStep);
  crate->transform()->setPosition({15, 5, 0});
  tw.step(10);
  EXPECT_FLOAT_EQ(rb->drag(), 0.1f) << "out of the flowing water";
  crate->transform()->setPosition({30, -1, 0});
  tw.step(4);
  EXPECT_GE(rb->drag(), 1.5f) << "the damped pool";
  EXPECT_GE(rb->angularDrag(), 1.5f);
  crate->transform()->setPosition({15, 5, 0});
  tw.step(10);
  EXPECT_FLOAT_EQ(rb->drag(), 0.1f) << "its own drag, not a fixed air value";
  EXPECT_FLOAT_EQ(rb->angularDrag(), 0.2f);
  (void)channel;
  (void)deep;
}

}  // namespace
}  // namespace heft::game
