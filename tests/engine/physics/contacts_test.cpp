// Contact events: enter/stay/exit per collider pair and step, triggers, the layer matrix, and
// handlers that destroy, deactivate or change bodies.

#include "engine/core/game_object.h"
#include "engine/physics/physics_settings.h"
#include "physics_context.h"

namespace heft::test {
namespace {

using Contacts = PhysicsContext;

int countOf(const std::vector<std::string>& v, const std::string& s) { return int(std::count(v.begin(), v.end(), s)); }

// A box falls onto a static floor: one enter, stays while it rests, one exit when lifted away.
TEST_F(Contacts, FallingBodyEntersStaysAndExitsOnce) {
  GameObject* ground = floor();
  auto* groundLog = ground->addComponent<ContactLog>();
  Rigidbody* rb = dynamicBox("crate", {0, 2, 0});
  auto* log = rb->gameObject()->addComponent<ContactLog>();
  simulate(2);
  EXPECT_EQ(countOf(log->events, "collision-enter floor"), 1);
  EXPECT_GT(countOf(log->events, "collision-stay floor"), 30);
  EXPECT_EQ(countOf(log->events, "collision-exit floor"), 0);
  EXPECT_EQ(countOf(groundLog->events, "collision-enter crate"), 1);
  // The enter names the floor, carries points on its top face and a normal pointing at the crate.
  ASSERT_FALSE(log->firstContacts.empty());
  EXPECT_NEAR(log->firstContacts[0].point.y, 0, 0.13f);  // one step of fall may sink in at impact
  EXPECT_NEAR(log->firstContacts.back().point.y, 0, 0.02f);  // at rest
  EXPECT_NEAR(log->firstContacts[0].normal.y, 1, 1e-3f);
  ASSERT_FALSE(groundLog->firstContacts.empty());
  EXPECT_NEAR(groundLog->firstContacts[0].normal.y, -1, 1e-3f);
  // The crate was falling at ~6 units/s when it hit.
  EXPECT_LT(log->collisions[0].relativeVelocity.y, -4.f);
  EXPECT_GT(groundLog->collisions[0].relativeVelocity.y, 4.f);
  EXPECT_EQ(log->collisions[0].rigidbody, nullptr);
  EXPECT_EQ(groundLog->collisions[0].rigidbody, rb);

  // Once the crate sleeps its contact is kept but stays are no longer reported.
  simulate(4);
  ASSERT_TRUE(rb->isSleeping());
  size_t quiet = log->events.size();
  step(5);
  EXPECT_EQ(log->events.size(), quiet);

  rb->transform()->setPosition({0, 5, 0});  // lifted by code
  step(2);
  EXPECT_EQ(countOf(log->events, "collision-exit floor"), 1);
  EXPECT_EQ(countOf(groundLog->events, "collision-exit crate"), 1);
  size_t n = log->events.size();
  step(5);
  EXPECT_EQ(log->events.size(), n);  // nothing while apart
}

// A body falls through a trigger zone: trigger enter, stays, exit; never a collision.
TEST_F(Contacts, TriggerZoneReportsPassage) {
  GameObject* zone = box("zone", {0, 3, 0}, {4, 1, 4});
  zone->getComponent<BoxCollider>()->setTrigger(true);
  auto* zoneLog = zone->addComponent<ContactLog>();
  Rigidbody* rb = dynamicBox("ball", {0, 6, 0}, Vec3(0.5f));
  auto* log = rb->gameObject()->addComponent<ContactLog>();
  simulate(2);
  EXPECT_EQ(countOf(log->events, "trigger-enter zone"), 1);
  EXPECT_GE(countOf(log->events, "trigger-stay zone"), 1);
  EXPECT_EQ(countOf(log->events, "trigger-exit zone"), 1);
  EXPECT_EQ(countOf(zoneLog->events, "trigger-enter ball"), 1);
  EXPECT_EQ(countOf(zoneLog->events, "trigger-exit ball"), 1);
  EXPECT_EQ(log->count("collision"), 0);
  EXPECT_LT(rb->transform()->position().y, 0);  // it did not stop
}

// Colliders on children report to their own object and to the body's object.
TEST_F(Contacts, ChildColliderReportsToItsObjectAndItsBody) {
  floor();
  GameObject* root = world.createObject("weapon");
  root->transform()->setPosition({0, 2, 0});
  auto* rb = root->addComponent<Rigidbody>();
  auto* rootLog = root->addComponent<ContactLog>();
  GameObject* blade = box("blade", {0, 2, 0}, {0.2f, 0.2f, 2}, root);
  auto* bladeLog = blade->addComponent<ContactLog>();
  simulate(1.5f);
  EXPECT_EQ(blade->getComponent<BoxCollider>()->attachedRigidbody(), rb);
  EXPECT_EQ(countOf(rootLog->events, "collision-enter floor"), 1);
  EXPECT_EQ(countOf(bladeLog->events, "collision-enter floor"), 1);
  EXPECT_EQ(rootLog->collisions[0].thisCollider, blade->getComponent<BoxCollider>());
}

TEST_F(Contacts, LayersTheMatrixSeparatesNeverMeet) {
  PhysicsSettings s;
  s.setLayersCollide(8, 9, false);
  physics->configure(s);
  GameObject* ground = floor();
  ground->setLayer(9);
  auto* groundLog = ground->addComponent<ContactLog>();
  Rigidbody* ghost = dynamicBox("ghost", {0, 1, 0});
  ghost->gameObject()->setLayer(8);
  Rigidbody* solid = dynamicBox("solid", {3, 1, 0});
  solid->gameObject()->setLayer(10);
  simulate(1.5f);
  EXPECT_LT(ghost->transform()->position().y, -2);  // fell through
  EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.05f);
  EXPECT_EQ(groundLog->count("collision-enter ghost"), 0);
  EXPECT_EQ(groundLog->count("collision-enter solid"), 1);

  // Moving a resting body to a separated layer at run time drops it through.
  solid->gameObject()->setLayer(8);
  simulate(1);
  EXPECT_LT(solid->transform()->position().y, -1);
  EXPECT_EQ(groundLog->count("collision-exit solid"), 1);
}

// Destroys its own object in its first enter handler; notes every event in a list the test owns.
class SelfDestroyer : public Behaviour {
 public:
  std::vector<std::string>* seen = nullptr;
  void onCollisionEnter(const Collision&) override {
    seen->push_back("enter");
    world().destroy(gameObject());
  }
  void onCollisionStay(const Collision&) override { seen->push_back("stay"); }
  void onCollisionExit(const Collision&) override { seen->push_back("exit"); }
  void onTriggerEnter(Collider&) override { seen->push_back("trigger"); }
};

// Frames of 0.1 s run five steps each: the object stays in memory for the rest of its frame, and
// no event may reach it or name it after its handler destroyed it.
TEST_F(Contacts, ObjectDestroyedInItsOwnEnterHandlerGetsNoLaterEvent) {
  GameObject* ground = floor();
  auto* groundLog = ground->addComponent<ContactLog>();
  GameObject* zone = box("zone", {0, 0.5f, 0}, Vec3(3));
  zone->getComponent<BoxCollider>()->setTrigger(true);
  auto* zoneLog = zone->addComponent<ContactLog>();
  GameObject* bomb = box("bomb", {0, 3, 0}, Vec3(1));
  bomb->addComponent<Rigidbody>();
  std::vector<std::string> seen;
  bomb->addComponent<SelfDestroyer>()->seen = &seen;
  for (int i = 0; i < 20; ++i) world.tick(0.1f);
  EXPECT_EQ(seen, std::vector<std::string>({"trigger", "enter"}));
  EXPECT_EQ(physics->bodyCount(), 0);
  // The others got an exit for each enter they had received, and nothing else about it.
  EXPECT_EQ(groundLog->count("collision-enter"), groundLog->count("collision-exit"));
  EXPECT_LE(groundLog->count("collision-enter"), 1);
  EXPECT_EQ(zoneLog->count("trigger-enter bomb"), 1);
  EXPECT_EQ(zoneLog->count("trigger-exit bomb"), 1);
}

TEST_F(Contacts, DeactivatingAnObjectSendsExitsAtOnce) {
  GameObject* ground = floor();
  auto* groundLog = ground->addComponent<ContactLog>();
  Rigidbody* rb = dynamicBox("crate", {0, 0.5f, 0});
  GameObject* zone = box("zone", {0, 0.5f, 0}, Vec3(3));
  zone->getComponent<BoxCollider>()->setTrigger(true);
  auto* zoneLog = zone->addComponent<ContactLog>();
  simulate(0.5f);
  ASSERT_EQ(groundLog->count("collision-enter crate"), 1);
  ASSERT_EQ(zoneLog->count("trigger-enter crate"), 1);
  rb->gameObject()->setActive(false);
  EXPECT_EQ(groundLog->count("collision-exit crate"), 1);  // no step needed
  EXPECT_EQ(zoneLog->count("trigger-exit crate"), 1);
  EXPECT_TRUE(groundLog->collisions.back().otherGone);
  // Back on: a fresh enter.
  rb->gameObject()->setActive(true);
  simulate(0.2f);
  EXPECT_EQ(groundLog->count("collision-enter crate"), 2);
}

TEST_F(Contacts, DestroyingAnObjectSendsExitsToTheOtherSide) {
  GameObject* ground = floor();
  auto* groundLog = ground->addComponent<ContactLog>();
  Rigidbody* rb = dynamicBox("crate", {0, 0.5f, 0});
  simulate(0.5f);
  world.destroy(rb->gameObject());
  step();
  EXPECT_EQ(groundLog->count("collision-exit"), 1);
  EXPECT_EQ(groundLog->events.back(), "collision-exit <gone>");
  EXPECT_EQ(groundLog->collisions.back().layer, 0);
  step(3);
  EXPECT_EQ(groundLog->count("collision"), groundLog->count("collision-enter") + groundLog->count("collision-stay") + 1);
}

// On an exit from `watched`, switches `victim` off: exits caused inside a handler are sent too.
class ChainReaction : public ContactLog {
 public:
  GameObject* watched = nullptr;
  GameObject* victim = nullptr;
  void onCollisionExit(const Collision& c) override {
    ContactLog::onCollisionExit(c);
    if (c.gameObject == watched && victim) {
      GameObject* v = victim;
      victim = nullptr;
      v->setActive(false);
    }
  }
};

// Switches its own object off in its enter handler.
class Vanisher : public Behaviour {
 public:
  int enters = 0;
  void onCollisionEnter(const Collision&) override {
    ++enters;
    gameObject()->setActive(false);
  }
};

TEST_F(Contacts, HandlersThatDeactivateObjectsAreSafe) {
  GameObject* ground = floor();
  auto* chain = ground->addComponent<ChainReaction>();
  Rigidbody* a = dynamicBox("a", {-2, 0.5f, 0});
  Rigidbody* b = dynamicBox("b", {2, 0.5f, 0});
  Rigidbody* c = dynamicBox("c", {0, 2, 0});
  auto* vanisher = c->gameObject()->addComponent<Vanisher>();
  simulate(1);
  EXPECT_EQ(vanisher->enters, 1);
  EXPECT_FALSE(c->gameObject()->activeSelf());
  EXPECT_EQ(chain->count("collision-exit c"), chain->count("collision-enter c"));
  chain->watched = a->gameObject();
  chain->victim = b->gameObject();
  a->gameObject()->setActive(false);
  EXPECT_EQ(chain->count("collision-exit a"), 1);
  EXPECT_EQ(chain->count("collision-exit b"), 1);  // sent from inside the first exit's handler
  simulate(0.5f);
  // Stays of the first second only: an enter in the first of its 50 steps, then 49 stays each.
  EXPECT_EQ(chain->count("collision-stay a") + chain->count("collision-stay b"), 2 * 49);
}

// Removing or switching off just the collider ends its contacts; a disabled collider is not hit.
TEST_F(Contacts, DisablingOrDestroyingAColliderEndsItsContacts) {
  GameObject* ground = floor();
  auto* groundLog = ground->addComponent<ContactLog>();
  Rigidbody* a = dynamicBox("a", {-2, 0.5f, 0});
  Rigidbody* b = dynamicBox("b", {2, 0.5f, 0});
  simulate(0.3f);
  a->gameObject()->getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(groundLog->count("collision-exit a"), 1);
  world.destroy(b->gameObject()->getComponent<BoxCollider>());
  step();
  EXPECT_EQ(groundLog->count("collision-exit b"), 1);
  RaycastHit hit;
  EXPECT_TRUE(physics->raycast({-2, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject, ground);  // straight through the disabled one
  simulate(1);
  EXPECT_LT(a->transform()->position().y, -1);  // with no collider left, both fall through
  EXPECT_LT(b->transform()->position().y, -1);
}

// A handler that flips its body to kinematic and sets velocities on the other side.
class Freezer : public ContactLog {
 public:
  void onCollisionEnter(const Collision& c) override {
    ContactLog::onCollisionEnter(c);
    auto* rb = gameObject()->getComponent<Rigidbody>();
    rb->setKinematic(true);
    rb->setUseGravity(false);
    gameObject()->setLayerRecursively(12);
  }
};

TEST_F(Contacts, HandlersMayChangeBodies) {
  floor();
  Rigidbody* rb = dynamicBox("crate", {0, 1, 0});
  rb->gameObject()->addComponent<Freezer>();
  simulate(1);
  EXPECT_TRUE(rb->isKinematic());
  float y = rb->transform()->position().y;
  simulate(1);
  EXPECT_NEAR(rb->transform()->position().y, y, 1e-5f);
  // Kinematic again off: it falls again onto the floor.
  rb->setKinematic(false);
  rb->setUseGravity(true);
  simulate(1);
  EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.05f);
}

// A body with two colliders in one trigger: one pair each (water zones push once per collider).
TEST_F(Contacts, EachColliderPairIsReportedOncePerStep) {
  GameObject* zone = box("zone", {0, 0, 0}, Vec3(10));
  zone->getComponent<BoxCollider>()->setTrigger(true);
  auto* zoneLog = zone->addComponent<ContactLog>();
  GameObject* root = world.createObject("raft");
  auto* rb = root->addComponent<Rigidbody>();
  rb->setUseGravity(false);
  box("left", {-1, 0, 0}, Vec3(0.5f), root);
  box("right", {1, 0, 0}, Vec3(0.5f), root);
  step();  // the first step finds the overlaps
  step(3);
  EXPECT_EQ(zoneLog->count("trigger-enter left"), 1);
  EXPECT_EQ(zoneLog->count("trigger-enter right"), 1);
  EXPECT_EQ(zoneLog->count("trigger-stay left"), 3);
  EXPECT_EQ(zoneLog->count("trigger-stay right"), 3);
}

// A creature-like body: a solid part and a trigger part. Its trigger never reports its own body.
TEST_F(Contacts, ABodysTriggerIgnoresItsOwnParts) {
  floor();
  GameObject* root = world.createObject("creature");
  root->transform()->setPosition({0, 0.5f, 0});
  root->addComponent<Rigidbody>();
  root->addComponent<BoxCollider>();
  GameObject* sense = box("sense", {0, 0.5f, 0}, Vec3(2), root);
  sense->getComponent<BoxCollider>()->setTrigger(true);
  auto* log = root->addComponent<ContactLog>();
  GameObject* ball = box("ball", {3, 0.5f, 0}, Vec3(0.5f));
  simulate(0.5f);
  EXPECT_EQ(log->count("trigger-enter creature"), 0);
  EXPECT_EQ(log->count("trigger-enter sense"), 0);
  EXPECT_EQ(log->count("trigger-enter floor"), 1);  // the trigger touches the floor it stands on
  EXPECT_EQ(log->count("collision-enter floor"), 1);
  ball->transform()->setPosition({0.8f, 0.5f, 0});  // a static object moved into the sensing zone
  step(2);
  EXPECT_EQ(log->count("trigger-enter ball"), 1);
}

// Kinematic bodies follow their transforms and push dynamic bodies.
TEST_F(Contacts, KinematicBodyMovedByItsTransformPushesADynamicBody) {
  floor();
  Rigidbody* pusher = dynamicBox("pusher", {-2, 0.5f, 0});
  pusher->setKinematic(true);
  Rigidbody* crate = dynamicBox("crate", {0, 0.5f, 0});
  simulate(3);
  ASSERT_TRUE(crate->isSleeping());  // the push must wake it
  for (int i = 0; i < 50; ++i) {
    pusher->transform()->translate({0.04f, 0, 0});  // 2 units per second
    step();
  }
  EXPECT_NEAR(pusher->transform()->position().x, 0, 1e-4f);  // the kinematic body went where it was put
  EXPECT_GT(crate->transform()->position().x, 0.9f);
  EXPECT_GT(crate->velocity().x, 0.5f);
}

}  // namespace
}  // namespace heft::test
