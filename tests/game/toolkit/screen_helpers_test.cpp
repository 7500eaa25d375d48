// The screen helpers through the toolkit sandbox's own camera, and Border2D's integer forms.
#include <gtest/gtest.h>

#include <cmath>

#include "app/register_types.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_module.h"
#include "game/toolkit/animation/time_manager.h"
#include "game/toolkit/helpers/helpers.h"
#include "game/toolkit/sandbox/toolkit_sandbox.h"
#include "tests/support/harness.h"

namespace {

using namespace Tolva;
using Helpers::RandomHelper;
using Helpers::TwoDHelper;
using heft::testing::TestWorld;

/// The shipped toolkit sandbox on a 1280 x 720 screen (its camera 6 units before the plane z = 0).
class ScreenHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    heft::app::registerAllTypes();
    TimeManager::Reset();
    heft::UiModule::of(tw.world());
    tw->setSceneSource(std::make_unique<heft::FileSceneSource>(std::vector<std::string>{"sandbox/toolkit"}));
    ASSERT_TRUE(tw->loadSceneNow(0));
    tw.step();
    tw->display().width = kW;
    tw->display().height = kH;
    ASSERT_NE(TwoDHelper::MainCamera(tw.world()), nullptr);
    RandomHelper::SetSeed(3);
  }
  static constexpr int kW = 1280, kH = 720;
  TestWorld tw{0.02f};
};

TEST_F(ScreenHelpers, ScreenPointsAndWorldPointsOfThePlaneAreInverses) {
  const heft::Vec2 points[] = {{640, 360}, {0, 0}, {kW, kH}, {100, 650}, {1200, 30}};
  for (heft::Vec2 p : points) {
    auto w = TwoDHelper::ScreenToWorld2D(tw.world(), p);
    ASSERT_TRUE(w);
    auto back = TwoDHelper::WorldToScreen(tw.world(), {w->x, w->y, 0});
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, p.x, 0.05f) << p.x << "," << p.y;
    EXPECT_NEAR(back->y, p.y, 0.05f) << p.x << "," << p.y;
    EXPECT_NEAR(back->z, 6.f, 1e-3f) << "the plane lies 6 units ahead";
  }
  // The middle of the screen is the point straight ahead; the top edge is tan(25°) × 6 above it.
  EXPECT_NEAR(glm::length(*TwoDHelper::ScreenToWorld2D(tw.world(), {640, 360})), 0.f, 1e-4f);
  EXPECT_NEAR(TwoDHelper::ScreenToWorld2D(tw.world(), {640, kH})->y, 6.f * std::tan(glm::radians(25.f)), 1e-3f);
}

TEST_F(ScreenHelpers, InScreenKeepsItsMarginsAndRefusesPointsBehind) {
  const float halfW = 6.f * std::tan(glm::radians(25.f)) * kW / kH;  // half the plane's width in view
  // Which side of the screen +x lands on is the camera's business: measure it once.
  const float side = TwoDHelper::WorldToScreen(tw.world(), {1, 0, 0})->x > 640 ? 1.f : -1.f;
  struct Case {
    heft::Vec3 at;
    Helpers::ScreenOffset offset;
    bool in;
  } cases[] = {
      {{0, 0, 0}, {}, true},
      {{side * halfW * 0.9f, 0, 0}, {}, true},                // near the right side, no margin
      {{side * halfW * 0.9f, 0, 0}, {0, 100, 0, 0}, false},   // inside the right margin of 100 px
      {{-side * halfW * 0.9f, 0, 0}, {0, 100, 0, 0}, true},   // the right margin leaves the left side
      {{-side * halfW * 0.9f, 0, 0}, {0, 0, 0, 100}, false},  // the left margin
      {{0, 2.7f, 0}, {50, 0, 0, 0}, false},                   // under the top margin
      {{0, -2.7f, 0}, {50, 0, 0, 0}, true},
      {{0, -2.7f, 0}, {0, 0, 50, 0}, false},                  // the bottom margin
      {{side * halfW * 1.1f, 0, 0}, {}, false},               // beyond the side
      {{0, 0, -12}, {}, false},                               // behind the camera
  };
  for (const Case& c : cases)
    EXPECT_EQ(TwoDHelper::InScreen(tw.world(), c.at, c.offset), c.in) << c.at.x << "," << c.at.y << "," << c.at.z;
}

TEST_F(ScreenHelpers, RandomPointsOfTheScreenLieOnItAndKeepTheirSize) {
  const heft::Vec2 size(200, 100);
  for (int i = 0; i < 500; ++i) {
    auto p = RandomHelper::RandomPosition2DInScreen(tw.world());
    ASSERT_TRUE(p);
    ASSERT_TRUE(TwoDHelper::InScreen(tw.world(), {p->x, p->y, 0}));
    auto q = RandomHelper::RandomPosition2DInScreen(tw.world(), size);
    ASSERT_TRUE(q);
    // Half the size away from every side.
    ASSERT_TRUE(TwoDHelper::InScreen(tw.world(), {q->x, q->y, 0}, {size.y / 2 - 0.1f, size.x / 2 - 0.1f, size.y / 2 - 0.1f, size.x / 2 - 0.1f}));
  }
}

TEST_F(ScreenHelpers, EdgePointsLieOnTheirEdgeLinesAndEveryEdgeIsDrawn) {
  const heft::Vec2 size(40, 60);
  const float top = 5, right = -7, bottom = 9, left = 11;
  const float xr = kW - 20 + right, yb = 30 + bottom, xl = 20 + left, yt = kH - 30 + top;
  int seen[4] = {};
  for (int i = 0; i < 400; ++i) {
    auto p = RandomHelper::RandomPosition2DInScreenEdge(tw.world(), size, top, right, bottom, left);
    ASSERT_TRUE(p);
    const bool onX = p->x == xr || p->x == xl, onY = p->y == yb || p->y == yt;
    ASSERT_TRUE(onX || onY) << p->x << "," << p->y;
    if (onX) {
      ASSERT_TRUE(p->y >= yb && p->y <= yt) << p->y;
    }
    if (onY) {
      ASSERT_TRUE(p->x >= xl && p->x <= xr) << p->x;
    }
    seen[p->x == xr ? 0 : p->y == yb ? 1 : p->x == xl ? 2 : 3]++;
  }
  for (int n : seen) EXPECT_GT(n, 60) << "each edge about a quarter of the time";
  auto z = RandomHelper::RandomPosition2DInScreenEdge(tw.world());
  ASSERT_TRUE(z);
  EXPECT_TRUE(z->x == 0 || z->x == kW || z->y == 0 || z->y == kH);
}

TEST_F(ScreenHelpers, AwayFromTargetKeepsTheDistanceAndGivesUpWhenNothingQualifies) {
  for (int i = 0; i < 200; ++i) {
    auto p = RandomHelper::RandomPosition2DInScreenAwayFromTarget(tw.world(), {0, 0}, {0, 0}, 2.f);
    ASSERT_TRUE(p);
    ASSERT_GE(glm::length(*p), 2.f);
  }
  // The whole view is under 6 units across from its middle: 50 units away is nowhere on it.
  EXPECT_FALSE(RandomHelper::RandomPosition2DInScreenAwayFromTarget(tw.world(), {0, 0}, {0, 0}, 50.f, 200));
}

TEST_F(ScreenHelpers, NothingWithoutACameraOrAScreen) {
  tw->display().width = 0;
  EXPECT_FALSE(RandomHelper::RandomPosition2DInScreen(tw.world()));
  EXPECT_FALSE(RandomHelper::RandomPosition2DInScreenEdge(tw.world()));
  EXPECT_FALSE(TwoDHelper::InScreen(tw.world(), {0, 0, 0}));
  tw->display().width = kW;
  TwoDHelper::MainCamera(tw.world())->setEnabled(false);
  EXPECT_EQ(TwoDHelper::MainCamera(tw.world()), nullptr);
  EXPECT_FALSE(TwoDHelper::ScreenToWorld2D(tw.world(), {10, 10}));
  EXPECT_FALSE(TwoDHelper::InScreen(tw.world(), {0, 0, 0}));
}

// The sandbox's ring hops about the screen, kept 100 pixels inside and 1.6 units from the flicker
// sprite; its dots lie on the screen's edge lines, 30 pixels in.
TEST_F(ScreenHelpers, SandboxRingHopsOnTheScreenAndItsDotsLieOnTheEdges) {
  auto* sandbox = tw->findFirst<toolkitSandbox>();
  ASSERT_NE(sandbox, nullptr);
  ASSERT_TRUE(sandbox->hopper && sandbox->edgeDots && sandbox->flickerSprite);
  for (int hop = 0; hop < 6; ++hop) {
    const int before = sandbox->hops;
    tw.advance(sandbox->hopSeconds);
    ASSERT_GT(sandbox->hops, before);
    const heft::Vec3 ring = sandbox->hopper->position();
    EXPECT_TRUE(TwoDHelper::InScreen(tw.world(), ring, {99.9f, 99.9f, 99.9f, 99.9f})) << ring.x << "," << ring.y;
    EXPECT_GE(glm::distance(heft::Vec2(ring), heft::Vec2(sandbox->flickerSprite->transform()->position())), 1.6f);
    ASSERT_GT(sandbox->edgeDots->childCount(), 0u);
    for (size_t i = 0; i < sandbox->edgeDots->childCount(); ++i) {
      auto p = TwoDHelper::WorldToScreen(tw.world(), sandbox->edgeDots->child(i)->transform()->position());
      ASSERT_TRUE(p);
      const bool onEdge = std::abs(p->x - 30) < 0.5f || std::abs(p->x - (kW - 30)) < 0.5f || std::abs(p->y - 30) < 0.5f ||
                          std::abs(p->y - (kH - 30)) < 0.5f;
      EXPECT_TRUE(onEdge) << p->x << "," << p->y;
    }
  }
}

TEST(Border2DIntegers, ResetPosAndInBorder) {
  const Defines::Border2D b(-4.5f, -10, 3.5f, 2);
  struct Case {
    glm::ivec2 p, size, reset;
    bool in;
  } cases[] = {
      {{0, 0}, {0, 0}, {0, 0}, true},
      {{10, -20}, {0, 0}, {3, -10}, false},   // beyond the max x and the min y: the nearest integers inside
      {{-9, 5}, {0, 0}, {-4, 2}, false},
      {{3, 1}, {1, 1}, {2, 1}, false},         // shrunk by 1: x up to 2.5, and (3 ± 1) leaves the border
      {{-2, -5}, {1, 1}, {-2, -5}, true},
      {{0, 0}, {5, 0}, {1, 0}, false},         // shrunk past its middle on x (0.5 .. -1.5): the rounded clamp of 0.5
  };
  for (const Case& c : cases) {
    EXPECT_EQ(b.ResetPos(c.p, c.size), c.reset) << c.p.x << "," << c.p.y;
    EXPECT_EQ(b.InBorder(c.p, c.size), c.in) << c.p.x << "," << c.p.y;
  }
  EXPECT_TRUE(b.InBorder(glm::ivec2(-4, -10)));
  EXPECT_FALSE(b.InBorder(glm::ivec2(-5, 0)));
}

}  // namespace
