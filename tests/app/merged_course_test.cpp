// Merging a shipped level's still course boxes into a few meshes does not change its picture:
// every level template drawn from several places along its course looks the same before and
// after the merge, while the draws go down.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/render_options.h"
#include "engine/render/static_meshes.h"
#include "tests/support/offscreen_render.h"

namespace heft::app {
namespace {

constexpr int kW = 480, kH = 270;

// Lists the level templates in the source assets, so a new .json file is tested without a change
// here; level2.json becomes "levels/level2". Directory order is unspecified, hence the sort, which
// keeps the order of the runs the same everywhere.
std::vector<std::string> shippedLevels() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(HEFT_SOURCE_ASSETS) / "templates/levels"))
    if (e.path().extension() == ".json") names.push_back("levels/" + e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The picture and the draw count come from the same frame.
struct Shot {
  FrameImage image;
  int drawCalls;
};

// Draws the level from a few places along its course (its renderers' span in z).
std::vector<Shot> shoot(World& world, RenderModule& render, GameObject& level, Camera& camera) {
  // The limits start inside out, so the first renderer's position replaces both. Shots are later
  // compared in pairs, so this span has to come out the same before and after the merge, or the
  // camera would stand elsewhere.
  Vec3 lo(1e9f), hi(-1e9f);
  for (MeshRenderer* r : level.getComponentsInChildren<MeshRenderer>()) {
    lo = glm::min(lo, r->transform()->position());
    hi = glm::max(hi, r->transform()->position());
  }
  std::vector<Shot> shots;
  for (float t : {0.f, 0.35f, 0.7f, 1.f}) {
    // With renderers from z 0 to 100, t = 0.35 gives z 35, and the camera stands at z 23, 9 units
    // above the highest renderer position and halfway across in x.
    const Vec3 at((lo.x + hi.x) * 0.5f, hi.y, lo.z + (hi.z - lo.z) * t);
    camera.transform()->setPosition(at + Vec3(0, 9, -12));
    camera.transform()->setLocalEulerAngles({32, 0, 0});
    for (int i = 0; i < 10; ++i) world.tick(0.f);  // still casters join the kept shadow map
    // The capture is asked for before the tick that draws it; picture and statistics are then read
    // before another tick replaces them.
    render.captureNextFrame();
    world.tick(0.f);
    shots.push_back({render.lastCapture(), render.lastFrameStats().drawCalls});
  }
  return shots;
}

// Each level gets a World of its own, so nothing from the previous one is left in the picture or
// the draw count.
TEST(MergedCourse, EveryShippedLevelLooksTheSameMerged) {
  test::useOffscreenVideo();
  registerAllTypes();
  const std::vector<std::string> levels = shippedLevels();
  // Without this, an empty list would skip the loop and the test would pass having compared
  // nothing.
  ASSERT_GE(levels.size(), 3u);
  for (const std::string& name : levels) {
    SCOPED_TRACE(name);
    World world;
    std::string err;
    RenderModule* render = test::addTestRenderModule(world, kW, kH, err);
    ASSERT_NE(render, nullptr) << err;
    GameObject* sun = world.createObject("sun");
    sun->transform()->setLocalEulerAngles({50, 35, 0});
    sun->addComponent<Light>()->shadows = true;
    GameObject* tpl = Assets::of(world).loadTemplate(name);
    ASSERT_NE(tpl, nullptr);
    GameObject* level = instantiate(*tpl);
    ASSERT_NE(level, nullptr);
    Camera* camera = world.createObject("camera")->addComponent<Camera>();
    camera->farClip = 200;

    // These shots must come first, because the merge works on this same level object and its
    // unmerged picture could not be taken afterwards.
    const std::vector<Shot> before = shoot(world, *render, *level, *camera);
    const int merged = mergeStaticMeshes(world, *level);
    EXPECT_GT(merged, 5) << "the course has still boxes to merge";
    const std::vector<Shot> after = shoot(world, *render, *level, *camera);
    ASSERT_EQ(before.size(), after.size());
    int drawsBefore = 0, drawsAfter = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_LT(test::differingShare(before[i].image, after[i].image, kW, kH), 0.002) << "merged course, same picture";
      drawsBefore += before[i].drawCalls;
      drawsAfter += after[i].drawCalls;
    }
    // The sums run over all four shots, so a single view may cost more: 40, 60, 60 and 30 draws
    // against 42, 20, 20 and 15 is 190 against 97 and passes.
    EXPECT_LT(drawsAfter, drawsBefore) << "fewer draws once merged";
    // Guards the comparison itself: blank frames or a camera that never moved would pass the check
    // above, but the first and last shots must differ by 25 times the share allowed there.
    EXPECT_GT(test::differingShare(before.front().image, before.back().image, kW, kH), 0.05) << "the shots see different parts of the course";
  }
}

}  // namespace
}  // namespace heft::app
