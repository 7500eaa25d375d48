#pragma once
// Light: the sun. A directional light shining along its object's +z (forward), with a soft
// shadow map fitted around the first camera's view. The first enabled light is the one used.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace heft {

class Light : public Behaviour {
 public:
  /// Colour (sRGB) and brightness of the direct light.
  Color color{1, 0.97f, 0.9f, 1};
  float intensity = 1.1f;
  /// Casts shadows from renderers that cast them.
  bool shadows = true;
  /// How much of the direct light a shadow takes away (0 none, 1 all).
  float shadowStrength = 0.85f;
  /// Shadows are drawn this far from the camera (world units).
  float shadowDistance = 40;
  /// Edge softness in shadow-map texels.
  float shadowSoftness = 1.5f;
  /// Shadow map size in texels (square; 512 to 4096).
  int shadowResolution = 1024;

  void onEnable() override;
  void onDisable() override;
  int registryIndex_ = -1;
};

/// The look of a world without an Environment: a light blue horizon under a deeper blue sky.
struct EnvironmentDefaults {
  static constexpr Color kSkyTop{0.30f, 0.56f, 0.86f, 1};
  static constexpr Color kSkyHorizon{0.80f, 0.91f, 0.98f, 1};
  static constexpr Color kGround{0.55f, 0.55f, 0.50f, 1};
  static constexpr float kAmbient = 0.5f;
  static constexpr bool kFog = true;
  static constexpr float kFogStart = 40;
  static constexpr float kFogEnd = 140;
};

/// Sky, ambient light and fog of the world (the last one enabled is used).
class Environment : public Behaviour {
 public:
  /// Sky gradient: horizon colour rising to the top colour (also the ambient light's colours).
  Color skyTop = EnvironmentDefaults::kSkyTop;
  Color skyHorizon = EnvironmentDefaults::kSkyHorizon;
  /// Ambient light from below (bounced off the ground).
  Color ground = EnvironmentDefaults::kGround;
  /// Strength of the sky's ambient light.
  float ambientIntensity = EnvironmentDefaults::kAmbient;
  /// Linear distance fog from fogStart to fogEnd towards fogColor.
  bool fog = EnvironmentDefaults::kFog;
  Color fogColor = EnvironmentDefaults::kSkyHorizon;
  float fogStart = EnvironmentDefaults::kFogStart;
  float fogEnd = EnvironmentDefaults::kFogEnd;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace heft
