// The roaches' layer (14) in the shipped collision matrix: a roach lands on the course and on the
// weapon, passes through other roaches and through the weapon carried during a revival (layer 12).

#include "engine/assets/assets.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "tests/game/level_objects/level_object_fixture.h"

namespace heft::game {
namespace {

class RoachLayers : public LevelObjectFixture {
 protected:
  void SetUp() override {
    LevelObjectFixture::SetUp();
    const ProjectSettings& project = Assets::of(tw.world()).project();
    ASSERT_TRUE(Assets::of(tw.world()).projectError().empty()) << Assets::of(tw.world()).projectError();
    PhysicsWorld::of(tw.world()).configure(physicsSettingsFrom(project));
  }
};

TEST_F(RoachLayers, RoachCollidesWithTheCourseAndTheWeaponOnlyAsTheMatrixSays) {
  const struct {
    int layer;
    bool collides;
    const char* what;
  } cases[] = {{0, true, "the course"}, {10, true, "the weapon"}, {14, false, "another roach"},
               {12, false, "the weapon carried in a revival"}};
  float x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A still block of the other layer, the roach dropped onto it from just above.
    GameObject* block = tw->createObject("block");
    block->setLayer(c.layer);
    block->transform()->setPosition({x, 0, 0});
    Rigidbody* held = block->addComponent<Rigidbody>();
    held->setKinematic(true);
    block->addComponent<BoxCollider>()->setSize({8, 1, 8});
    GameObject* roach = place("roach", {x, 0.8f, 0});
    ASSERT_EQ(roach->layer(), 14);
    tw.step(25);
    const float y = roach->getComponent<Rigidbody>()->position().y;
    if (c.collides) EXPECT_GT(y, 0.5f) << "stands on it";
    else EXPECT_LT(y, 0.f) << "fell through it";
    x += 10;
  }
}

}  // namespace
}  // namespace heft::game
