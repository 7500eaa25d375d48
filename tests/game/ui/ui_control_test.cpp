// The screen controller: panels shown and hidden with their fades and delays, the settings pause,
// and the tutorial hint loop.

#include <gtest/gtest.h>

#include "engine/tween/tween_module.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/register.h"
#include "game/ui/register_ui.h"
#include "game/ui/ui_control.h"
#include "tests/support/harness.h"

namespace heft::game {
namespace {

// Builds a controller whose panels start as a scene would have them: most are hidden, while the
// skin panel, the two hints and giftpar are visible. Frames are 0.02 s long, so the waits in the
// tests pass a fade or delay by a frame or two.
class UiControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs for every test, but the types belong to the whole process, so the flag lets them
    // be registered only once.
    static bool registered = false;
    if (!registered) {
      registerUiTypes();
      registerGameUiTypes();
      registered = true;
    }
    TweenModule::of(tw.world());
    ui = tw->createObject("GameManager")->addComponent<uiControl>();
    auto panel = [&](const char* name, bool active) {
      GameObject* g = tw->createObject(name);
      g->addComponent<CanvasGroup>()->alpha = active ? 1.f : 0.f;
      g->setActive(active);
      return Ref<GameObject>(g);
    };
    ui->startInterface = panel("start", false);
    ui->skin = panel("skin", true);
    ui->setting1 = panel("setting1", false);
    ui->dead = panel("dead", false);
    ui->buyrevivep = panel("buy", false);
    ui->teach = panel("teach", false);
    ui->teachL = panel("teachL", true);
    ui->teachR = panel("teachR", true);
    ui->giftpar = panel("giftpar", true);
    ui->setcamera = panel("setcamera", false);
    ui->setting2 = panel("setting2", false);
    // One frame lets the controller start with its panels already assigned.
    tw.step();
  }
  float alpha(const Ref<GameObject>& g) { return g->getComponent<CanvasGroup>()->alpha; }

  testing::TestWorld tw{0.02f};
  uiControl* ui = nullptr;
};

TEST_F(UiControlTest, ShowActivatesNextFrameAndFadesHideWaitsFourTenths) {
  ui->startin();
  EXPECT_FALSE(ui->startInterface->activeSelf());
  tw.step();
  EXPECT_TRUE(ui->startInterface->activeSelf());
  tw.advance(0.3);
  EXPECT_NEAR(alpha(ui->startInterface), 1.f, 1e-4f);

  ui->startout();
  // The fade ends at 0.3 s and the hiding follows at 0.4 s. This stops at 0.32 s, between the two,
  // and the next 0.1 s passes the second mark.
  tw.advance(0.32);
  EXPECT_NEAR(alpha(ui->startInterface), 0.f, 1e-4f);
  EXPECT_TRUE(ui->startInterface->activeSelf()) << "kept on until 0.4 s so the fade is seen";
  tw.advance(0.1);
  EXPECT_FALSE(ui->startInterface->activeSelf());
}

TEST_F(UiControlTest, SkinOutHidesOnTheNextFrame) {
  ui->skinout();
  EXPECT_TRUE(ui->skin->activeSelf());
  tw.step();
  EXPECT_FALSE(ui->skin->activeSelf());
}

TEST_F(UiControlTest, SettingsFreezeTheGameAndFadeOnRealTime) {
  // A scale other than 1 shows that the freeze sets 0 and that closing does not bring 0.5 back.
  tw->time().timeScale = 0.5f;
  ui->setin();
  EXPECT_TRUE(ui->setting1->activeSelf());
  EXPECT_EQ(tw->time().timeScale, 0.f);
  EXPECT_FALSE(ui->giftpar->activeSelf());
  EXPECT_TRUE(tw.log().contains("setin"));
  tw.advance(0.32);
  EXPECT_NEAR(alpha(ui->setting1), 1.f, 1e-4f) << "the fade runs while the game is frozen";

  ui->startin();  // a scaled fade waits while frozen
  // Half a second is longer than the fade, yet the opacity stays at 0 because scaled time does not
  // move.
  tw.advance(0.5);
  EXPECT_NEAR(alpha(ui->startInterface), 0.f, 1e-4f);

  ui->setout();
  EXPECT_EQ(tw->time().timeScale, 1.f) << "exactly 1, whatever it was before";
  EXPECT_TRUE(ui->giftpar->activeSelf());
  tw.advance(0.45);
  EXPECT_FALSE(ui->setting1->activeSelf());
  // Once the scale is 1 again, the waiting start panel finishes its fade within the same 0.45 s
  // that hides the settings.
  EXPECT_NEAR(alpha(ui->startInterface), 1.f, 1e-4f);
}

TEST_F(UiControlTest, SecondSettingsPanelSwitchesItsCamera) {
  ui->set2in();
  EXPECT_TRUE(ui->setcamera->activeSelf());
  ui->set2out();
  EXPECT_FALSE(ui->setcamera->activeSelf());
  EXPECT_EQ(tw->time().timeScale, 1.f);
}

TEST_F(UiControlTest, DeathPanelFadesInWhileFrozen) {
  // With scaled time stopped, the death panel can fade in only if its fade runs on real time.
  tw->time().timeScale = 0;
  ui->deadin();
  tw.advance(0.35);
  EXPECT_TRUE(ui->dead->activeSelf());
  EXPECT_NEAR(alpha(ui->dead), 1.f, 1e-4f);
}

TEST_F(UiControlTest, BuyPanelIsVisibleAgainTheSecondTimeItOpens) {
  ui->buyrein();
  tw.step();
  ui->buyreout();
  tw.advance(0.5);
  EXPECT_FALSE(ui->buyrevivep->activeSelf());
  // Closing leaves the opacity at 0. Opening must put it back to 1, or the panel would be active
  // but invisible; it is fully visible after one frame, so there is no fade in.
  EXPECT_NEAR(alpha(ui->buyrevivep), 0.f, 1e-4f);
  ui->buyrein();
  tw.step();
  EXPECT_TRUE(ui->buyrevivep->activeSelf());
  EXPECT_NEAR(alpha(ui->buyrevivep), 1.f, 1e-4f);
}

TEST_F(UiControlTest, HintsAlternateAndTheLoopEndsWithinThreeSecondsOfTeachOut) {
  ui->teachin();
  EXPECT_TRUE(ui->teach->activeSelf());
  // Both hints start opaque. By 0.4 s the left one stands alone, and by 1.9 s they have changed
  // places.
  tw.advance(0.4);
  EXPECT_NEAR(alpha(ui->teachL), 1.f, 1e-4f);
  EXPECT_NEAR(alpha(ui->teachR), 0.f, 1e-4f);
  tw.advance(1.5);
  EXPECT_NEAR(alpha(ui->teachL), 0.f, 1e-4f);
  EXPECT_NEAR(alpha(ui->teachR), 1.f, 1e-4f);
  ui->teachout();
  // The loop is not cut off when the tutorial closes: it stops by itself within 3 seconds. A
  // further 3 seconds must then leave both opacities exactly unchanged.
  tw.advance(3.0);
  EXPECT_EQ(tw->routineCount(), 0u) << "the hint loop has ended";
  float l = alpha(ui->teachL), r = alpha(ui->teachR);
  tw.advance(3.0);
  EXPECT_EQ(alpha(ui->teachL), l) << "the hints keep their last opacity";
  EXPECT_EQ(alpha(ui->teachR), r);
}

}  // namespace
}  // namespace heft::game
