#pragma once
// Project settings from assets/project.json: physics step and gravity, layer names, the layer
// collision matrix, tags, and the scene list (index = position).
//
// {
//   "fixedDeltaTime": 0.02, "maxDeltaTime": 0.333, "gravity": [0, -9.81, 0],
//   "layers": {"0": "Default", "10": "Weapon"},
//   "ignoreCollisions": [[10, 12], ["Weapon", "UI"]],
//   "tags": ["interactive", "water"],
//   "scenes": ["launch", "game"]
// }

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace heft {

/// Ranges project.json is held to: a physics step of at least a millisecond, frames clamped at no
/// more than this many seconds, and gravity no stronger than this on any axis (m/s²).
inline constexpr float kMinFixedDeltaTime = 0.001f;
inline constexpr float kMaxMaxDeltaTime = 1.f;
inline constexpr double kMaxGravity = 1000;

struct ProjectSettings {
  float fixedDeltaTime = 0.02f;
  float maxDeltaTime = 0.333f;
  Vec3 gravity{0, -9.81f, 0};
  std::array<std::string, 32> layerNames{};
  /// Bit j of collides[i] is set when layer i collides with layer j (symmetric; all set by default).
  std::array<uint32_t, 32> collides{};
  std::vector<std::string> tags;
  std::vector<std::string> scenes;

  ProjectSettings();
  /// Layer index for a name or a decimal number; -1 if neither.
  int layerFromName(std::string_view name) const;
  /// Whether two layers collide.
  bool layersCollide(int a, int b) const { return (collides[size_t(a & 31)] >> (b & 31)) & 1u; }
  /// Sets whether two layers collide (both directions).
  void setLayersCollide(int a, int b, bool on);
};

/// Parses project settings from JSON text; false with a message naming the field on bad data.
bool parseProjectSettings(std::string_view text, ProjectSettings& out, std::string& error);

}  // namespace heft
