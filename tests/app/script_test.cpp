// Scripts that drive the game: parsing, timing on unscaled time, and each action's effect.

#include <gtest/gtest.h>

#include "app/script.h"
#include "engine/assets/reflect.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/harness.h"

namespace heft::app {
namespace {

// Script text goes through parseScript into a vector of ScriptAction. The run tests move that
// vector into a ScriptRunner module, step a TestWorld, and read the effects from its objects, log,
// input and quit flag. Tally is the target for call actions: it counts plain calls and keeps the
// string passed to the other method. Scripts name both the type and the method as text, so a test
// that runs such a call has to use registerTally first; parsing alone needs neither the
// registration nor a world.
class Tally : public Behaviour {
 public:
  int hits = 0;
  std::string last;
  void hit() { ++hits; }
  void named(const std::string& s) { last = s; }
};

// The static flag turns a second call into a no-op, so a test can call this whatever ran before it
// in the same process.
void registerTally() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeBuilder<Tally>("Tally").method("hit", &Tally::hit).method("named", &Tally::named);
}

TEST(ScriptParse, ActionsAndTheirArguments) {
  std::vector<ScriptAction> a;
  std::string err;
  ASSERT_TRUE(parseScript("# a comment line\n"
                          "at 2 click playuiold/buyRevivePoint/HOME (2)   # trailing comment\n"
                          "at 0.5 press left\n"
                          "at 1 call \"game/the pad\" Tally named hello\n"
                          "at 1.5 move sword 1 2.5 -3\n"
                          "at 3 quit\n",
                          a, err))
      << err;
  // Six lines of text give five actions, because the comment line yields none. Sorted by time they
  // are press, call, move, click, quit.
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a[0].verb, "press");  // sorted by time
  EXPECT_EQ(a[1].path, "game/the pad");
  EXPECT_EQ(std::get<std::string>(a[1].arg), "hello");
  EXPECT_EQ(a[2].vec, Vec3(1, 2.5f, -3));
  // The path keeps its inner space without quotes, while the trailing comment and the blanks
  // before it are dropped.
  EXPECT_EQ(a[3].path, "playuiold/buyRevivePoint/HOME (2)");
  EXPECT_EQ(a[3].line, 2);
}

TEST(ScriptParse, BadLinesNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"at x quit", "line 1: 'x' is not a number"},
      {"\nclick a", "line 2: expected 'at SECONDS ACTION'"},
      {"at 1 press middle", "press takes left or right"},
      {"at 1 key nosuchkey", "key needs a key name"},
      {"at 1 fly away", "unknown action 'fly'"},
      {"at 1 move a 1 2", "move needs PATH X Y Z"},
      {"at nan quit", "line 1: 'nan' is not a number of seconds"},  // NaN would block every later line
      {"at 1e400 quit", "'1e400' is not a number of seconds"},
      {"at 1 call a B c 99999999999", "'99999999999' does not fit a whole-number argument"},
      {"at 1 call a B c -2147483649", "'-2147483649' does not fit"},
      {"at 1 call a B c inf", "'inf' is not a finite number"},
      {"at 1 call a B c 1e39", "'1e39' is not a finite number"},
      {"at 1 move salami nan nan nan", "move needs three finite numbers after the path, not 'nan'"},
      {"at 1 move salami 0 1e39 0", "not '1e39'"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptAction> a;
    std::string err;
    EXPECT_FALSE(parseScript(c.text, a, err)) << c.text;
    // A substring match, so a case may give just the telling part of its message.
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

// A body moved by the script starts from rest where it is put: a falling weapon moved onto a
// campfire does not carry its fall with it.
TEST(ScriptRun, MoveStopsTheBodyItPlaces) {
  heft::testing::TestWorld tw(1.f / 60.f);
  tw->time().fixedDeltaTime = 0.02f;
  PhysicsWorld::of(tw.world());
  GameObject* w = tw->createObject("weapon");
  w->addComponent<BoxCollider>();
  auto* body = w->addComponent<Rigidbody>();
  // Without gravity, any speed left at the end can come only from the velocities set below.
  body->setUseGravity(false);
  tw.step();
  body->setVelocity({0, -6, 2});
  body->setAngularVelocity({0, 3, 0});
  std::vector<ScriptAction> actions;
  std::string err;
  ASSERT_TRUE(parseScript("at 0.1 move weapon 4 5 6\n", actions, err)) << err;
  tw->addModule<ScriptRunner>(std::move(actions), ScriptHooks{}, -1);
  // Eight frames of 1/60 s cover about 0.133 s, past the move at 0.1 s. A body that kept its
  // velocity of -6 would drift 0.12 in a single 0.02 s physics step, well outside the 0.01
  // tolerance.
  tw.step(8);
  EXPECT_NEAR(glm::length(w->transform()->position() - Vec3(4, 5, 6)), 0, 0.01f);
  EXPECT_NEAR(glm::length(body->velocity()), 0, 1e-4f);
  EXPECT_NEAR(glm::length(body->angularVelocity()), 0, 1e-4f);
}

TEST(ScriptRun, ActionsRunOnUnscaledTimeAndBadPathsAreReported) {
  registerTally();
  heft::testing::TestWorld tw(0.1f);
  GameObject* game = tw->createObject("game");
  GameObject* pad = tw->createObject("pad", game);
  Tally* t = pad->addComponent<Tally>();
  pad->setActive(false);  // scripts reach inactive objects by path

  std::vector<ScriptAction> actions;
  std::string err;
  ASSERT_TRUE(parseScript("at 0.2 call game/pad Tally hit\n"
                          "at 0.5 call game/pad Tally hit\n"
                          "at 0.5 move game 1 2 3\n"
                          "at 0.6 call game/nothing Tally hit\n"
                          "at 0.7 key escape\n"
                          "at 1.0 quit\n",
                          actions, err));
  tw->addModule<ScriptRunner>(std::move(actions), ScriptHooks{}, -1);
  tw->time().timeScale = 0;  // a frozen game does not hold the script
  // Three frames of 0.1 s reach the call at 0.2 but not the one at 0.5. Six reach 0.5 but not the
  // quit, and eleven go past 1.0.
  tw.step(3);
  EXPECT_EQ(t->hits, 1);
  tw.step(3);
  EXPECT_EQ(t->hits, 2);
  EXPECT_EQ(game->transform()->position(), Vec3(1, 2, 3));
  EXPECT_FALSE(tw->quitRequested());
  tw.step(5);
  // The failed call at 0.6 is logged and the script goes on, since the quit at 1.0 still happens.
  EXPECT_TRUE(tw.log().contains("no object at 'game/nothing'"));
  EXPECT_TRUE(tw->quitRequested());
}

TEST(ScriptRun, KeyActionIsSeenForOneFrame) {
  heft::testing::TestWorld tw(0.1f);
  std::vector<ScriptAction> actions;
  std::string err;
  ASSERT_TRUE(parseScript("at 0 key escape\n", actions, err));
  auto& runner = tw->addModule<ScriptRunner>(std::move(actions), ScriptHooks{}, -1);
  // A probe module after the runner sees the key during the frame.
  struct Probe : Module {
    int downFrames = 0, heldFrames = 0;
    void beginFrame(World& w) override {
      downFrames += w.input().keyDown(Key::Escape);
      heldFrames += w.input().key(Key::Escape);
    }
  };
  auto& probe = tw->addModule<Probe>();
  // Frames after the press matter as much as the press: a key that was never released would leave
  // downFrames at 1 but raise heldFrames.
  tw.step(4);
  EXPECT_TRUE(runner.finished());
  EXPECT_EQ(probe.downFrames, 1);
  EXPECT_EQ(probe.heldFrames, 1);
}

TEST(ScriptRun, ClickAndSteerWithoutTheirPartsSayWhy) {
  heft::testing::TestWorld tw(0.1f);
  tw->createObject("button");
  std::vector<ScriptAction> actions;
  std::string err;
  // All three actions are due at time 0, so one step runs them all, and a failure in one must not
  // keep the next from reporting.
  ASSERT_TRUE(parseScript("at 0 click button\nat 0 press left\nat 0 screenshot out.png\n", actions, err));
  tw->addModule<ScriptRunner>(std::move(actions), ScriptHooks{}, -1);
  tw.step();
  EXPECT_TRUE(tw.log().contains("'button' was not tapped"));
  EXPECT_TRUE(tw.log().contains("no left control"));
  EXPECT_TRUE(tw.log().contains("no screenshot"));
}

}  // namespace
}  // namespace heft::app
