// The 3D pixels behind the shipped scene's opaque panels are not drawn, and the frame is the same
// picture as one drawn in full: the weapon list, the settings and the forge, each opened by its
// button on the start screen.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/interface_cover.h"
#include "app/register_types.h"
#include "app/script.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "engine/render/render_module.h"
#include "engine/render/render_options.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_module.h"
#include "tests/support/offscreen_render.h"

namespace heft::app {
namespace {
namespace fs = std::filesystem;

constexpr int kW = 640, kH = 360;

struct PanelCase {
  const char* button;  // on the start screen
  const char* panel;   // what it opens
};

class InterfaceCover : public ::testing::TestWithParam<PanelCase> {
 protected:
  void SetUp() override {
    test::useOffscreenVideo();
    dir = fs::temp_directory_path() / ("heft-cover-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    storage::setDataDir(dir / "data");
    storage::setConfigDir(dir / "config");
    registerAllTypes();
    std::string err;
    render = test::addTestRenderModule(world, kW, kH, err);
    ASSERT_NE(render, nullptr) << err;
    const auto& scenes = Assets::of(world).project().scenes;
    ASSERT_GT(scenes.size(), 1u);
    world.setSceneSource(std::make_unique<FileSceneSource>(scenes));
    ASSERT_TRUE(world.loadSceneNow(1, &err)) << err;
    coverFrameWithInterface(*render, UiModule::of(world));
    advance(1.0);
  }
  void TearDown() override { fs::remove_all(dir); }

  void advance(double seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) world.tick(1.f / 60);
  }
  // Time standing still long enough for every unmoved caster to join the kept shadow map.
  void settle() {
    for (int i = 0; i < 12; ++i) world.tick(0.f);
  }
  // One frame with time standing still, read back.
  FrameImage frame(bool skipCovered) {
    render->shortcuts().skipCovered = skipCovered;
    render->captureNextFrame();
    world.tick(0.f);
    render->shortcuts().skipCovered = true;
    return render->lastCapture();
  }
  static size_t differing(const FrameImage& a, const FrameImage& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) n += a.rgba[i] != b.rgba[i];
    return n + (a.rgba.size() > b.rgba.size() ? a.rgba.size() - b.rgba.size() : b.rgba.size() - a.rgba.size());
  }

  fs::path dir;
  World world;
  RenderModule* render = nullptr;
};

TEST_P(InterfaceCover, PanelHidesTheFrameBehindItWithoutChangingThePicture) {
  const PanelCase c = GetParam();
  // The start screen: nothing opaque big enough lies over the course.
  settle();
  const FrameImage menuFast = frame(true);
  EXPECT_LE(differing(menuFast, frame(false)), 16u) << "start screen";

  GameObject* button = findForScript(world, std::string("game/uiCanvas/startInterface/") + c.button);
  ASSERT_TRUE(button && button->activeInHierarchy()) << c.button;
  ASSERT_NE(button->getComponent<Button>(), nullptr);
  button->getComponent<Button>()->fireClick();
  advance(1.5);  // the panel's fade ends
  GameObject* panel = findForScript(world, std::string("game/uiCanvas/") + c.panel);
  ASSERT_TRUE(panel && panel->activeInHierarchy()) << c.panel << " opened";
  settle();

  const FrameImage full = frame(false);
  const FrameImage fast = frame(true);
  const FrameStats stats = render->lastFrameStats();
  const FrameImage fullAgain = frame(false);
  EXPECT_GT(stats.coverRects + stats.camerasCovered, 0) << "the panel covered part of the 3D frame";
  // The weapon on show keeps swaying by a pixel or two with time standing still; a mask one pixel
  // off along a panel's edge would change hundreds.
  const size_t live = differing(full, fullAgain);
  EXPECT_LE(differing(fast, full), std::max<size_t>(16, 2 * live)) << "the frame with the covered pixels left out is the full frame";
  EXPECT_LE(differing(fast, fullAgain), std::max<size_t>(16, 2 * live));
  EXPECT_GT(differing(menuFast, fast), size_t(kW * kH / 10)) << "the panel is on screen";
}

INSTANTIATE_TEST_SUITE_P(ShippedPanels, InterfaceCover,
                         ::testing::Values(PanelCase{"skinButton", "skin"}, PanelCase{"settingButton", "setting2"},
                                           PanelCase{"forgeButton", "powerUp"}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace heft::app
