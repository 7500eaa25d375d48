// The default shadow filter (one bilinear comparison per pixel) draws a shipped level nearly as
// the two-comparison filter did: a few pixels along shadow edges change, by little.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// Draws the same level with three shadow filter settings and compares the pictures pixel by pixel.
// Each call of shots builds its own world, sun, level and camera, so the tap count is the one
// thing that differs between the lists it returns. The test holds the default against the
// two-comparison filter within limits, and against the one-comparison filter exactly. Offscreen
// video has to be chosen before the first world is made.
constexpr int kW = 480, kH = 270;

// Level 2 from three places along its course, drawn with `taps` comparisons (0: the default).
std::vector<FrameImage> shots(int taps) {
  World world;
  registerAllTypes();
  std::string err;
  RenderModule* render = test::addTestRenderModule(world, kW, kH, err, taps);
  EXPECT_NE(render, nullptr) << err;
  // An early return gives an empty list, which the size checks in the test then turn into a stop
  // before any indexing.
  if (!render) return {};
  GameObject* sun = world.createObject("sun");
  sun->transform()->setLocalEulerAngles({50, 35, 0});
  sun->addComponent<Light>()->shadows = true;
  GameObject* tpl = Assets::of(world).loadTemplate("levels/level2");
  EXPECT_NE(tpl, nullptr);
  if (!tpl) return {};
  GameObject* level = instantiate(*tpl);
  Transform* start = level ? level->transform()->find("course/start") : nullptr;
  EXPECT_NE(start, nullptr);
  if (!start) return {};
  Camera* camera = world.createObject("camera")->addComponent<Camera>();
  camera->farClip = 200;
  std::vector<FrameImage> out;
  for (float z : {0.f, 12.f, 30.f}) {
    // The camera stands 9 above the course and 12 behind the point it visits: for z = 12 it is
    // level with the start.
    camera->transform()->setPosition(start->position() + Vec3(0, 9, z - 12));
    camera->transform()->setLocalEulerAngles({32, 0, 0});
    // Ticks of zero length draw frames without moving the scene on, so the runs are compared in
    // the same pose.
    for (int i = 0; i < 10; ++i) world.tick(0.f);
    // The capture is asked for before the tick that draws it and read afterwards.
    render->captureNextFrame();
    world.tick(0.f);
    out.push_back(render->lastCapture());
  }
  return out;
}

TEST(ShadowTaps, DefaultFilterStaysCloseToTheTwoTapOne) {
  test::useOffscreenVideo();
  const std::vector<FrameImage> before = shots(2), now = shots(0), hard = shots(1);
  ASSERT_EQ(before.size(), 3u);
  ASSERT_EQ(now.size(), 3u);
  ASSERT_EQ(hard.size(), 3u);
  size_t changedAll = 0;
  for (size_t k = 0; k < now.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(before[k].rgba.size(), now[k].rgba.size());
    size_t changed = 0, far = 0;
    double sum = 0;
    for (size_t i = 0; i + 3 < now[k].rgba.size(); i += 4) {
      int worst = 0;
      // A pixel counts by its worst colour channel, alpha left out: differences of 3, 30 and 0
      // give 30, which is both changed and far.
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(now[k].rgba[i + c]) - int(before[k].rgba[i + c])));
      changed += worst > 0;
      far += worst > 24;
      sum += worst;
    }
    const double pixels = double(kW * kH);
    changedAll += changed;
    // Of 129600 pixels, fewer than 7776 may change at all, and fewer than 1296 by more than 24
    // levels.
    EXPECT_LT(double(changed) / pixels, 0.06) << "only along shadow edges";
    EXPECT_LT(double(far) / pixels, 0.01) << "and by little";
    EXPECT_LT(sum / pixels, 0.5) << "mean change in levels";
    EXPECT_EQ(now[k].rgba, hard[k].rgba) << "the default is one comparison";
    std::printf("view %zu: %.2f %% of pixels changed, %.3f %% by more than 24 levels, mean %.3f\n", k,
                100.0 * double(changed) / pixels, 100.0 * double(far) / pixels, sum / pixels);
  }
  // Without this, a tap count that had no effect would pass the limits above with zero
  // differences.
  EXPECT_GT(changedAll, 0u) << "the filter changed";
}

}  // namespace
}  // namespace heft::app
