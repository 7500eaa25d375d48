#pragma once
// A small world for physics tests: fixed 0.02 s frames (one physics step each), object builders
// and a listener that writes down every contact event it receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace heft::test {

inline constexpr float kStep = 0.02f;

/// Writes "collision-enter other", "trigger-exit other", ... for each event it receives.
class ContactLog : public Behaviour {
 public:
  std::vector<std::string> events;
  std::vector<Collision> collisions;  // copies (pointers valid only during the call)
  std::vector<ContactPoint> firstContacts;

  void onCollisionEnter(const Collision& c) override { note("collision-enter", c); }
  void onCollisionStay(const Collision& c) override { note("collision-stay", c); }
  void onCollisionExit(const Collision& c) override { note("collision-exit", c); }
  void onTriggerEnter(Collider& o) override { events.push_back("trigger-enter " + o.gameObject()->name()); }
  void onTriggerStay(Collider& o) override { events.push_back("trigger-stay " + o.gameObject()->name()); }
  void onTriggerExit(Collider& o) override { events.push_back("trigger-exit " + o.gameObject()->name()); }

  int count(const std::string& prefix) const {
    int n = 0;
    for (auto& e : events)
      if (e.rfind(prefix, 0) == 0) ++n;
    return n;
  }

 private:
  void note(const char* what, const Collision& c) {
    events.push_back(std::string(what) + " " + (c.gameObject ? c.gameObject->name() : std::string("<gone>")));
    Collision copy = c;
    copy.contacts = {};
    collisions.push_back(copy);
    if (!c.contacts.empty()) firstContacts.push_back(c.contacts.front());
  }
};

struct PhysicsContext : ::testing::Test {
  World world;
  PhysicsWorld* physics = nullptr;

  PhysicsContext() {
    world.time().fixedDeltaTime = kStep;
    physics = &PhysicsWorld::of(world);
  }

  /// Runs whole steps of simulated time.
  void simulate(float seconds) {
    int frames = int(seconds / kStep + 0.5f);
    for (int i = 0; i < frames; ++i) world.tick(kStep);
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world.tick(kStep);
  }

  GameObject* box(const std::string& name, const Vec3& pos, const Vec3& size, GameObject* parent = nullptr) {
    GameObject* g = world.createObject(name, parent);
    g->transform()->setPosition(pos);
    g->addComponent<BoxCollider>()->setSize(size);
    return g;
  }
  /// A static floor whose top is at y = 0.
  GameObject* floor(const std::string& name = "floor") { return box(name, {0, -0.5f, 0}, {20, 1, 20}); }
  Rigidbody* dynamicBox(const std::string& name, const Vec3& pos, const Vec3& size = Vec3(1), float mass = 1) {
    GameObject* g = box(name, pos, size);
    auto* rb = g->addComponent<Rigidbody>();
    rb->setMass(mass);
    return rb;
  }
};

}  // namespace heft::test
