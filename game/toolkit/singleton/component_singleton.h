#pragma once
// SceneSingleton<T> and DDOLSingleton<T>: one component of type T per world, found in the loaded
// scenes or made on first request (on a new object named after T's full name, T::kFullName); the
// DDOL form keeps its object across scene loads. Once the serving instance is destroyed, Instance
// is null for the rest of the world's life; a destroyed duplicate changes nothing.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/toolkit/singleton/singleton_states.h"

namespace Tolva::Common::Singleton {

template <class T, bool KeepOnLoad>
class ComponentSingleton : public heft::Behaviour {
 public:
  /// The serving instance, found or made; nullptr once it was destroyed.
  static T* Instance(heft::World& world) { return GetInstance(world); }
  static T* GetInstance(heft::World& world) {
    SingletonStates::Entry& e = SingletonStates::of(world).entry(key());
    if (e.quitting) return nullptr;
    if (auto* live = static_cast<T*>(e.instance.get())) return live;
    std::vector<T*> all = world.findAll<T>(true);
    T* found = nullptr;
    for (T* t : all)
      if (t->gameObject()->activeInHierarchy()) {
        found = t;
        break;
      }
    if (all.size() >= 2) {
      heft::log::error(std::string("場景中有多於一個的單例, Type: ") + T::kFullName);
    } else if (!found) {
      heft::GameObject* g = world.createObject(T::kFullName);
      if (KeepOnLoad) world.dontDestroyOnLoad(g);
      found = g->template addComponent<T>();
    }
    e.instance = heft::Ref<heft::Component>(found);
    e.raw = found;
    return found;
  }
  /// Own object and transform.
  heft::GameObject* CacheObject() const { return gameObject(); }
  heft::Transform* CacheTransform() const { return transform(); }
  /// Calls OnInit.
  void Init() { OnInit(); }
  /// Hooks for the derived type: at creation, when first run, on Init.
  virtual void OnAwake() {}
  virtual void OnStart() {}
  virtual void OnInit() {}

  void awake() override {
    T* serving = GetInstance(world());
    if (KeepOnLoad && serving) {
      heft::GameObject* root = serving->gameObject();
      while (root->parent()) root = root->parent();
      world().dontDestroyOnLoad(root);
    }
    OnAwake();
  }
  void start() override { OnStart(); }
  void onDestroy() override {
    SingletonStates::Entry& e = SingletonStates::of(world()).entry(key());
    if (e.raw == this) {  // only the serving instance ends the singleton
      e.quitting = true;
      e.raw = nullptr;
      e.instance = nullptr;
    }
  }

 private:
  static const void* key() {
    static const char tag = 0;
    return &tag;
  }
};

/// A singleton that lives with its scene.
template <class T>
using SceneSingleton = ComponentSingleton<T, false>;
/// A singleton kept across scene loads.
template <class T>
using DDOLSingleton = ComponentSingleton<T, true>;

}  // namespace Tolva::Common::Singleton
