// The marker camera where it serves: the second view of the shipped creatures sandbox, its markers
// riding with the follow rig about the played weapon, its "orbit" button, and its markers taken
// away one by one. Frames of 1/60 s, as the game runs.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/register_types.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_module.h"
#include "game/camera/marker_camera.h"
#include "game/level_objects/sandbox_run.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace heft::game {
namespace {

class MarkerCameraSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    app::registerAllTypes();
    storage::setDataDir(dir.path());
    const ProjectSettings& project = Assets::of(tw.world()).project();
    tw->time().fixedDeltaTime = project.fixedDeltaTime;
    PhysicsWorld::of(tw.world()).configure(physicsSettingsFrom(project));
    UiModule::of(tw.world());
    TweenModule::of(tw.world());
    tw->setSceneSource(std::make_unique<FileSceneSource>(std::vector<std::string>{"sandbox/creatures"}));
    ASSERT_TRUE(tw->loadSceneNow(0));
    tw.step(120);
    GameObject* c = tw->find("markerCam");
    ASSERT_NE(c, nullptr);
    cam = c->getComponent<camera>();
    ASSERT_NE(cam, nullptr);
    weapon = tw->findFirst<sandboxRun>()->playing();
    ASSERT_NE(weapon, nullptr);
  }
  Transform* marker(const char* name) {
    GameObject* g = tw->find(std::string("MultipurposeCameraRig/") + name);
    EXPECT_NE(g, nullptr) << name;
    return g ? g->transform() : nullptr;
  }
  /// Degrees between the camera's line of sight and the way to the weapon.
  float offAim() {
    const Vec3 to = glm::normalize(weapon->transform()->position() - cam->transform()->position());
    return glm::degrees(std::acos(std::clamp(glm::dot(to, cam->transform()->forward()), -1.f, 1.f)));
  }
  float toMarker() { return glm::distance(cam->transform()->position(), cam->bang->position()); }
  /// Puts the weapon down at rest at `at`.
  void moveWeapon(Vec3 at) {
    weapon->transform()->setPosition(at);
    if (auto* rb = weapon->getComponent<Rigidbody>()) {
      rb->setVelocity(Vec3(0));
      rb->setAngularVelocity(Vec3(0));
    }
  }

  test::TempDir dir;
  testing::TestWorld tw{1.f / 60};
  camera* cam = nullptr;
  GameObject* weapon = nullptr;
};

TEST_F(MarkerCameraSandbox, LooksAtTheWeaponAndFollowsItToItsDistance) {
  ASSERT_TRUE(cam->bang);
  EXPECT_LT(offAim(), 3.f) << "it looks at the middle of the two markers beside the weapon";
  EXPECT_GE(toMarker(), camera::kNear - 0.1f);
  EXPECT_LE(toMarker(), camera::kFar + 0.1f);
  // The weapon taken 20 units down the course, past the camera: it glides after it, to 10 units
  // or less.
  const Vec3 before = cam->transform()->position();
  moveWeapon(Vec3(-20, 0.6f, 1.5f));
  tw.step(60);
  EXPECT_GT(toMarker(), camera::kFar) << "left behind at first";
  tw.step(600);
  EXPECT_LE(toMarker(), camera::kFar + 0.1f);
  EXPECT_GE(toMarker(), camera::kNear - 0.1f);
  EXPECT_LT(offAim(), 3.f);
  EXPECT_LT(cam->transform()->position().x, before.x - 3) << "it came along the course";
  // Its height has drifted to that of the higher of markerUp and markerDown.
  const float high = std::max(marker("markerUp")->position().y, marker("markerDown")->position().y);
  EXPECT_NEAR(cam->transform()->position().y, high, 0.15f);
}

TEST_F(MarkerCameraSandbox, TheOrbitButtonSwingsItFortyFiveDegreesAboutItsMarker) {
  Transform* pivot = cam->bang.get();
  ASSERT_NE(pivot, nullptr);
  const Vec3 from = cam->transform()->position() - pivot->position();
  GameObject* orbit = tw->find("uiCanvas/orbit");
  ASSERT_NE(orbit, nullptr);
  orbit->getComponent<Button>()->fireClick();
  tw.step(40);
  // Steps of 1°, 10 % larger up to half way, then 10 % smaller: the first step reaching 45° ends it.
  EXPECT_GE(cam->turned(), 45.f);
  EXPECT_LT(cam->turned(), 45.f + 3.f);
  EXPECT_EQ(cam->bang.get(), pivot) << "the nearest marker stays the nearest while it swings";
  const Vec3 to = cam->transform()->position() - pivot->position();
  const float swung = glm::degrees(std::atan2(from.x, from.z) - std::atan2(to.x, to.z));
  EXPECT_NEAR(std::remainder(swung, 360.f), cam->turned(), 1.f) << "about (0, -1, 0): seen from above, clockwise";
  EXPECT_NEAR(glm::length(Vec3(to.x, 0, to.z)), glm::length(Vec3(from.x, 0, from.z)), 0.05f);
  EXPECT_LT(offAim(), 3.f) << "still looking at the weapon";
  // A non-finite angle is refused: nothing turns (the height still drifts, the place holds).
  const float turned = cam->turned();
  const Vec3 still = cam->transform()->position() * Vec3(1, 0, 1);
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    cam->rotateto(bad);
    tw.step(20);
    EXPECT_EQ(cam->turned(), turned);
    EXPECT_NEAR(glm::distance(cam->transform()->position() * Vec3(1, 0, 1), still), 0.f, 1e-3f);
  }
}

TEST_F(MarkerCameraSandbox, MissingMarkersArePassedOver) {
  // Without markerUp it rises or sinks to markerDown; without markerDown2 it looks at markerUp2.
  Transform* down = marker("markerDown");
  Transform* up2 = marker("markerUp2");
  tw->destroy(marker("markerUp")->gameObject());
  tw->destroy(marker("markerDown2")->gameObject());
  tw.step(900);
  ASSERT_TRUE(cam->bang);
  EXPECT_NEAR(cam->transform()->position().y, down->position().y, 0.1f);
  const Vec3 to = glm::normalize(up2->position() - cam->transform()->position());
  EXPECT_GT(glm::dot(to, cam->transform()->forward()), 0.9995f);
  // All four gone: it holds still.
  tw->destroy(down->gameObject());
  tw->destroy(up2->gameObject());
  tw.step();
  const Vec3 held = cam->transform()->position();
  tw.step(60);
  EXPECT_EQ(cam->transform()->position(), held);
}

}  // namespace
}  // namespace heft::game
