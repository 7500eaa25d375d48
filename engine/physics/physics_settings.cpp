/*
 * Builds PhysicsSettings, either by copying gravity and the layer matrix from ProjectSettings or
 * by checking and reading a JSON object. The JSON path edits a copy and hands it over after the
 * last check has passed, so a failed load leaves the caller's settings alone. Matrix rows are read
 * first; the ignore list then clears pairs through setLayersCollide, which writes both rows of a
 * pair.
 */
#include "engine/physics/physics_settings.h"

#include <nlohmann/json.hpp>

#include "engine/assets/project_settings.h"

namespace heft {

void PhysicsSettings::setLayersCollide(int a, int b, bool collide) {
  // Wraps the layer into 0..31, which keeps the index and the shift in range: 33 becomes 1 and -1
  // becomes 31.
  a &= 31;
  b &= 31;
  if (collide) {
    // Both rows change together so the matrix stays symmetric: for layers 10 and 12, row 10 gets
    // bit 12 and row 12 gets bit 10.
    collisionMatrix[size_t(a)] |= 1u << unsigned(b);
    collisionMatrix[size_t(b)] |= 1u << unsigned(a);
  } else {
    collisionMatrix[size_t(a)] &= ~(1u << unsigned(b));
    collisionMatrix[size_t(b)] &= ~(1u << unsigned(a));
  }
}

PhysicsSettings physicsSettingsFrom(const ProjectSettings& project) {
  PhysicsSettings s;
  s.gravity = project.gravity;
  s.collisionMatrix = project.collides;
  return s;
}

std::string loadPhysicsSettings(const nlohmann::json& j, PhysicsSettings& out) {
  if (!j.is_object()) return "physics: expected an object";
  PhysicsSettings s = out;
  // A missing key counts as success and leaves the target as it was.
  auto number = [&](const char* key, float& into) -> std::string {
    if (!j.contains(key)) return {};
    if (!j[key].is_number()) return std::string("physics.") + key + ": expected a number";
    into = j[key].get<float>();
    return {};
  };
  if (j.contains("gravity")) {
    const auto& g = j["gravity"];
    if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() || !g[2].is_number())
      return "physics.gravity: expected [x, y, z]";
    s.gravity = {g[0].get<float>(), g[1].get<float>(), g[2].get<float>()};
  }
  for (auto [key, into] : {std::pair{"defaultMaxAngularSpeed", &s.defaultMaxAngularSpeed},
                           std::pair{"sleepLinearSpeed", &s.sleepLinearSpeed},
                           std::pair{"sleepAngularSpeed", &s.sleepAngularSpeed}})
    if (std::string err = number(key, *into); !err.empty()) return err;
  if (j.contains("solverIterations")) {
    // A value written as 10.0 is a float to the JSON library and is refused here.
    if (!j["solverIterations"].is_number_integer() || j["solverIterations"].get<int>() < 1)
      return "physics.solverIterations: expected a positive integer";
    s.solverIterations = j["solverIterations"].get<int>();
  }
  if (j.contains("queriesHitTriggers")) {
    if (!j["queriesHitTriggers"].is_boolean()) return "physics.queriesHitTriggers: expected true or false";
    s.queriesHitTriggers = j["queriesHitTriggers"].get<bool>();
  }
  if (j.contains("collisionMatrix")) {
    const auto& rows = j["collisionMatrix"];
    if (!rows.is_array() || rows.size() != 32) return "physics.collisionMatrix: expected 32 row masks";
    for (size_t i = 0; i < 32; ++i) {
      // Compared as 64 bits, so 4294967296 is refused instead of being cut down to 0.
      if (!rows[i].is_number_unsigned() || rows[i].get<uint64_t>() > 0xFFFFFFFFull)
        return "physics.collisionMatrix[" + std::to_string(i) + "]: expected a 32-bit mask";
      s.collisionMatrix[i] = rows[i].get<uint32_t>();
    }
    // A pair collides only if both rows say so.
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b)
        if (!s.layersCollide(a, b) || !s.layersCollide(b, a)) s.setLayersCollide(a, b, false);
  }
  // Applied after the matrix and only clears bits, so it cannot bring back a pair the matrix
  // excludes. An entry [14, 14] stops layer 14 from colliding with itself.
  if (j.contains("ignoreLayerCollisions")) {
    const auto& list = j["ignoreLayerCollisions"];
    if (!list.is_array()) return "physics.ignoreLayerCollisions: expected a list of [layer, layer] pairs";
    for (size_t i = 0; i < list.size(); ++i) {
      const auto& p = list[i];
      if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() || !p[1].is_number_integer() ||
          p[0].get<int>() < 0 || p[0].get<int>() > 31 || p[1].get<int>() < 0 || p[1].get<int>() > 31)
        return "physics.ignoreLayerCollisions[" + std::to_string(i) + "]: expected [layer, layer] with layers 0..31";
      s.setLayersCollide(p[0].get<int>(), p[1].get<int>(), false);
    }
  }
  out = s;
  return {};
}

}  // namespace heft
