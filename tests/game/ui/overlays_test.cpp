// Overlays and the launch sequence.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/tween/tween_module.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/launch.h"
#include "game/flow/register_flow.h"
#include "game/ui/overlays.h"
#include "game/ui/register_ui.h"
#include "tests/support/harness.h"

namespace heft::game {
namespace {

// Builds a panel whose opacity matches its active state, so that a fade in starts from 0 and a
// fade out from 1.
Ref<GameObject> panel(testing::TestWorld& tw, const char* name, bool active) {
  GameObject* g = tw->createObject(name);
  g->addComponent<CanvasGroup>()->alpha = active ? 1.f : 0.f;
  g->addComponent<RectTransform>();
  g->setActive(active);
  return Ref<GameObject>(g);
}

TEST(Overlays, TutorialCatchesTouchesAfterItsFadeAndLetsThemPassAfterLeaving) {
  registerGameUiTypes();
  testing::TestWorld tw{0.02f};
  auto* s = tw->createObject("GameManager")->addComponent<specialUI>();
  s->teach = panel(tw, "teach", false);
  s->teachL = panel(tw, "L", true);
  s->teachR = panel(tw, "R", true);
  s->teach->getComponent<CanvasGroup>()->blocksPointer = false;
  s->teachin();
  EXPECT_TRUE(s->teach->activeSelf());
  // The fade takes 0.3 s. After 0.2 s touches still pass through; after 0.35 s the panel is opaque
  // and catches them. Leaving is checked at the same two moments.
  tw.advance(0.2);
  EXPECT_FALSE(s->teach->getComponent<CanvasGroup>()->blocksPointer);
  tw.advance(0.15);
  EXPECT_TRUE(s->teach->getComponent<CanvasGroup>()->blocksPointer);
  EXPECT_NEAR(s->teach->getComponent<CanvasGroup>()->alpha, 1.f, 1e-4f);
  s->teachout();
  tw.advance(0.2);
  EXPECT_TRUE(s->teach->getComponent<CanvasGroup>()->blocksPointer) << "catches touches for 0.3 s more";
  tw.advance(0.15);
  EXPECT_FALSE(s->teach->getComponent<CanvasGroup>()->blocksPointer);
  EXPECT_TRUE(s->teach->activeSelf()) << "never deactivated here";
}

TEST(Overlays, SettingsFromPlayRestoreTimeScaleAndDeathPanelHidesAtOnce) {
  testing::TestWorld tw;
  auto* s = tw->createObject("GameManager")->addComponent<specialUI>();
  s->set1 = panel(tw, "set1", false);
  s->dead = panel(tw, "dead", false);
  // An odd time scale shows that closing the settings sets it to 1 rather than back to its earlier
  // value.
  tw->time().timeScale = 0.3f;
  s->set1in();
  EXPECT_TRUE(s->set1->activeSelf());
  s->set1out();
  EXPECT_EQ(tw->time().timeScale, 1.f);
  // No time passes between the call and this check, so the panel is hidden at once, without a
  // fade.
  EXPECT_FALSE(s->set1->activeSelf());
  s->deadin();
  EXPECT_TRUE(s->dead->activeSelf());
  s->deadout();
  EXPECT_FALSE(s->dead->activeSelf());
}

TEST(Overlays, InPlayInterfaceStaysForItsFadeThenGoes) {
  testing::TestWorld tw{0.02f};
  Ref<GameObject> pi = panel(tw, "playinterface", true);
  auto* gi = pi->addComponent<gameInterface>();
  gi->interfaceOut();
  tw.advance(0.2);
  EXPECT_TRUE(pi->activeSelf());
  // 0.2 s and then 0.12 s pass the 0.3 s fade by about one frame. The object must stay active
  // until then, or the fade would be cut off.
  tw.advance(0.12);
  EXPECT_FALSE(pi->activeSelf());
  gi->interfaceIn();
  EXPECT_TRUE(pi->activeSelf());
  // Coming back is immediate: the opacity must be set to 1 again, since the fade out left it at 0.
  EXPECT_EQ(pi->getComponent<CanvasGroup>()->alpha, 1.f);
}

TEST(Overlays, StartMenuSlidesAsideForTheLevelList) {
  testing::TestWorld tw{0.02f};
  auto* su = tw->createObject("ui")->addComponent<startUI>();
  su->start = panel(tw, "start", true);
  su->level = panel(tw, "level", true);
  // The level list waits 2000 units below the screen centre. Both panels move up by 2000, so the
  // start menu ends at 2000 and the list at 0, while their opacities cross over.
  su->level->getComponent<RectTransform>()->anchoredPosition = {0, -2000};
  su->levelIn();
  tw.advance(0.22);
  EXPECT_NEAR(su->start->getComponent<RectTransform>()->anchoredPosition.y, 2000.f, 1e-2f);
  EXPECT_NEAR(su->level->getComponent<RectTransform>()->anchoredPosition.y, 0.f, 1e-2f);
  EXPECT_NEAR(su->start->getComponent<CanvasGroup>()->alpha, 0.f, 1e-4f);
  EXPECT_NEAR(su->level->getComponent<CanvasGroup>()->alpha, 1.f, 1e-4f);
}

// A source of two scenes held in memory, so the launch tests need no scene files. Scene 1 gets one
// object and scene 0 stays empty.
class TwoScenes : public SceneSource {
 public:
  int sceneCount() const override { return 2; }
  std::string sceneName(int i) const override { return i == 0 ? "launch" : "game"; }
  // There is nothing to read in advance, so a dummy value stands for the prepared data; build
  // ignores it.
  std::shared_ptr<void> prepare(int, std::string&) override { return std::make_shared<int>(0); }
  bool build(World& w, Scene& into, const std::shared_ptr<void>&, std::string&) override {
    if (into.buildIndex() == 1) w.createObjectIn(into, "GameManager");
    return true;
  }
};

TEST(Launch, TimedHandOverLoadsTheGameSceneAfterTwoSeconds) {
  registerFlowTypes();
  testing::TestWorld tw{0.1f};
  tw->setSceneSource(std::make_unique<TwoScenes>());
  GameObject* logo = tw->createObject("logo");
  logo->setActive(false);
  auto* l = tw->createObject("launch")->addComponent<LaunchLogic>();
  l->_logo = Ref<GameObject>(logo);
  tw.step();
  EXPECT_TRUE(logo->activeSelf());
  // One step of 0.1 s and then 1.8 s make 1.9 s, just short of the two-second hand-over. The
  // active scene still has index -1, as it did not come from the source.
  tw.advance(1.8);
  EXPECT_EQ(tw->activeScene().buildIndex(), -1);
  // The load runs in the background: give it real time, frame by frame (bounded).
  for (int i = 0; i < 2000 && tw->activeScene().buildIndex() != 1; ++i) {
    tw.step();
    // Test time runs faster than real time, so the short sleep gives the background load a chance
    // to finish. The loop is capped so that a load that never ends fails the check instead of
    // hanging.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(tw->activeScene().buildIndex(), 1);
}

TEST(Launch, LogoAnimationEndLoadsAtOnceOrWaitsForTheNotice) {
  testing::TestWorld tw;
  tw->setSceneSource(std::make_unique<TwoScenes>());
  GameObject* notice = tw->createObject("notice");
  notice->setActive(false);
  auto* ls = tw->createObject("loader")->addComponent<LoadScene>();
  // With the notice switched on, the end of the logo animation only shows the notice. The load
  // starts when LoadMenuScene is called, and here it is done within one step.
  ls->showHealthGame = true;
  ls->healthGame = Ref<GameObject>(notice);
  ls->OnLogoAnimCompleted();
  tw.step(3);
  EXPECT_TRUE(notice->activeSelf());
  EXPECT_EQ(tw->activeScene().buildIndex(), -1) << "nothing loads until the notice is left";
  ls->LoadMenuScene();
  tw.step();
  EXPECT_EQ(tw->activeScene().buildIndex(), 1);
}

}  // namespace
}  // namespace heft::game
