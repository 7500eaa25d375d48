// Ray and box casts against layered colliders.

#include "engine/physics/physics_settings.h"
#include "physics_context.h"

namespace heft::test {
namespace {

// Three walls along +x at x = 2, 4 and 6, on layers 0, 5 and 9; a trigger at x = 1; a wall on the
// ignore-raycast layer at x = 0.5.
struct Queries : PhysicsContext {
  GameObject *near = nullptr, *mid = nullptr, *far = nullptr, *zone = nullptr, *hidden = nullptr;
  Queries() {
    near = box("near", {2, 0, 0}, {0.5f, 2, 2});
    mid = box("mid", {4, 0, 0}, {0.5f, 2, 2});
    mid->setLayer(5);
    far = box("far", {6, 0, 0}, {0.5f, 2, 2});
    far->setLayer(9);
    zone = box("zone", {1, 0, 0}, {0.5f, 2, 2});
    zone->getComponent<BoxCollider>()->setTrigger(true);
    hidden = box("hidden", {0.5f, 0, 0}, {0.1f, 2, 2});
    hidden->setLayer(kIgnoreRaycastLayer);
  }
};

TEST_F(Queries, RaycastFindsTheFirstColliderTheMaskAllows) {
  struct Case {
    uint32_t mask;
    QueryTriggers triggers;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  const Case cases[] = {
      {kDefaultRaycastLayers, QueryTriggers::UseSettings, "zone", 0.75f},  // triggers are hit by default
      {kDefaultRaycastLayers, QueryTriggers::Ignore, "near", 1.75f},
      {kAllLayers, QueryTriggers::Ignore, "hidden", 0.45f},
      {(1u << 5) | (1u << 9), QueryTriggers::Ignore, "mid", 3.75f},
      {1u << 9, QueryTriggers::Ignore, "far", 5.75f},
      {1u << 20, QueryTriggers::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = physics->raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::kInfinity, c.mask, c.triggers);
    if (!c.expected) {
      EXPECT_FALSE(got) << "mask " << c.mask;
      continue;
    }
    ASSERT_TRUE(got) << c.expected;
    EXPECT_EQ(hit.gameObject->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.expected;
    EXPECT_NEAR(hit.point.x, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_EQ(hit.collider, hit.gameObject->getComponent<BoxCollider>());
  }
}

TEST_F(Queries, MaxDistanceStopsTheRay) {
  RaycastHit hit;
  EXPECT_FALSE(physics->raycast({0, 0, 0}, {1, 0, 0}, hit, 1.7f, 1u << 0, QueryTriggers::Ignore));
  EXPECT_TRUE(physics->raycast({0, 0, 0}, {1, 0, 0}, hit, 1.8f, 1u << 0, QueryTriggers::Ignore));
  EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 0}, hit));  // no direction: no ray
}

TEST_F(Queries, RaycastAllReturnsEveryHitNearestFirst) {
  std::vector<RaycastHit> hits;
  int n = physics->raycastAll({0, 0, 0}, {2, 0, 0}, hits, PhysicsWorld::kInfinity, kAllLayers & ~(1u << 5));
  ASSERT_EQ(n, 4);
  const char* order[] = {"hidden", "zone", "near", "far"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(hits[size_t(i)].gameObject->name(), order[i]);
  EXPECT_EQ(physics->raycastAll({0, 0, 0}, {1, 0, 0}, hits, 3.f, kAllLayers), 3);
}

TEST_F(Queries, HitsOnABodyNameTheChildColliderAndTheBody) {
  GameObject* root = world.createObject("weapon");
  root->transform()->setPosition({0, 10, 0});
  auto* rb = root->addComponent<Rigidbody>();
  rb->setUseGravity(false);
  GameObject* blade = box("blade", {0, 10, 0}, {0.2f, 2, 0.2f}, root);
  GameObject* guard = box("guard", {0, 9.2f, 0}, {1, 0.1f, 0.1f}, root);
  guard->setLayer(12);
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({0, 20, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject, blade);
  EXPECT_EQ(hit.rigidbody, rb);
  ASSERT_TRUE(physics->raycast({0.4f, 20, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject, guard);
  // Per-collider layers count in queries, even inside one body.
  EXPECT_FALSE(physics->raycast({0.4f, 20, 0}, {0, -1, 0}, hit, 15.f, ~(1u << 12)));
}

TEST_F(Queries, BoxCastSweepsAndRespectsMasks) {
  RaycastHit hit;
  ASSERT_TRUE(physics->boxCast({0, 0, 0}, Vec3(0.1f), {1, 0, 0}, hit, Quat(1, 0, 0, 0), PhysicsWorld::kInfinity,
                               kDefaultRaycastLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject, near);
  EXPECT_NEAR(hit.distance, 1.65f, 2e-3f);
  ASSERT_TRUE(physics->boxCast({0, 0, 0}, Vec3(0.1f), {1, 0, 0}, hit, Quat(1, 0, 0, 0), PhysicsWorld::kInfinity,
                               1u << 9, QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject, far);
  // A wide box passes above the walls when cast above them.
  EXPECT_FALSE(physics->boxCast({0, 3, 0}, {0.1f, 0.5f, 0.1f}, {1, 0, 0}, hit));
}

// Shapes and scale: where a ray from above meets each one.
TEST_F(Queries, RoundShapesHaveTheirSizeTimesScale) {
  GameObject* ball = world.createObject("ball");
  ball->transform()->setPosition({0, 0, 20});
  ball->transform()->setLocalScale({2, 1, 1});  // a sphere takes the largest axis
  ball->addComponent<SphereCollider>()->setRadius(0.5f);
  GameObject* pill = world.createObject("pill");
  pill->transform()->setPosition({0, 0, 30});
  auto* cap = pill->addComponent<CapsuleCollider>();
  cap->setRadius(0.25f);
  cap->setHeight(3);
  cap->setDirection(0);  // lies along x
  cap->setCenter({0, 1, 0});
  struct Case {
    Vec3 from, dir;
    float distance;
  };
  const Case cases[] = {
      {{0, 5, 20}, {0, -1, 0}, 4},         // sphere of radius 1
      {{0, 5, 30}, {0, -1, 0}, 3.75f},     // capsule top at 1 + 0.25
      {{-5, 1, 30}, {1, 0, 0}, 3.5f},      // capsule end at x = -1.5
      {{1.4f, 5, 30}, {0, -1, 0}, 3.8f},   // on the end cap, 0.15 past the straight part: 0.2 high
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(physics->raycast(c.from, c.dir, hit, 10)) << c.from.x << "," << c.from.z;
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.from.x << "," << c.from.z;
  }
}

TEST_F(Queries, DestroyedAndNewCollidersAreSeenAtOnce) {
  RaycastHit hit;
  world.destroy(near);  // marked now, freed at the end of the frame: queries skip it at once
  EXPECT_FALSE(physics->raycast({0, 0, 0}, {1, 0, 0}, hit, 100, 1u << 0, QueryTriggers::Ignore));
  GameObject* fresh = box("fresh", {1.5f, 0, 0}, Vec3(0.5f));
  ASSERT_TRUE(physics->raycast({0, 0, 0}, {1, 0, 0}, hit, 100, 1u << 0, QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject, fresh);
}

}  // namespace
}  // namespace heft::test
