// The weapon's add-ons on the shipped weapon templates: the ground shadow (the game scene's
// "shadow"), the collision sound, the centre of mass at the "massCenter" marker, and the spinners'
// torque per physics step.

#include <cmath>
#include <string>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/save/new_save.h"
#include "game/sword/weapon_addons.h"
#include "game/ui/audio_music.h"
#include "tests/game/level_objects/level_object_fixture.h"

namespace heft::game {
namespace {

class WeaponAddons : public LevelObjectFixture {
 protected:
  /// A copy of a shipped weapon, held still (no gravity) at `at`, played by the presenter.
  GameObject* shippedWeapon(const std::string& name, Vec3 at, bool gravity = false) {
    GameObject* tpl = Assets::of(tw.world()).loadTemplate(name);
    EXPECT_NE(tpl, nullptr);
    GameObject* w = instantiate(*tpl, at, quatFromEuler({0, 0, 90}));
    auto* rb = w->getComponent<Rigidbody>();
    rb->setUseGravity(gravity);
    rb->setKinematic(false);
    sm->playingsword = Ref<GameObject>(w);
    return w;
  }
  /// The game scene's shadow object (as tools/scenegen/shadow.py lays it out).
  GameObject* shadowObject(Vec3 at) {
    GameObject* g = tw->createObject("shadow");
    g->transform()->setPosition(at);
    shadow = g->addComponent<swordShadow>();
    return g;
  }
  swordShadow* shadow = nullptr;
};

TEST_F(WeaponAddons, ShadowClosesAFifthOfTheGapEachFrameUnderTheWeaponsCentre) {
  floor(0);
  GameObject* w = shippedWeapon("salami", {0, 2, 0});
  GameObject* s = shadowObject({0, swordShadow::kLift, 0});
  tw.step(3);
  EXPECT_NEAR(s->transform()->position().x, 0.f, 1e-4f) << "already under it: stays put";
  EXPECT_NEAR(s->transform()->position().y, swordShadow::kLift, 1e-4f);
  // One unit sideways: 0.2 of the gap in the next frame, 0.36 after two.
  w->transform()->setPosition({1, 2, 0});
  w->getComponent<Rigidbody>()->setVelocity(Vec3(0));
  tw.step();
  EXPECT_NEAR(s->transform()->position().x, 0.2f, 2e-3f);
  tw.step();
  EXPECT_NEAR(s->transform()->position().x, 0.36f, 2e-3f);
  EXPECT_NEAR(s->transform()->position().y, swordShadow::kLift, 1e-3f) << "on the ground, not on the weapon";
}

TEST_F(WeaponAddons, ShadowSeesThroughTheWeaponTheRevivalLayerAndTriggersAndHoldsOnAMiss) {
  floor(0, {6, 1, 6});
  GameObject* w = shippedWeapon("normalsword", {0, 3, 0});
  GameObject* zone = tw->createObject("zone");
  zone->transform()->setPosition({0, 1.5f, 0});
  zone->addComponent<BoxCollider>()->setSize({2, 0.5f, 2});
  zone->getComponent<BoxCollider>()->setTrigger(true);
  GameObject* s = shadowObject({0, 5, 0});
  tw.step(60);
  EXPECT_NEAR(s->transform()->position().y, swordShadow::kLift, 1e-3f) << "neither the weapon's parts nor the trigger";
  w->setLayerRecursively(12);  // carried during a revival
  s->transform()->setPosition({0, 5, 0});
  tw.step(60);
  EXPECT_NEAR(s->transform()->position().y, swordShadow::kLift, 1e-3f) << "nor the revival layer";
  // Over the void the ray hits nothing: the shadow holds its place instead of jumping anywhere.
  const Vec3 before = s->transform()->position();
  w->transform()->setPosition({20, 3, 0});
  tw.step(10);
  EXPECT_NEAR(glm::distance(s->transform()->position(), before), 0.f, 1e-5f);
}

TEST_F(WeaponAddons, ShadowWithoutAWeaponFindsACentreAfterFiveSeconds) {
  floor(0);
  sm->playingsword = Ref<GameObject>();
  GameObject* tpl = Assets::of(tw.world()).loadTemplate("banana");
  GameObject* w = instantiate(*tpl, Vec3(4, 2, 0), Quat(1, 0, 0, 0));
  w->getComponent<Rigidbody>()->setUseGravity(false);
  GameObject* s = shadowObject({0, swordShadow::kLift, 0});
  tw.step(int(4.5f / kStep));
  EXPECT_EQ(shadow->playingSword.get(), nullptr) << "counted 4.5 s only";
  EXPECT_NEAR(s->transform()->position().x, 0.f, 1e-5f);
  tw.step(int(0.6f / kStep));
  EXPECT_EQ(shadow->playingSword.get(), w->findChild("center"));
  tw.step(60);
  EXPECT_NEAR(s->transform()->position().x, 4.f, 0.01f);
  // The presenter's weapon is taken at once, the moment it plays one.
  GameObject* next = shippedWeapon("salami", {-3, 2, 0});
  tw.step();
  EXPECT_EQ(shadow->playingSword.get(), next->findChild("center"));
}

// Each weapon's centre of mass stays where its colliders put it (the handling was tuned there):
// barycenter moves it to the "massCenter" marker, which sits on that very point.
TEST_F(WeaponAddons, EveryWeaponsCentreOfMassIsAtItsMarkerWhereTheCollidersPutIt) {
  for (std::string_view n : kSwordNames) {
    SCOPED_TRACE(std::string(n));
    GameObject* w = shippedWeapon(std::string(n), {0, 10, 0});
    tw.step();
    auto* rb = w->getComponent<Rigidbody>();
    const Vec3 set = rb->centerOfMass();
    EXPECT_TRUE(rb->usesCustomCenterOfMass());
    EXPECT_NEAR(glm::distance(set, w->findChild("massCenter")->transform()->localPosition()), 0.f, 1e-5f);
    rb->resetCenterOfMass();
    tw.step();
    EXPECT_NEAR(glm::distance(set, rb->centerOfMass()), 0.f, 2e-4f) << "the colliders' own centre";
    tw.world().destroy(w);
    tw.step();
  }
}

// The marker's place in the body's frame, wherever it sits in the tree: a marker inside a turned,
// shifted part is not taken at its position relative to that part.
TEST_F(WeaponAddons, BarycenterTakesTheMarkersPlaceInTheBodysFrame) {
  struct Case {
    const char* what;
    bool nested;
    Vec3 expected;
  } cases[] = {{"a direct child", false, {0, -0.5f, 0}}, {"inside a turned part", true, {0.3f, 0, -0.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* g = tw->createObject("prop");
    g->transform()->setPosition({5, 5, 5});
    g->transform()->setRotation(quatFromEuler({0, 90, 0}));
    auto* rb = g->addComponent<Rigidbody>();
    rb->setUseGravity(false);
    g->addComponent<BoxCollider>();
    GameObject* holder = g;
    if (c.nested) {
      holder = tw->createObject("part", g);
      holder->transform()->setLocalPosition({0.3f, 0, 0});
      holder->transform()->setLocalRotation(quatFromEuler({90, 0, 0}));
    }
    GameObject* m = tw->createObject("bc", holder);
    m->transform()->setLocalPosition({0, -0.5f, 0});
    g->addComponent<barycenter>()->bc = Ref<Transform>(m->transform());
    tw.step();
    EXPECT_NEAR(glm::distance(rb->centerOfMass(), c.expected), 0.f, 1e-4f);
  }
}

TEST_F(WeaponAddons, ImpactsMakeTheThudAndHoveringDoesNot) {
  AudioSettings a;
  a.output = false;
  tw->addModule<AudioModule>(a);
  GameObject* gm = tw->find("GameManager");
  auto* amm = gm->addComponent<AudioMusicM>();
  for (const char* clip : {"turn_whoosh", "collision_thud", "death_sting", "button_click"}) {
    auto* s = tw->createObject(clip, gm)->addComponent<AudioSource>();
    s->setClip(clip);
    amm->audios.push_back(Ref<AudioSource>(s));
  }
  floor(0);
  GameObject* w = shippedWeapon("cleaver", {0, 1.5f, 0});
  tw.step(30);
  EXPECT_FALSE(amm->audios[1]->isPlaying()) << "held in the air";
  w->getComponent<Rigidbody>()->setUseGravity(true);
  const int frames = stepUntil([&] { return amm->audios[1]->isPlaying(); }, 60);
  EXPECT_GT(frames, 5) << "not before it lands";
}

// Spinners push once per physics step, so the spin a second gives is the same at any frame rate
// (per frame it would double at 120 frames a second).
TEST_F(WeaponAddons, SpinnersTorquePerStepIsTheSameAtAnyFrameRate) {
  float spins[2][2];
  int k = 0;
  for (float frame : {1.f / 60.f, 1.f / 120.f}) {
    testing::TestWorld w;
    w.setFrameSeconds(frame);
    w->time().fixedDeltaTime = kStep;
    PhysicsWorld::of(w.world());
    GameObject* a = w->createObject("rotate");
    auto* ra = a->addComponent<Rigidbody>();
    ra->setUseGravity(false);
    ra->setAngularDrag(0);
    ra->setInertiaTensor(Vec3(10));
    a->addComponent<BoxCollider>();
    a->addComponent<rigidbodyRotate>();
    GameObject* b = w->createObject("touque");
    b->transform()->setPosition({5, 0, 0});
    auto* rb = b->addComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setAngularDrag(0);
    rb->setInertiaTensor(Vec3(100));
    rb->setMaxAngularVelocity(100);
    b->addComponent<BoxCollider>();
    b->addComponent<tryRelativeTouque>();
    w.step(int(std::lround(0.5f / frame)));
    spins[k][0] = ra->angularVelocity().y;
    spins[k][1] = rb->angularVelocity().x;
    ++k;
  }
  // Half a second: 25 steps of 20 × 1.2 ÷ 10 × 0.02 about y, and of 100 × 1.2 ÷ 100 × 0.02 about x.
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(spins[i][0], 25 * 20 * 1.2f / 10 * kStep, 0.05f);
    EXPECT_NEAR(spins[i][1], 25 * 100 * 1.2f / 100 * kStep, 0.05f);
  }
}

}  // namespace
}  // namespace heft::game
