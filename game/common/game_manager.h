#pragma once
// The scene object "GameManager" carries the game's managers (save store, weapon presenter, screen
// controller, sound player, ...). A component that needs one of them finds it here once, when it
// starts, and keeps the typed reference: finding is a search of the world by name.

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace heft::game {

class swordManager;
class swordState;

/// Name of the scene object that carries the game's managers.
inline constexpr const char* kGameManager = "GameManager";

/// The component of type T on "GameManager", as a reference to keep; empty when the scene has no
/// such object or component. A search by name: call it when starting, never per frame.
template <class T>
Ref<T> managerRef(World& world) {
  GameObject* g = world.find(kGameManager);
  return Ref<T>(g ? g->getComponent<T>() : nullptr);
}

/// The scene's weapon presenter (swordManager, else the older flow's swordState), found once on
/// "GameManager" and kept: says whether the weapon is being played.
class WeaponPresenter {
 public:
  /// Finds the presenter the first time it is called; later calls keep what it found.
  void find(World& world);
  /// True once find has run.
  bool found() const { return found_; }
  /// False while the weapon is not being played (hovering in the menus, flying to a restart
  /// point): pick-ups, the flag and campfires ignore it then. True when there is no presenter.
  bool inPlay() const;
  /// True while the presenter plays; false when there is none.
  bool running() const;

 private:
  Ref<swordManager> sm_;
  Ref<swordState> ss_;
  bool found_ = false;
};

}  // namespace heft::game
