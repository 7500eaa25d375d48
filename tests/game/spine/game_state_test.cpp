// The game state controller: language at creation, the back key's walk and the double press to
// quit, restarts and their interstitial pacing, replaying a passed level, missing level templates.

#include "engine/platform/localization.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ad_manager.h"
#include "game/flow/game_state_manager.h"
#include "engine/assets/reflect.h"
#include "tests/game/spine/spine_fixture.h"

namespace heft::game {
namespace {

/// Counts calls of its methods (a stand-in for the buttons' targets and the ad flow).
class Tally : public Behaviour {
 public:
  int clicks = 0;
  void click() { ++clicks; }
};

class GameState : public SpineFixture {
 protected:
  void SetUp() override {
    SpineFixture::SetUp();
    // Set-up runs for each test while type registration lasts for the whole process, so Tally is
    // registered just once.
    static bool done = false;
    if (!done) {
      // Buttons reach their target by method name, so click must be registered before a press can
      // count.
      TypeBuilder<Tally>("Tally").method("click", &Tally::click);
      done = true;
    }
    std::string err;
    // Each template is a single named object, and the name is how the tests tell which level was
    // built.
    ASSERT_TRUE(Assets::of(tw.world()).addTemplateFromText("levels/level0", R"({"object": {"name": "level0"}})", err));
    ASSERT_TRUE(Assets::of(tw.world()).addTemplateFromText("levels/level1", R"({"object": {"name": "level1"}})", err));
  }

  gameStateManager* makeController(const std::string& deviceLanguage = "English") {
    // The controller picks the language while it is being created, so the device language has to
    // be set before the component is added.
    Platform::of(tw.world()).setLanguageOverride(deviceLanguage);
    auto* g = manager->addComponent<gameStateManager>();
    g->nsm = Ref<newSaveManager>(nsm);
    g->sm = Ref<swordManager>(sm);
    // The position in this list is the level number, so levels 0 and 1 exist here and a higher
    // number has no template.
    g->levelPrefeb = {TemplateRef{"levels/level0"}, TemplateRef{"levels/level1"}};
    return g;
  }

  // "game/uiCanvas" with a "play" control (the main menu), and buttons wired to a tally.
  GameObject* makeCanvas() {
    GameObject* game = tw->createObject("game");
    GameObject* canvas = tw->createObject("uiCanvas", game);
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>();
    // Must be set before the first button is made, as button() wires to this tally when it is
    // given no other.
    tally = canvas->addComponent<Tally>();
    button(canvas, "play");
    return canvas;
  }
  // Without a counter the press goes to the shared tally, so makeCanvas has to have run before;
  // otherwise the pointer is null.
  GameObject* button(GameObject* parent, const char* name, Tally* counter = nullptr) {
    GameObject* b = tw->createObject(name, parent);
    b->addComponent<RectTransform>();
    b->addComponent<Button>()->onClick.add(counter ? *counter : *tally, "click");
    return b;
  }
  GameObject* panel(GameObject* parent, const char* name) {
    GameObject* p = tw->createObject(name, parent);
    p->addComponent<RectTransform>();
    return p;
  }
  void backKey() { tw.tap(Key::Escape); }

  Tally* tally = nullptr;
};

TEST_F(GameState, LanguageFollowsTheDeviceChineseVariantsGiveChinese) {
  for (auto [device, want] : {std::pair{"ChineseTraditional", "Chinese"}, {"ChineseSimplified", "Chinese"},
                              {"Japanese", "English"}, {"English", "English"}, {"Unknown", "English"}}) {
    Platform::of(tw.world()).setLanguageOverride(device);
    // Each pass adds another controller, which sets the language anew. Japanese comes after two
    // Chinese cases, so English there shows that the old choice is overwritten and not just left
    // alone.
    manager->addComponent<gameStateManager>();
    EXPECT_EQ(Localization::of(tw.world()).currentLanguage(), want) << device;
  }
}

TEST_F(GameState, OpeningBuildsTheLevelAndHoversTheWeaponOverThePoint) {
  gameStateManager* g = makeController();
  tw.step();
  ASSERT_TRUE(g->playingLevel);
  EXPECT_EQ(g->playingLevel->name(), "level0");
  ASSERT_TRUE(sm->playingsword);
  EXPECT_TRUE(sm->moving);
  EXPECT_FALSE(sm->playing);
  EXPECT_EQ(tw->time().timeScale, 1.f);
}

TEST_F(GameState, BackKeyInTheMainMenuToastsThenQuitsOnASecondPressWithinTwoSeconds) {
  makeCanvas();
  makeController();
  tw.step();
  std::vector<std::string> toasts;
  Platform::of(tw.world()).setToastPresenter([&](const std::string& s) { toasts.push_back(s); });
  backKey();
  EXPECT_EQ(toasts, (std::vector<std::string>{"Click again to Exit"}));
  EXPECT_TRUE(tw.log().contains("otherUIPanelExist=False isMainMenu=True"));
  // The presses fall at about 0, 2.1 and 3.1 s. The second is too late to follow the first, so it
  // shows the toast again and starts a new wait, and the third comes 1 s into that wait and quits.
  tw.advance(2.1);
  backKey();
  EXPECT_EQ(toasts.size(), 2u) << "after 2 s the first press counts again";
  EXPECT_FALSE(tw->quitRequested());
  tw.advance(1.0);
  backKey();
  EXPECT_TRUE(tw->quitRequested());
}

TEST_F(GameState, ToastIsChineseWhenTheLanguageIs) {
  makeCanvas();
  makeController("ChineseSimplified");
  tw.step();
  std::vector<std::string> toasts;
  Platform::of(tw.world()).setToastPresenter([&](const std::string& s) { toasts.push_back(s); });
  backKey();
  EXPECT_EQ(toasts, (std::vector<std::string>{"再按一次返回键退出程序"}));
}

TEST_F(GameState, OnlyTheTopmostOpenBackButtonIsPressedAndItIsNoMainMenuPress) {
  GameObject* canvas = makeCanvas();
  button(panel(canvas, "skinPanel"), "backSkin");
  GameObject* level = panel(canvas, "levelPanel");
  // The panel drawn last (over the others) counts its own presses.
  Tally* top = level->addComponent<Tally>();
  // The back buttons in this test are written backSkin, BACKlevel and back3, so the search by name
  // must not depend on case.
  button(level, "BACKlevel", top);
  GameObject* closed = panel(canvas, "closedPanel");
  button(closed, "back3");
  // As the last sibling this panel would be on top if it were open. Being inactive, it must be
  // passed over.
  closed->setActive(false);
  makeController();
  tw.step();
  backKey();
  EXPECT_EQ(top->clicks, 1) << "the panel on top";
  EXPECT_EQ(tally->clicks, 0) << "the panel under it waits for the next press";
  EXPECT_TRUE(tw.log().contains("otherUIPanelExist=True isMainMenu=False"));
  // The click only counts and closes nothing, so the panel is still open. Two quick presses here
  // must not be taken for the double press that quits.
  backKey();
  EXPECT_FALSE(tw->quitRequested());
}

TEST_F(GameState, DrawOrderPutsLaterSiblingsAndDescendantsOnTop) {
  GameObject* canvas = makeCanvas();
  GameObject* a = panel(canvas, "a");
  GameObject* aChild = panel(a, "inner");
  GameObject* b = panel(canvas, "b");
  struct Case {
    GameObject *over, *under;
  };
  // Draw order is that of a walk through the tree, parent before children and siblings in turn: a,
  // inner, b. So b covers inner although inner is nested deeper. Both directions are checked,
  // because exactly one of two objects may be on top.
  for (const Case& c : {Case{b, a}, Case{b, aChild}, Case{aChild, a}}) {
    EXPECT_TRUE(gameStateManager::drawnAfter(*c.over, *c.under)) << c.over->name() << " over " << c.under->name();
    EXPECT_FALSE(gameStateManager::drawnAfter(*c.under, *c.over)) << c.under->name() << " under " << c.over->name();
  }
}

TEST_F(GameState, DeathPanelHomeIsPressedByTheBackKeyAndNothingQuits) {
  GameObject* canvas = makeCanvas();
  GameObject* old = panel(canvas, "playuiold");
  button(panel(panel(old, "dead"), "box"), "HOME");  // as the scene lays panels out
  makeController();
  tw.step();
  backKey();
  // The second press follows at once, well within the 2 s that would quit from the bare main menu.
  // Both have to go to HOME instead.
  backKey();
  EXPECT_EQ(tally->clicks, 2);
  EXPECT_FALSE(tw->quitRequested());
}

TEST_F(GameState, WhilePlayingTheBackKeyHidesTeachAndPressesSettingsHome) {
  GameObject* canvas = makeCanvas();
  canvas->findChild("play")->setActive(false);  // in play the menu's play control is gone
  GameObject* teach = panel(canvas, "teach");
  button(panel(panel(canvas, "setting2"), "box"), "home");  // as the scene lays panels out
  makeController();
  tw.step();
  backKey();
  // A single press does both jobs: it hides the teach panel and also presses the home button in
  // the settings.
  EXPECT_FALSE(teach->activeSelf());
  EXPECT_EQ(tally->clicks, 1);
}

TEST_F(GameState, EveryThirdRestartAsksForAnInterstitial) {
  // The counter is static and keeps its value from one test to the next, so without this reset the
  // asking could fall on other restarts than 3, 6 and 9.
  gameStateManager::againCounter() = 0;
  gameStateManager* g = makeController();
  g->ads = Ref<ADmanager>(manager->addComponent<ADmanager>());
  tw.step();
  std::vector<int> asked;
  for (int i = 1; i <= 9; ++i) {
    // The log keeps growing, so a request made by this restart shows only as a rise over the count
    // taken before it.
    int before = tw.log().count("qorv:ADmanager ShowIntersAd");
    g->tryAgain();
    tw.step();
    if (tw.log().count("qorv:ADmanager ShowIntersAd") > before) asked.push_back(i);
  }
  EXPECT_EQ(asked, (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(tw->time().timeScale, 1.f);
}

TEST_F(GameState, ReplayingAPassedLevelAndLevelZeroStaysZero) {
  gameStateManager* g = makeController();
  tw.step();
  nsm->changeLevel(1);
  // Replaying goes back one level before it rebuilds: 1 becomes 0. The second call below starts
  // from 0 and has to stay there.
  g->tryagainpass();
  tw.step();
  EXPECT_EQ(nsm->nowsave.nowlevel, 0);
  EXPECT_EQ(g->playingLevel->name(), "level0");
  g->tryagainpass();
  tw.step();
  EXPECT_EQ(nsm->nowsave.nowlevel, 0) << "there is no level -1";
}

TEST_F(GameState, ASavedLevelWithoutTemplateBuildsTheLastOneAndSaysSo) {
  gameStateManager* g = makeController();
  tw.step();
  // With templates for 0 and 1 only, number 5 is past the end of the list and falls back to the
  // last entry, 1.
  nsm->changeLevel(5);
  g->tryAgain();
  tw.step();
  ASSERT_TRUE(g->playingLevel);
  EXPECT_EQ(g->playingLevel->name(), "level1");
  EXPECT_TRUE(tw.log().contains("level 5 has no template; building level 1"));
}

TEST_F(GameState, RevivalRebuildsTheLevelAfterFourHundredths) {
  gameStateManager* g = makeController();
  tw.step();
  g->reloadLevelrevive();
  tw.step();
  // The old level must be gone before the new one is built, so there is a short gap with no level
  // at all.
  EXPECT_FALSE(g->playingLevel);
  tw.step(2);
  ASSERT_TRUE(g->playingLevel);
  int levels = 0;
  // Counts the objects by name, because the controller's reference would look right even if the
  // old level were still standing beside the new one.
  tw->forEachObject([&](GameObject& o) { levels += o.name() == "level0"; }, false);
  EXPECT_EQ(levels, 1);
}

}  // namespace
}  // namespace heft::game
