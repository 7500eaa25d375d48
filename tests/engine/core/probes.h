#pragma once
// Small components that record what the engine calls on them, shared by the core tests.

#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/world.h"

namespace heft::testing {

/// Every lifecycle call, as "name:callback", in order.
inline std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

/// Records each lifecycle callback with its object's name.
class Recorder : public Behaviour {
 public:
  std::string label() const { return gameObject()->name(); }
  void awake() override { calls().push_back(label() + ":awake"); }
  void onEnable() override { calls().push_back(label() + ":enable"); }
  void onDisable() override { calls().push_back(label() + ":disable"); }
  void start() override { calls().push_back(label() + ":start"); }
  void update() override {
    ++updates;
    calls().push_back(label() + ":update");
    if (onUpdate) onUpdate(*this);
  }
  void onDestroy() override { calls().push_back(label() + ":destroy"); }
  int updates = 0;
  std::function<void(Recorder&)> onUpdate;
};

/// Counts frame and step callbacks, and calls of its registered methods.
class Counter : public Behaviour {
 public:
  void update() override { ++updates; }
  void fixedUpdate() override { ++fixedUpdates; }
  /// Pings of every counter, alive or gone.
  static int& allPings() {
    static int n = 0;
    return n;
  }
  void ping() {
    ++allPings();
    ++pings;
    pingTimes.push_back(time().time);
  }
  void add(int n) { total += n; }
  int updates = 0, fixedUpdates = 0, pings = 0, total = 0;
  std::vector<double> pingTimes;
};

/// A component with fields of every common kind and references, for loading and copies.
class Linker : public Behaviour {
 public:
  int number = 0;
  float speed = 0;
  std::string label;
  bool armed = false;
  Vec3 offset{0, 0, 0};
  Color tint;
  Ref<GameObject> target;
  Ref<Counter> counter;
  Ref<Component> anyComponent;
  std::vector<Ref<GameObject>> list;
  MethodCallList onFire;
  void fire() { onFire.invoke(); }
};

/// Registers the probe types once.
inline void registerProbes() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeBuilder<Recorder>("Recorder");
  TypeBuilder<Counter>("Counter").field("total", &Counter::total).method("ping", &Counter::ping).method("add", &Counter::add);
  TypeBuilder<Linker>("Linker")
      .field("number", &Linker::number)
      .field("armed", &Linker::armed)
      .field("speed", &Linker::speed)
      .field("label", &Linker::label)
      .field("offset", &Linker::offset)
      .field("tint", &Linker::tint)
      .field("target", &Linker::target)
      .field("counter", &Linker::counter)
      .field("anyComponent", &Linker::anyComponent)
      .field("list", &Linker::list)
      .field("onFire", &Linker::onFire)
      .method("fire", &Linker::fire);
}

}  // namespace heft::testing
