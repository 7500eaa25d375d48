// The shipped game scene's screens as a player walks them: every panel can be left, the back key
// reaches the controls the scene really has, play panels close when play is left, the menu's
// counters come back, a flying weapon takes nothing and a passed level no longer kills.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "app/script.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/io/storage.h"
#include "engine/platform/platform.h"
#include "engine/render/follow_rig.h"
#include "engine/render/particle_emitter.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/landing_dust.h"
#include "game/feedback/price_refusal.h"
#include "game/ui/audio_music.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_module.h"
#include "game/checkpoints/buy_revive_point.h"
#include "game/checkpoints/death_revival.h"
#include "game/flow/game_state_manager.h"
#include "game/save/new_save_manager.h"
#include "game/sword/sword_manager.h"
#include "tests/app/shipped_scene.h"
#include "tests/support/harness.h"

namespace heft::game {
namespace {
namespace fs = std::filesystem;

// Every panel path in these tests is this prefix plus the panel's path below the canvas; the slash
// is already included.
const std::string UI = "game/uiCanvas/";

// Fixture that plays the shipped scene as a user would. SetUp opens it, routes toasts into a list
// and finds the managers; a test then presses controls with click and escape, lets time pass with
// tw.advance or tw.step, and reads the outcome through shown, alpha, the time scale and
// nsm->nowsave. The waits matter: panels open and close over time, so a check made right after a
// press sees the old state.
class Screens : public test::ShippedSceneTest {
 public:
  // A fatal assert in the base SetUp only leaves that function, so the failure has to be checked
  // here before the world is used. The toast presenter goes in before the first frames run, so a
  // toast shown during them is recorded too.
  void SetUp() override {
    ShippedSceneTest::SetUp();
    if (HasFatalFailure()) return;
    Platform::of(tw.world()).setToastPresenter([this](const std::string& s) { toasts.push_back(s); });
    tw.step(2);
    gsm = manager<gameStateManager>();
    sm = manager<swordManager>();
    nsm = manager<newSaveManager>();
    ASSERT_TRUE(gsm && sm && nsm);
  }
  // A path that finds no object counts as not shown, the same as an inactive one. Parents count as
  // well: an active panel under a switched-off parent is not shown. Transparency is not looked at;
  // alpha covers that.
  bool shown(const std::string& path) {
    GameObject* g = at(path);
    return g && g->activeInHierarchy();
  }
  /// A finger on the control: only a drawn, pressable button takes it.
  void click(const std::string& path) {
    // The fatal asserts here leave only this helper. The calling test carries on after a failed
    // click, with the failure recorded.
    GameObject* g = at(path);
    ASSERT_TRUE(g);
    ASSERT_TRUE(g->activeInHierarchy()) << path << " is not on screen";
    auto* b = g->getComponent<Button>();
    ASSERT_TRUE(b) << path;
    b->fireClick();
  }
  void escape() { tw.tap(Key::Escape); }
  // Gives -1 when the object or its CanvasGroup is missing, so the comparison with a full alpha of
  // 1 fails instead of crashing.
  float alpha(const std::string& path) {
    GameObject* g = at(path);
    auto* group = g ? g->getComponent<CanvasGroup>() : nullptr;
    return group ? group->alpha : -1.f;
  }
  // Leaves the main menu for a running level. The 1.5 s let the weapon reach its start; until
  // sm->playing is set, coins and the flag are not taken, so tests that need them begin here.
  void play() {
    click(UI + "startInterface/play");
    tw.advance(1.5);
    ASSERT_TRUE(sm->playing);
  }
  /// The first object in the level copy in play carrying a component of the type.
  GameObject* inLevel(const char* type) {
    // The walk visits the whole tree, and the !found guard keeps the first match. With no level
    // copy or no match the failure is recorded but the test goes on, so null can come back to the
    // caller.
    GameObject* found = nullptr;
    if (GameObject* level = gsm->playingLevel.get())
      level->forEachInTree([&](GameObject& g) {
        if (!found && g.getComponent(type)) found = &g;
      });
    if (!found) ADD_FAILURE() << "no " << type << " in the level";
    return found;
  }
  /// Puts the weapon at `where` and lets a few physics steps run.
  void putWeapon(const Vec3& where) {
    // Only the position is set here. The landing check needs a drop from rest, so it moves the
    // weapon itself and clears the velocity too.
    ASSERT_TRUE(sm->playingsword);
    sm->playingsword->transform()->setPosition(where);
    tw.step(6);
  }
  // Touches the flag one unit above its origin. The pass has to register within the six steps of
  // putWeapon, since it is asserted straight afterwards.
  void passLevel() {
    GameObject* flag = inLevel("flagString");
    ASSERT_TRUE(flag);
    putWeapon(flag->transform()->position() + Vec3(0, 1, 0));
    ASSERT_TRUE(gsm->levelPassed());
  }

  // Toast texts in the order shown. GoogleTest builds a new fixture for each test, so the list
  // starts empty; the back key tests use its size to count quit questions.
  std::vector<std::string> toasts;
  // Looked up by SetUp once the scene has run two frames; the fixture does not own them.
  gameStateManager* gsm = nullptr;
  swordManager* sm = nullptr;
  newSaveManager* nsm = nullptr;
};

// The captions of the two play pads, both copies ("shadow" under "text"), as drawn.
struct PadCaptions {
  const char* language;
  const char* left;
  const char* right;
};

// Adds a caption check on top of the scene fixture. A test passes the keyboard captions it
// expects, while the gamepad captions are the shared padTexts.
class PadCaptionsTest : public Screens {
 public:
  /// Checks both captions of both pads in each language, with the keyboard and then a pad in use.
  void expectCaptions(const std::vector<PadCaptions>& keys, const std::vector<PadCaptions>& pads) {
    // The keyboard comes round a second time to prove that the captions change back after a pad
    // was used, not only that they change to it. With two languages, two parts and two pads that
    // makes 3 x 2 x 2 x 2 = 24 comparisons.
    for (bool pad : {false, true, false}) {
      tw->input().usePad(pad);
      for (const PadCaptions& c : pad ? pads : keys) {
        Localization::of(tw.world()).setCurrentLanguage(c.language);
        // One frame for the captions to take up the new language and input device before they are
        // read.
        tw.step(1);
        for (const char* part : {"text", "shadow"}) {
          EXPECT_EQ(caption("leftControl", part), c.left) << c.language << " " << part << (pad ? " with a pad" : "");
          EXPECT_EQ(caption("rightControl", part), c.right) << c.language << " " << part << (pad ? " with a pad" : "");
        }
      }
    }
  }
  // A missing object or Text yields a marker string, so the comparison fails with a readable
  // message rather than on a null pointer.
  std::string caption(const std::string& pad, const char* part) {
    GameObject* g = at(UI + "PLAYUI/playui/" + pad + "/hint/" + part);
    Text* t = g ? g->getComponent<Text>() : nullptr;
    return t ? t->text : std::string("(no text)");
  }
  // The same for both tests: renaming the keyboard keys must leave the gamepad captions as they
  // are.
  const std::vector<PadCaptions> padTexts = {{"English", "flip forward (LB)", "turn (RB)"},
                                               {"Chinese", "向前翻转 (LB)", "转向 (RB)"}};
};

TEST_F(PadCaptionsTest, TheDefaultKeysReadAsTheyAlwaysDidAndAPadShowsItsButtons) {
  play();
  expectCaptions({{"English", "flip forward (A)", "turn (D)"}, {"Chinese", "向前翻转 (A)", "转向 (D)"}}, padTexts);
}

// A label renames a key without changing which control it is: Key::A still means the left pad, and
// only "(A)" turns into "(J)". The labels are set before play starts.
TEST_F(PadCaptionsTest, MovedKeysAreNamedInBothLanguages) {
  // As the window names them when the preferences move the keys (keyLeft "J", keyRight "Left").
  tw->input().setKeyLabel(Key::A, "J");
  tw->input().setKeyLabel(Key::D, "Left");
  play();
  expectCaptions({{"English", "flip forward (J)", "turn (Left)"}, {"Chinese", "向前翻转 (J)", "转向 (Left)"}}, padTexts);
}

// The older flow's scene (heft --scene legacy) names the moved keys too; its texts stay English.
TEST(LegacyPadCaptions, NameTheKeysThePlayerChose) {
  // This test does without the fixture and builds its own worlds, so it registers the component
  // types itself before any scene is loaded.
  app::registerAllTypes();
  test::GameDirs dirs;
  struct Case {
    const char* left;
    const char* right;
    const char* language;
    const char* leftText;
    const char* rightText;
  } cases[] = {{"", "", "English", "flip forward (A)", "tilt sideways (D)"},
               {"J", "Left", "English", "flip forward (J)", "tilt sideways (Left)"},
               {"J", "Left", "Chinese", "flip forward (J)", "tilt sideways (Left)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " " + c.language);
    // A new world for each case, so that labels and language from one case cannot carry over into
    // the next.
    heft::testing::TestWorld tw;
    // An empty label, as in the first case, must fall back to the key's default name: the expected
    // text is then "flip forward (A)".
    tw->input().setKeyLabel(Key::A, c.left);
    tw->input().setKeyLabel(Key::D, c.right);
    Localization::of(tw.world()).setCurrentLanguage(c.language);
    // The scene list holds only the legacy scene, which is why index 0 loads it below.
    tw->setSceneSource(std::make_unique<FileSceneSource>(std::vector<std::string>{"legacy"}));
    std::string error;
    ASSERT_TRUE(tw->loadSceneNow(0, &error)) << error;
    tw.step(1);
    for (auto [pad, want] : {std::pair{"leftControl", c.leftText}, std::pair{"rightControl", c.rightText}}) {
      GameObject* g = app::findForScript(tw.world(), std::string("legacyCanvas/play/") + pad + "/hint");
      Text* t = g ? g->getComponent<Text>() : nullptr;
      ASSERT_TRUE(t) << pad;
      EXPECT_EQ(t->text, want);
    }
  }
}

TEST_F(Screens, AboutBackReturnsToAWorkingSettingsPanel) {
  click(UI + "startInterface/settingButton");
  tw.advance(0.5);
  click(UI + "setting2/box/about");
  tw.advance(0.5);
  ASSERT_TRUE(shown(UI + "aboutus"));
  click(UI + "aboutus/box/backAbout");
  // The settings under About hold the time scale at 0, so About has to finish closing without game
  // time moving.
  tw.advance(0.6);
  EXPECT_FALSE(shown(UI + "aboutus")) << "About stays on, unseen, over the settings";
  EXPECT_EQ(tw->time().timeScale, 0.f) << "the settings are still open";
  click(UI + "setting2/box/backSettings");
  tw.advance(0.6);
  EXPECT_FALSE(shown(UI + "setting2"));
  EXPECT_TRUE(shown(UI + "startInterface"));
  EXPECT_EQ(tw->time().timeScale, 1.f);
}

TEST_F(Screens, BackKeyInAboutClosesAboutOnlyThenTheSettings) {
  click(UI + "startInterface/settingButton");
  tw.advance(0.5);
  click(UI + "setting2/box/about");
  tw.advance(0.5);
  ASSERT_TRUE(shown(UI + "aboutus"));
  escape();
  tw.advance(0.6);
  EXPECT_FALSE(shown(UI + "aboutus"));
  EXPECT_TRUE(shown(UI + "setting2")) << "the back key went through About to the settings under it";
  EXPECT_EQ(tw->time().timeScale, 0.f);
  // A press while About is still fading out reaches the settings, not About's Back again.
  click(UI + "setting2/box/about");
  tw.advance(0.5);
  // Two presses one frame apart: the first starts About's closing, the second must already go to
  // the settings. If About took both, setting2 would still be shown afterwards.
  escape();
  tw.step();
  escape();
  tw.advance(0.6);
  EXPECT_FALSE(shown(UI + "aboutus"));
  EXPECT_FALSE(shown(UI + "setting2"));
  EXPECT_TRUE(shown(UI + "startInterface"));
  EXPECT_EQ(tw->time().timeScale, 1.f);
  // A back press that reaches the bare menu shows a toast asking about quitting, so an empty list
  // proves that panels took all the presses.
  EXPECT_TRUE(toasts.empty()) << "no press counted as a quit request";
}

TEST_F(Screens, LosingTheWindowFocusPausesARunAndNothingElse) {
  tw->input().loseFocus();
  tw.step(2);
  EXPECT_FALSE(shown(UI + "setting1")) << "the menu is not paused";
  EXPECT_EQ(tw->time().timeScale, 1.f);
  play();
  // The key is pressed and never released by the test, so finding it up later shows that the focus
  // loss let it go.
  tw->input().pressKey(Key::A);
  tw.step();
  tw->input().loseFocus();
  tw.step(2);
  EXPECT_TRUE(shown(UI + "setting1")) << "the pause panel";
  EXPECT_EQ(tw->time().timeScale, 0.f);
  EXPECT_FALSE(tw->input().key(Key::A)) << "held controls are let go";
  // The focus is lost again while the pause panel is open. A single press on its back button must
  // still be enough to close it and bring the time scale back to 1.
  tw->input().loseFocus();
  tw.step(2);
  click(UI + "setting1/box/backSetting1");
  tw.advance(0.6);
  EXPECT_FALSE(shown(UI + "setting1")) << "a second focus loss while paused opened nothing more";
  EXPECT_EQ(tw->time().timeScale, 1.f);
  EXPECT_TRUE(sm->playing);
}

TEST_F(Screens, TheFirstFramesShowTheMenuViewNotAGlideFromTheRigsPlace) {
  // Two frames after the scene opened the rig already frames the hovering weapon.
  GameObject* rig = at("MultipurposeCameraRig");
  ASSERT_TRUE(rig && sm->playingsword);
  auto* follow = rig->getComponent<FollowRig>();
  ASSERT_TRUE(follow);
  // No frames are run in this test beyond the two in SetUp. The rig must already be within 0.1
  // units of the place it would settle at for the weapon's current position; a camera still
  // gliding in would be further off.
  const Vec3 goal = follow->goalFor(sm->playingsword->transform()->position());
  EXPECT_LT(glm::length(rig->transform()->position() - goal), 0.1f);
}

TEST_F(Screens, AnUnaffordablePricePressShakesTheControlAndFlashesTheCounter) {
  // With no coins, the forge's upgrade, a weapon's price and a campfire's price are switched off;
  // a press on each says why.
  ASSERT_EQ(nsm->nowsave.coin, 0);
  // Paths below the canvas: the menu button that opens the panel, the priced control to press, and
  // the coin counter that should react.
  struct Case {
    const char* open;
    const char* control;
    const char* counter;
  };
  const Case cases[] = {
      {"startInterface/forgeButton", "powerUp/box/upgrade", "powerUp/box/coins"},
      {"startInterface/skinButton", "skin/box/list/viewport/content/card_axe/buy", "skin/box/coins"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    click(UI + c.open);
    tw.advance(1.0);
    GameObject* control = at(UI + c.control);
    ASSERT_TRUE(control && control->activeInHierarchy());
    auto* button = control->getComponent<Button>();
    auto* refusal = control->getComponent<priceRefusal>();
    ASSERT_TRUE(button && refusal);
    ASSERT_FALSE(button->interactable) << "too dear";
    auto* counter = at(UI + c.counter)->getComponent<Text>();
    // Colour and position are copied before the press, because the effect changes both and must
    // restore them exactly.
    const Color before = counter->color;
    const Vec2 rest = control->getComponent<RectTransform>()->anchoredPosition;
    // The button is not interactable, so the press is handed straight to the refusal component on
    // the same object instead of going through click.
    refusal->onPointerClick({});
    tw->time().timeScale = 0;  // it shows over a frozen game too
    // After 0.1 s the effect is caught midway; at 0.7 s in all it must be over.
    tw.advance(0.1);
    EXPECT_NE(control->getComponent<RectTransform>()->anchoredPosition, rest) << "shaking";
    EXPECT_GT(counter->color.r, counter->color.g + 0.3f) << "the counter flashes red";
    tw.advance(0.6);
    EXPECT_EQ(control->getComponent<RectTransform>()->anchoredPosition, rest) << "back in place";
    EXPECT_EQ(counter->color, before);
    tw->time().timeScale = 1;
    // Closes the panel so that the next case can press its own button in the main menu.
    escape();
    tw.advance(1.0);
  }
}

TEST_F(Screens, CoinsChimeAndBurstDeathBurstsAndAHardLandingRaisesDust) {
  auto* sound = manager<AudioMusicM>();
  // The coin chime is read from index 4 below, so the list must hold all five sounds.
  ASSERT_TRUE(sound && sound->audios.size() == 5u);
  play();
  // A coin: the chime and a burst where it was.
  GameObject* coinObject = inLevel("coin");
  ASSERT_TRUE(coinObject);
  const Vec3 where = coinObject->transform()->position();
  putWeapon(where);
  EXPECT_EQ(nsm->nowsave.coin, 1);
  EXPECT_TRUE(sound->audios[4]->isPlaying()) << "the coin chime";
  GameObject* burst = tw->find("coinBurst");
  ASSERT_TRUE(burst);
  EXPECT_LT(glm::length(burst->transform()->position() - where), 0.01f);

  // A hard landing: dropped from 4 units onto the start, it thuds and raises dust.
  auto* dust = manager<landingDust>();
  ASSERT_TRUE(dust);
  // Landings may have been counted already, so only the increase is checked.
  const int before = dust->landings;
  GameObject* start = tw->find("revive0_0");
  ASSERT_TRUE(start);
  // Dropped 1.5 units to the side of the start and 4 above it, from rest. At a gravity of 9.81 a
  // free fall of 4 units takes about 0.9 s, so the 1.5 s wait covers the fall and the impact.
  sm->playingsword->transform()->setPosition(start->transform()->position() + Vec3(1.5f, 4, 0));
  sm->playingsword->getComponent<Rigidbody>()->setVelocity(Vec3(0));
  tw.advance(1.5);
  EXPECT_GT(dust->landings, before);
  EXPECT_TRUE(tw->find("dust")) << "the puff";

  // Death: a burst that plays out on real time over the frozen game.
  GameObject* zone = inLevel("youdead");
  ASSERT_TRUE(zone);
  putWeapon(zone->transform()->position());
  ASSERT_EQ(tw->time().timeScale, 0.f) << "dead";
  GameObject* death = tw->find("deathBurst");
  ASSERT_TRUE(death);
  auto* blast = death->findChild("blast")->getComponent<ParticleEmitter>();
  ASSERT_FALSE(blast->particles().empty());
  // Copied as a number, since the particle list changes as time passes. A higher age 0.2 s later,
  // at time scale 0, shows that the emitter runs on real time.
  const float age = blast->particles().front().age;
  tw.advance(0.2);
  ASSERT_FALSE(blast->particles().empty());
  EXPECT_GT(blast->particles().front().age, age) << "the burst moves while the game is frozen";
  tw.advance(2.5);
  EXPECT_FALSE(tw->find("deathBurst")) << "gone on real time";
}

TEST_F(Screens, BackKeyInTheMenuSettingsClosesThemAndNeverQuits) {
  click(UI + "startInterface/settingButton");
  tw.advance(0.5);
  escape();
  tw.advance(0.6);
  EXPECT_FALSE(shown(UI + "setting2"));
  EXPECT_TRUE(toasts.empty()) << "closing the settings is no quit request";
  // The first press was used up by the settings, so this one is the first to reach the menu: one
  // toast and no quit.
  escape();
  EXPECT_FALSE(tw->quitRequested()) << "one press in the menu only asks";
  EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(Screens, TheQuitQuestionLapsesOnRealTimeEvenWhileTheSettingsFreezeTheGame) {
  escape();
  ASSERT_EQ(toasts.size(), 1u);
  click(UI + "startInterface/settingButton");
  // The settings hold the time scale at 0 during these 3 s. If the question were timed in game
  // time, the first press would still look recent and the next one would quit.
  tw.advance(3);
  click(UI + "setting2/box/backSettings");
  tw.advance(0.6);
  escape();
  EXPECT_FALSE(tw->quitRequested()) << "the first press was 3.6 s ago";
  EXPECT_EQ(toasts.size(), 2u);
}

TEST_F(Screens, BackKeyTakesThePlayerHomeFromPlayTheTutorialAndARevival) {
  // The enter functions are plain function pointers, so the lambdas capture nothing and get the
  // fixture as an argument.
  struct Case {
    const char* name;
    void (*enter)(Screens&);
  };
  // All cases share one world: each must end in the main menu, because the next one starts from
  // there. The checks after the back key are the same for each, so every screen is confirmed
  // closed whichever one was open.
  const Case cases[] = {
      {"play", [](Screens& t) { t.play(); }},
      {"tutorial", [](Screens& t) {
         t.click(UI + "startInterface/teachButton");
         t.tw.advance(1.0);
       }},
      {"revival", [](Screens& t) {
         t.play();
         t.manager<revive>()->startRevive();
         t.tw.advance(0.5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.enter(*this);
    ASSERT_FALSE(shown(UI + "startInterface"));
    escape();
    tw.advance(1.5);
    EXPECT_TRUE(shown(UI + "startInterface"));
    EXPECT_FALSE(shown(UI + "PLAYUI/playui"));
    EXPECT_FALSE(shown(UI + "teach"));
    EXPECT_FALSE(shown(UI + "revive"));
    EXPECT_FALSE(manager<revive>()->reviving);
    EXPECT_FALSE(sm->playing);
    EXPECT_EQ(tw->time().timeScale, 1.f);
  }
}

TEST_F(Screens, TheMenuCountersComeBackAfterPlay) {
  play();
  ASSERT_FALSE(shown(UI + "INTERFACEUI"));
  click(UI + "PLAYUI/playui/pauseButton");
  tw.advance(0.5);
  click(UI + "setting1/box/home");
  tw.advance(1.0);
  EXPECT_TRUE(shown(UI + "INTERFACEUI"));
  // Being active is not enough: a counter panel left faded out would pass the check above and
  // still be invisible.
  EXPECT_FLOAT_EQ(alpha(UI + "INTERFACEUI"), 1.f);
  EXPECT_TRUE(shown(UI + "INTERFACEUI/coins"));
}

TEST_F(Screens, AQuickVideoOnACampfireOfferBringsThePlayControlsBack) {
  play();
  // The offer opens, and the video pays out before the hiding of the play controls is over;
  // then the weapon rolls back onto the campfire and it all happens once more.
  for (int round = 0; round < 2; ++round) {
    // Opens the offer directly, without rolling the weapon onto a campfire. Three frames later the
    // play controls are still being hidden when getit pays out; a hide that finished late would
    // leave them off or transparent, which the two checks after the wait would catch.
    gsm->buyrevivein();
    tw.step(3);
    at(UI + "playuiold/buyRevivePoint")->getComponent<buyRevivePoint>()->getit();
    tw.advance(1.0);
    EXPECT_TRUE(shown(UI + "PLAYUI/playui")) << round;
    EXPECT_FLOAT_EQ(alpha(UI + "PLAYUI/playui"), 1.f) << round;
    EXPECT_FALSE(shown(UI + "playuiold/buyRevivePoint")) << round;
  }
}

TEST_F(Screens, AnOpenCampfireOfferClosesWhenPlayIsLeft) {
  play();
  gsm->buyrevivein();
  tw.advance(0.3);
  ASSERT_TRUE(shown(UI + "playuiold/buyRevivePoint"));
  passLevel();
  tw.advance(0.6);
  EXPECT_FALSE(shown(UI + "playuiold/buyRevivePoint")) << "under the level-passed panel";
  EXPECT_TRUE(shown(UI + "playuiold/passLevel"));

  // The second way out of play: the offer is opened over the level-passed panel, and HOME must
  // close it along with the rest.
  gsm->buyrevivein();
  tw.advance(0.3);
  click(UI + "playuiold/passLevel/box/HOME");
  tw.advance(0.6);
  EXPECT_FALSE(shown(UI + "playuiold/buyRevivePoint")) << "over the main menu";
  EXPECT_TRUE(shown(UI + "startInterface"));
}

TEST_F(Screens, HomeAfterAPassShowsTheNextLevelAndAFlightTakesNothing) {
  play();
  passLevel();
  ASSERT_EQ(nsm->nowsave.nowlevel, 1);
  // Taken after the pass, so that any coin collected later shows up as a difference.
  const int coins = nsm->nowsave.coin;
  click(UI + "playuiold/passLevel/box/HOME");
  tw.advance(2.0);
  EXPECT_EQ(gsm->builtLevel(), 1) << "the menu shows the level the save names";
  EXPECT_FALSE(gsm->levelPassed());

  // Level 1 picked from the list: the weapon flies to its start, and whatever it crosses on the
  // way (here, the fresh copy's flag and a coin) is not taken.
  gsm->reloadLevel(0);
  // Level 0 is built afresh but play has not begun, so sm->playing stays false while the weapon is
  // put on a coin and on the flag.
  tw.step(2);
  ASSERT_FALSE(sm->playing);
  GameObject* coin = inLevel("coin");
  ASSERT_TRUE(coin);
  putWeapon(coin->transform()->position());
  putWeapon(inLevel("flagString")->transform()->position() + Vec3(0, 1, 0));
  EXPECT_FALSE(gsm->levelPassed());
  // Reloading set the current level back to 0. A flag that counted would have moved it to 1 again,
  // as the pass above did.
  EXPECT_EQ(nsm->nowsave.nowlevel, 0);
  EXPECT_EQ(nsm->nowsave.coin, coins);
  EXPECT_FALSE(shown(UI + "playuiold/passLevel"));
}

TEST_F(Screens, ADeathZoneAfterThePassNoLongerEndsTheRun) {
  play();
  passLevel();
  GameObject* zone = at(gsm->playingLevel->path() + "/deathzones/deathzone_void");
  ASSERT_TRUE(zone);
  putWeapon(zone->transform()->position());
  tw.advance(0.5);
  EXPECT_FALSE(shown(UI + "playuiold/dead"));
  // A death freezes the time scale at 0, so 1 confirms that none took place, besides the panel
  // staying away.
  EXPECT_EQ(tw->time().timeScale, 1.f);
  EXPECT_EQ(nsm->nowsave.nowlevel, 1);
  // A fresh copy kills again.
  click(UI + "playuiold/passLevel/box/next");
  tw.advance(1.5);
  // Looked up again through playingLevel, since the next button has put another level copy in
  // play.
  GameObject* next = at(gsm->playingLevel->path() + "/deathzones/deathzone_void");
  ASSERT_TRUE(next);
  // Puts the weapon in play directly, so that the zone applies to it again.
  sm->toplaying();
  putWeapon(next->transform()->position());
  tw.advance(0.5);
  EXPECT_TRUE(shown(UI + "playuiold/dead"));
}

// Every panel, opened at 16:9, 4:3, 21:9 and portrait: nothing it draws leaves the window
// (what a scroll list clips away is not drawn, so it is not counted).
TEST_F(Screens, EveryPanelStaysOnScreenAtEveryWindowShape) {
  const char* panels[] = {"startInterface", "INTERFACEUI", "setting2", "aboutus", "setting1", "PLAYUI/playui",
                          "playuiold/buyRevivePoint", "playuiold/dead", "playuiold/passLevel", "revive", "Level", "skin",
                          "powerUp", "nocoins", "getcoin", "noad", "teach", "playinterface"};
  struct Size {
    int w, h;
  };
  for (Size size : {Size{1920, 1080}, Size{800, 600}, Size{2520, 1080}, Size{720, 1280}, Size{1280, 720}}) {
    tw->display().width = size.w;
    tw->display().height = size.h;
    for (const char* name : panels) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
      GameObject* panel = at(UI + name);
      ASSERT_TRUE(panel);
      // The panel and all its parents are switched on and made opaque, because a nested panel such
      // as PLAYUI/playui draws nothing under an inactive or faded parent.
      for (GameObject* g = panel; g; g = g->parent()) {
        g->setActive(true);
        if (auto* group = g->getComponent<CanvasGroup>()) group->alpha = 1;
      }
      tw.step(1);
      // The window size has just changed, so the layout is brought up to date before the draw list
      // is read.
      UiModule::of(tw.world()).layoutNow();
      int seen = 0;
      for (const auto& item : UiModule::of(tw.world()).drawList()) {
        GameObject* owner = item.graphic->gameObject();
        bool inside = false;
        // Climbs from the drawn object towards the root; only items belonging to the panel under
        // test are measured, whatever else is on screen.
        for (GameObject* g = owner; g && !inside; g = g->parent()) inside = g == panel;
        if (!inside || item.color.a < 0.01f) continue;
        // The drawn part: the item's corners on screen, cut by the masks above it.
        Vec2 lo(1e9f), hi(-1e9f);
        // All four corners are transformed, so the bounds hold even if toScreen rotates or flips
        // the item. lo and hi start inverted, so the first corner sets both.
        for (Vec2 c : {item.rect.min, item.rect.max(), Vec2(item.rect.min.x, item.rect.max().y), Vec2(item.rect.max().x, item.rect.min.y)}) {
          const glm::vec3 p = item.toScreen * glm::vec3(c, 1);
          lo = glm::min(lo, Vec2(p));
          hi = glm::max(hi, Vec2(p));
        }
        // Cuts the bounds down to the mask: an item from x 700 to 900 under a mask ending at 750
        // counts as 700 to 750 and fits an 800 wide window.
        lo = glm::max(lo, item.clip.min);
        hi = glm::min(hi, item.clip.max());
        if (hi.x <= lo.x || hi.y <= lo.y) continue;  // masked away
        ++seen;
        // One pixel of slack on each side absorbs rounding: at 800x600, x may run from -1 to 801.
        EXPECT_TRUE(lo.x >= -1 && lo.y >= -1 && hi.x <= size.w + 1 && hi.y <= size.h + 1)
            << owner->path() << " spans " << lo.x << "," << lo.y << " to " << hi.x << "," << hi.y;
      }
      // Without this, a panel that failed to draw would pass, having nothing out of bounds.
      EXPECT_GT(seen, 0) << "the panel drew nothing";
      panel->setActive(false);
    }
  }
}

}  // namespace
}  // namespace heft::game
