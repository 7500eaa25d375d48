// The sword presenter: the hover's numbers, the flight to a revive point, the forge copy.

#include <cmath>

#include "tests/game/spine/spine_fixture.h"

namespace heft::game {
namespace {

using SwordPresenter = SpineFixture;

// The checked numbers fit an upward speed of 0.2 · cos(t): it falls to zero at t = π/2 ≈ 1.57 s,
// and the height gained by then is its integral, 0.2 units.
TEST_F(SwordPresenter, HoverStartsUpwardAt02AndPeaks157SecondsLater) {
  sm->makeNewSwordToSave();
  sm->noplaying();
  GameObject* s = sm->playingsword.get();
  ASSERT_NE(s, nullptr);
  EXPECT_NEAR(s->transform()->position().y, 3.f, 1e-5f) << "3 units above the revive point";
  tw.step();
  EXPECT_NEAR(s->getComponent<Rigidbody>()->velocity().y, 0.2f, 1e-3f);
  const float startY = s->transform()->position().y;
  float best = -1e9f, bestAt = 0;
  // 150 steps of 0.02 s cover 3 s, well past the peak, so the highest point found is a real
  // turning point and not just the last sample.
  for (int i = 0; i < 150; ++i) {
    tw.step();
    float y = s->transform()->position().y;
    if (y > best) {
      best = y;
      bestAt = float(tw->time().time);
    }
  }
  EXPECT_NEAR(bestAt - 0.02f, 1.57f, 0.05f);
  EXPECT_NEAR(best - startY, 0.2f, 0.01f);
  EXPECT_NEAR(s->transform()->position().x, 0.f, 1e-4f) << "a hovering weapon stays put sideways";
}

TEST_F(SwordPresenter, FlightTakesOneSecondThenHoversStill) {
  sm->makeNewSwordToSave();
  sm->noplaying();
  tw.step();
  nsm->changeRevive(1);
  sm->moveudre();
  EXPECT_TRUE(tw.log().contains("movedre"));
  EXPECT_FALSE(sm->moving);
  tw.advance(0.5);
  GameObject* s = sm->playingsword.get();
  EXPECT_LT(s->transform()->position().x, 9.9f);
  // Together 1.02 s, just past the one-second flight: the new hover has had hardly any time to
  // lift the weapon off its target, 3 units above the revive point at y = 1.
  tw.advance(0.52);
  EXPECT_NEAR(s->transform()->position().x, 10.f, 1e-3f);
  EXPECT_NEAR(s->transform()->position().y, 4.f, 1e-2f);
  EXPECT_TRUE(sm->moving);
  EXPECT_TRUE(tw.log().contains("comeon"));
  EXPECT_LT(glm::length(s->getComponent<Rigidbody>()->angularVelocity()), 1e-4f);
}

TEST_F(SwordPresenter, ToStartResetsRotationAtOnceAndAfterTheFlight) {
  sm->makeNewSwordToSave();
  sm->noplaying();
  tw.step();
  GameObject* s = sm->playingsword.get();
  s->transform()->setEulerAngles({30, 40, 50});
  sm->toStartt();
  // A quaternion and its negative are the same rotation, so the absolute dot product with the
  // identity is 1 exactly when the weapon is upright.
  EXPECT_NEAR(std::abs(glm::dot(s->transform()->rotation(), Quat(1, 0, 0, 0))), 1.f, 1e-5f);
  tw.step();
  // Tilted again in mid-flight, so only a second reset on arrival can straighten it.
  s->transform()->setEulerAngles({10, 0, 0});
  tw.advance(1.15);
  EXPECT_NEAR(std::abs(glm::dot(s->transform()->rotation(), Quat(1, 0, 0, 0))), 1.f, 1e-4f);
}

TEST_F(SwordPresenter, ForgeShowsOneDisplayCopyTwoUnitsAboveTheForge) {
  sm->powerIntSword(0);
  // Held as a Ref because it turns false once its object is destroyed, which shows that the second
  // call's copy replaced this one.
  Ref<GameObject> first = sm->powerupingSword;
  sm->powerIntSword(3);
  tw.step();
  EXPECT_FALSE(first);
  ASSERT_TRUE(sm->powerupingSword);
  EXPECT_EQ(sm->powerupingSword->name(), "scythe");
  EXPECT_NEAR(sm->powerupingSword->transform()->position().y, 2.f, 0.01f);
  EXPECT_NEAR(sm->powerupingSword->transform()->position().x, -20.f, 1e-4f);
}

TEST_F(SwordPresenter, RestartGivesAFreshWeaponThatFallsAndKeepsPlaying) {
  sm->makeNewSwordToSave();
  tw.step();  // the presenter's first run puts the weapon in hover
  sm->toplaying();
  sm->realPlay();
  tw.step();
  Ref<GameObject> old = sm->playingsword;
  sm->tryagain();
  tw.step(10);
  EXPECT_FALSE(old);
  EXPECT_TRUE(sm->playing);
  EXPECT_LT(sm->playingsword->transform()->position().y, 3.f) << "it falls at once";
}

}  // namespace
}  // namespace heft::game
