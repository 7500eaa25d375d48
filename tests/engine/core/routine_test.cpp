// Routines and methods called by name, on scaled and real time.

#include <gtest/gtest.h>

#include "tests/engine/core/probes.h"
#include "tests/support/harness.h"

namespace heft::testing {
namespace {

/// Runs routines given to it and records their progress.
class Runner : public Behaviour {
 public:
  std::vector<std::string> log;
  // Polled by untilFlag; tests set it between frames.
  bool flag = false;

  Routine scaledThenReal() {
    log.push_back("begin");
    co_await wait(0.5f);
    log.push_back("scaled");
    co_await waitRealtime(0.5f);
    log.push_back("real");
  }
  Routine realOnly(float s) {
    co_await waitRealtime(s);
    log.push_back("real done");
  }
  Routine frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await nextFrame();
      log.push_back("frame");
    }
  }
  Routine untilFlag() {
    // The condition reads the member through this, so the runner must outlive the wait.
    co_await waitUntil([this] { return flag; });
    log.push_back("flag");
  }
  Routine inner() {
    log.push_back("inner begin");
    co_await wait(0.1f);
    log.push_back("inner end");
  }
  Routine outer() {
    log.push_back("outer begin");
    // inner starts at once inside this call, and outer resumes in the same frame in which inner
    // ends.
    co_await inner();
    log.push_back("outer end");
  }
  Routine immediate() {
    log.push_back("ran");
    // This makes the function a coroutine even though it never waits.
    co_return;
  }
};

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbes();
    g = tw->createObject("runner");
    r = g->addComponent<Runner>();
  }
  // Frames last 0.1 s, which the step counts in these tests rely on: five steps make 0.5 s.
  TestWorld tw{0.1f};
  GameObject* g = nullptr;
  Runner* r = nullptr;
};

TEST_F(Routines, RunAtOnceUpToFirstWaitThenOnScaledTime) {
  r->startRoutine(r->scaledThenReal());
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
  tw.step(4);  // 0.4 s
  EXPECT_EQ(r->log.size(), 1u);
  tw.step();  // 0.5 s
  EXPECT_EQ(r->log.back(), "scaled");
}

TEST_F(Routines, ScaledWaitStopsAtTimeScaleZeroRealWaitGoesOn) {
  r->startRoutine(r->scaledThenReal());
  r->startRoutine(r->realOnly(0.3f));
  tw->time().timeScale = 0;
  tw.step(10);  // 1 s of real time, no game time
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "real done"}));
  tw->time().timeScale = 1;
  // The wait gained nothing while time stood still, so it needs its full 0.5 s now, which is five
  // frames.
  tw.step(5);
  EXPECT_EQ(r->log.back(), "scaled");
}

TEST_F(Routines, WaitsNeverResumeInTheFrameTheyStarted) {
  r->startRoutine(r->frames(3));
  EXPECT_TRUE(r->log.empty());
  tw.step();
  EXPECT_EQ(r->log.size(), 1u);
  // Five more frames add only two entries, because the routine ends after its third and is then
  // dropped from the count.
  tw.step(5);
  EXPECT_EQ(r->log.size(), 3u);
  EXPECT_EQ(tw->routineCount(), 0u);
}

TEST_F(Routines, WaitUntilChecksOncePerFrame) {
  r->startRoutine(r->untilFlag());
  tw.step(3);
  EXPECT_TRUE(r->log.empty());
  r->flag = true;
  tw.step();
  EXPECT_EQ(r->log, (std::vector<std::string>{"flag"}));
}

TEST_F(Routines, AwaitingARoutineRunsItToTheEnd) {
  r->startRoutine(r->outer());
  EXPECT_EQ(r->log, (std::vector<std::string>{"outer begin", "inner begin"}));
  tw.step();
  EXPECT_EQ(r->log, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(Routines, FinishedAtOnceGivesEmptyHandle) {
  RoutineHandle h = r->startRoutine(r->immediate());
  // Nothing is left to stop, so the handle is empty although the body did run.
  EXPECT_FALSE(h);
  EXPECT_EQ(r->log, (std::vector<std::string>{"ran"}));
}

TEST_F(Routines, StopByHandleStopsOnlyThatOne) {
  RoutineHandle a = r->startRoutine(r->frames(5));
  r->startRoutine(r->untilFlag());
  r->stopRoutine(a);
  tw.step(3);
  EXPECT_TRUE(r->log.empty());
  // The one left is untilFlag, still waiting because the flag was never set.
  EXPECT_EQ(tw->routineCount(), 1u);
}

TEST_F(Routines, DeactivatingTheObjectStopsRoutinesDisablingTheBehaviourDoesNot) {
  r->startRoutine(r->frames(10));
  r->setEnabled(false);
  tw.step(2);
  EXPECT_EQ(r->log.size(), 2u) << "a disabled behaviour's routines go on";
  // No frame runs between the two calls, so the deactivation itself must stop the routine; a check
  // made once per frame would miss it.
  g->setActive(false);
  g->setActive(true);
  tw.step(3);
  EXPECT_EQ(r->log.size(), 2u) << "deactivation stopped it for good";
  EXPECT_EQ(tw->routineCount(), 0u);
}

TEST_F(Routines, DestroyingTheObjectStopsRoutines) {
  r->startRoutine(r->frames(10));
  tw->destroy(g);
  tw.step(3);
  EXPECT_EQ(tw->routineCount(), 0u);
}

TEST_F(Routines, StartOnInactiveObjectIsRefused) {
  g->setActive(false);
  EXPECT_FALSE(r->startRoutine(r->frames(1)));
  EXPECT_TRUE(tw.log().contains("inactive"));
}

class Invokes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Methods are called by their registered names, so "ping" and "add" must be registered before
    // the tests use them.
    registerProbes();
    c = tw->createObject("c")->addComponent<Counter>();
  }
  TestWorld tw;
  Counter* c = nullptr;
};

TEST_F(Invokes, RepeatingKeepsItsCadenceOverUnevenFrames) {
  c->invokeRepeating("ping", 0.5f, 1.0f);
  // Uneven frame lengths adding up to 3.2 s.
  const float frames[] = {0.3f, 0.05f, 0.25f, 0.33f, 0.1f, 0.2f, 0.3f, 0.27f, 0.3f, 0.3f, 0.2f, 0.3f, 0.3f};
  // Each length stays below the 0.333 s frame limit, so none is cut and the sums hold.
  for (float f : frames) tw->tick(f);
  ASSERT_EQ(c->pings, 3);  // at 0.5, 1.5, 2.5
  // Each call happens in the first frame at or after its due time, and due times do not drift.
  EXPECT_NEAR(c->pingTimes[0], 0.6, 1e-5);
  // The frames end at 0.6, 1.53 and 2.6 s around the due times 0.5, 1.5 and 2.5. Counting the next
  // second from the late call at 0.6 would make the second call due at 1.6, and it would land in
  // the frame ending at 1.8.
  EXPECT_NEAR(c->pingTimes[1], 1.53, 1e-5);
  EXPECT_NEAR(c->pingTimes[2], 2.6, 1e-5);
}

TEST_F(Invokes, OnceAndCancel) {
  c->invoke("ping", 0.2f);
  c->invokeRepeating("ping", 0.1f, 0.1f);
  EXPECT_TRUE(c->isInvoking("ping"));
  tw.advance(0.25);
  int afterQuarter = c->pings;
  // The single call at 0.2 s and the repeats at 0.1 and 0.2 s make three.
  EXPECT_GE(afterQuarter, 3);
  c->cancelInvoke("ping");
  EXPECT_FALSE(c->isInvoking());
  tw.advance(1.0);
  EXPECT_EQ(c->pings, afterQuarter);
}

TEST_F(Invokes, ScaledTimeZeroHoldsInvokes) {
  c->invoke("ping", 0.1f);
  tw->time().timeScale = 0;
  tw.advance(1.0);
  EXPECT_EQ(c->pings, 0);
  tw->time().timeScale = 1;
  tw.advance(0.2);
  EXPECT_EQ(c->pings, 1);
}

TEST_F(Invokes, UnknownMethodIsLoggedNotCalled) {
  c->invoke("nope", 0.f);
  EXPECT_TRUE(tw.log().contains(LogLevel::Error, "no method 'nope'"));
  // The name is checked when invoke is called, so the error comes without a frame and nothing is
  // left pending.
  EXPECT_FALSE(c->isInvoking());
}

TEST_F(Invokes, DestroyedOwnerCancelsPendingCalls) {
  c->invokeRepeating("ping", 0.f, 0.1f);
  tw.step();
  EXPECT_EQ(c->pings, 1);
  // The counter is gone after the destruction, so its own pings cannot be read. The static total
  // can, but it also holds pings from other tests, hence the comparison with an earlier value.
  const int before = Counter::allPings();
  tw->destroy(c->gameObject());
  tw.advance(0.5);
  EXPECT_EQ(Counter::allPings(), before);
}

TEST_F(Invokes, CallMethodByNameWithArgumentKinds) {
  EXPECT_TRUE(callMethod(*c, "add", 5));
  EXPECT_EQ(c->total, 5);
  // A wrong argument type and a missing argument both return false and leave total at 5.
  EXPECT_FALSE(callMethod(*c, "add", std::string("x")));
  EXPECT_FALSE(callMethod(*c, "add"));
  EXPECT_EQ(c->total, 5);
}

}  // namespace
}  // namespace heft::testing
