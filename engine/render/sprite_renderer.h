#pragma once
// SpriteRenderer: a flat picture in the world, in its object's xy plane (facing -z), or turned to
// face the camera. Unlit, alpha-blended, drawn after opaque surfaces.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace heft {

class SpriteRenderer : public Behaviour {
 public:
  /// Picture: "" (a plain rectangle), a built-in shape ("circle", "glow", "ring"), or a PNG file
  /// inside the asset root ("sprites/arrow.png").
  std::string sprite;
  /// Tint and opacity (sRGB); alpha 0 hides it.
  Color color{1, 1, 1, 1};
  /// Size in world units before the object's scale.
  Vec2 size{1, 1};
  /// Turns to face the camera instead of lying in the object's plane.
  bool billboard = false;

  void onEnable() override;
  void onDisable() override;
  int registryIndex_ = -1;
};

}  // namespace heft
