// The game's first frame, the shipped logo, is drawn before the 3D renderer starts (its shaders
// and pictures cost a good part of the start-up on software GL) and is the very picture the
// renderer would have drawn; the renderer starts with the next frame, or at once when the first
// frame has something 3D in it or is read back.

#include <gtest/gtest.h>

#include <unistd.h>

#include <epoxy/gl.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/register_types.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/module.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/render_options.h"
#include "engine/ui/ui_module.h"
#include "tests/support/offscreen_render.h"

namespace heft::app {
namespace {
namespace fs = std::filesystem;

constexpr int kW = 640, kH = 360;

// Added after the interface: reads each frame back just before it is presented, however drawn.
class FramePeek final : public Module {
 public:
  void render(World&) override {
    image.width = kW;
    image.height = kH;
    image.rgba.assign(size_t(kW) * kH * 4, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());  // rows from the bottom
  }
  FrameImage image;
};

class FirstFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useOffscreenVideo();
    dir = fs::temp_directory_path() / ("heft-first-frame-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    storage::setDataDir(dir / "data");
    storage::setConfigDir(dir / "config");
    registerAllTypes();
  }
  void TearDown() override { fs::remove_all(dir); }

  /// A world drawing into a window, the renderer started late or not; nullptr on failure.
  std::unique_ptr<World> windowed(bool quick) {
    auto world = std::make_unique<World>();
    RenderSettings s;
    s.width = kW;
    s.height = kH;
    s.vsync = false;
    s.frameRateTarget = 0;
    s.quickFirstFrame = quick;
    std::string err;
    render = addRenderModule(*world, s, err);
    EXPECT_NE(render, nullptr) << err;
    if (!render) return nullptr;
    UiModule::of(*world);
    peek = &world->addModule<FramePeek>();
    return world;
  }

  fs::path dir;
  RenderModule* render = nullptr;
  FramePeek* peek = nullptr;
};

TEST_F(FirstFrame, TheLogoComesBeforeTheRendererAndIsTheSamePicture) {
  FrameImage frames[2];
  for (bool quick : {false, true}) {
    SCOPED_TRACE(quick ? "renderer after the first frame" : "renderer from the start");
    std::unique_ptr<World> world = windowed(quick);
    ASSERT_TRUE(world);
    const auto& scenes = Assets::of(*world).project().scenes;
    ASSERT_FALSE(scenes.empty());
    world->setSceneSource(std::make_unique<FileSceneSource>(scenes));
    std::string err;
    ASSERT_TRUE(world->loadSceneNow(0, &err)) << err;
    EXPECT_EQ(render->rendererStarted(), !quick);
    world->tick(1.f / 60);
    EXPECT_EQ(render->rendererStarted(), !quick) << "the logo needs no 3D renderer";
    EXPECT_EQ(render->framesRendered(), 1u);
    frames[quick] = peek->image;
    world->tick(1.f / 60);
    EXPECT_TRUE(render->rendererStarted()) << "it starts with the second frame";
    EXPECT_TRUE(render->rendererError().empty()) << render->rendererError();
  }
  // The logo is there (its green mark on the pale ground)...
  size_t green = 0;
  for (size_t i = 0; i + 3 < frames[1].rgba.size(); i += 4) green += frames[1].rgba[i + 1] > frames[1].rgba[i] + 60;
  EXPECT_GT(green, size_t(kW * kH / 100));
  EXPECT_GT(frames[1].at(2, 2)[0], 230);
  // ... and drawn as the renderer draws it.
  EXPECT_EQ(test::differingShare(frames[0], frames[1], kW, kH, 0), 0.0);
}

// What the first frame holds decides: anything the renderer draws (a mesh, a sky, a camera on part
// of the screen), or a frame read back, starts it at once; plain colours or nothing do not.
TEST_F(FirstFrame, ARendererIsStartedAtOnceWhenTheFirstFrameNeedsIt) {
  struct Case {
    const char* name;
    ClearMode clear;
    Vec4 viewport;
    bool mesh;
    bool capture;
    bool startsAtOnce;
  } cases[] = {
      {"a plain colour", ClearMode::SolidColor, {0, 0, 1, 1}, false, false, false},
      {"a sky", ClearMode::Sky, {0, 0, 1, 1}, false, false, true},
      {"half the screen", ClearMode::SolidColor, {0, 0, 0.5f, 1}, false, false, true},
      {"a cube", ClearMode::SolidColor, {0, 0, 1, 1}, true, false, true},
      {"read back", ClearMode::SolidColor, {0, 0, 1, 1}, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<World> world = windowed(true);
    ASSERT_TRUE(world);
    auto* cam = world->createObject("camera")->addComponent<Camera>();
    cam->clearMode = c.clear;
    cam->clearColor = Color(0.2f, 0.4f, 0.6f);
    cam->viewport = c.viewport;
    if (c.mesh) {
      GameObject* cube = world->createObject("cube");
      cube->transform()->setPosition(Vec3(0, 0, 5));
      ASSERT_TRUE(cube->addComponent<MeshRenderer>()->setPrimitive("box"));
    }
    if (c.capture) render->captureNextFrame();
    world->tick(1.f / 60);
    EXPECT_EQ(render->rendererStarted(), c.startsAtOnce);
    if (c.capture) {
      EXPECT_EQ(render->lastCapture().width, kW) << "the frame read back is the renderer's";
    }
    if (!c.startsAtOnce) {
      const auto px = peek->image.at(kW / 2, kH / 2);
      EXPECT_NEAR(px[0], 51, 1);
      EXPECT_NEAR(px[1], 102, 1);
      EXPECT_NEAR(px[2], 153, 1);
    }
    world->tick(1.f / 60);
    EXPECT_TRUE(render->rendererStarted());
  }
}

}  // namespace
}  // namespace heft::app
