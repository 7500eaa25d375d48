// Small interface effects: the sliding level strip, the frame-rate setting and meter.

#include <gtest/gtest.h>

#include "engine/io/settings_store.h"
#include "engine/platform/platform.h"
#include "engine/render/render_module.h"
#include "engine/ui/text.h"
#include "game/menu/interface_effects.h"
#include "tests/game/menu/menu_fixture.h"

namespace heft::game {
namespace {

using InterfaceEffects = MenuFixture;

TEST_F(InterfaceEffects, StripSlidesUpFromRestAndBackWhenPressedAgainOrMidway) {
  GameObject* strip = uiObject("strip", {1000, 200});
  auto* r = strip->getComponent<RectTransform>();
  r->anchoredPosition.y = 500;
  auto* m = tw->createObject("toggle")->addComponent<uiMove>();
  m->lv = Ref<GameObject>(strip);
  m->lvInOut();
  tw.advance(0.05);
  const float early = r->anchoredPosition.y;
  EXPECT_GT(early, 500.f);
  // The bound is a third of the way, 595, after a quarter of the 0.2 seconds. Even motion would
  // already stand near 571, and an in-cubic start is far below that.
  EXPECT_LT(early, 500.f + (785.f - 500.f) / 3) << "in-cubic: slow at first";
  tw.advance(0.15);
  EXPECT_FLOAT_EQ(r->anchoredPosition.y, 785.f);
  m->lvInOut();
  tw.advance(0.2);
  EXPECT_FLOAT_EQ(r->anchoredPosition.y, 500.f);
  // Pressed again while the strip is on its way up: it heads back to 500.
  m->lvInOut();
  tw.advance(0.1);
  ASSERT_GT(r->anchoredPosition.y, 500.f);
  // This press comes halfway up. The downward move has to replace the upward one, because two
  // moves writing the same position could leave the strip at 785.
  m->lvInOut();
  tw.advance(0.3);
  EXPECT_FLOAT_EQ(r->anchoredPosition.y, 500.f);
}

TEST_F(InterfaceEffects, ChangeFpsAsksForSixtyFrames) {
  // The rate is set to 0 first, so the 60 read below can come only from the component.
  Platform::of(tw.world()).setTargetFrameRate(0);
  tw->createObject("fps")->addComponent<changeFps>();
  tw.step(1);
  EXPECT_EQ(Platform::of(tw.world()).targetFrameRate(), 60);
}

TEST_F(InterfaceEffects, MeterMeasuresOverWindowsOfMoreThanTwoSecondsAndShowsBehindTheSwitch) {
  tw.setFrameSeconds(0.025f);
  GameObject* meter = uiObject("fpsMeter", {300, 60});
  GameObject* value = uiObject("value", {300, 60}, meter);
  Text* text = value->addComponent<Text>();
  GameObject* mark = uiObject("on", {160, 80});
  auto* f = meter->addComponent<showFps>();
  f->label = Ref<Text>(text);
  f->onMark = Ref<GameObject>(mark);
  tw.step(1);
  EXPECT_FALSE(value->activeSelf()) << "hidden until switched on";
  EXPECT_FALSE(mark->activeSelf());
  // With the first frame this makes 1.925 seconds, just short of the two seconds that a window
  // must exceed.
  tw.advance(1.9);
  EXPECT_EQ(f->m_FPS, 0.f) << "no window has ended yet";
  tw.advance(0.3);
  // Frames of 0.025 seconds are 40 per second. The window ends at about 2.025 seconds, and of the
  // 2.225 run so far roughly 0.2 belong to the next one.
  EXPECT_NEAR(f->m_FPS, 40.f, 0.01f);
  EXPECT_LT(f->timePassed, 0.3f) << "a new window started";
  f->switchShown();
  EXPECT_TRUE(value->activeSelf());
  EXPECT_TRUE(mark->activeSelf());
  EXPECT_EQ(text->text, "40 FPS");
  EXPECT_EQ(SettingsStore::of(tw.world()).getInt("showfps", -1), 1);
  // Half the frame rate shows once a whole window ran at it.
  tw.setFrameSeconds(0.05f);
  // The window already running mixes both frame rates. It ends after about 1.85 seconds, and the
  // first whole window at 0.05 seconds a frame takes about 2.05 more, so 4.5 seconds cover both.
  tw.advance(4.5);
  EXPECT_EQ(text->text, "20 FPS");
  f->switchShown();
  EXPECT_FALSE(value->activeSelf());
  EXPECT_EQ(SettingsStore::of(tw.world()).getInt("showfps", -1), 0);
}

TEST_F(InterfaceEffects, MeterStartsShownWhenSwitchedOnEarlierOrRunWithStats) {
  for (const char* how : {"setting", "stats", "neither"}) {
    SCOPED_TRACE(how);
    // Each case gets its own world, so neither the stored setting nor the visible statistics carry
    // over to the next.
    testing::TestWorld world;
    SettingsStore::of(world.world()).setInt("showfps", std::string(how) == "setting" ? 1 : 0);
    if (std::string(how) == "stats") RenderModule::of(world.world()).setStatsVisible(true);
    GameObject* meter = world->createObject("fpsMeter");
    GameObject* value = world->createObject("value", meter);
    // The value starts hidden, so in the first two cases the meter has to switch it on. onMark
    // stays empty here, and the start must cope with that.
    value->setActive(false);
    auto* f = meter->addComponent<showFps>();
    f->label = Ref<Text>(value->addComponent<Text>());
    world.step(1);
    EXPECT_EQ(value->activeSelf(), std::string(how) != "neither");
    if (value->activeSelf()) {
      // After one frame no window has ended, so there is no rate to show and dashes take its
      // place.
      EXPECT_EQ(value->getComponent<Text>()->text, "-- FPS");
    }
    // --stats shows the meter without changing the player's choice.
    EXPECT_EQ(SettingsStore::of(world.world()).getInt("showfps", -1), std::string(how) == "setting" ? 1 : 0);
  }
}

}  // namespace
}  // namespace heft::game
