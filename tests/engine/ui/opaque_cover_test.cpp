// What the interface reports as painted fully opaque: only plain rectangles and rounded boxes at
// alpha 1, unrotated, cut to masks, whole pixels one in from each edge; anything it may blend
// (a picture, a ring, a fade, a turn) is left out, since the 3D frame behind it would show.

#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/opaque_cover.h"
#include "tests/engine/ui/ui_fixture.h"

namespace heft::testing {
namespace {

struct OpaqueCover : UiWorld {
  std::vector<Rect> cover() {
    std::vector<Rect> out;
    ui.opaqueCover(out);
    return out;
  }
};

TEST_F(OpaqueCover, PlainBoxesAndRoundedBoxesAtFullOpacityOnly) {
  // A 400 x 300 box in the middle of a 1920 x 1080 window (the canvas scale is 1): pixels
  // 760..1160 x 390..690, one pixel in from each side.
  struct Case {
    const char* name;
    void (*dress)(Image&, RectTransform&);
    bool covers;
    Rect expected;
  } cases[] = {
      {"plain", [](Image&, RectTransform&) {}, true, {{761, 391}, {398, 298}}},
      {"rounded: the band between the corners",
       [](Image& i, RectTransform&) {
         i.shape = Shape::RoundedBox;
         i.cornerRadius = 28;
       },
       true, {{761, 419}, {398, 242}}},
      {"a hair transparent", [](Image& i, RectTransform&) { i.color.a = 0.99f; }, false, {}},
      {"a picture", [](Image& i, RectTransform&) { i.sprite = "ui/logo.png"; }, false, {}},
      {"a ring", [](Image& i, RectTransform&) { i.shape = Shape::Ring; }, false, {}},
      {"a circle", [](Image& i, RectTransform&) { i.shape = Shape::Circle; }, false, {}},
      {"turned", [](Image&, RectTransform& r) { r.transform()->setLocalEulerAngles({0, 0, 10}); }, false, {}},
      {"too small", [](Image&, RectTransform& r) { r.sizeDelta = {30, 300}; }, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* r = box(c.name, {0, 0}, {400, 300});
    Image* img = r->gameObject()->getComponent<Image>();
    c.dress(*img, *r);
    const std::vector<Rect> got = cover();
    if (!c.covers) {
      EXPECT_TRUE(got.empty());
    } else {
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].min, c.expected.min);
      EXPECT_EQ(got[0].size, c.expected.size);
    }
    world.destroy(r->gameObject());
    frames(1);
  }
}

TEST_F(OpaqueCover, FadesAndMasksAreHonoured) {
  RectTransform* panel = rect("panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600});
  CanvasGroup* group = panel->gameObject()->addComponent<CanvasGroup>();
  box("card", {0, 0}, {400, 300}, panel->gameObject());
  group->alpha = 0.5f;
  EXPECT_TRUE(cover().empty()) << "fading in";
  group->alpha = 1;
  ASSERT_EQ(cover().size(), 1u) << "faded in";

  // A mask narrower than the card: only what shows through it.
  panel->gameObject()->addComponent<RectMask>();
  panel->sizeDelta = {200, 600};
  const std::vector<Rect> got = cover();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].min, Vec2(861, 391));
  EXPECT_EQ(got[0].size, Vec2(198, 298));
}

}  // namespace
}  // namespace heft::testing
