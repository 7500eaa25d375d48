// Hazards through the physics world, on the shipped templates: the exploding floor, the cannon and
// its balls, the falling rocks, the swinging knife and the creeping monster.

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/level_objects/hazards.h"
#include "tests/game/level_objects/level_object_fixture.h"

namespace heft::game {
namespace {

class Hazards : public LevelObjectFixture {};

// The weapon lies on a tile whose red starts at r0: the tile explodes after the number of contact
// steps at which 1 - (1 - r0) * 0.99^n reaches 0.95, and it goes on counting while the weapon lies
// so still that its body sleeps and sends no more stays. It explodes once.
TEST_F(Hazards, BombFloorExplodesAfterItsContactStepsEvenUnderASleepingWeapon) {
  const struct {
    float red;
    int steps;
  } cases[] = {{0.f, 299}, {0.5f, 230}};
  for (const auto& c : cases) {
    SCOPED_TRACE("red " + std::to_string(c.red));
    GameObject* tile = place("bomb_floor");
    auto* floorTile = tile->getComponent<bombFloor>();
    auto* look = tile->getComponent<MeshRenderer>();
    look->setColor(Color(c.red, 0.33f, 0.38f, 1));
    Ref<GameObject> ref(tile);
    makeWeapon({0, 0.451f, 0});
    bool slept = false;
    const int before = tw.log().count("bomp");
    const int frames = stepUntil([&] {
      slept = slept || body->isSleeping();
      return floorTile->exploding();
    }, 400);
    // Contact begins after the first step and reddens from the next one on.
    EXPECT_NEAR(frames, c.steps + 1, 1);
    EXPECT_TRUE(slept) << "the weapon went to sleep on the tile";
    tw.step(3);
    EXPECT_EQ(tw.log().count("bomp") - before, 1) << "one explosion, not one per frame at red";
    EXPECT_GT(tile->transform()->localScale().x, 1.f) << "it swells as it blows up";
    tw.step(5);
    EXPECT_FALSE(ref) << "gone 0.1 s after it blew up";
    tw->destroy(weapon);
    tw.step();
  }
}

TEST_F(Hazards, BombFloorKeepsItsColourWhenTheContactEnds) {
  GameObject* tile = place("bomb_floor");
  auto* look = tile->getComponent<MeshRenderer>();
  const float start = look->color().r;
  ASSERT_LT(start, bombFloor::kExplodeRed) << "the shipped tile is not already red";
  makeWeapon({0, 0.451f, 0});
  tw.step(100);
  const float touched = look->color().r;
  EXPECT_GT(touched, start + 0.3f);
  weapon->transform()->setPosition({0, 5, 0});
  body->setUseGravity(false);
  tw.step(2);  // the step that ends the contact
  const float left = look->color().r;
  tw.step(400);
  EXPECT_FLOAT_EQ(look->color().r, left) << "neither reddening on nor fading back";
  EXPECT_FALSE(tile->getComponent<bombFloor>()->exploding());
}

// The shipped cannon fires its first ball 4 s after it appears, then one every 2.5 s; a ball
// leaves along the muzzle's forward at 13 u/s, lives 10 s, flies on after hitting the weapon and
// stops at a wall.
TEST_F(Hazards, CannonFiresBallsAt13UnitsASecondThatLive10Seconds) {
  GameObject* gun = place("cannon", {0, 10, 0});
  auto balls = [&] {
    int n = 0;
    for (size_t i = 0; i < gun->childCount(); ++i)
      if (gun->child(i)->getComponent<cannonball>()) ++n;
    return n;
  };
  tw.advance(3.9);
  EXPECT_EQ(balls(), 0);
  tw.advance(0.2);
  ASSERT_EQ(balls(), 1) << "the first ball, under the cannon";
  GameObject* ball = nullptr;
  for (size_t i = 0; i < gun->childCount(); ++i)
    if (gun->child(i)->getComponent<cannonball>()) ball = gun->child(i);
  Ref<GameObject> first(ball);
  tw.step(2);
  Rigidbody* rb = ball->getComponent<Rigidbody>();
  const Vec3 v = rb->velocity();
  EXPECT_NEAR(std::hypot(v.x, v.z), 13.f, 0.2f);
  EXPECT_GT(v.z, 12.5f) << "along the cannon's +z";
  tw.advance(2.5);
  EXPECT_EQ(balls(), 2) << "the next one 2.5 s later";
  // It falls freely (nothing to hit) and goes at 10 s.
  tw.advance(14.0 - 4.1 - 2.5 - 0.04 - 0.15);
  EXPECT_TRUE(first);
  tw.advance(0.3);
  EXPECT_FALSE(first);
}

TEST_F(Hazards, CannonBallFliesOnThroughTheWeaponAndStopsAtAWall) {
  GameObject* ballTpl = Assets::of(tw.world()).loadTemplate("level_objects/cannonball");
  ASSERT_NE(ballTpl, nullptr);
  for (bool wall : {false, true}) {
    SCOPED_TRACE(wall ? "a wall" : "the weapon");
    GameObject* ball = instantiate(*ballTpl);
    ball->transform()->setPosition({0, 20, 0});
    ball->getComponent<Rigidbody>()->setUseGravity(false);
    Ref<GameObject> ref(ball);
    GameObject* target;
    if (wall) {
      target = tw->createObject("wall");
      target->transform()->setPosition({0, 20, 3});
      target->addComponent<BoxCollider>()->setSize({3, 3, 0.5f});
    } else {
      target = makeWeapon({0, 20, 3}, 1, false);
    }
    tw.step(30);
    EXPECT_EQ(bool(ref), !wall);
    if (!wall) {
      EXPECT_GT(body->velocity().z, 1.f) << "the weapon is knocked on";
    }
    tw->destroy(target);
    if (ref) tw->destroy(ball);
    tw.step();
  }
}

TEST_F(Hazards, ShellWithNoWaitFiresAtMostTenBallsASecondAndSaysSo) {
  GameObject* gun = place("cannon", {0, 10, 0});
  auto* muzzle = gun->find("barrel/shell")->getComponent<shell>();
  muzzle->wait = 0;
  tw.advance(5.0);
  EXPECT_TRUE(tw.log().contains(LogLevel::Warning, "would fire every frame"));
  int n = 0;
  for (size_t i = 0; i < gun->childCount(); ++i)
    if (gun->child(i)->getComponent<cannonball>()) ++n;
  EXPECT_GE(n, 9);
  EXPECT_LE(n, 12) << "one a frame would be 60";
}

// The rocks hang until the weapon (layer 10, no tag) touches the first; it falls 1 s later, the
// others 1.4 s and 1.8 s after the touch.
TEST_F(Hazards, RocksHangUntilTheWeaponTouchesThemThenFallInTurn) {
  GameObject* rocks = place("falling_rocks", {0, 5, 0});
  Rigidbody* r[3];
  for (int i = 0; i < 3; ++i) r[i] = rocks->findChild("rock" + std::to_string(i))->getComponent<Rigidbody>();
  tw.advance(3);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(r[i]->position().y, 5.f, 1e-3f) << "rock " << i << " hangs";
  makeWeapon({0, 5.61f, 0});
  tw.step();  // it lands on the first rock in the first step
  const double touched = tw->time().time;
  auto falling = [&](int i) { return r[i]->useGravity(); };
  const double delays[3] = {1.0, 1.4, 1.8};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("rock " + std::to_string(i));
    tw.advance(touched + delays[i] - 0.1 - tw->time().time);
    EXPECT_FALSE(falling(i));
    tw.advance(0.15);
    EXPECT_TRUE(falling(i));
  }
  tw.advance(1);
  EXPECT_LT(r[2]->position().y, 4.f) << "and down it goes";
}

TEST_F(Hazards, RocksWithMoreRocksThanDelaysDropTheCommonPartAndWarn) {
  GameObject* rocks = place("falling_rocks", {0, 5, 0});
  auto* first = rocks->findChild("rock0")->getComponent<goDownRock>();
  first->smalltime.resize(1);
  tw.step();
  EXPECT_TRUE(tw.log().contains(LogLevel::Warning, "2 rocks but 1 delays"));
  makeWeapon({0, 5.61f, 0});
  tw.advance(3);
  EXPECT_TRUE(rocks->findChild("rock1")->getComponent<Rigidbody>()->useGravity());
  EXPECT_FALSE(rocks->findChild("rock2")->getComponent<Rigidbody>()->useGravity());
}

// The shipped knife (wait 1, time 2) rises to its raised pose in 1.2 s, chops down in 0.2 s and
// rests 0.6 s; its kinematic blade knocks a weapon in its way.
TEST_F(Hazards, KnifeSwingsOnItsCycleAndKnocksTheWeapon) {
  GameObject* knife = place("knife");
  Transform* pivot = knife->find("pivot")->transform();
  auto angle = [&] { return deltaAngle(0, pivot->localEulerAngles().z); };
  auto at = [&](double t) { tw.advance(t - tw->time().time); };
  at(0.9);
  EXPECT_NEAR(angle(), 0, 0.5f) << "waiting";
  at(2.15);
  EXPECT_NEAR(angle(), 75, 1.f) << "raised 1.2 s after the wait";
  at(2.45);
  EXPECT_NEAR(angle(), 0, 0.5f) << "down 0.2 s later";
  at(2.9);
  EXPECT_NEAR(angle(), 0, 0.5f) << "resting";
  at(3.1);
  EXPECT_GT(angle(), 2.f) << "rising again after 2 s";
  // A weapon hanging where the blade passes at 40 degrees is knocked away by the chop.
  makeWeapon({3.05f * std::sin(glm::radians(40.f)), 4.5f - 3.05f * std::cos(glm::radians(40.f)), 0}, 1, false);
  float fastest = 0;
  for (int i = 0; i < 120; ++i) {
    tw.step();
    fastest = std::max(fastest, glm::length(body->velocity()));
  }
  EXPECT_GT(fastest, 2.f);
}

TEST_F(Hazards, MonsterCreepsToItsVillageAndDiesWhenAStickHitsIt) {
  GameObject* village = place("monster_village");
  GameObject* m0 = village->findChild("monster0");
  const Vec3 home = village->findChild("village")->transform()->position();
  const Vec3 start = m0->transform()->position();
  tw.step(60);
  const Vec3 now = m0->transform()->position();
  EXPECT_NEAR(glm::distance(start, now), 60 * smallMonster::kStepPerFrame, 1e-3f) << "0.004 a frame";
  EXPECT_LT(glm::distance(now, home), glm::distance(start, home));
  // It kills the weapon that lands on it.
  makeWeapon(now + Vec3(0, 1.0f, 0));
  tw.step(30);
  EXPECT_EQ(tw->time().timeScale, 0.f);
  tw->time().timeScale = 1;
  tw->destroy(weapon);

  // One step short of home it arrives and stays, with no NaN.
  m0->transform()->setPosition(home + Vec3(0.003f, 0, 0));
  tw.step(10);
  const Vec3 at = m0->transform()->position();
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
  EXPECT_NEAR(glm::distance(at, home), 0.f, 1e-5f);

  // A stick thrown at the other monster kills it.
  GameObject* m1 = village->findChild("monster1");
  Ref<GameObject> victim(m1);
  GameObject* stickObj = village->findChild("stick0");
  stickObj->transform()->setPosition(m1->transform()->position() + Vec3(0, 0, 2));
  stickObj->getComponent<Rigidbody>()->setUseGravity(false);
  stickObj->getComponent<Rigidbody>()->setVelocity({0, 0, -4});
  tw.step(60);
  EXPECT_FALSE(victim);
}

}  // namespace
}  // namespace heft::game
