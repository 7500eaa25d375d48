#pragma once
// UpdateManager: one behaviour in the world's update, fixed-update and late-update lists that
// hands those calls on to registered plain objects, in registration order. A pass calls the
// entries listed when it starts: one registered during a pass is first called by the next pass,
// one removed during a pass is not called again (its slot is dropped after the pass), and a
// registered component that was destroyed without unregistering is dropped, never called.

#include <vector>

#include "engine/core/ref.h"
#include "game/toolkit/singleton/component_singleton.h"
#include "game/toolkit/update/updatable.h"

namespace Tolva::Common::UpdateManager {

class UpdateManager : public Singleton::DDOLSingleton<UpdateManager> {
 public:
  static constexpr const char* kFullName = "Tolva.Common.UpdateManager.UpdateManager";

  // Static forms: find or make the manager, then add or remove (nothing once it was destroyed).
  static void RegisterUpdatable(heft::World& world, IUpdatable* updatable);
  static void UnRegisterUpdatable(heft::World& world, IUpdatable* updatable);
  static void RegisterFixedUpdatable(heft::World& world, IFixedUpdatable* updatable);
  static void UnRegisterFixedUpdatable(heft::World& world, IFixedUpdatable* updatable);
  static void RegisterLateUpdatable(heft::World& world, ILateUpdatable* updatable);
  static void UnRegisterLateUpdatable(heft::World& world, ILateUpdatable* updatable);

  /// Instance forms (append unless listed; remove the first occurrence).
  void AddUpdatable(IUpdatable* u) { add(_updatables, u); }
  void RemoveUpdatable(IUpdatable* u) { remove(_updatables, u); }
  void AddFixedUpdatable(IFixedUpdatable* u) { add(_fixedUpdatables, u); }
  void RemoveFixedUpdatable(IFixedUpdatable* u) { remove(_fixedUpdatables, u); }
  void AddLateUpdatable(ILateUpdatable* u) { add(_lateUpdatables, u); }
  void RemoveLateUpdatable(ILateUpdatable* u) { remove(_lateUpdatables, u); }

  /// Entries listed now (live ones).
  int UpdatableCount() const { return count(_updatables); }
  int FixedUpdatableCount() const { return count(_fixedUpdatables); }
  int LateUpdatableCount() const { return count(_lateUpdatables); }

  void update() override { pass(_updatables, &IUpdatable::UpdateMe); }
  void fixedUpdate() override { pass(_fixedUpdatables, &IFixedUpdatable::FixedUpdateMe); }
  void lateUpdate() override { pass(_lateUpdatables, &ILateUpdatable::LateUpdateMe); }

 private:
  template <class I>
  struct Entry {
    I* target = nullptr;                // nullptr once removed
    bool isObject = false;              // the target is an engine object (a component)
    heft::Ref<heft::Object> object;     // that object, to notice its destruction
  };
  template <class I>
  struct List {
    std::vector<Entry<I>> entries;
    bool passing = false;
    bool dirty = false;
  };

  template <class I>
  void add(List<I>& l, I* u) {
    if (!u) return;
    for (const auto& e : l.entries)
      if (e.target == u) return;
    Entry<I> e;
    e.target = u;
    if (auto* o = dynamic_cast<heft::Object*>(u)) {
      e.isObject = true;
      e.object = heft::Ref<heft::Object>(o);
    }
    l.entries.push_back(e);
  }
  template <class I>
  void remove(List<I>& l, I* u) {
    for (size_t i = 0; i < l.entries.size(); ++i) {
      if (l.entries[i].target != u) continue;
      if (l.passing) {
        l.entries[i].target = nullptr;
        l.dirty = true;
      } else {
        l.entries.erase(l.entries.begin() + long(i));
      }
      return;
    }
  }
  template <class I>
  static int count(const List<I>& l) {
    int n = 0;
    for (const auto& e : l.entries) n += (e.target && (!e.isObject || e.object)) ? 1 : 0;
    return n;
  }
  template <class I>
  void pass(List<I>& l, void (I::*call)()) {
    if (l.passing) return;  // a pass never runs inside itself
    l.passing = true;
    const size_t n = l.entries.size();
    for (size_t i = 0; i < n; ++i) {
      Entry<I>& e = l.entries[i];
      if (!e.target) continue;
      if (e.isObject && !e.object) {  // destroyed without unregistering
        e.target = nullptr;
        l.dirty = true;
        continue;
      }
      I* target = e.target;  // the vector may grow during the call
      (target->*call)();
    }
    l.passing = false;
    if (l.dirty) {
      std::erase_if(l.entries, [](const Entry<I>& x) { return !x.target || (x.isObject && !x.object); });
      l.dirty = false;
    }
  }

  List<IUpdatable> _updatables;
  List<IFixedUpdatable> _fixedUpdatables;
  List<ILateUpdatable> _lateUpdatables;
};

}  // namespace Tolva::Common::UpdateManager
