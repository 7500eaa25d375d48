// Death zones and revival: death only during play and only for the weapon, the freeze with the
// death panel fading in on real time, the rolling history, the slider's choice with empty entries,
// and confirming while the weapon still glides.

#include <cmath>

#include "engine/core/world.h"
#include "tests/game/checkpoints/checkpoint_fixture.h"

namespace heft::game {
namespace {

class DeathAndRevival : public CheckpointFixture {
 protected:
  /// A death zone 4 × 1 × 4 centred at `at`, solid or a trigger.
  GameObject* deathZone(Vec3 at, bool trigger) {
    GameObject* z = tw->createObject("deathzone");
    z->transform()->setPosition(at);
    auto* c = z->addComponent<BoxCollider>();
    c->setSize({4, 1, 4});
    c->setTrigger(trigger);
    z->addComponent<youdead>();
    return z;
  }
  /// Stops the recording routine and lets it end, so a test can lay out the history itself.
  void stopRecording() {
    rv->getingRevivePoint = false;
    tw.advance(1.8);
  }
  void setHistory(std::initializer_list<std::pair<int, Vec3>> entries) {
    rv->revivePoint.assign(revive::kHistory, Vec3(0));
    for (auto [i, p] : entries) {
      rv->revivePoint[size_t(i)] = p;
      rv->reviverotation[size_t(i)] = quatFromEuler({0, 10.f * float(i + 1), 0});
    }
  }
  int filledEntries() const {
    int n = 0;
    for (const Vec3& p : rv->revivePoint) n += p != Vec3(0);
    return n;
  }
};

TEST_F(DeathAndRevival, DeathComesOnlyToTheWeaponDuringPlay) {
  const struct {
    const char* what;
    bool trigger, playing;
    int layer;
    bool dies;
    const char* sound;  // log line of the sound played (empty: none)
  } cases[] = {
      {"trigger zone during play", true, true, 10, true, "dead"},
      {"solid zone during play", false, true, 10, true, "swordCollision"},
      {"trigger zone while not playing", true, false, 10, false, ""},
      {"solid zone while not playing", false, false, 10, false, ""},
      {"something else in the zone", true, true, 0, false, ""},
  };
  makeWeapon({0, 0, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* zone = deathZone({0, -3, 0}, c.trigger);
    sm->playing = c.playing;
    weapon->setLayerRecursively(c.layer);
    const int before = tw.log().count("youdead");
    bool touched = dropWeaponAt({0, 0, 0}, [&] { return weapon->transform()->position().y < -2.2f; }, 60);
    ASSERT_TRUE(touched || !c.trigger) << "the weapon reaches the zone";
    tw.step(2);
    EXPECT_EQ(tw.log().count("youdead") > before, c.dies);
    EXPECT_EQ(tw->time().timeScale, c.dies ? 0.f : 1.f);
    EXPECT_EQ(deadPanel->activeSelf(), c.dies);
    // Back to the start for the next case.
    tw->time().timeScale = 1;
    deadPanel->setActive(false);
    tw->destroy(zone);
    tw.step();
  }
}

TEST_F(DeathAndRevival, DeathFreezesTheGameAndTheDeathPanelFadesInOnRealTime) {
  deathZone({0, -3, 0}, true);
  makeWeapon({0, 0, 0});
  ASSERT_TRUE(dropWeaponAt({0, 0, 0}, [&] { return tw->time().timeScale == 0.f; }, 60));
  const Vec3 frozenAt = weapon->transform()->position();
  auto* group = deadPanel->getComponent<CanvasGroup>();
  tw.advance(1.0);
  EXPECT_EQ(weapon->transform()->position(), frozenAt) << "physics is stopped";
  EXPECT_TRUE(deadPanel->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 1.f) << "the panel's fade runs on real time";
}

TEST_F(DeathAndRevival, TheHistoryHoldsTenSnapshotsOneEvery1Point7Seconds) {
  makeWeapon({0, 0, 0});
  body->setKinematic(true);
  // The weapon's x is the game time: each snapshot shows when it was taken.
  for (int i = 0; i < 1100; ++i) {
    weapon->transform()->setPosition({float(tw->time().time) + 1, 0, 0});
    tw.step();
  }
  ASSERT_EQ(filledEntries(), revive::kHistory);
  for (int i = 0; i + 1 < revive::kHistory; ++i)
    EXPECT_NEAR(rv->revivePoint[size_t(i)].x - rv->revivePoint[size_t(i + 1)].x, 1.7f, 0.03f) << "entry " << i;
  const float newest = rv->revivePoint[0].x - 1;
  EXPECT_GT(newest, float(tw->time().time) - 1.75f) << "entry 0 is the latest snapshot";
  EXPECT_NEAR(rv->revivePoint[9].x - 1, newest - 9 * 1.7f, 0.3f) << "older ones were dropped";

  // Frozen by death, the history keeps the moments before it.
  rv->youdead();
  const auto kept = rv->revivePoint;
  tw.advance(5);
  EXPECT_EQ(rv->revivePoint, kept);
}

TEST_F(DeathAndRevival, RevivalHoldsTheWeaponOnLayer12AndConfirmingPutsItBackInPlay) {
  makeWeapon({0, 2, 0});
  GameObject* part = weapon->findChild("blade");
  auto* partBody = part->addComponent<Rigidbody>();
  body->setVelocity({3, 0, 0});
  rv->youdead();
  tw.step();
  callMethod(*rv, "startRevive");
  EXPECT_TRUE(tw.log().contains("hey"));
  EXPECT_TRUE(rv->reviving);
  EXPECT_FALSE(rv->getingRevivePoint);
  EXPECT_FALSE(steer->enabled()) << "no steering while choosing";
  EXPECT_EQ(tw->time().timeScale, 1.f);
  EXPECT_EQ(weapon->layer(), kRevivalLayer);
  EXPECT_EQ(part->layer(), kRevivalLayer);
  for (Rigidbody* b : {body, partBody}) {
    EXPECT_TRUE(b->isKinematic());
    EXPECT_FALSE(b->useGravity());
  }
  EXPECT_EQ(body->velocity(), Vec3(0));
  tw.step(2);
  EXPECT_TRUE(revivePanel->activeSelf());
  EXPECT_FALSE(deadPanel->activeSelf());

  callMethod(*rv, "reviveYou");
  EXPECT_FALSE(rv->reviving);
  EXPECT_TRUE(rv->getingRevivePoint);
  EXPECT_TRUE(steer->enabled());
  EXPECT_EQ(weapon->layer(), kWeaponLayer);
  EXPECT_EQ(part->layer(), kWeaponLayer);
  for (Rigidbody* b : {body, partBody}) {
    EXPECT_FALSE(b->isKinematic());
    EXPECT_TRUE(b->useGravity());
  }
  EXPECT_EQ(filledEntries(), 0) << "a new history begins";
  tw.advance(0.5);
  EXPECT_FALSE(revivePanel->activeSelf());
}

TEST_F(DeathAndRevival, TheSliderPicksTheNearestFilledEntryAtOrBelowIt) {
  makeWeapon({20, 3, 0});
  stopRecording();
  setHistory({{0, {1, 1, 1}}, {1, {2, 1, 1}}, {4, {5, 1, 1}}});
  callMethod(*rv, "startRevive");
  const struct {
    float slider;
    int entry;
  } cases[] = {{0, 0}, {1.99f, 1}, {3.5f, 1}, {4, 4}, {9.99f, 4}, {0.5f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("slider at " + std::to_string(c.slider));
    slider->setValueWithoutNotify(c.slider);
    tw.advance(1.1);  // one move starts within 0.5 s and glides for 0.5 s
    const Vec3 expect = rv->revivePoint[size_t(c.entry)] + Vec3(0, 0.5f, 0);
    // Entries lie a unit or more apart; each move restarts from where the last one got to.
    EXPECT_NEAR(glm::distance(weapon->transform()->position(), expect), 0.f, 0.02f);
    EXPECT_EQ(rv->targetPosition, expect);
    const Quat q = weapon->transform()->localRotation(), want = rv->reviverotation[size_t(c.entry)];
    EXPECT_NEAR(std::abs(glm::dot(q, want)), 1.f, 1e-4f) << "turned like the snapshot";
  }
}

TEST_F(DeathAndRevival, WithNothingRecordedTheWeaponStaysWhereItIs) {
  makeWeapon({20, 3, 0});
  stopRecording();
  setHistory({{6, {5, 1, 1}}});  // only an entry above the slider's choice
  slider->setValueWithoutNotify(3.2f);
  callMethod(*rv, "startRevive");
  const Vec3 before = weapon->transform()->position();
  tw.advance(1.5);
  const Vec3 p = weapon->transform()->position();
  EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
  EXPECT_EQ(p, before);
}

TEST_F(DeathAndRevival, ConfirmingWhileGlidingDropsTheWeaponFromWhereItGotTo) {
  makeWeapon({10, 5, 0});
  stopRecording();
  setHistory({{0, {0, 4.5f, 0}}});
  callMethod(*rv, "startRevive");
  tw.advance(0.2);
  const Vec3 mid = weapon->transform()->position();
  ASSERT_LT(mid.x, 9.9f) << "the glide has begun";
  ASSERT_GT(mid.x, 0.1f) << "and not ended";
  rv->reviveYou();
  tw.advance(0.5);
  const Vec3 after = weapon->transform()->position();
  EXPECT_NEAR(after.x, mid.x, 0.05f) << "no glide goes on after the confirm";
  EXPECT_LT(after.y, mid.y - 0.5f) << "it falls";
}

TEST_F(DeathAndRevival, AQuickConfirmLeavesOneRecordingOnly) {
  makeWeapon({3, 0, 0});
  body->setKinematic(true);
  tw.advance(1.0);  // the first cycle is waiting for its next snapshot
  rv->startRevive();
  tw.advance(0.1);
  rv->reviveYou();
  tw.advance(1.6);
  EXPECT_EQ(filledEntries(), 1) << "one snapshot 0.2 s after the confirm, the next only at 1.9 s";
}

}  // namespace
}  // namespace heft::game
