// Objects come and go while they touch: bodies, compounds and triggers are created, destroyed,
// switched off and changed (also from inside handlers) in a fixed pseudo-random order. Every
// receiver must see its enters and exits balanced, and nothing may touch freed memory (the
// sanitizer build runs this too).

#include <map>

#include "physics_context.h"

namespace heft::test {
namespace {

// Counts enters minus exits per other object, and notes any exit without an enter.
class Balance : public Behaviour {
 public:
  std::map<std::string, int> open;
  int unmatchedExits = 0;
  bool destroyOthersOnEnter = false;
  bool deactivateSelfOnExit = false;

  void onCollisionEnter(const Collision& c) override {
    ++open[key(c)];
    if (destroyOthersOnEnter && c.gameObject && c.gameObject->name().rfind("crate", 0) == 0) world().destroy(c.gameObject);
  }
  void onCollisionExit(const Collision& c) override {
    exitFor(key(c));
    if (deactivateSelfOnExit) gameObject()->setActive(false);
  }
  void onTriggerEnter(Collider& o) override { ++open[key(o)]; }
  void onTriggerExit(Collider& o) override { exitFor(key(o)); }

 private:
  // Pairs are per collider: key by the other collider's identity.
  static std::string key(const Collision& c) {
    return "c:" + std::to_string(c.thisCollider->handle().index) + ":" + std::to_string(c.colliderHandle.index) + "." +
           std::to_string(c.colliderHandle.generation);
  }
  static std::string key(const Collider& o) {
    return "t:" + std::to_string(o.handle().index) + "." + std::to_string(o.handle().generation);
  }
  void exitFor(const std::string& k) {
    auto it = open.find(k);
    if (it == open.end() || it->second <= 0) ++unmatchedExits;
    else --it->second;
  }
};

struct Churn : PhysicsContext {
  uint32_t seed = 12345;
  uint32_t next(uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  }
};

void runChurn(Churn& t, uint32_t seed) {
  t.seed = seed;
  World& world = t.world;
  PhysicsWorld* physics = t.physics;
  auto next = [&](uint32_t n) { return t.next(n); };
  auto box = [&](const std::string& name, const Vec3& p, const Vec3& s, GameObject* parent = nullptr) {
    return t.box(name, p, s, parent);
  };
  GameObject* ground = t.floor();
  auto* groundBalance = ground->addComponent<Balance>();
  GameObject* zone = box("zone", {0, 1, 0}, {6, 2, 6});
  zone->getComponent<BoxCollider>()->setTrigger(true);
  auto* zoneBalance = zone->addComponent<Balance>();
  std::vector<Ref<GameObject>> live;
  std::vector<Balance*> watchers;  // valid while their object lives: looked up through live refs
  int made = 0;

  for (int frame = 0; frame < 400; ++frame) {
    switch (next(8)) {
      case 0:
      case 1: {  // a crate, sometimes a compound with a trigger part
        GameObject* g = box("crate" + std::to_string(made++), {float(next(5)) - 2, 3, float(next(5)) - 2}, Vec3(0.5f));
        g->addComponent<Rigidbody>();
        auto* b = g->addComponent<Balance>();
        b->destroyOthersOnEnter = next(6) == 0;
        b->deactivateSelfOnExit = next(6) == 0;
        if (next(2)) {
          GameObject* part = box("part", g->transform()->position() + Vec3(0.4f, 0, 0), Vec3(0.3f), g);
          part->getComponent<BoxCollider>()->setTrigger(next(2) == 0);
        }
        live.emplace_back(g);
        break;
      }
      case 2:
        if (!live.empty()) world.destroy(live[next(uint32_t(live.size()))].get());
        break;
      case 3:
        if (!live.empty())
          if (GameObject* g = live[next(uint32_t(live.size()))].get()) g->setActive(!g->activeSelf());
        break;
      case 4:
        if (!live.empty())
          if (GameObject* g = live[next(uint32_t(live.size()))].get())
            if (auto* rb = g->getComponent<Rigidbody>()) rb->setKinematic(!rb->isKinematic());
        break;
      case 5:
        if (!live.empty())
          if (GameObject* g = live[next(uint32_t(live.size()))].get()) g->setLayer(next(2) ? 0 : 7);
        break;
      case 6:
        if (!live.empty())
          if (GameObject* g = live[next(uint32_t(live.size()))].get())
            if (auto* c = g->getComponent<BoxCollider>()) world.destroy(c);
        break;
      default:
        break;
    }
    world.tick(next(3) == 0 ? 0.05f : kStep);  // sometimes several steps in one frame
    std::erase_if(live, [](const Ref<GameObject>& r) { return !r; });
    if (next(50) == 0) {
      PhysicsSettings s;
      s.setLayersCollide(0, 7, next(2) == 0);
      physics->configure(s);
    }
  }
  EXPECT_GT(made, 50);
  EXPECT_EQ(groundBalance->unmatchedExits, 0);
  EXPECT_EQ(zoneBalance->unmatchedExits, 0);
  for (auto& r : live) {
    if (GameObject* g = r.get()) {
      EXPECT_EQ(g->getComponent<Balance>()->unmatchedExits, 0) << g->name();
    }
  }

  // Everything else goes: the floor and zone are left with no open contact.
  for (auto& r : live) world.destroy(r.get());
  t.step(2);
  for (auto& [k, n] : groundBalance->open) EXPECT_EQ(n, 0) << k;
  for (auto& [k, n] : zoneBalance->open) EXPECT_EQ(n, 0) << k;
  EXPECT_EQ(physics->bodyCount(), 0);
  EXPECT_EQ(physics->colliderCount(), 2);
}

TEST_F(Churn, ObjectsComingAndGoingKeepEventsBalanced) { runChurn(*this, 12345); }
TEST_F(Churn, ObjectsComingAndGoingKeepEventsBalancedAgain) { runChurn(*this, 777); }
TEST_F(Churn, ObjectsComingAndGoingKeepEventsBalancedOnceMore) { runChurn(*this, 4242); }

}  // namespace
}  // namespace heft::test
