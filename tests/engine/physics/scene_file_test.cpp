// Physics components from a scene file, and copies of them made with instantiate: the copy
// carries every registered field and simulates on its own.

#include "engine/assets/instantiate.h"
#include "engine/assets/project_settings.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/register.h"
#include "physics_context.h"
#include "tests/support/harness.h"

namespace heft::test {
namespace {

// Loads a small world from JSON, copies one weapon out of it, lets both run for two seconds and
// compares the copy with its source. The fixture builds a fresh TestWorld per test, registers the
// physics types and sets the fixed step, so a test body can load a scene straight away. The second
// test needs no scene: it converts project settings and reads back gravity and layer pairs.
struct SceneFile : ::testing::Test {
  testing::TestWorld tw{kStep};
  SceneFile() {
    // Must come before loadScene, which finds component types by the names in the JSON. It runs
    // again for the next test, so repeated registration has to be harmless.
    registerPhysicsTypes();
    tw->time().fixedDeltaTime = kStep;
  }
};

TEST_F(SceneFile, LoadedWeaponAndHingeSimulateAndCopiesCarryTheirFields) {
  // The floor's top lies at y = 0 (centre -0.5, half height 0.5). The door's anchor at local x =
  // -1 lands at 10 - 1 = 9, on the post. The post's sphere is a trigger, so it doesn't push
  // against the door hung there.
  ASSERT_TRUE(tw.loadScene(R"({"objects": [
    {"name": "floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40], "friction": 0.8}}]},
    {"name": "weapon", "layer": 10, "transform": {"position": [0, 3, 0]},
     "components": [{"type": "Rigidbody", "fields": {"mass": 2, "angularDrag": 0.5, "interpolate": true,
                                                     "collisionDetection": 1, "centerOfMass": [0, 0.2, 0]}}],
     "children": [
       {"name": "blade", "layer": 10, "transform": {"position": [0, 0.5, 0]},
        "components": [{"type": "BoxCollider", "fields": {"size": [0.1, 1.6, 0.1]}}]},
       {"name": "guard", "layer": 10, "transform": {"position": [0, -0.3, 0]},
        "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.05, "height": 0.6, "direction": 0}}]}]},
    {"name": "door", "transform": {"position": [10, 2, 0]},
     "components": [{"type": "Rigidbody", "fields": {"useGravity": false}},
                    {"type": "BoxCollider", "fields": {"size": [2, 1, 0.1]}},
                    {"type": "HingeJoint", "fields": {"anchor": [-1, 0, 0], "axis": [0, 1, 0], "useSpring": true,
                       "spring": {"spring": 20, "damper": 4, "targetPosition": 25}, "connectedBody": {"ref": "post"}}}]},
    {"name": "post", "transform": {"position": [9, 2, 0]},
     "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}},
                    {"type": "SphereCollider", "fields": {"radius": 0.1, "isTrigger": true}}]}
  ]})")) << tw.lastError();
  GameObject* weapon = tw->find("weapon");
  auto* rb = weapon->getComponent<Rigidbody>();
  auto* hinge = tw->find("door")->getComponent<HingeJoint>();
  // The door names the post before the post's own entry appears, so references have to be resolved
  // after the objects exist.
  EXPECT_EQ(hinge->connectedBody.get(), tw->find("post")->getComponent<Rigidbody>());

  GameObject* copy = instantiate(*weapon, Vec3(5, 3, 0), Quat(1, 0, 0, 0));
  auto* crb = copy->getComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(crb->mass(), 2);
  EXPECT_FLOAT_EQ(crb->angularDrag(), 0.5f);
  EXPECT_TRUE(crb->interpolate());
  EXPECT_EQ(crb->collisionDetection(), CollisionDetection::Continuous);
  EXPECT_FLOAT_EQ(crb->centerOfMass().y, 0.2f);
  EXPECT_EQ(copy->find("guard")->getComponent<CapsuleCollider>()->direction(), 0);

  tw.advance(2);
  PhysicsWorld& physics = PhysicsWorld::of(tw.world());
  // The weapon, its copy, the door and the post. The floor has colliders but no Rigidbody, and the
  // blade and guard belong to their parent's body.
  EXPECT_EQ(physics.bodyCount(), 4);
  // Both weapons fell and lie on the floor, each where it was dropped.
  EXPECT_LT(weapon->transform()->position().y, 0.5f);
  EXPECT_LT(copy->transform()->position().y, 0.5f);
  // The weapon started at x = 0 and the copy at x = 5; half a unit is left for toppling and
  // sliding.
  EXPECT_NEAR(copy->transform()->position().x - weapon->transform()->position().x, 5, 0.5f);
  // The copied blade must attach to the copied body; a link kept from the source would give rb.
  EXPECT_EQ(copy->find("blade")->getComponent<BoxCollider>()->attachedRigidbody(), crb);
  EXPECT_NE(crb, rb);
  // The spring has had two seconds to swing the door to its targetPosition of 25, with the damper
  // settling it.
  EXPECT_NEAR(hinge->angle(), 25, 1.5f);
}

TEST_F(SceneFile, ProjectSettingsBecomePhysicsSettings) {
  ProjectSettings project;
  project.gravity = {0, -5, 0};
  project.setLayersCollide(10, 12, false);
  PhysicsSettings s = physicsSettingsFrom(project);
  EXPECT_FLOAT_EQ(s.gravity.y, -5);
  // The pair was switched off as (10, 12) and is asked for as (12, 10), so the order of layers
  // must not matter.
  EXPECT_FALSE(s.layersCollide(12, 10));
  EXPECT_TRUE(s.layersCollide(10, 10));
}

}  // namespace
}  // namespace heft::test
