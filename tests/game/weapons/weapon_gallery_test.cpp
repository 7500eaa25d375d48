// The gallery rendered for real (offscreen EGL, or X when HEFT_TEST_VIDEO=x11): every weapon shows
// up in its own place on the floor, in colours the floor does not have.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/world.h"
#include "engine/physics/register.h"
#include "engine/render/camera.h"
#include "engine/render/register.h"
#include "game/sword/register_weapon_addons.h"
#include "engine/render/render_module.h"
#include "engine/render/render_options.h"
#include "tools/weapon_gallery/gallery.h"
#include "tests/support/offscreen_render.h"

namespace heft::tools {
namespace {

constexpr int kW = 800, kH = 450;

TEST(WeaponGallery, EveryWeaponIsDrawnInItsOwnPlace) {
  test::useOffscreenVideo();
  registerPhysicsTypes();
  registerRenderTypes();
  game::registerWeaponAddonTypes();
  World world;
  world.time().fixedDeltaTime = 0.02f;
  std::string err;
  RenderModule* render = test::addTestRenderModule(world, kW, kH, err);
  ASSERT_TRUE(render) << err;

  Gallery g = buildWeaponGallery(world);
  ASSERT_EQ(g.weapons.size(), 15u);
  EXPECT_TRUE(g.problems.empty());
  for (int i = 0; i < 75; ++i) world.tick(0.02f);  // 1.5 s: everything comes to rest
  render->captureNextFrame();
  world.tick(0.02f);
  const FrameImage& img = render->lastCapture();
  ASSERT_EQ(img.width, kW);

  // The bare floor's colour, sampled between the cells at the front edge of the floor.
  const Vec3 floorAt = g.camera->worldToScreenPoint(g.weapons.back().cell + Vec3(1.45f, 0, -0.75f), kW, kH);
  const auto floor = img.at(int(floorAt.x), int(floorAt.y));
  auto differs = [&](std::array<uint8_t, 4> p) {
    return std::abs(p[0] - floor[0]) + std::abs(p[1] - floor[1]) + std::abs(p[2] - floor[2]) > 90;
  };
  for (const GalleryWeapon& w : g.weapons) {
    SCOPED_TRACE(w.name);
    ASSERT_NE(w.object, nullptr);
    // It stayed in its cell: it settled there rather than sliding or bouncing away.
    const Vec3 at = w.object->transform()->position();
    EXPECT_LT(std::abs(at.x - w.cell.x), 1.2f);
    EXPECT_LT(std::abs(at.z - w.cell.z), 0.6f);
    // And it is drawn there: plenty of pixels around its middle are not floor (nor its shadow).
    const Vec3 c = g.camera->worldToScreenPoint(w.cell, kW, kH);
    int hits = 0;
    for (int y = int(c.y) - 20; y <= int(c.y) + 20; ++y)
      for (int x = int(c.x) - 70; x <= int(c.x) + 70; ++x) hits += differs(img.at(x, y)) ? 1 : 0;
    EXPECT_GT(hits, 150) << "few weapon pixels around (" << c.x << ", " << c.y << ")";
  }
}

}  // namespace
}  // namespace heft::tools
