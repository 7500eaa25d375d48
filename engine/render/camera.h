#pragma once
// Camera: draws the objects on the layers of its culling mask, looking along its object's +z.
// Every enabled camera draws each frame, lowest depth first, into its viewport rectangle.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace heft {

/// What a camera does to its viewport before drawing.
enum class ClearMode : int {
  Sky = 0,        // the environment's sky gradient (and depth)
  SolidColor = 1, // clearColor (and depth)
  DepthOnly = 2,  // keeps what earlier cameras drew, draws on top
  Nothing = 3,    // keeps colour and depth
};

class Camera : public Behaviour {
 public:
  /// Vertical field of view in degrees.
  float fieldOfView = 60;
  float nearClip = 0.1f;
  float farClip = 500;
  ClearMode clearMode = ClearMode::Sky;
  Color clearColor{0.3f, 0.45f, 0.7f, 1};
  /// Drawing order: lower depth draws first.
  float depth = 0;
  /// Layers drawn: bit n set = layer n drawn (-1 = all). Layers 10 and 13 = 9216.
  int cullingMask = -1;
  /// Normalised viewport (x, y, width, height), origin at the bottom left.
  Vec4 viewport{0, 0, 1, 1};

  /// True if the camera draws objects on `layer`.
  bool drawsLayer(int layer) const { return (uint32_t(cullingMask) >> (layer & 31)) & 1u; }
  /// World to view space (the camera looks along -z in view space, as GL wants).
  Mat4 viewMatrix() const;
  /// View to clip space for a viewport of that aspect ratio (width / height).
  Mat4 projectionMatrix(float aspect) const;
  /// Where a world point lands on a screen of that size, in pixels from the top left; z is the
  /// distance in front of the camera (negative behind it).
  Vec3 worldToScreenPoint(const Vec3& world, int screenWidth, int screenHeight) const;
  /// The inverse: the world point under a screen point (pixels from the top left) whose z is the
  /// distance in front of the camera.
  Vec3 screenToWorldPoint(const Vec3& screen, int screenWidth, int screenHeight) const;
  /// The unit direction from the camera through a screen point (pixels from the top left).
  Vec3 screenPointDirection(const Vec2& screen, int screenWidth, int screenHeight) const;

  void onEnable() override;
  void onDisable() override;
  int registryIndex_ = -1;  // slot in the renderer's camera list
};

}  // namespace heft
