#pragma once
// Authoring operations that lay decals onto level geometry: decalYo drapes a textured quad over the
// ground under a box, decalHey stamps a copy of an object onto the surface in front of it. The
// level tool (tools/levels, heft-lay-decals) runs them and writes the result into a level template.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace heft::game {

/// The layers the decal rays test: every layer but the revival's (12). The rays pass through
/// triggers (a death zone or a pick-up is no surface to lay a decal on).
uint32_t decalLayers();

/// Drapes a quad of material `ma` over what lies below the four top corners of `box`.
class decalYo : public Behaviour {
 public:
  /// How far below its corners the quad may land, and how far above the surface it lies.
  static constexpr float kReach = 100.f, kLift = 0.04f;
  Ref<BoxCollider> box;
  MaterialRef ma;
  /// Makes the decal ("<name>.decal", beside this object under the same parent); nothing, and nullptr,
  /// when a corner's ray hits nothing.
  GameObject* lay();
  /// Lays the decal (the operation a control or the level tool calls).
  void makeDecal() { lay(); }
};

/// Stamps a copy of `box` onto the surface that lies ahead along `box`'s forward axis.
class decalHey : public Behaviour {
 public:
  static constexpr float kReach = 100.f, kGap = 0.02f;
  Ref<GameObject> box;
  /// Makes the copy (under `box`'s parent); nullptr when the ray hits nothing.
  GameObject* lay();
  /// Lays the decal (the operation a control or the level tool calls).
  void makeDecal() { lay(); }
};

}  // namespace heft::game
