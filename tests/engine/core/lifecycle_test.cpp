// The order in which the world calls components, and what activation and destruction do.

#include <gtest/gtest.h>

#include "tests/engine/core/probes.h"
#include "tests/support/harness.h"

namespace heft::testing {
namespace {

// Drives a small world frame by frame and compares the shared call log, as exact lists or counts,
// with what the world should have called. Recorder components append "name:callback" entries when
// objects are created, activated, stepped or destroyed, while Counter components only count. Many
// tests clear the log midway, so a later comparison covers just the calls since then. Objects and
// components made in the world belong to it, so raw pointers to them must not be used after the
// frame that destroys them.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbes();
    // The log is a function static that outlives each fixture. Entries left by an earlier test in
    // the same process would break the exact comparisons.
    calls().clear();
  }
  TestWorld tw;
};

TEST_F(Lifecycle, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
  GameObject* g = tw->createObject("a");
  g->addComponent<Recorder>();
  EXPECT_EQ(calls(), (std::vector<std::string>{"a:awake", "a:enable"}));
  tw.step();
  EXPECT_EQ(calls(), (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update"}));
}

TEST_F(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
  GameObject* a = tw->createObject("a");
  Recorder* spawner = a->addComponent<Recorder>();
  spawner->onUpdate = [&](Recorder& self) {
    // The guard makes b once only: updates is already 1 when the hook runs in the first frame.
    // Without it, each later frame would add another b and the second comparison would fail.
    if (self.updates == 1) self.world().createObject("b")->addComponent<Recorder>();
  };
  tw.step();
  // b was made in a's update: awake and enable at once, but no start or update this frame.
  EXPECT_EQ(calls(), (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "b:awake", "b:enable"}));
  calls().clear();
  tw.step();
  EXPECT_EQ(calls(), (std::vector<std::string>{"b:start", "a:update", "b:update"}));
}

TEST_F(Lifecycle, InactiveParentDefersAwakeUntilActivated) {
  GameObject* parent = tw->createObject("p");
  // The parent must be inactive before the component is added, because adding one to an active
  // object calls awake and enable at once.
  parent->setActive(false);
  GameObject* child = tw->createObject("c", parent);
  Recorder* r = child->addComponent<Recorder>();
  tw.step(3);
  EXPECT_TRUE(calls().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());

  parent->setActive(true);
  EXPECT_EQ(calls(), (std::vector<std::string>{"c:awake", "c:enable"}));
  tw.step();
  EXPECT_EQ(r->updates, 1);

  calls().clear();
  parent->setActive(false);
  EXPECT_EQ(calls(), (std::vector<std::string>{"c:disable"}));
  tw.step(2);
  EXPECT_EQ(r->updates, 1);  // no updates while inactive
  parent->setActive(true);
  EXPECT_EQ(calls(), (std::vector<std::string>{"c:disable", "c:enable"}));  // awake only once
}

TEST_F(Lifecycle, DisabledBehaviourGetsAwakeButNoStartOrUpdateUntilEnabled) {
  GameObject* g = tw->createObject("a");
  Recorder* r = g->addComponent<Recorder>();
  // Enable has already run inside addComponent, so this gives the matching disable. Coming before
  // the first step, it leaves start still owed.
  r->setEnabled(false);
  tw.step(2);
  EXPECT_EQ(calls(), (std::vector<std::string>{"a:awake", "a:enable", "a:disable"}));
  r->setEnabled(true);
  tw.step();
  EXPECT_EQ(calls().back(), "a:update");
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "a:start"), 1);
}

TEST_F(Lifecycle, DestroyDuringUpdateNullsRefAtOnceAndFreesAtEndOfFrame) {
  GameObject* victim = tw->createObject("v");
  Recorder* vr = victim->addComponent<Recorder>();
  GameObject* killer = tw->createObject("k");
  Recorder* kr = killer->addComponent<Recorder>();
  Ref<GameObject> ref(victim);
  Ref<Recorder> compRef(vr);
  // Both flags begin at the opposite of the expected result, so the test fails if the hook never
  // gets as far as the destruction.
  bool refNullRightAfter = false;
  bool destroyCalledYet = true;
  kr->onUpdate = [&](Recorder& self) {
    // updates is raised before the hook runs, so this lets the first frame pass and destroys v in
    // the second, after v has had its update.
    if (self.updates != 2) return;
    self.world().destroy(ref.get());
    refNullRightAfter = !ref && !compRef;
    destroyCalledYet = std::find(calls().begin(), calls().end(), "v:destroy") != calls().end();
  };
  tw.step();
  calls().clear();
  tw.step();
  EXPECT_TRUE(refNullRightAfter);
  EXPECT_FALSE(destroyCalledYet);
  // v updated before k this frame; it still gets disable and destroy at the end of the frame.
  EXPECT_EQ(calls(), (std::vector<std::string>{"v:update", "k:update", "v:disable", "v:destroy"}));
  EXPECT_EQ(tw->find("v"), nullptr);
  calls().clear();
  tw.step();
  EXPECT_EQ(calls(), (std::vector<std::string>{"k:update"}));
}

TEST_F(Lifecycle, DestroyedObjectIsSkippedByLaterUpdatesAndFindsInSameFrame) {
  GameObject* a = tw->createObject("a");
  Recorder* ar = a->addComponent<Recorder>();
  GameObject* b = tw->createObject("b");
  Recorder* br = b->addComponent<Recorder>();
  tw.step();
  // A non-null marker that is never dereferenced. If the hook did not run, the null check below
  // would fail instead of passing by accident.
  GameObject* foundAfterDestroy = reinterpret_cast<GameObject*>(1);
  ar->onUpdate = [&](Recorder& self) {
    // a was created first and updates first, so b is destroyed before its turn. The raw pointer b
    // is good for this one frame only; stepping again with this hook set would pass a dangling
    // pointer.
    self.world().destroy(b);
    foundAfterDestroy = self.world().find("b");
  };
  tw.step();
  EXPECT_EQ(foundAfterDestroy, nullptr);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "b:update"), 1) << "b was destroyed before its update this frame";
  (void)br;
}

TEST_F(Lifecycle, DestroyingParentTakesChildrenAndTheirComponents) {
  GameObject* p = tw->createObject("p");
  GameObject* c = tw->createObject("c", p);
  c->addComponent<Recorder>();
  Ref<GameObject> childRef(c);
  tw->destroy(p);
  // The child's Ref is dead as soon as the parent is destroyed, but the disable and destroy calls
  // come with the next step. The child gets no start or update, since it was destroyed before its
  // first frame.
  EXPECT_FALSE(childRef);
  tw.step();
  EXPECT_EQ(calls(), (std::vector<std::string>{"c:awake", "c:enable", "c:disable", "c:destroy"}));
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  GameObject* g = tw->createObject("g");
  Recorder* r = g->addComponent<Recorder>();
  Counter* c = g->addComponent<Counter>();
  tw->destroy(r);
  // Lookup stops finding the component at once, before the step that completes its removal.
  EXPECT_EQ(g->getComponent<Recorder>(), nullptr);
  tw.step();
  EXPECT_EQ(g->components().size(), 2u);  // Transform and Counter
  EXPECT_EQ(c->updates, 1);
}

TEST_F(Lifecycle, OnlyOverriddenCallbacksAreTicked) {
  GameObject* g = tw->createObject("g");
  Counter* c = g->addComponent<Counter>();
  // Counter overrides update and fixedUpdate but not lateUpdate, and its mask must show exactly
  // that difference.
  EXPECT_EQ(c->tickMask() & kTickLateUpdate, 0);
  EXPECT_NE(c->tickMask() & kTickUpdate, 0);
  EXPECT_NE(c->tickMask() & kTickFixedUpdate, 0);
}

TEST_F(Lifecycle, FixedStepsFollowScaledTimeWithAnAccumulator) {
  tw->time().fixedDeltaTime = 0.02f;
  GameObject* g = tw->createObject("g");
  Counter* c = g->addComponent<Counter>();
  // Frames are not a whole number of steps: 0.05 s gives two steps and leaves 0.01 s, so the next
  // frame has 0.06 s and gives three. Over four frames that is 2 + 3 + 2 + 3 = 10, which only
  // works if the remainder is carried over.
  tw.setFrameSeconds(0.05f);
  tw.step(4);  // 0.2 s of game time = 10 steps of 0.02
  EXPECT_EQ(c->fixedUpdates, 10);
  EXPECT_EQ(c->updates, 4);
  tw->time().timeScale = 0;
  tw.step(10);
  EXPECT_EQ(c->fixedUpdates, 10) << "time scale 0 stops physics steps";
  EXPECT_EQ(c->updates, 14) << "frames go on";
  tw->time().timeScale = 0.5f;
  // Half speed turns each 0.05 s frame into 0.025 s, so four frames add five steps to the ten
  // already counted.
  tw.step(4);  // 0.1 s of game time
  EXPECT_EQ(c->fixedUpdates, 15);
}

TEST_F(Lifecycle, LongFrameIsClampedSoTheGameDoesNotLeap) {
  tw.setFrameSeconds(2.0f);
  tw.step();
  EXPECT_FLOAT_EQ(tw->time().deltaTime, 0.333f);
  // The clock moves by the clamped length too, not by the full 2 seconds.
  EXPECT_NEAR(tw->time().time, 0.333, 1e-6);
}

TEST_F(Lifecycle, FindByNameAndPathSkipsInactiveAndDestroyed) {
  GameObject* game = tw->createObject("game");
  GameObject* canvas = tw->createObject("uiCanvas", game);
  GameObject* panel = tw->createObject("dead", canvas);
  GameObject* home = tw->createObject("HOME", panel);
  EXPECT_EQ(tw->find("HOME"), home);
  EXPECT_EQ(tw->find("game/uiCanvas/dead/HOME"), home);
  EXPECT_EQ(canvas->find("dead/HOME"), home);
  panel->setActive(false);
  // HOME is still active itself; its inactive parent is what hides it from the world's search.
  EXPECT_EQ(tw->find("HOME"), nullptr);
  EXPECT_EQ(tw->find("game/uiCanvas/dead/HOME"), nullptr);
  EXPECT_EQ(canvas->find("dead/HOME"), home) << "paths from an object reach inactive children";
  panel->setActive(true);
  tw->destroy(home);
  EXPECT_EQ(tw->find("HOME"), nullptr);
  // No step has run since the destruction, so the path search must skip objects that are marked
  // but not yet removed.
  EXPECT_EQ(canvas->find("dead/HOME"), nullptr);
}

TEST_F(Lifecycle, DescendantWalkIsDepthFirstParentsFirst) {
  GameObject* r = tw->createObject("r");
  GameObject* a = tw->createObject("a", r);
  tw->createObject("a1", a);
  tw->createObject("b", r);
  std::vector<std::string> order;
  r->forEachInTree([&](GameObject& g) { order.push_back(g.name()); });
  EXPECT_EQ(order, (std::vector<std::string>{"r", "a", "a1", "b"}));
}

}  // namespace
}  // namespace heft::testing
