// The level list: unlocking buttons, paging by the scroll bar, page dots.

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "game/flow/game_state_manager.h"
#include "game/menu/level_button.h"
#include "game/menu/level_slider.h"
#include "game/menu/slider_point.h"
#include "tests/game/menu/menu_fixture.h"

namespace heft::game {
namespace {

class LevelButtonTest : public MenuFixture {
 protected:
  // The lock and the frame start visible and the coming-soon picture hidden, so the button has to
  // correct whichever does not fit its level. The members lock, soon and frame refer to the button
  // made last.
  levelbutton* makeButton(int level, bool withTemplates) {
    GameObject* g = uiObject("level", {250, 250});
    g->addComponent<Button>();
    lock = uiObject("lock", {250, 250}, g);
    soon = uiObject("soon", {250, 250}, g);
    soon->setActive(false);
    frame = uiObject("current", {290, 290}, g);
    auto* b = g->addComponent<levelbutton>();
    b->nsm = Ref<newSaveManager>(saveStore());
    b->lvindex = level;
    b->lockpic = Ref<GameObject>(lock);
    b->soonpic = Ref<GameObject>(soon);
    b->current = Ref<GameObject>(frame);
    if (withTemplates) {
      // A state controller on its own object, only for its list of level templates (0..2).
      auto* gsm = tw->createObject("states")->addComponent<gameStateManager>();
      // The position in this list is the level number. Levels 0 to 2 have a template, and any
      // higher lvindex has none.
      gsm->levelPrefeb = {TemplateRef{"levels/level0"}, TemplateRef{"levels/level1"}, TemplateRef{"levels/level2"}};
      b->gsm = Ref<gameStateManager>(gsm);
    }
    return b;
  }
  GameObject *lock = nullptr, *soon = nullptr, *frame = nullptr;
};

TEST_F(LevelButtonTest, LockedLevelUnlocksWithinThreeTenthsOfASecondWhileOpen) {
  levelbutton* b = makeButton(1, true);
  tw.step(2);
  Button* bu = b->gameObject()->getComponent<Button>();
  EXPECT_FALSE(bu->interactable);
  EXPECT_TRUE(lock->activeSelf());
  EXPECT_FALSE(frame->activeSelf()) << "level 0 is being played";
  nsm->changelevelSave(1, 0);  // the level is reached while the list is open
  // No event tells the button about the save. It looks again at intervals, so the change shows
  // after a short wait and not in the same frame.
  tw.advance(0.3);
  EXPECT_TRUE(bu->interactable);
  EXPECT_FALSE(lock->activeSelf());
  EXPECT_FALSE(soon->activeSelf());
  // Reaching a level and playing it are separate: the save above opened the button, and only this
  // call moves the frame to it.
  nsm->changeLevel(1);
  tw.advance(0.3);
  EXPECT_TRUE(frame->activeSelf()) << "the current level is marked";
}

TEST_F(LevelButtonTest, LevelWithoutTemplateShowsComingSoonAndStaysClosedEvenWhenReached) {
  // Index 5 lies past the last template, 2. That decides before the save does, so the lock stays
  // on together with the coming-soon picture.
  levelbutton* b = makeButton(5, true);
  saveStore()->unlockLevel();
  tw.advance(0.4);
  EXPECT_FALSE(b->gameObject()->getComponent<Button>()->interactable);
  EXPECT_TRUE(soon->activeSelf());
  EXPECT_TRUE(lock->activeSelf());
}

TEST_F(LevelButtonTest, ReachedLevelOpensAtFirstRun) {
  saveStore()->changelevelSave(2, 0);
  levelbutton* b = makeButton(2, true);
  // A single frame has to be enough. A button that waited for its first interval would show a
  // reached level as locked when the list opens.
  tw.step(1);
  EXPECT_TRUE(b->gameObject()->getComponent<Button>()->interactable);
  EXPECT_FALSE(lock->activeSelf());
}

// --- levelSlider -----------------------------------------------------------------------------

class SliderTest : public MenuFixture {
 protected:
  // Serves both levelSlider and SliderControl. Only levelSlider has acount, so pages has no effect
  // on the other. The start value is placed before the first frame, because that frame already
  // looks for a page: 0 rests on page 0, while a value between pages leaves i at -1.
  template <class S>
  S* make(float pages = 3, float startValue = 0) {
    GameObject* g = uiObject("list", {1300, 360});
    bar = uiObject("bar", {1300, 10}, g)->addComponent<Scrollbar>();
    bar->setValueWithoutNotify(startValue);
    S* s = g->addComponent<S>();
    s->m_Scrollbar = Ref<Scrollbar>(bar);
    if constexpr (std::is_same_v<S, levelSlider>) s->acount = pages;
    tw.step(1);
    return s;
  }
  // Lets the slider rest on a page (the bar placed there, one frame of page detection).
  template <class S>
  void restAt(S* s, float v) {
    bar->setValue(v);
    // With mNeedMove still set, the frame would pull the bar towards the old target before the
    // page could be detected at v.
    s->mNeedMove = false;
    tw.step(1);
  }
  Scrollbar* bar = nullptr;
};

TEST_F(SliderTest, PageButtonSettlesExactlyOnItsValueAndThePageIsDetected) {
  levelSlider* s = make<levelSlider>(3);
  // Button numbers count in quarters of the bar and not in pages: button 3 means 0.5, which in a
  // list of three pages is page 1.
  s->OnButtonClick(3);
  EXPECT_TRUE(s->mNeedMove);
  tw.advance(0.05);
  EXPECT_GT(bar->value(), 0.f);
  EXPECT_LT(bar->value(), 0.5f) << "smoothed, not a jump";
  tw.advance(1.0);
  EXPECT_FALSE(s->mNeedMove);
  // Smoothing alone would only come close to the target. Once near enough, the bar is put exactly
  // on it, which is why equality can be tested.
  EXPECT_EQ(bar->value(), 0.5f);
  EXPECT_EQ(s->i, 1.f);
}

TEST_F(SliderTest, ReleaseMovesOnePageInTheDragDirectionOrKeepsTheTargetWithin0003) {
  struct Case {
    float from, released, target;
  };
  const Case cases[] = {
      {0.5f, 0.5f + 0.0029f, 0.42f},  // within 0.003: the target is left as it was
      {0.5f, 0.5f - 0.0029f, 0.42f},
      {0.5f, 0.504f, 1.f},            // any longer drag: exactly one page on
      {0.5f, 0.95f, 1.f},
      {0.5f, 0.496f, 0.f},
      {0.5f, 0.05f, 0.f},
      {1.f, 0.996f, 0.5f},
      {0.f, 0.6f, 0.5f},              // a long drag still moves one page only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.from << " released at " << c.released);
    levelSlider* s = make<levelSlider>(3);
    restAt(s, c.from);
    // Three pages lie at 0, 0.5 and 1, so the page index is twice the bar value.
    ASSERT_EQ(s->i, c.from * 2);
    // 0.42 is no page value, so finding it again after the release proves that the target was left
    // alone.
    s->mTargetValue = 0.42f;  // whatever it settled to before
    s->OnPointerDown();
    // No frame runs between the press and the release. The page is therefore still the one rested
    // on, and a long drag from 0 to 0.6 leads to page 1 at 0.5, although page detection on the way
    // might have changed it.
    bar->setValue(c.released);
    s->OnPointerUp();
    EXPECT_FLOAT_EQ(s->mTargetValue, c.target);
    EXPECT_TRUE(s->mNeedMove);
    EXPECT_EQ(s->mMoveSpeed, 0.f);
    // The next case builds a slider of its own, and bar then refers to that one. The old slider is
    // switched off so that it takes no part in those frames.
    s->gameObject()->setActive(false);
  }
}

TEST_F(SliderTest, BeforeAnyPageTheFourZonesDecideWhateverThePageCount) {
  // The zones end at 0.13, 0.5 and 0.87, and each limit belongs to the lower zone: 0.13 still
  // gives 0, while 0.131 gives 0.33.
  const float zones[][2] = {{0.f, 0.f},    {0.13f, 0.f},   {0.131f, 0.33f}, {0.5f, 0.33f},
                            {0.501f, 0.66f}, {0.87f, 0.66f}, {0.871f, 1.f},   {1.f, 1.f}};
  for (float pages : {3.f, 5.f}) {
    for (const auto& z : zones) {
      SCOPED_TRACE(::testing::Message() << pages << " pages, released at " << z[0]);
      // 0.3 lies between pages for both counts: between 0 and 0.5 with three pages, between 0.25
      // and 0.5 with five.
      levelSlider* s = make<levelSlider>(pages, 0.3f);  // between pages: never rested on one
      ASSERT_EQ(s->i, -1.f);
      bar->setValueWithoutNotify(z[0]);
      s->OnPointerUp();
      EXPECT_FLOAT_EQ(s->mTargetValue, z[1]);
      s->gameObject()->setActive(false);
    }
  }
}

TEST_F(SliderTest, TargetsPastEitherEndKeepTheBarAtItsEndAndSettlingUntilTheNextTouch) {
  // What a forward drag from the last page (or a backward one from the first) targets.
  for (int page : {3, -1}) {
    SCOPED_TRACE(page);
    levelSlider* s = make<levelSlider>(3);
    restAt(s, page > 0 ? 1.f : 0.f);
    // With three pages one page is half the bar, so page 3 stands at 1.5 and page -1 at -0.5. The
    // bar stops at 1 or 0 and stays half a bar away, so the move cannot end by arriving.
    s->mTargetValue = s->pageValue(page);
    s->mNeedMove = true;
    tw.advance(1.0);
    EXPECT_EQ(bar->value(), page > 0 ? 1.f : 0.f);
    EXPECT_TRUE(s->mNeedMove) << "never within 0.01 of the target";
    s->OnPointerDown();
    EXPECT_FALSE(s->mNeedMove);
    s->gameObject()->setActive(false);
  }
}

TEST_F(SliderTest, PageButtonsOutsideOneToFiveLogAndKeepTheTarget) {
  levelSlider* s = make<levelSlider>(3);
  for (int v : {0, 6, -1}) {
    // All three values are set anew in each round, because the click before has already switched
    // mNeedMove on.
    s->mTargetValue = 0.5f;
    s->mNeedMove = false;
    s->mMoveSpeed = 0.7f;
    s->OnButtonClick(v);
    EXPECT_EQ(s->mTargetValue, 0.5f);
    EXPECT_TRUE(s->mNeedMove);
    EXPECT_EQ(s->mMoveSpeed, 0.7f) << "not reset by a page button";
  }
  EXPECT_TRUE(tw.log().contains("!!!!!"));
  const float targets[] = {0, 0.25f, 0.5f, 0.75f, 1};
  // The target is (v - 1) / 4, whatever acount is: this slider has three pages, yet button 2 still
  // aims at 0.25.
  for (int v = 1; v <= 5; ++v) {
    s->OnButtonClick(v);
    EXPECT_EQ(s->mTargetValue, targets[v - 1]);
  }
}

TEST_F(SliderTest, FourPageControlSnapsByZonesOfTheCurrentPage) {
  struct Case {
    float rest;  // where it rested (sets the page), or -1 for never
    float released;
    float target;
  };
  // A bar that never rested uses the fixed zones. After that each page has a narrow band of its
  // own: from page 1 at 0.33 a release at 0.32 stays, 0.31 goes back to 0 and 0.351 goes on to
  // 0.66. The end pages have a limit on their inner side only.
  const Case cases[] = {
      {-1, 0.13f, 0}, {-1, 0.2f, 0.33f}, {-1, 0.6f, 0.66f}, {-1, 0.9f, 1},
      {0, 0.02f, 0},  {0, 0.03f, 0.33f},
      {0.33f, 0.31f, 0}, {0.33f, 0.32f, 0.33f}, {0.33f, 0.351f, 0.66f},
      {0.66f, 0.649f, 0.33f}, {0.66f, 0.66f, 0.66f}, {0.66f, 0.671f, 1},
      {1, 0.98f, 0.66f}, {1, 0.981f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rest " << c.rest << " released at " << c.released);
    // The start value 0.2 lies on no page, so the rows with a rest of -1 keep i at -1 until the
    // release.
    SliderControl* s = make<SliderControl>(0, 0.2f);
    if (c.rest >= 0) restAt(s, c.rest);
    EXPECT_EQ(s->i, c.rest < 0 ? -1 : c.rest == 0 ? 0 : c.rest < 0.5f ? 1 : c.rest < 0.9f ? 2 : 3);
    bar->setValueWithoutNotify(c.released);
    s->OnPointerUp();
    EXPECT_FLOAT_EQ(s->mTargetValue, c.target);
    s->gameObject()->setActive(false);
  }
}

TEST_F(SliderTest, DraggingTheListPagesThroughTheScrollRect) {
  // A real list: 3 pages of content in a viewport, dragged by a pointer.
  GameObject* view = uiObject("list", {600, 200});
  view->addComponent<Image>()->color = Color{0, 0, 0, 0};
  GameObject* content = uiObject("content", {1800, 200}, view);
  auto* cr = content->getComponent<RectTransform>();
  // Anchor and pivot both sit on the left edge, so the content starts with its first page in view,
  // and the slider finds page 0 there.
  cr->anchorMin = cr->anchorMax = {0, 0.5f};
  cr->pivot = {0, 0.5f};
  bar = uiObject("bar", {600, 10}, view)->addComponent<Scrollbar>();
  auto* rect = view->addComponent<ScrollRect>();
  rect->content = Ref<RectTransform>(cr);
  // The scroll bar is the link between the two: the drag reaches the slider as a bar value, and
  // the slider moves the content by writing the bar.
  rect->horizontalScrollbar = Ref<Scrollbar>(bar);
  auto* s = view->addComponent<levelSlider>();
  s->acount = 3;
  s->m_Scrollbar = Ref<Scrollbar>(bar);
  s->scrollRect = Ref<ScrollRect>(rect);
  tw.step(2);
  ASSERT_EQ(s->i, 0.f);
  const Rect r = view->getComponent<RectTransform>()->windowRect();
  const Vec2 start = r.center();
  tw->input().pointerDown(0, start);
  tw.step(1);
  // The finger moves 20 pixels a frame, so the scroll rectangle sees a drag under way and not one
  // jump at the release.
  for (int k = 1; k <= 5; ++k) {
    tw->input().pointerMove(0, start - Vec2(20.f * k, 0));  // finger to the left: the list moves on
    tw.step(1);
  }
  EXPECT_TRUE(rect->isDragging());
  // The release is where the last move ended, so it adds no distance of its own.
  tw->input().pointerUp(0, start - Vec2(100, 0));
  tw.step(1);
  EXPECT_TRUE(s->mNeedMove);
  // The content is 1200 wider than the view. The drag covers only a small part of that, but more
  // than 0.003 of the bar, so it moves one whole page on.
  EXPECT_FLOAT_EQ(s->mTargetValue, 0.5f);
  tw.advance(1.0);
  EXPECT_EQ(bar->value(), 0.5f);
  EXPECT_EQ(s->i, 1.f);
  EXPECT_NEAR(rect->normalizedPosition(), 0.5f, 1e-4f) << "the content follows the bar";
}

// --- sliderPoint -----------------------------------------------------------------------------

TEST_F(SliderTest, DotsSpanTheRectangleFromMinusHalfToPlusHalfAndTheHighlightGlidesToThePage) {
  levelSlider* s = make<levelSlider>(3);
  GameObject* row = uiObject("dots", {240, 30});
  GameObject* tpl = uiObject("dot", {10, 10}, row);
  tpl->addComponent<Image>()->color = Color{0, 1, 0, 1};
  // The template stays hidden and is only copied. The copies have to be switched on, which the
  // loop below checks.
  tpl->setActive(false);
  auto* dots = row->addComponent<sliderPoint>();
  dots->ls = Ref<levelSlider>(s);
  // The dot count is set apart from the slider's acount and has to match it, or the dots would not
  // stand for its pages.
  dots->account = 3;
  dots->point = Ref<GameObject>(tpl);
  tw.step(1);
  ASSERT_EQ(dots->points.size(), 3u);
  // Dot k stands at (k / 2 - 0.5) * 240, so the outer dots are centred on the edges of the row and
  // not inside them.
  const float xs[] = {-120, 0, 120};
  for (int k = 0; k < 3; ++k) {
    auto* r = dots->points[size_t(k)]->getComponent<RectTransform>();
    EXPECT_FLOAT_EQ(r->anchoredPosition.x, xs[k]);
    // Each dot gets a third of the row, 80, divided by 1.3 to leave a gap: about 61.5 wide. The
    // height comes from the row, not from the template.
    EXPECT_FLOAT_EQ(r->sizeDelta.x, 240.f / 3 / 1.3f);
    EXPECT_FLOAT_EQ(r->sizeDelta.y, 30.f);
    EXPECT_TRUE(dots->points[size_t(k)]->activeSelf());
    EXPECT_EQ(dots->points[size_t(k)]->getComponent<Image>()->color, (Color{0.5f, 0.5f, 0.5f, 1}));
  }
  ASSERT_TRUE(dots->thePoint);
  // The highlight keeps the template's colour, while the plain dots are turned grey.
  EXPECT_EQ(dots->thePoint->getComponent<Image>()->color, (Color{0, 1, 0, 1}));
  auto* hi = dots->thePoint->getComponent<RectTransform>();
  // Made at the template's place (0), it glides towards the dot of page 0.
  EXPECT_LT(hi->anchoredPosition.x, 0.f);
  // One frame covers less than half of the 120 to the first dot, so the highlight glides and does
  // not jump.
  EXPECT_GT(hi->anchoredPosition.x, -60.f);
  // Button 5 aims at the end of the bar, which is page 2 here. The highlight follows the detected
  // page, so the wait has to cover the slide and the glide after it.
  s->OnButtonClick(5);
  tw.advance(1.5);
  EXPECT_EQ(s->i, 2.f);
  EXPECT_NEAR(hi->anchoredPosition.x, 120.f, 0.5f);
}

}  // namespace
}  // namespace heft::game
