#pragma once
// PhysicsSettings: the project-wide physics values (gravity, layer collision matrix, defaults).
// The step length is the world's Time::fixedDeltaTime; PhysicsWorld::configure applies the rest.

#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace heft {

struct ProjectSettings;

/// Layer masks: bit n stands for layer n.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
/// Layer 2 is the "ignore raycast" layer: queries that use the default mask skip it.
inline constexpr int kIgnoreRaycastLayer = 2;
/// The mask that queries use when none is given.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

struct PhysicsSettings {
  /// Acceleration of gravity in units per second squared.
  Vec3 gravity{0, -9.81f, 0};
  /// Row n is the set of layers that layer n collides with (kept symmetric by setLayersCollide).
  std::array<uint32_t, 32> collisionMatrix = filledMatrix();
  /// Angular speed limit (rad/s) of bodies that do not set their own.
  float defaultMaxAngularSpeed = 7.f;
  /// Constraint solver iterations per step (more: stiffer stacks and joints, slower).
  int solverIterations = 10;
  /// Linear and angular speeds below which a body counts as resting and may fall asleep.
  float sleepLinearSpeed = 0.05f;
  float sleepAngularSpeed = 0.05f;
  /// Whether queries report trigger colliders when they do not say otherwise.
  bool queriesHitTriggers = true;

  /// True if layers a and b collide.
  bool layersCollide(int a, int b) const { return (collisionMatrix[size_t(a & 31)] >> (b & 31)) & 1u; }
  /// Sets whether layers a and b collide (both directions).
  void setLayersCollide(int a, int b, bool collide);

 private:
  static std::array<uint32_t, 32> filledMatrix() {
    std::array<uint32_t, 32> m{};
    m.fill(kAllLayers);
    return m;
  }
};

/// Gravity and the layer matrix of the project file (assets/project.json); other values default.
PhysicsSettings physicsSettingsFrom(const ProjectSettings& project);

/// Fills settings from the "physics" object of the project file:
///   {"gravity": [0, -9.81, 0], "defaultMaxAngularSpeed": 7, "solverIterations": 10,
///    "queriesHitTriggers": true, "collisionMatrix": [32 row masks, bit n = collides with layer n],
///    "ignoreLayerCollisions": [[10, 12], [14, 14]]}
/// A pair of layers collides only if both rows of the matrix say so; the ignore list applies after.
/// Missing keys keep their values. Returns "" or an error naming the key.
std::string loadPhysicsSettings(const nlohmann::json& physics, PhysicsSettings& out);

}  // namespace heft
