// The tween service driven through a headless world with a fixed frame length.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "engine/tween/register.h"
#include "engine/tween/tween_settings.h"
#include "engine/tween/tweens.h"

using namespace heft;

namespace {

// Runs tweens in a real World ticked in steps of 1/60 s and checks what they write to transforms
// and component values. The fixture owns the world, its tween module reference and one object; a
// test starts tweens, advances time with run() and reads the values back. Handles and completion
// callbacks show when a tween ends, is killed or loses its target. The settings test builds its
// own world and passes an ease from a loaded field to the tween module through awake().
constexpr float kFrame = 1.f / 60.f;

// A behaviour that runs a test's closure in update (to start tweens in the middle of a frame).
class Script : public Behaviour {
 public:
  // May stay empty: update() checks it first, so the component can be added before its closure is
  // set.
  std::function<void()> onUpdate;
  void update() override {
    if (onUpdate) onUpdate();
  }
};

// A component with a plain value for value tweens.
class Dial : public Component {
 public:
  float value = 0;
  Vec3 vec{0};
  Quat rot{1, 0, 0, 0};
};

struct TweenWorld : ::testing::Test {
  // Members initialise in declaration order: tweens and obj need the world, and tr needs obj.
  World world;
  TweenModule& tweens = TweenModule::of(world);
  GameObject* obj = world.createObject("thing");
  Transform& tr = *obj->transform();

  void run(float seconds) {
    // Adding 0.5 rounds to the nearest frame count; plain truncation could turn 29.999 into 29 and
    // lose a frame.
    const int frames = int(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) world.tick(kFrame);
  }
};

}  // namespace

TEST_F(TweenWorld, OneSecondInOutSineMoveEndsOnTargetAtOneSecond) {
  tween::move(tr, {10, 0, 0}, 1.f).setEase(Ease::InOutSine);
  int frames = 0;
  // The exact comparison works because the last step lands on the target itself; the limit of 200
  // frames ends the loop if it never does.
  while (tr.position().x != 10.f && frames < 200) {
    world.tick(kFrame);
    ++frames;
    if (tr.position().x != 10.f) {
      EXPECT_NEAR(tr.position().x, 10.f * ease(Ease::InOutSine, frames * kFrame), 1e-3f) << "frame " << frames;
    }
  }
  EXPECT_EQ(tr.position(), Vec3(10, 0, 0)) << "exactly on target";
  EXPECT_NEAR(frames, 60, 1) << "ends at t = 1 s, within one frame";
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenWorld, DefaultEaseIsOutQuadAndCanBeChanged) {
  tween::moveX(tr, 1.f, 1.f);
  run(0.5f);
  // OutQuad half way is 1 - 0.5 * 0.5 = 0.75.
  EXPECT_NEAR(tr.position().x, 0.75f, 1e-4f);

  tweens.setDefaultEase(Ease::Linear);
  GameObject* other = world.createObject("other");
  tween::moveX(*other->transform(), 1.f, 1.f);
  // A quarter of the way, Linear gives 0.25 where OutQuad would give 0.4375, so the new default is
  // clearly told apart.
  run(0.25f);
  EXPECT_NEAR(other->transform()->position().x, 0.25f, 1e-4f);
}

TEST_F(TweenWorld, TweenStartedDuringAFrameCountsFromThatMoment) {
  // Started in update of the frame that ends at t = 0.5 s: half way at t = 1.0 s, done at 1.5 s.
  Script* s = obj->addComponent<Script>();
  bool started = false;
  s->onUpdate = [&] {
    // The margin absorbs rounding in the summed world time, which could otherwise delay the start
    // by a frame.
    if (!started && world.time().time >= 0.5 - 1e-6) {
      started = true;
      tween::moveY(tr, 1.f, 1.f).setEase(Ease::Linear);
    }
  };
  run(0.5f);
  ASSERT_TRUE(started);
  // The frame that starts the tween must not count towards its elapsed time, or y would already be
  // above 0 here.
  EXPECT_EQ(tr.position().y, 0.f);
  run(0.5f);
  EXPECT_NEAR(tr.position().y, 0.5f, 1e-4f);
  run(0.5f);
  EXPECT_EQ(tr.position().y, 1.f);
}

TEST_F(TweenWorld, RealTimeTweenRunsWhileTimeScaleIsZeroScaledOneWaits) {
  GameObject* other = world.createObject("other");
  int scaledDone = 0, realDone = 0;
  tween::moveX(tr, 1.f, 0.3f).setUnscaled().onComplete([&] { ++realDone; });
  tween::moveX(*other->transform(), 1.f, 0.3f).onComplete([&] { ++scaledDone; });
  world.time().timeScale = 0;
  // 21 frames, three more than the 18 that a 0.3 s tween needs.
  run(0.35f);
  EXPECT_EQ(realDone, 1);
  EXPECT_EQ(tr.position().x, 1.f);
  EXPECT_EQ(scaledDone, 0);
  EXPECT_EQ(other->transform()->position().x, 0.f);
  world.time().timeScale = 1;
  run(0.35f);
  EXPECT_EQ(scaledDone, 1);
  EXPECT_EQ(realDone, 1) << "a completion fires once";
}

TEST_F(TweenWorld, DelayWaitsOnTheTweensOwnClockAndReadsTheStartValueAfterIt) {
  tween::moveX(tr, 10.f, 1.f).setDelay(0.5f).setEase(Ease::Linear);
  run(0.25f);
  tr.setPosition({5, 0, 0});  // moved by someone else before the tween starts playing
  run(0.25f);
  // The delay has just run out, so the tween stands at its start value, which is the 5 set
  // meanwhile and not the 0 from creation.
  EXPECT_NEAR(tr.position().x, 5.f, 1e-4f);
  run(0.5f);
  EXPECT_NEAR(tr.position().x, 7.5f, 1e-3f) << "from 5 (the value at the start), half way";
  run(0.5f);
  EXPECT_EQ(tr.position().x, 10.f);
}

TEST_F(TweenWorld, ShortestWayFrom350To10DegreesPassesThroughZero) {
  // The short way is +20 degrees across the wrap, so a linear tween is at 0 half way; the long way
  // would go back through 180.
  tr.setEulerAngles({0, 350, 0});
  tween::rotate(tr, Vec3(0, 10, 0), 1.f).setEase(Ease::Linear);
  bool sawZero = false;
  // 60 frames for the tween plus two spare.
  for (int i = 0; i < 62; ++i) {
    world.tick(kFrame);
    const float yaw = tr.eulerAngles().y;
    EXPECT_TRUE(yaw >= 349.9f || yaw <= 10.1f) << "yaw " << yaw << " left the short arc";
    if (yaw < 1.f || yaw > 359.f) sawZero = true;
  }
  EXPECT_TRUE(sawZero);
  // deltaAngle compares across the wrap, so readings on either side of 360 count as close.
  EXPECT_NEAR(deltaAngle(tr.eulerAngles().y, 10.f), 0.f, 1e-3f);
}

TEST_F(TweenWorld, LocalRotationScaleAndLookAt) {
  GameObject* child = world.createObject("child", obj);
  obj->transform()->setEulerAngles({0, 90, 0});
  tween::rotateLocal(*child->transform(), Vec3(0, 0, 45), 0.5f);
  tween::scale(*child->transform(), 2.f, 0.5f);
  GameObject* eye = world.createObject("eye");
  eye->transform()->setPosition({0, 0, 0});
  // From the origin, looking at (5, 0, 0) means that forward ends up along +x.
  tween::lookAt(*eye->transform(), {5, 0, 0}, 0.5f);
  run(0.6f);
  EXPECT_NEAR(child->transform()->localEulerAngles().z, 45.f, 1e-3f);
  EXPECT_NEAR(child->transform()->eulerAngles().y, 90.f, 1e-3f) << "local tween keeps the parent's turn";
  EXPECT_EQ(child->transform()->localScale(), Vec3(2));
  const Vec3 f = eye->transform()->forward();
  EXPECT_NEAR(f.x, 1.f, 1e-4f);
}

TEST_F(TweenWorld, AdditiveLocalTurnsAddUpAndGoRoundInFull) {
  // A waddle: -10 degrees of roll and back, while the object is yawed.
  tr.setEulerAngles({0, 90, 0});
  tween::rotateBy(tr, {0, 0, -10}, 0.3f).setEase(Ease::OutSine);
  run(0.3f);
  EXPECT_NEAR(tr.eulerAngles().y, 90.f, 1e-3f);
  // Euler angles are read here in the 0 to 360 range, so -10 degrees of roll shows as 350.
  EXPECT_NEAR(tr.eulerAngles().z, 350.f, 1e-3f);
  tween::rotateBy(tr, {0, 0, 10}, 0.3f);
  run(0.3f);
  EXPECT_NEAR(deltaAngle(tr.eulerAngles().z, 0.f), 0.f, 1e-3f);
  // A full turn (which a shortest-way tween could never make) passes the half-way mark.
  GameObject* wheel = world.createObject("wheel");
  // A full turn ends in the orientation it began with, so only the 180 degree reading half way
  // proves that the wheel turned.
  tween::rotateBy(*wheel->transform(), {0, 360, 0}, 1.f, false).setEase(Ease::Linear);
  run(0.5f);
  EXPECT_NEAR(wheel->transform()->eulerAngles().y, 180.f, 1e-2f);
  run(0.5f);
  EXPECT_NEAR(deltaAngle(wheel->transform()->eulerAngles().y, 0.f), 0.f, 1e-2f);
}

TEST_F(TweenWorld, OneAxisTweenLeavesTheOtherAxesToOthers) {
  tween::moveLocalY(tr, 4.f, 1.f);
  tween::moveLocalX(tr, 2.f, 0.5f);
  run(1.f);
  // The X tween ends at 0.5 s while Y runs on. Y must write only its own component, or it would
  // overwrite the 2 that X left behind.
  EXPECT_EQ(tr.localPosition(), Vec3(2, 4, 0));
}

TEST_F(TweenWorld, LaterStartedTweenOnTheSameValueWritesLast) {
  tween::moveX(tr, 10.f, 2.f).setEase(Ease::Linear);  // A
  run(0.5f);
  tween::moveX(tr, -10.f, 0.5f).setEase(Ease::Linear);  // B
  run(0.25f);
  // B read its start in its first step, right after A wrote there; A writes each frame, then B
  // writes half way from that start to -10.
  const float bStart = 2.5f + 5.f * kFrame;
  EXPECT_NEAR(tr.position().x, bStart + (-10.f - bStart) * 0.5f, 1e-3f);
  run(0.25f);
  EXPECT_EQ(tr.position().x, -10.f) << "B's last write wins in the frame it ends";
  world.tick(kFrame);
  // A's own clock ran on under B: at 1 s plus one frame it writes about 5.083, regardless of where
  // B left x.
  EXPECT_NEAR(tr.position().x, 10.f * (1.f + kFrame) / 2.f, 1e-3f) << "then A goes on";
}

TEST_F(TweenWorld, DestroyedTargetEndsTheTweenSilently) {
  int completions = 0;
  TweenHandle h = tween::moveX(tr, 1.f, 0.5f).onComplete([&] { ++completions; });
  run(0.1f);
  // Destroying the target does not remove the tween at once; a later tween step drops it without
  // calling onComplete.
  world.destroy(obj);
  EXPECT_TRUE(h.isActive()) << "still listed until the next tween step";
  run(1.f);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(h.isActive());
  EXPECT_EQ(tweens.activeCount(), 0u);
  h.kill(true);  // a stale handle does nothing
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenWorld, KillStopsWhereItIsKillCompleteJumpsToTheEnd) {
  int completions = 0;
  TweenHandle a = tween::moveX(tr, 1.f, 1.f).onComplete([&] { ++completions; });
  run(0.5f);
  // A plain kill leaves x at its half-way value and does not call onComplete.
  a.kill();
  const float stopped = tr.position().x;
  run(1.f);
  EXPECT_EQ(tr.position().x, stopped);
  EXPECT_EQ(completions, 0);

  TweenHandle b = tween::moveY(tr, 3.f, 1.f).setDelay(5.f).onComplete([&] { ++completions; });
  run(0.1f);
  // The tween is still in its 5 s delay, yet kill(true) writes the end value and fires the
  // completion at once, without a tick.
  b.kill(true);
  EXPECT_EQ(tr.position().y, 3.f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(b.isActive());
}

TEST_F(TweenWorld, KillTweensOfATargetAndACallbackThatStartsTheNextTween) {
  tween::moveX(tr, 1.f, 1.f);
  tween::moveY(tr, 1.f, 1.f);
  // Returns how many tweens were removed; they are gone from the count immediately, before another
  // tick.
  EXPECT_EQ(tweens.killTweensOf(tr), 2);
  EXPECT_EQ(tweens.activeCount(), 0u);

  // A chain: each step starts the next from its completion callback.
  int steps = 0;
  // The closure refers to itself and to steps by reference, so both must outlive the ticks that
  // may call it. The first completion starts a move to 1, the second a move to 2, and the third
  // only counts, which leaves z at 2 with steps at 3.
  std::function<void()> next = [&] {
    if (++steps < 3) tween::moveLocalZ(tr, float(steps), 0.1f).setEase(Ease::Linear).onComplete(next);
  };
  tween::moveLocalZ(tr, 0.f, 0.1f).onComplete(next);
  run(1.f);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(tr.localPosition().z, 2.f);
}

TEST_F(TweenWorld, ZeroDurationCompletesInTheFirstStep) {
  int done = 0;
  // Zero duration has no fraction to divide out, so one tick must both write the end value and
  // complete.
  tween::moveX(tr, 7.f, 0.f).onComplete([&] { ++done; });
  world.tick(kFrame);
  EXPECT_EQ(tr.position().x, 7.f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenWorld, ValueTweensThroughGetterAndSetter) {
  Dial* d = obj->addComponent<Dial>();
  d->value = 2;
  // The first argument ties the tween to the component that the lambdas capture by raw pointer;
  // when that component goes, the tween must stop calling them.
  tween::value<float>(*d, [d] { return d->value; }, [d](const float& v) { d->value = v; }, 4.f, 1.f)
      .setEase(Ease::Linear);
  tween::value<Vec3>(*d, [d] { return d->vec; }, [d](const Vec3& v) { d->vec = v; }, Vec3(1, 2, 3), 1.f);
  // Adding alpha times 0 lets the colour setter run without disturbing the float tween on the same
  // field.
  tween::value<Color>(*d, [] { return Color(0, 0, 0, 1); }, [d](const Color& c) { d->value += c.a * 0; }, Color(1, 1, 1, 1),
                      1.f);
  d->rot = quatFromEuler({0, 0, 350});
  tween::rotation(*d, [d] { return d->rot; }, [d](const Quat& q) { d->rot = q; }, quatFromEuler({0, 0, 10}), 1.f)
      .setEase(Ease::Linear);
  run(0.5f);
  // Half way from 2 to 4.
  EXPECT_NEAR(d->value, 3.f, 1e-3f);
  EXPECT_NEAR(eulerFromQuat(d->rot).z, 0.f, 1e-2f) << "half way round the short arc is 0 degrees";
  run(0.5f);
  EXPECT_EQ(d->value, 4.f);
  EXPECT_EQ(d->vec, Vec3(1, 2, 3));

  // Destroying the owning component ends its tweens.
  tween::value<float>(*d, [d] { return d->value; }, [d](const float& v) { d->value = v; }, 0.f, 1.f);
  // Only the component is destroyed; its object stays, so the tween has to follow the life of the
  // component itself.
  world.destroy(d);
  run(0.2f);  // would touch freed memory under the sanitizer if the tween went on
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST(TweenSettingsTest, SceneComponentSetsTheDefaultEase) {
  registerTweenTypes();
  registerTweenTypes();  // twice is harmless
  const TypeInfo* t = TypeRegistry::instance().find("TweenSettings");
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->findField("defaultEase"), nullptr);

  World world;
  GameObject* g = world.createObject("settings");
  auto* s = static_cast<TweenSettings*>(g->addComponent(*t));
  FieldLoadContext ctx;
  // load() returns an error text, which is empty on success.
  EXPECT_EQ(t->findField("defaultEase")->load(*s, Json("inOutCubic"), ctx), "");
  EXPECT_NE(t->findField("defaultEase")->load(*s, Json("wobbly"), ctx), "");
  EXPECT_NE(t->findField("defaultEase")->load(*s, Json(99), ctx), "");
  // The two refused loads, an unknown name and the number 99, must leave the earlier value in
  // place.
  EXPECT_EQ(s->defaultEase, Ease::InOutCubic);
  s->awake();  // as a scene load would after setting fields
  EXPECT_EQ(TweenModule::of(world).defaultEase(), Ease::InOutCubic);
}
