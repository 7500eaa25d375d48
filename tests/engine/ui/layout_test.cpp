// Rectangle layout, canvas scaling, group opacity and draw order.
#include "tests/engine/ui/ui_fixture.h"

#include "engine/ui/ui_tweens.h"

using namespace heft;
using namespace heft::testing;

namespace {
// Checks the corner and the size separately, in window pixels with y down, so min is the top-left
// corner and a failure names the side that is off.
void expectRect(const Rect& r, Vec2 min, Vec2 size, float tol = 1e-3f) {
  EXPECT_NEAR(r.min.x, min.x, tol);
  EXPECT_NEAR(r.min.y, min.y, tol);
  EXPECT_NEAR(r.size.x, size.x, tol);
  EXPECT_NEAR(r.size.y, size.y, tol);
}
}  // namespace

TEST_F(UiWorld, AnchorsPivotAndSizePlaceRectangles) {
  // Top-right corner, pivot on its own top-right corner, 20 in from the right, 30 down.
  RectTransform* corner = rect("corner", {1, 1}, {1, 1}, {-20, -30}, {200, 100}, nullptr, {1, 1});
  // Stretched over the canvas, 20 in on every side.
  RectTransform* inset = rect("inset", {0, 0}, {1, 1}, {0, 0}, {-40, -40});
  // A child of the inset, anchored to its bottom-left, pivot at its centre.
  RectTransform* child = rect("child", {0, 0}, {0, 0}, {50, 50}, {100, 100}, inset->gameObject());
  ui.layoutNow();
  // The anchor is the window's top-right corner (1920, 0). Going 20 in and the full 200 width left
  // gives x = 1700, and 30 down gives y = 30.
  expectRect(corner->windowRect(), {1920 - 20 - 200, 30}, {200, 100});
  // With stretched anchors the size is added to the anchor span: 1920 - 40 = 1880 and 1080 - 40 =
  // 1040, centred, which leaves 20 on each side.
  expectRect(inset->windowRect(), {20, 20}, {1880, 1040});
  // Bottom-left of the inset is window (20, 1060); the child's centre sits 50 right and 50 up.
  expectRect(child->windowRect(), {20, 1060 - 100}, {100, 100});
  // rect() agrees with the window size here because the canvas scale is 1.
  EXPECT_EQ(inset->rect().size, Vec2(1880, 1040));
}

TEST_F(UiWorld, CanvasScalingKeepsAnchoredLayoutsInPlace) {
  RectTransform* topRight = rect("coins", {1, 1}, {1, 1}, {-40, -40}, {300, 90}, nullptr, {1, 1});
  RectTransform* bottomCentre = rect("play", {0.5f, 0}, {0.5f, 0}, {0, 120}, {420, 160}, nullptr, {0.5f, 0});
  RectTransform* stretched = rect("bar", {0.25f, 0.9f}, {0.75f, 0.95f}, {0, 0}, {0, 0});
  ui.layoutNow();
  // Reference rectangles at 1920 x 1080, where one canvas unit is one pixel; every case below is
  // compared with these.
  const Rect ref[3] = {topRight->windowRect(), bottomCentre->windowRect(), stretched->windowRect()};

  struct Case {
    int w, h;
    float scale;
  };
  // All three sizes are 16:9, so width and height ask for the same scale. The last case returns to
  // the reference size, so a layout that drifted while resizing would show.
  const Case cases[] = {{1280, 720, 2.f / 3.f}, {2560, 1440, 4.f / 3.f}, {1920, 1080, 1.f}};
  for (const Case& c : cases) {
    setWindow(c.w, c.h);
    ui.layoutNow();
    EXPECT_NEAR(canvas->getComponent<Canvas>()->scaleFor({float(c.w), float(c.h)}), c.scale, 1e-5f);
    const float k = float(c.w) / 1920.f;
    const Rect now[3] = {topRight->windowRect(), bottomCentre->windowRect(), stretched->windowRect()};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " element " << i);
      // Offsets scale together with sizes: at 1280 x 720 the left edge of "coins" goes from 1580
      // to 1053.33 and its top from 40 to 26.67.
      expectRect(now[i], ref[i].min * k, ref[i].size * k, 1e-2f);
    }
  }
  // A wider window matches width and height halfway (in log space).
  EXPECT_NEAR(canvas->getComponent<Canvas>()->scaleFor({2400, 1080}), std::sqrt(2400.f / 1920.f), 1e-5f);
}

TEST_F(UiWorld, MovingLocalPositionMovesTheAnchoredPosition) {
  RectTransform* r = rect("r", {0, 0}, {0, 0}, {100, 100}, {50, 50});
  ui.layoutNow();
  // The canvas pivot is its centre: anchor (0, 0) lies at (-960, -540) from it.
  EXPECT_EQ(Vec2(r->transform()->localPosition()), Vec2(-860, -440));
  // Moves the element through its transform only. The next layout has to take this over into
  // anchoredPosition (-800 + 960 = 160) instead of putting the old place back.
  r->transform()->setLocalPosition({-800, -440, 0});
  ui.layoutNow();
  EXPECT_EQ(r->anchoredPosition, Vec2(160, 100));
  // A transform tween works on interface elements like any other.
  tween::moveLocalX(*r->transform(), -760.f, 0.2f);
  // 15 frames of 1/60 s are 0.25 s, enough to finish the 0.2 s tween.
  frames(15);
  ui.layoutNow();
  EXPECT_NEAR(r->anchoredPosition.x, 200.f, 1e-3f);
  // And an anchored-position tween the other way round.
  tween::anchorPosY(*r, 300.f, 0.2f);
  frames(15);
  // No layoutNow comes before this read, so the frames themselves must have carried the anchored
  // position into the transform.
  EXPECT_NEAR(r->transform()->localPosition().y, 300.f - 540.f, 1e-3f);
}

TEST_F(UiWorld, ScaleAndRotationTurnAroundThePivot) {
  RectTransform* r = box("r", {0, 0}, {200, 100});
  r->transform()->setLocalScale({0.5f, 0.5f, 1});
  ui.layoutNow();
  expectRect(r->windowRect(), {960 - 50, 540 - 25}, {100, 50});
  // Scale goes back to 1 first, so the next check sees the rotation alone.
  r->transform()->setLocalScale({1, 1, 1});
  r->transform()->setLocalEulerAngles({0, 0, 90});
  ui.layoutNow();
  // A quarter turn swaps the sides: 200 x 100 becomes 100 wide and 200 high around the same
  // centre. The tolerance is wider for the rounding of the rotation.
  expectRect(r->windowRect(), {960 - 50, 540 - 100}, {100, 200}, 1e-2f);
}

TEST_F(UiWorld, GroupAlphaMultipliesDownAndDrawOrderIsTreeOrder) {
  RectTransform* panel = box("panel", {0, 0}, {800, 600});
  panel->gameObject()->addComponent<CanvasGroup>()->alpha = 0.5f;
  RectTransform* inner = box("inner", {0, 0}, {400, 300}, panel->gameObject());
  inner->gameObject()->addComponent<CanvasGroup>()->alpha = 0.5f;
  inner->gameObject()->getComponent<Image>()->color = Color(1, 0, 0, 0.8f);
  RectTransform* hidden = box("hidden", {0, 0}, {10, 10}, panel->gameObject());
  hidden->gameObject()->setActive(false);
  RectTransform* last = box("last", {0, 0}, {10, 10});
  ui.layoutNow();
  const auto& list = ui.drawList();
  ASSERT_EQ(list.size(), 3u) << "inactive objects are not drawn";
  EXPECT_EQ(list[0].graphic->gameObject(), panel->gameObject());
  EXPECT_EQ(list[1].graphic->gameObject(), inner->gameObject());
  EXPECT_EQ(list[2].graphic->gameObject(), last->gameObject());
  EXPECT_NEAR(list[0].color.a, 0.5f, 1e-6f);
  // The element's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2. Red stays 1 below, since a
  // group touches alpha only.
  EXPECT_NEAR(list[1].color.a, 0.2f, 1e-6f);
  EXPECT_EQ(list[1].color.r, 1.f);
  EXPECT_EQ(list[2].color.a, 1.f) << "a sibling outside the group is not faded";
}

TEST_F(UiWorld, HigherSortOrderCanvasDrawsAndHitsOnTop) {
  GameObject* top = world.createObject("overlay");
  top->addComponent<RectTransform>();
  top->addComponent<Canvas>()->sortOrder = 5;
  int below = 0, above = 0;
  button("over", {0, 0}, {100, 100}, &above, top);  // created first, but on the higher canvas
  button("under", {0, 0}, {100, 100}, &below);
  ui.layoutNow();
  // The list runs from back to front, so its last entry is the topmost graphic.
  EXPECT_EQ(ui.drawList().back().graphic->gameObject()->name(), "over");
  // Both buttons cover the window's centre, so the tap must reach the one drawn on top and stop
  // there.
  tap({960, 540});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
}

TEST_F(UiWorld, ACanvasInsideAnotherIsDrawnOnceAsItsOwnRoot) {
  GameObject* inner = world.createObject("popupCanvas", canvas);
  inner->addComponent<RectTransform>();
  inner->addComponent<Canvas>()->sortOrder = 3;
  box("popup", {0, 0}, {10, 10}, inner);
  box("after", {0, 0}, {10, 10});
  ui.layoutNow();
  // Two entries, not three: the outer canvas must skip the nested one while walking its children.
  // "popup" was created first, so plain tree order would put it before "after".
  ASSERT_EQ(ui.drawList().size(), 2u);
  EXPECT_EQ(ui.drawList()[0].graphic->gameObject()->name(), "after");
  EXPECT_EQ(ui.drawList()[1].graphic->gameObject()->name(), "popup") << "on top: higher sort order";
}

TEST_F(UiWorld, FadeOnRealTimeCompletesWhileTheGameIsFrozenScaledFadeWaits) {
  auto* frozenPanel = box("dead", {0, 0}, {800, 600})->gameObject()->addComponent<CanvasGroup>();
  auto* scaledPanel = box("level", {0, 0}, {800, 600})->gameObject()->addComponent<CanvasGroup>();
  frozenPanel->alpha = scaledPanel->alpha = 0;
  // Stops scaled time before either tween runs, so only the unscaled one can advance.
  world.time().timeScale = 0;
  bool frozenDone = false;
  tween::fade(*frozenPanel, 1.f, 0.3f).setUnscaled().onComplete([&] { frozenDone = true; });
  tween::fade(*scaledPanel, 1.f, 0.3f);
  frames(9);  // 0.15 s
  // Half of the 0.3 s has passed, and out-quad gives 1 - (1 - 0.5)^2 = 0.75 there.
  EXPECT_NEAR(frozenPanel->alpha, ease(Ease::OutQuad, 0.5f), 1e-3f) << "default easing is out-quad";
  frames(10);
  EXPECT_TRUE(frozenDone);
  EXPECT_EQ(frozenPanel->alpha, 1.f);
  EXPECT_EQ(scaledPanel->alpha, 0.f);
  world.time().timeScale = 1;
  // The scaled fade made no progress while frozen, so it needs its whole 0.3 s now; 19 frames are
  // about 0.317 s.
  frames(19);
  EXPECT_EQ(scaledPanel->alpha, 1.f);
}

TEST_F(UiWorld, GraphicColourAndFadeTweens) {
  auto* img = box("img", {0, 0}, {10, 10})->gameObject()->getComponent<Image>();
  tween::color(*img, Color(0, 0, 1, 1), 0.5f).setEase(Ease::Linear);
  frames(15);
  // The image starts white, so halfway through the linear tween red is 0.5, while blue is 1 at
  // both ends and must not move.
  EXPECT_NEAR(img->color.r, 0.5f, 1e-3f);
  EXPECT_NEAR(img->color.b, 1.f, 1e-3f);
  // Brings the total to 30 frames, the colour tween's full 0.5 s, before a second tween starts on
  // the same colour.
  frames(15);
  tween::fade(*img, 0.f, 0.25f);
  frames(16);
  // The fade changes alpha alone and keeps the blue reached before. Its 16 frames go just past
  // 0.25 s, so the end value can be compared exactly.
  EXPECT_EQ(img->color, Color(0, 0, 1, 0));
}
