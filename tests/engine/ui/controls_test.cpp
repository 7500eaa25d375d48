// Slider, scroll bar and the paged scroll list, driven by a pointer.
#include "tests/engine/ui/ui_fixture.h"

using namespace heft;
using namespace heft::testing;

namespace {
// A slider 1000 wide centred on the screen (x 460..1460 in window pixels).
struct SliderWorld : UiWorld {
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> seen;
  SliderWorld() {
    RectTransform* r = box("slider", {0, 0}, {1000, 40});
    fill = rect("fill", {0, 0}, {0, 1}, {0, 0}, {0, 0}, r->gameObject(), {0, 0.5f});
    handle = rect("handle", {0, 0.5f}, {0, 0.5f}, {0, 0}, {40, 60}, r->gameObject());
    slider = r->gameObject()->addComponent<Slider>();
    slider->fillRect = Ref<RectTransform>(fill);
    slider->handleRect = Ref<RectTransform>(handle);
    slider->addListener([this](float v) { seen.push_back(v); });
  }
};
}  // namespace

TEST_F(SliderWorld, PressAndDragChooseTheValue) {
  slider->minValue = 0;
  slider->maxValue = 9;
  down({460 + 750, 540});
  EXPECT_NEAR(slider->value(), 6.75f, 1e-3f);
  EXPECT_NEAR(fill->anchorMax.x, 0.75f, 1e-5f);
  EXPECT_NEAR(handle->anchorMin.x, 0.75f, 1e-5f);
  moveTo({460 + 100, 560});  // drags at once, no threshold
  EXPECT_NEAR(slider->value(), 0.9f, 1e-3f);
  moveTo({0, 540});  // past the left end
  EXPECT_EQ(slider->value(), 0.f);
  up({0, 540});
  EXPECT_EQ(seen.size(), 3u);
  moveTo({460 + 500, 540});
  EXPECT_EQ(slider->value(), 0.f) << "no drag once released";
}

TEST_F(SliderWorld, WholeNumbersClampingAndQuietSets) {
  slider->minValue = 0;
  slider->maxValue = 9;
  slider->wholeNumbers = true;
  down({460 + 730, 540});
  EXPECT_EQ(slider->value(), 7.f) << "6.57 rounds to 7";
  up({460 + 730, 540});
  seen.clear();
  slider->setValue(7.2f);
  EXPECT_TRUE(seen.empty()) << "no change, no call";
  slider->setValue(42.f);
  EXPECT_EQ(slider->value(), 9.f);
  slider->setValueWithoutNotify(3.f);
  EXPECT_EQ(seen, (std::vector<float>{9.f}));
  EXPECT_EQ(slider->value(), 3.f);
  slider->interactable = false;
  tap({460 + 100, 540});
  EXPECT_EQ(slider->value(), 3.f) << "a greyed slider ignores the pointer";
}

TEST_F(UiWorld, ScrollbarFollowsThePointerAndPlacesItsHandle) {
  RectTransform* track = box("bar", {0, 0}, {1000, 30});
  RectTransform* handle = rect("handle", {0, 0}, {0.2f, 1}, {0, 0}, {0, 0}, track->gameObject());
  auto* bar = track->gameObject()->addComponent<Scrollbar>();
  bar->size = 0.2f;
  bar->handleRect = Ref<RectTransform>(handle);
  // The handle's centre follows the pointer over a travel of 800 (1000 minus the handle).
  down({460 + 100 + 400, 540});
  EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
  EXPECT_NEAR(handle->anchorMin.x, 0.4f, 1e-4f);
  EXPECT_NEAR(handle->anchorMax.x, 0.6f, 1e-4f);
  moveTo({2000, 540});
  EXPECT_EQ(bar->value(), 1.f);
  up({2000, 540});
  bar->setValue(-3);
  EXPECT_EQ(bar->value(), 0.f);
}

namespace {
// A list of five pages, each as wide as the 1000-wide viewport, with a button on each page and
// a scroll bar under it.
struct ListWorld : UiWorld {
  ScrollRect* list = nullptr;
  RectTransform* content = nullptr;
  Scrollbar* bar = nullptr;
  int clicks[5] = {0, 0, 0, 0, 0};
  ListWorld() {
    RectTransform* view = box("levels", {0, 0}, {1000, 500});
    content = rect("content", {0, 0.5f}, {0, 0.5f}, {0, 0}, {5000, 500}, view->gameObject(), {0, 0.5f});
    for (int i = 0; i < 5; ++i) {
      int* counter = &clicks[i];
      Button* b = button("level" + std::to_string(i), {0, 0}, {300, 300}, nullptr, content->gameObject());
      auto* r = b->gameObject()->getComponent<RectTransform>();
      r->anchorMin = r->anchorMax = {(i + 0.5f) / 5.f, 0.5f};
      b->addListener([counter] { ++*counter; });
    }
    RectTransform* track = box("bar", {0, -300}, {1000, 20});
    bar = track->gameObject()->addComponent<Scrollbar>();
    list = view->gameObject()->addComponent<ScrollRect>();
    list->content = Ref<RectTransform>(content);
    list->horizontalScrollbar = Ref<Scrollbar>(bar);
    list->pageCount = 5;
    frames();
  }
  void drag(float from, float to, int steps = 6) {
    down({from, 540});
    for (int i = 1; i <= steps; ++i) moveTo({from + (to - from) * float(i) / float(steps), 540});
    up({to, 540});
  }
};
}  // namespace

TEST_F(ListWorld, ADragTurnsOnePageAndTheListSettlesByItself) {
  EXPECT_EQ(list->normalizedPosition(), 0.f);
  drag(1200, 900);  // 300 to the left: less than a page, more than the threshold
  EXPECT_TRUE(list->isSettling());
  EXPECT_EQ(clicks[0], 0) << "a drag that started on a button does not click it";
  float last = list->normalizedPosition();
  for (int i = 0; i < 60; ++i) {
    frames();
    EXPECT_LE(list->normalizedPosition(), 0.25f + 1e-5f) << "smooth-damp never overshoots";
    EXPECT_GE(list->normalizedPosition() + 1e-6f, last);
    last = list->normalizedPosition();
  }
  EXPECT_FALSE(list->isSettling());
  EXPECT_NEAR(list->normalizedPosition(), 0.25f, 1e-5f);
  EXPECT_EQ(list->page(), 1);
  EXPECT_NEAR(bar->value(), 0.25f, 1e-5f) << "the scroll bar follows the list";
  // The content moved one viewport to the left: page 1's button is in the middle now.
  tap({960, 540});
  EXPECT_EQ(clicks[1], 1);
}

TEST_F(ListWorld, ShortDragReturnsAndEndsClamp) {
  drag(960, 935, 2);  // 25 pixels: past the drag threshold, under a tenth of a page
  frames(60);
  EXPECT_EQ(list->page(), 0);
  EXPECT_EQ(list->normalizedPosition(), 0.f);
  drag(960, 1500);  // backwards on the first page: the list stays at its end
  frames(60);
  EXPECT_EQ(list->normalizedPosition(), 0.f);
  EXPECT_EQ(clicks[0], 0);
}

TEST_F(ListWorld, TheScrollBarAndCodeMoveTheList) {
  bar->setValue(0.75f);  // as the game's own paging code does
  frames();
  EXPECT_NEAR(list->normalizedPosition(), 0.75f, 1e-5f);
  EXPECT_EQ(list->page(), 3);
  list->scrollToPage(4);
  frames(60);
  EXPECT_NEAR(bar->value(), 1.f, 1e-5f);
  // A touch while settling stops the settling; the finger holds the list.
  list->scrollToPage(0);
  frames(2);
  down({960, 540});
  moveTo({1000, 540});
  const float held = list->normalizedPosition();
  frames(10);
  EXPECT_EQ(list->normalizedPosition(), held);
  up({1000, 540});
}
