// The cost of the engine layer over Bullet: the same scene (500 static tiles, 200 boxes dropped on
// them in a heap, no sleeping so every step has live contacts), stepped 1,000 times at 0.02 s,
// once through Bullet alone and once through components, transform sync and contact events.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

// Runs one falling-boxes scene through Bullet directly and again through the engine's components,
// so the gap between the two times is the engine layer's cost. Both sides take their layout from
// the same position and angle functions, which depend only on the index, so they start alike.
// Every iteration builds a new world with the clock paused, then times kSteps steps. The manifolds
// and events counters show that contacts were really at work.
constexpr int kTilesX = 25, kTilesZ = 20;  // 500 static tiles
constexpr int kBodies = 200;
constexpr int kSteps = 1000;
constexpr float kDt = 0.02f;

// Tile i: a 1 × 1 × 1 box whose top is at a slight, fixed bump.
heft::Vec3 tilePosition(int i) {
  // Tile 27 is x 2, z 1: bump (14 + 13) % 5 * 0.05 = 0.1, so its centre is at (-10.5, -0.4, -9)
  // and its top at 0.1. Tops range from 0 to 0.2.
  int x = i % kTilesX, z = i / kTilesX;
  float bump = 0.05f * float((x * 7 + z * 13) % 5);
  return {float(x) - kTilesX / 2.f, -0.5f + bump, float(z) - kTilesZ / 2.f};
}
// Body i: a 0.5 box in a 10 × 10 grid, two layers high, slightly turned.
heft::Vec3 bodyPosition(int i) {
  // Body 137 is layer 1, k 37, at (1.6, 1.8, -1.6). The 0.8 spacing leaves gaps between the 0.5
  // boxes at the start.
  int layer = i / 100, k = i % 100;
  return {float(k % 10) * 0.8f - 4, 1.f + float(layer) * 0.8f, float(k / 10) * 0.8f - 4};
}
// The two angles repeat every 7 and every 11 bodies, so a pair only comes back after 77.
heft::Vec3 bodyEuler(int i) { return {float(i % 7) * 5.f, float(i % 11) * 9.f, 0}; }

void BareBullet(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // The world keeps pointers to these four objects, so they are declared before it and destroyed
    // after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet takes half extents: 0.5 makes a box of edge 1, and 0.25 below one of edge 0.5. All
    // bodies share these two shapes.
    btBoxShape tile(btVector3(0.5f, 0.5f, 0.5f));
    btBoxShape crate(btVector3(0.25f, 0.25f, 0.25f));
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < kTilesX * kTilesZ; ++i) {
      heft::Vec3 p = tilePosition(i);
      // Mass 0 makes the body static in Bullet.
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &tile);
      info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
      info.m_friction = 0.6f;
      bodies.push_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(bodies.back().get());
    }
    btVector3 inertia;
    // Worked out once, since every crate has the same shape and mass.
    crate.calculateLocalInertia(1, inertia);
    for (int i = 0; i < kBodies; ++i) {
      heft::Vec3 p = bodyPosition(i);
      heft::Quat q = heft::quatFromEuler(bodyEuler(i));
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &crate, inertia);
      info.m_startWorldTransform = btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
      info.m_friction = 0.6f;
      // Bullet lets a body sleep only when its speed is below the threshold, which can't happen at
      // 0.
      info.m_linearSleepingThreshold = 0;
      info.m_angularSleepingThreshold = 0;
      bodies.push_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(bodies.back().get());
    }
    state.ResumeTiming();
    // Zero substeps makes Bullet take exactly one step of kDt per call, with no time carried over
    // or interpolated.
    for (int s = 0; s < kSteps; ++s) world.stepSimulation(kDt, 0, kDt);
    state.PauseTiming();
    state.counters["manifolds"] = world.getDispatcher()->getNumManifolds();
    // The bodies are declared after the world and so are destroyed before it; they must be taken
    // out first, or the world would hold dangling pointers.
    for (auto& b : bodies) world.removeRigidBody(b.get());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

// Counts what a typical level object would listen to.
class ContactCounter : public heft::Behaviour {
 public:
  // One total shared by all the crates' counters, so it has to be zeroed for each new world.
  static inline long events = 0;
  void onCollisionEnter(const heft::Collision&) override { ++events; }
  // Adds the number of contact points, so a box resting on four points counts 4 per call.
  void onCollisionStay(const heft::Collision& c) override { events += long(c.contacts.size()); }
  void onCollisionExit(const heft::Collision&) override { ++events; }
};

void EngineLayer(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<heft::World>();
    // Matches the length of each tick below, so that a tick brings one physics step's worth of
    // time.
    world->time().fixedDeltaTime = kDt;
    heft::PhysicsWorld& physics = heft::PhysicsWorld::of(*world);
    heft::PhysicsSettings settings;
    settings.sleepLinearSpeed = 0;  // as in the bare run: nothing sleeps
    settings.sleepAngularSpeed = 0;
    physics.configure(settings);
    for (int i = 0; i < kTilesX * kTilesZ; ++i) {
      heft::GameObject* g = world->createObject("tile");
      g->transform()->setPosition(tilePosition(i));
      g->addComponent<heft::BoxCollider>();
    }
    for (int i = 0; i < kBodies; ++i) {
      heft::GameObject* g = world->createObject("crate");
      g->transform()->setPosition(bodyPosition(i));
      g->transform()->setEulerAngles(bodyEuler(i));
      g->addComponent<heft::BoxCollider>()->setSize(heft::Vec3(0.5f));
      auto* rb = g->addComponent<heft::Rigidbody>();
      // No angular damping and a very high speed cap, to match the bare bodies, which are given
      // neither.
      rb->setAngularDrag(0);
      rb->setMaxAngularVelocity(1000);
      g->addComponent<ContactCounter>();
    }
    world->tick(0);  // starts, no step
    ContactCounter::events = 0;
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) world->tick(kDt);
    state.PauseTiming();
    state.counters["events"] = double(ContactCounter::events);
    // Destroys the world while the clock is paused, so teardown is not timed.
    world.reset();
    state.ResumeTiming();
  }
  // Items are steps, so the reported rate is steps per second.
  state.SetItemsProcessed(state.iterations() * kSteps);
}

BENCHMARK(BareBullet)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EngineLayer)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
