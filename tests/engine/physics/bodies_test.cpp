// Compound bodies, transform sync both ways, interpolation, CCD and mesh hulls.

#include "engine/core/log.h"
#include "physics_context.h"

namespace heft::test {
namespace {

using Bodies = PhysicsContext;

// Steers like the game: a torque about the weapon's own z axis every step.
class Steer : public Behaviour {
 public:
  float torque = 35;
  void fixedUpdate() override {
    if (auto* rb = gameObject()->getComponent<Rigidbody>()) rb->addTorque(transform()->forward() * torque);
  }
};

// A weapon: a long thin blade along its local y and a crossguard, both children of the body.
GameObject* weapon(PhysicsContext& t, const Vec3& pos) {
  GameObject* root = t.world.createObject("weapon");
  root->transform()->setPosition(pos);
  auto* rb = root->addComponent<Rigidbody>();
  rb->setMass(1);
  t.box("blade", pos + Vec3(0, 0.4f, 0), {0.1f, 1.6f, 0.1f}, root);
  t.box("guard", pos + Vec3(0, -0.3f, 0), {0.6f, 0.1f, 0.15f}, root);
  return root;
}

TEST_F(Bodies, CompoundWeaponIsOneBodyWithInertiaFromBothParts) {
  GameObject* w = weapon(*this, {0, 5, 0});
  auto* rb = w->getComponent<Rigidbody>();
  rb->setUseGravity(false);
  step();
  EXPECT_EQ(physics->bodyCount(), 1);
  EXPECT_EQ(physics->colliderCount(), 2);
  // The centre of mass lies between the parts, nearer the heavier (bigger) blade.
  Vec3 com = rb->centerOfMass();
  EXPECT_GT(com.y, 0.f);
  EXPECT_LT(com.y, 0.4f);
  // Long along y: the spin about y is the easy one.
  Vec3 I = rb->inertiaTensor();
  int easiest = I.x < I.y ? (I.x < I.z ? 0 : 2) : (I.y < I.z ? 1 : 2);
  Vec3 axis(0);
  axis[easiest] = 1;
  EXPECT_GT(std::abs(glm::dot(rb->inertiaTensorRotation() * axis, kUp)), 0.999f);
}

// On the ground, the torque about its local z tips the weapon over and it keeps tumbling; the axis
// is taken from its orientation each step, so the spin stays about its own z.
TEST_F(Bodies, WeaponTumblesUnderTorqueAboutItsLocalZ) {
  floor();
  GameObject* w = weapon(*this, {0, 0.36f, 0});
  w->transform()->setEulerAngles({0, 90, 0});  // local z is world x
  w->addComponent<Steer>();
  auto* rb = w->getComponent<Rigidbody>();
  Vec3 startUp = w->transform()->up();
  simulate(0.5f);
  EXPECT_LT(glm::dot(w->transform()->up(), startUp), 0.7f);  // tipped by more than 45°
  Vec3 spin = rb->angularVelocity();
  ASSERT_GT(glm::length(spin), 1.f);
  EXPECT_GT(std::abs(glm::dot(glm::normalize(spin), w->transform()->forward())), 0.9f);
  EXPECT_LT(std::abs(w->transform()->forward().y), 0.2f);  // its z stays level: it rolls end over end
  simulate(2);
  EXPECT_GT(std::abs(w->transform()->position().z), 0.5f);  // it vaulted along
}

TEST_F(Bodies, SettingTheTransformTeleportsAndKeepsVelocity) {
  Rigidbody* rb = dynamicBox("crate", {0, 10, 0});
  rb->setUseGravity(false);
  rb->setVelocity({1, 0, 0});
  step();
  rb->transform()->setPosition({5, 5, 5});
  rb->transform()->setEulerAngles({0, 45, 0});
  step();
  EXPECT_NEAR(rb->position().x, 5 + kStep, 1e-4f);
  EXPECT_NEAR(rb->position().z, 5, 1e-4f);
  EXPECT_NEAR(rb->transform()->eulerAngles().y, 45, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

// The revival pattern: stop, make kinematic, glide by moving the transform, then let go.
TEST_F(Bodies, BodyMadeDynamicAgainStartsFromRest) {
  Rigidbody* rb = dynamicBox("weapon", {0, 10, 0});
  rb->setUseGravity(false);
  rb->setVelocity({3, 0, 0});
  step();
  rb->setVelocity({0, 0, 0});
  rb->setKinematic(true);
  for (int i = 0; i < 10; ++i) {
    rb->transform()->translate({0.2f, 0, 0});  // 10 units/s glide
    step();
  }
  EXPECT_NEAR(rb->position().x, 2 + 3 * kStep, 1e-4f);
  rb->setKinematic(false);
  step();
  EXPECT_NEAR(glm::length(rb->velocity()), 0, 1e-5f);
  EXPECT_NEAR(rb->position().x, 2 + 3 * kStep, 1e-4f);
}

TEST_F(Bodies, ChildObjectOfAMovingStaticParentMovesItsCollider) {
  GameObject* parent = world.createObject("platform");
  GameObject* plate = box("plate", {0, 0, 0}, {4, 0.2f, 4}, parent);
  (void)plate;
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f);
  parent->transform()->setPosition({0, 2, 0});  // the child's own version does not change
  ASSERT_TRUE(physics->raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2.1f, 1e-3f);
  parent->transform()->setLocalScale({1, 5, 1});  // rescaled: the plate is 1 unit thick now
  ASSERT_TRUE(physics->raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

// Moving a group of colliders under a body (or out from under it) changes which body they join.
TEST_F(Bodies, ReparentingAGroupMovesItsCollidersBetweenBodies) {
  GameObject* group = world.createObject("group");
  GameObject* part = box("part", {0, 0, 0}, Vec3(1), group);
  auto* collider = part->getComponent<BoxCollider>();
  GameObject* holder = world.createObject("holder");
  holder->transform()->setPosition({0, 10, 0});
  auto* rb = holder->addComponent<Rigidbody>();
  rb->setUseGravity(false);
  step();
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  group->transform()->setParent(holder->transform());  // the part's own transform is untouched
  step();
  EXPECT_EQ(collider->attachedRigidbody(), rb);
  rb->setVelocity({0, -5, 0});
  step();
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({0, 20, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody, rb);
  group->transform()->setParent(nullptr);
  step();
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
}

// Notes the transform's x as update and lateUpdate see it.
class PoseProbe : public Behaviour {
 public:
  float inUpdate = 0, inLateUpdate = 0;
  void update() override { inUpdate = transform()->position().x; }
  void lateUpdate() override { inLateUpdate = transform()->position().x; }
};

// With interpolation on, a frame between steps shows a pose between the last two steps; the body
// keeps its simulated pose for the next step, and game code in update sees the simulated pose.
TEST_F(Bodies, InterpolationShowsPosesBetweenSteps) {
  Rigidbody* rb = dynamicBox("crate", {0, 10, 0});
  auto* probe = rb->gameObject()->addComponent<PoseProbe>();
  rb->setUseGravity(false);
  rb->setInterpolate(true);
  rb->setVelocity({1, 0, 0});
  world.tick(kStep);  // step 1: x = 0.02
  world.tick(kStep);  // step 2: x = 0.04
  world.tick(kStep / 2);  // no step; halfway
  EXPECT_NEAR(rb->position().x, 2 * kStep, 1e-5f);
  EXPECT_NEAR(rb->transform()->position().x, 1.5f * kStep, 1e-5f);
  EXPECT_NEAR(probe->inUpdate, 2 * kStep, 1e-5f);
  EXPECT_NEAR(probe->inLateUpdate, 1.5f * kStep, 1e-5f);
  world.tick(0);  // another frame without a step: update still sees the simulated pose
  EXPECT_NEAR(probe->inUpdate, 2 * kStep, 1e-5f);
  world.tick(kStep / 2);  // step 3 (x = 0.06); alpha 0 -> shows step 2
  EXPECT_NEAR(rb->position().x, 3 * kStep, 1e-5f);
  EXPECT_NEAR(rb->transform()->position().x, 2 * kStep, 1e-5f);
  // Code that moves the transform between steps wins over the interpolated pose.
  rb->transform()->setPosition({5, 10, 0});
  world.tick(kStep / 2);
  EXPECT_NEAR(rb->transform()->position().x, 5, 1e-6f);
  world.tick(kStep / 2);  // the step teleports the body there
  EXPECT_NEAR(rb->position().x, 5 + kStep, 1e-5f);
  // Without interpolation the transform shows the simulated pose.
  rb->setInterpolate(false);
  world.tick(kStep / 2);
  world.tick(kStep / 2);
  EXPECT_NEAR(rb->transform()->position().x, rb->position().x, 1e-6f);
}

// A fast body with continuous detection stops at a thin wall instead of passing through it.
TEST_F(Bodies, ContinuousDetectionStopsTunnelling) {
  box("wall", {5, 0, 0}, {0.05f, 4, 4});
  Rigidbody* fast = dynamicBox("fast", {0, 0, 0}, Vec3(0.2f));
  fast->setUseGravity(false);
  fast->setCollisionDetection(CollisionDetection::Continuous);
  fast->setVelocity({150, 0, 0});  // 3 units per step
  Rigidbody* plain = dynamicBox("plain", {0, 1.5f, 0}, Vec3(0.2f));
  plain->setUseGravity(false);
  plain->setVelocity({150, 0, 0});
  simulate(0.2f);
  EXPECT_LT(fast->position().x, 5);
  EXPECT_GT(plain->position().x, 5);  // the discrete one tunnels: the test setup is fair
}

// A blade flipping at the default speed limit (7 rad/s) does not swing through a thin wall.
TEST_F(Bodies, FlipAtTheSpeedLimitStopsAtAThinWall) {
  box("wall", {0.6f, 0, 0}, {0.05f, 4, 4});
  GameObject* root = world.createObject("weapon");
  auto* rb = root->addComponent<Rigidbody>();
  rb->setUseGravity(false);
  rb->setCollisionDetection(CollisionDetection::Continuous);
  box("blade", {0, 0.8f, 0}, {0.1f, 1.6f, 0.1f}, root);
  rb->setAngularVelocity({0, 0, -20});  // clamped to 7: the tip swings toward +x
  simulate(0.5f);  // free, it would turn 3.5 rad (200°)
  EXPECT_GT(root->transform()->up().y, -0.2f);
  EXPECT_GT(root->transform()->up().x, 0.5f);  // leaning on the wall
}

TEST_F(Bodies, MeshColliderBuildsAHullFromPointsOrTheMeshSource) {
  floor();
  GameObject* g = world.createObject("rock");
  g->transform()->setPosition({0, 2, 0});
  auto* mc = g->addComponent<MeshCollider>();
  mc->setMesh("tetra");
  physics->setMeshSource([](const MeshCollider& m, std::vector<Vec3>& pts) {
    if (m.mesh() != "tetra") return false;
    pts = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 1, 0}};
    return true;
  });
  g->addComponent<Rigidbody>();
  simulate(2);
  EXPECT_NEAR(g->transform()->position().y, 0.01f, 0.03f);  // rests on its base (hull margin 0.01)
  GameObject* bad = world.createObject("bad");
  bad->addComponent<MeshCollider>()->setMesh("unknown");
  LogCapture capture;
  step();
  EXPECT_TRUE(capture.contains("has no hull points"));
}

}  // namespace
}  // namespace heft::test
