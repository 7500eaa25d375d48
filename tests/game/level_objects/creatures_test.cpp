// Creatures, hit reactions, faces, decals and roaches on the shipped templates, through real
// contacts: the weapon is a body on layer 10 with no tag, put against an object and taken away.

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/camera/marker_camera.h"
#include "game/level_objects/creatures.h"
#include "game/level_objects/decals.h"
#include "game/level_objects/faces.h"
#include "game/level_objects/roaches.h"
#include "tests/game/level_objects/level_object_fixture.h"

namespace heft::game {
namespace {

class Creatures : public LevelObjectFixture {
 protected:
  /// Touches `at` with the weapon for one step, then takes it far away again.
  void bump(Vec3 at) {
    weapon->transform()->setPosition(at);
    body->setVelocity(Vec3(0));
    tw.step(2);
    weapon->transform()->setPosition({100, 100, 100});
    body->setVelocity(Vec3(0));
  }
  /// Steps until `f` becomes false; the seconds it took, or -1.
  template <class F>
  float secondsWhile(F f, float limit = 20) {
    const int frames = stepUntil([&] { return !f(); }, int(limit / kStep));
    return frames < 0 ? -1.f : float(frames) * kStep;
  }
};

// The three reactions: a bump by the untagged weapon starts one; a second bump in the middle does
// nothing; the object may be bumped again after 0.7 s, 0.9 s and 1.0 s; and it always ends at the
// scale it had at first, even when bumped again while its last tween still plays.
TEST_F(Creatures, SquashReactionsRunTheirLengthAndComeBackToRest) {
  struct Case {
    const char* tpl;
    float rehit;
    float lift;  // height of the template's root
    Vec3 touch;  // where the weapon touches it, from the root
  } cases[] = {{"squash_mushroom", 0.7f, 0, {0, 0.9f, 0.85f}},
               {"jelly_block", 0.9f, 0, {0, 0.6f, 0.7f}},
               {"face_block", 1.0f, 1.25f, {0, 0, 1.35f}}};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tpl);
    const Vec3 at(30.f * float(i++), c.lift, 0);
    GameObject* g = place(c.tpl, at);
    makeWeapon({100, 100, 100}, 1, false);
    tw.step();
    const Vec3 rest = g->transform()->localScale();
    auto running = [&] {
      if (auto* a = g->getComponent<gethitBig>()) return a->bigging();
      if (auto* b = g->getComponent<getHitBigContro>()) return b->bigging();
      return g->getComponent<getHitBigFace>()->bigging();
    };
    bump(at + c.touch);
    ASSERT_TRUE(running());
    EXPECT_GT(glm::distance(g->transform()->localScale(), rest), 0.05f) << "it changes shape";
    const float took = secondsWhile(running);
    EXPECT_NEAR(took, c.rehit - 2 * kStep, 2.5f * kStep);
    // Bumped again at once, while its last tween still plays: from the rest scale, not a middle one.
    bump(at + c.touch);
    EXPECT_TRUE(running());
    tw.step(int(2.f / kStep));
    EXPECT_NEAR(glm::distance(g->transform()->localScale(), rest), 0.f, 1e-4f);
    tw.world().destroy(weapon);
    tw.step();
  }
}

TEST_F(Creatures, FaceOpensItsEyesAndMouthWhenBumpedAndRestsAfter) {
  GameObject* g = place("face_block", {0, 1.25f, 0});
  makeWeapon({100, 100, 100}, 1, false);
  tw.step();
  bump({0, 1.25f, 1.5f});
  tw.step(int(0.15f / kStep));
  EXPECT_NEAR(g->find("eye1")->transform()->localScale().y, getHitBigFace::kEyesWide.y, 1e-3f);
  EXPECT_NEAR(g->find("mouth")->transform()->localScale().y, getHitBigFace::kMouthOpen.y, 1e-3f);
  tw.step(int(1.5f / kStep));
  EXPECT_NEAR(g->find("eye2")->transform()->localScale().x, getHitBigFace::kEyesRest.x, 1e-4f);
  EXPECT_NEAR(g->find("mouth")->transform()->localScale().x, getHitBigFace::kMouthRest.x, 1e-4f);
}

// Once the weapon has come into the face's trigger, its eyes shift toward it: 2.5 units to the
// weapon's right and level with it, 0.055 left of rest and at rest height; 5 or more away, 0.11.
TEST_F(Creatures, EyesFollowTheWeaponOnceItCameNear) {
  GameObject* g = place("face_block", {0, 1.25f, 0});
  auto* eyes = g->getComponent<eyesMove>();
  GameObject* eye = g->find("eye1");
  makeWeapon({100, 100, 100}, 1, false);
  tw.step();
  const Vec3 rest = eye->transform()->localPosition();
  tw.step(5);
  EXPECT_EQ(eyes->lookTarget(), nullptr) << "not seen yet";
  weapon->transform()->setPosition({-2.5f, 1.25f, 3.f});
  tw.step(3);
  ASSERT_NE(eyes->lookTarget(), nullptr);
  EXPECT_NEAR(eye->transform()->localPosition().x, rest.x - 0.055f, 1e-3f);
  EXPECT_NEAR(eye->transform()->localPosition().y, rest.y, 1e-3f);
  EXPECT_NEAR(eye->transform()->localPosition().z, rest.z, 1e-5f);
  weapon->transform()->setPosition({20, -30, 3});  // left the trigger: still followed
  tw.step(3);
  EXPECT_NEAR(eye->transform()->localPosition().x, rest.x + 0.11f, 1e-3f);
  EXPECT_NEAR(eye->transform()->localPosition().y, rest.y - 0.11f, 1e-3f) << "it is below";
}

// A face turned as the creatures sandbox turns it (to face the play camera) still looks toward the
// weapon: with the weapon to either side, both eyes come closer to it than they rest.
TEST_F(Creatures, ATurnedFaceStillLooksTowardTheWeapon) {
  for (float yaw : {135.f, -60.f, 180.f}) {
    SCOPED_TRACE(yaw);
    GameObject* g = place("face_block", {0, 1.25f, 0});
    g->transform()->setRotation(quatFromEuler({0, yaw, 0}));
    GameObject* eye = g->find("eye1");
    makeWeapon({100, 100, 100}, 1, false);
    tw.step();
    const Vec3 rest = eye->transform()->position();
    // Into the trigger first (in front of the face), then off to one side and the other.
    weapon->transform()->setPosition(g->transform()->transformPoint({0, 0, 1.35f}));
    tw.step(3);
    ASSERT_NE(g->getComponent<eyesMove>()->lookTarget(), nullptr);
    for (float side : {-4.f, 4.f}) {
      const Vec3 at = g->transform()->position() + g->transform()->rotation() * Vec3(side, 0, 3);
      weapon->transform()->setPosition(at);
      body->setVelocity(Vec3(0));
      tw.step(2);
      const Vec3 now = eye->transform()->position();
      EXPECT_LT(glm::distance(now * Vec3(1, 0, 1), at * Vec3(1, 0, 1)), glm::distance(rest * Vec3(1, 0, 1), at * Vec3(1, 0, 1)) - 0.05f)
          << "weapon on the side " << side;
    }
    tw.world().destroy(weapon);
    tw.world().destroy(g);
    tw.step();
  }
}

// The cube creature adopts its ball, strikes at once, lunges 1.05 s (and a frame) per iteration;
// a bump during a strike calms it down for 10 s of following; a bump while following dashes.
TEST_F(Creatures, CubeStrikesFollowsForTenSecondsWhenHitAndStrikesAgain) {
  floor(0, {60, 1, 60});
  GameObject* g = place("cube_creature");
  auto* c = g->find("cubb")->getComponent<cubb>();
  makeWeapon({100, 100, 100}, 1, false);
  tw.step(3);
  ASSERT_EQ(c->father.get(), g->find("ball")) << "adopted the ball in its trigger";
  EXPECT_EQ(c->mystate, cubb::state::strike) << "the first frame with a father strikes";
  EXPECT_TRUE(c->striking);
  tw.step(int(2.f / kStep));
  bump(c->transform()->position() + Vec3(0, 0.7f, 0));
  EXPECT_EQ(c->mystate, cubb::state::follow);
  EXPECT_NEAR(c->time, cubb::kCalmDown, 0.05f);
  // The iteration under way runs to its end: at most 1.05 s and a frame.
  const float end = secondsWhile([&] { return c->striking; }, 2);
  EXPECT_GT(end, 0.f);
  EXPECT_LE(end, 1.05f + 2 * kStep);
  const float calm = secondsWhile([&] { return c->mystate == cubb::state::follow; });
  EXPECT_NEAR(calm + end, cubb::kCalmDown, 0.1f);
  // Bumped again after 0.7 s (the squash's flag), not before.
  tw.step(int(3.f / kStep));
  bump(c->transform()->position() + Vec3(0, 0.7f, 0));
  EXPECT_TRUE(c->hitBigging);
  const float squash = secondsWhile([&] { return c->hitBigging; }, 2);
  EXPECT_NEAR(squash, 0.7f - 2 * kStep, 2.5f * kStep);
}

TEST_F(Creatures, CubeWithoutAFatherOnlySquashesAndAGoneFatherEndsTheStrike) {
  floor(0, {60, 1, 60});
  GameObject* g = place("cube_creature");
  GameObject* ball = g->find("ball");
  ball->transform()->setPosition({20, 0.45f, 0});  // out of its trigger
  auto* c = g->find("cubb")->getComponent<cubb>();
  makeWeapon({100, 100, 100}, 1, false);
  tw.step(20);
  ASSERT_EQ(c->father.get(), nullptr);
  const Vec3 before = c->transform()->position();
  bump(before + Vec3(0, 0.7f, 0));
  EXPECT_TRUE(c->hitBigging) << "squashes";
  tw.step(int(1.5f / kStep));
  EXPECT_LT(glm::distance(c->transform()->position() * Vec3(1, 0, 1), before * Vec3(1, 0, 1)), 0.3f) << "no dash";
  // Its father destroyed during a strike: the loop ends and the creature follows again.
  c->father = Ref<GameObject>(ball);
  tw.step(3);
  ASSERT_EQ(c->mystate, cubb::state::strike);
  tw.world().destroy(ball);
  tw.step(int(1.2f / kStep));
  EXPECT_FALSE(c->striking);
  EXPECT_EQ(c->mystate, cubb::state::follow);
}

TEST_F(Creatures, CubeWandersToWholeOffsetsAndHalvesATilt) {
  floor(0, {60, 1, 60});
  GameObject* g = place("cube_creature");
  auto* c = g->find("cubb")->getComponent<cubb>();
  tw.step(3);
  ASSERT_NE(c->father.get(), nullptr);
  const Vec3 f = c->father->transform()->position();
  for (int i = 0; i < 200; ++i) {
    c->chooseWalkToPlace();
    const Vec3 d = c->walkToPlace - f;
    EXPECT_EQ(d.x, std::round(d.x));
    EXPECT_GE(d.x, -6.f);
    EXPECT_LE(d.x, 5.f);
    EXPECT_GE(d.z, -6.f);
    EXPECT_LE(d.z, 5.f);
  }
  EXPECT_FLOAT_EQ(cubb::signedDegrees(348), -12);
  EXPECT_FLOAT_EQ(cubb::signedDegrees(12), 12);
}

// wait 0.5: roaches at 4, 4.5, 5 s, each under the nest's grandparent (here there is none, so its
// parent); a nest keeps at most `most`, removes them after `lifetime` and when they fall.
TEST_F(Creatures, NestReleasesOnTimeAndRemovesOldAndFallenRoaches) {
  GameObject* level = tw->createObject("level");
  GameObject* tpl = Assets::of(tw.world()).loadTemplate("level_objects/roach_nest");
  GameObject* nestRoot = instantiate(*tpl, level);
  auto* nest = nestRoot->find("nest")->getComponent<roachfaher>();
  nest->wait = 0.5f;
  nest->most = 100;
  std::vector<float> born;
  for (int i = 1; i <= int(5.3f / kStep); ++i) {
    const size_t before = nest->liveRoaches();
    tw.step();
    if (nest->liveRoaches() > before) born.push_back(float(i) * kStep);
  }
  ASSERT_EQ(born.size(), 3u);
  EXPECT_NEAR(born[0], 4.f, 1.5f * kStep);
  EXPECT_NEAR(born[1], 4.5f, 1.5f * kStep);
  EXPECT_NEAR(born[2], 5.f, 1.5f * kStep);
  size_t roaches = 0;
  for (size_t i = 0; i < level->childCount(); ++i) roaches += level->child(i)->name() == "roach";
  EXPECT_EQ(roaches, 3u) << "under the nest's grandparent";
  // Fallen ones go: the channel ends over nothing here.
  nest->most = 4;
  nest->lifetime = 1000;
  tw.step(int(20.f / kStep));
  EXPECT_LE(nest->liveRoaches(), 4u);
  bool anyLow = false;
  tw.world().forEachObject([&](GameObject& o) {
    if (o.name() == "roach" && o.transform()->position().y < nest->transform()->position().y - nest->killDepth - 1) anyLow = true;
  });
  EXPECT_FALSE(anyLow);
  nest->lifetime = 0.5f;
  tw.step(int(1.f / kStep));
  EXPECT_LE(nest->liveRoaches(), 1u);
}

TEST_F(Creatures, WallsMirrorAHeadingAboutOneHundredThirtyFive) {
  roachWall clear, neg;
  neg.neg = true;
  struct Case {
    float yaw, clear, neg;
  } cases[] = {{90, 180, 90}, {100, 170, 100}, {170, 170, 100}, {135, 135, 135}, {45, 45, 45}, {225, 225, 225}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    EXPECT_FLOAT_EQ(clear.turned(c.yaw), c.clear);
    EXPECT_FLOAT_EQ(neg.turned(c.yaw), c.neg);
  }
  // A roach of the shipped template running into a shipped wall's zone is turned.
  floor(0, {60, 1, 60});
  GameObject* nestRoot = place("roach_nest");
  nestRoot->find("nest")->setActive(false);
  GameObject* tpl = Assets::of(tw.world()).loadTemplate("level_objects/roach");
  Transform* zone = nestRoot->find("wall0/zone")->transform();
  const Vec3 across = normalizeOrZero(zone->position() * Vec3(1, 0, 1) - Vec3(0.7071f, 0, -0.7071f) * glm::dot(zone->position(), Vec3(0.7071f, 0, -0.7071f)));
  GameObject* r = instantiate(*tpl, zone->position() * Vec3(1, 0, 1) - across * 1.2f + Vec3(0, 0.1f, 0), quatFromEuler({0, 100, 0}));
  tw.step(int(1.5f / kStep));
  EXPECT_NEAR(r->transform()->eulerAngles().y, 170.f, 1.f);
}

TEST_F(Creatures, DecalsLieOnTheGroundAndMakeNothingOverNothing) {
  floor(0, {10, 1, 10});
  GameObject* g = tw->createObject("decal");
  g->transform()->setPosition({0, 2, 0});
  auto* b = g->addComponent<BoxCollider>();
  b->setSize({2, 0.1f, 1});
  b->setTrigger(true);
  auto* d = g->addComponent<decalYo>();
  d->box = Ref<BoxCollider>(b);
  tw.step();
  GameObject* made = d->lay();
  ASSERT_NE(made, nullptr);
  EXPECT_NEAR(made->transform()->position().y, 0.04f, 1e-3f);
  const auto& mesh = made->getComponent<MeshRenderer>()->meshData();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertices.size(), 4u);
  EXPECT_EQ(mesh->indices.size(), 6u);
  g->transform()->setPosition({4.5f, 2, 0});  // two corners over the edge
  tw.step();
  EXPECT_EQ(d->lay(), nullptr);
  // decalHey: a copy just in front of what lies ahead, nothing when nothing does.
  GameObject* stamp = tw->createObject("stamp");
  stamp->transform()->setRotation(quatFromEuler({90, 0, 0}));  // forward points down
  GameObject* h = tw->createObject("stamper");
  h->transform()->setPosition({0, 3, 0});
  auto* hey = h->addComponent<decalHey>();
  hey->box = Ref<GameObject>(stamp);
  GameObject* copy = hey->lay();
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(copy->transform()->position().y, decalHey::kGap, 1e-3f);
  h->transform()->setPosition({30, 3, 0});
  EXPECT_EQ(hey->lay(), nullptr);
}

// rotateTo(10): steps 1, 1.1, 1.21, 1.331, 1.4641, then 1.61051, 1.449459, 1.304513: 8 steps,
// 10.4696° in all; a non-finite angle is refused; missing markers are passed over; a camera 8
// units from its marker holds its horizontal place.
TEST_F(Creatures, MarkerCameraOrbitsInEightEasedStepsAndHoldsBetweenSevenAndTen) {
  GameObject* m = tw->createObject("marker");
  GameObject* cam = tw->createObject("cam");
  cam->transform()->setPosition({8, 0, 0});
  auto* c = cam->addComponent<camera>();
  c->up = Ref<Transform>(m->transform());
  tw.step();
  EXPECT_EQ(c->bang.get(), m->transform());
  EXPECT_NEAR(cam->transform()->position().x, 8.f, 1e-5f);
  c->rotateto(10);
  int frames = 0;
  float last = 0;
  while (frames < 20) {
    if (c->turned() == last && frames > 0) break;
    last = c->turned();
    tw.step();
    ++frames;
  }
  EXPECT_NEAR(c->turned(), 10.4696f, 1e-3f);
  EXPECT_EQ(frames, 8);
  EXPECT_NEAR(glm::length(cam->transform()->position()), 8.f, 1e-3f) << "about its marker";
  c->rotateto(std::nanf(""));
  tw.step(5);
  EXPECT_NEAR(c->turned(), 10.4696f, 1e-3f);
}

}  // namespace
}  // namespace heft::game
