#pragma once
// The two hints that show a player where the weapon will go.
//
// `arrow` rides on the weapon's upper or lower end, points along the weapon and fades in while the
// weapon is tilted (it reads the end markers the steering keeps).
//
// `flipHint` is a flat arrow on the ground beside a weapon at rest, pointing where one press of the
// left control will send it; it turns with the weapon while the right control is held. It shows
// on the levels that teach the steering, and switches the `arrow` on and off with it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace heft::game {

class CBGameController;
class swordManager;
class newSaveManager;

class arrow : public Behaviour {
 public:
  /// The weapon the arrow belongs to; taken from the sword presenter while empty.
  Ref<GameObject> sword;
  /// The steering, which keeps the weapon's end markers.
  Ref<CBGameController> cb;

  void start() override;
  void update() override;

 private:
  Ref<SpriteRenderer> spr;
  Ref<swordManager> sm;
};

class flipHint : public Behaviour {
 public:
  /// The sword presenter (the playing weapon and whether play is on) and the save store.
  Ref<swordManager> sm;
  Ref<newSaveManager> nsm;
  /// The arrow's picture (a flat mesh pointing along the hint object's +z).
  Ref<MeshRenderer> picture;
  /// The weapon-end arrow, shown on the same levels.
  Ref<GameObject> tiltArrow;
  /// Levels that show the hints.
  std::vector<int> levels{0, 1};
  /// How far ahead of the weapon's middle the arrow lies, and its opacity when shown.
  float distance = 1.9f;
  float opacity = 0.8f;

  void start() override;
  void lateUpdate() override;

 private:
  bool teaches() const;
  float alpha_ = 0;
  Vec3 lastPos_{0};
  Quat lastRot_{1, 0, 0, 0};
};

}  // namespace heft::game
