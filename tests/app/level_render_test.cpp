// The renderer's shortcuts do not change the picture of a shipped level: frames drawn with the
// still casters' shadow map kept, with frustum culling and with the sky drawn only above the
// horizon match frames drawn the long way, while the camera moves and turns and while course
// pieces move, stop and move again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/register_types.h"
#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_module.h"
#include "engine/render/render_options.h"
#include "tests/support/offscreen_render.h"

namespace heft::app {
namespace {

constexpr int kW = 480, kH = 270;

class LevelRender : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useOffscreenVideo();
    registerAllTypes();
    std::string err;
    render = test::addTestRenderModule(world, kW, kH, err);
    ASSERT_NE(render, nullptr) << err;
    GameObject* sun = world.createObject("sun");
    sun->transform()->setLocalEulerAngles({50, 35, 0});
    Light* light = sun->addComponent<Light>();
    light->shadows = true;
    GameObject* tpl = Assets::of(world).loadTemplate("levels/level2");
    ASSERT_NE(tpl, nullptr);
    level = instantiate(*tpl);
    ASSERT_NE(level, nullptr);
    start = level->transform()->find("course/start");
    ASSERT_NE(start, nullptr) << "level 2 has a course/start piece";
    GameObject* cam = world.createObject("camera");
    camera = cam->addComponent<Camera>();
    camera->farClip = 200;
    place({0, 0, 0});
  }

  // The camera above and behind the start piece, looking down the course, moved by `offset`.
  void place(Vec3 offset) {
    const Vec3 at = start->position() + offset;
    camera->transform()->setPosition(at + Vec3(0, 9, -12));
    camera->transform()->setLocalEulerAngles({32, 0, 0});
  }

  // One frame with time standing still, read back.
  FrameImage frame() {
    render->captureNextFrame();
    world.tick(0.f);
    return render->lastCapture();
  }

  // Frames drawn with and without the shortcuts from the same state.
  double shortcutDifference() {
    render->shortcuts() = DrawShortcuts{};
    const FrameImage fast = frame();
    render->shortcuts().frustumCulling = false;
    render->shortcuts().cacheStillShadows = false;
    render->shortcuts().skyAboveHorizonOnly = false;
    const FrameImage slow = frame();
    render->shortcuts() = DrawShortcuts{};
    return test::differingShare(fast, slow, kW, kH);
  }

  // Frames with time passing (objects count as still after a few unchanged frames).
  void settle(int frames = 12) {
    for (int i = 0; i < frames; ++i) world.tick(0.f);
  }

  World world;
  RenderModule* render = nullptr;
  GameObject* level = nullptr;
  Transform* start = nullptr;
  Camera* camera = nullptr;
};

TEST_F(LevelRender, KeptShadowsAndCullingDrawTheSamePicture) {
  settle();
  const FrameImage first = frame();
  EXPECT_GT(render->lastFrameStats().shadowCasters, 10) << "the level's pieces cast shadows";
  EXPECT_LT(shortcutDifference(), 0.001) << "still level";

  // The camera moves a little (the light's view may stay), then far (it must move).
  for (Vec3 offset : {Vec3(0.7f, 0, 0.4f), Vec3(3, 0, 9), Vec3(-2, 0, 25)}) {
    SCOPED_TRACE(offset.z);
    place(offset);
    settle(1);
    EXPECT_LT(shortcutDifference(), 0.001) << "camera moved";
  }
  EXPECT_GT(test::differingShare(first, frame(), kW, kH), 0.05) << "the comparison sees a real change of picture";

  // A course piece moves: its old shadow goes and its new one shows at once, and again once it
  // has been still long enough to join the kept map.
  Transform* piece = level->transform()->find("course/afterGap");
  ASSERT_NE(piece, nullptr);
  place({0, 0, 0});
  settle();
  const Vec3 home = piece->localPosition();
  piece->setLocalPosition(home + Vec3(1.5f, 0.5f, 0));
  settle(1);
  EXPECT_LT(shortcutDifference(), 0.001) << "just moved";
  settle();
  EXPECT_LT(shortcutDifference(), 0.001) << "still again at its new place";
  piece->setLocalPosition(home);
  settle(1);
  EXPECT_LT(shortcutDifference(), 0.001) << "moved back";
}

// The sky is cleared to its horizon colour and its gradient drawn only where a view ray points
// up: looking down there is none to draw, looking up all of it, and in between (the horizon level
// or tilted by a roll) a band; the picture is the one the whole sky drawn over every pixel gives.
TEST_F(LevelRender, TheSkyDrawnOnlyAboveTheHorizonLooksTheSame) {
  struct Case {
    Vec3 angles;
    int minRows, maxRows;
  };
  for (const Case& c : {Case{{40, 0, 0}, 0, 0}, Case{{5, 0, 0}, kH / 4, kH * 3 / 4}, Case{{-60, 0, 0}, kH, kH},
                        Case{{5, 0, 30}, kH / 4, kH}}) {
    SCOPED_TRACE(c.angles.x + c.angles.z);
    camera->transform()->setLocalEulerAngles(c.angles);
    settle(1);
    frame();
    const int rows = render->lastFrameStats().skyRows;
    EXPECT_GE(rows, c.minRows);
    EXPECT_LE(rows, c.maxRows);
    EXPECT_LT(shortcutDifference(), 0.001);
  }
}

}  // namespace
}  // namespace heft::app
