/*
 * Turns project.json text into checked settings. Parsing fills a local ProjectSettings that starts
 * with the defaults, checks one field after another and stops at the first bad one. Only a fully
 * accepted file is moved to the caller, so a refusal leaves the caller's settings as they were.
 * Layer names are read before the collision pairs, which may refer to them.
 */
#include "engine/assets/project_settings.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/assets/json_file.h"

namespace heft {

ProjectSettings::ProjectSettings() {
  // All 32 bits set: each layer collides with each, itself included, until a pair is cleared.
  collides.fill(0xFFFFFFFFu);
  layerNames[0] = "Default";
}

int ProjectSettings::layerFromName(std::string_view name) const {
  for (int i = 0; i < 32; ++i)
    if (!layerNames[size_t(i)].empty() && layerNames[size_t(i)] == name) return i;
  // Names win over numbers: if layer 10 is named "3", then "3" gives 10. Otherwise the whole text
  // must be a number, so "12" gives 12, while "12a" and "32" give -1.
  int v = -1;
  auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
  if (ec == std::errc() && p == name.data() + name.size() && v >= 0 && v < 32) return v;
  return -1;
}

void ProjectSettings::setLayersCollide(int a, int b, bool on) {
  // Both rows are written to keep the matrix symmetric. Turning off 10 and 12 clears bit 12 of row
  // 10 and bit 10 of row 12.
  auto set = [&](int i, int j) {
    if (on) collides[size_t(i)] |= 1u << j;
    else collides[size_t(i)] &= ~(1u << j);
  };
  set(a & 31, b & 31);
  set(b & 31, a & 31);
}

bool parseProjectSettings(std::string_view text, ProjectSettings& out, std::string& error) {
  using nlohmann::json;
  json j;
  if (!parseJsonFile(text, "project.json", j, error)) return false;
  if (!j.is_object()) {
    error = "project.json: not a JSON object";
    return false;
  }
  ProjectSettings s;
  auto number = [&](const char* key, float& dst) {
    // An absent key keeps the default.
    if (!j.contains(key)) return true;
    if (!j[key].is_number()) {
      error = std::string("project.json: field '") + key + "': expected a number";
      return false;
    }
    const double v = j[key].get<double>();
    // The bound is tested as a double, before narrowing, so a huge value becomes infinity and
    // fails the range checks.
    dst = std::fabs(v) <= 1e6 ? float(v) : std::numeric_limits<float>::infinity();  // refused below
    return true;
  };
  if (!number("fixedDeltaTime", s.fixedDeltaTime) || !number("maxDeltaTime", s.maxDeltaTime)) return false;
  // NaN fails every comparison below, so each check is written as "not inside".
  if (!(s.fixedDeltaTime >= kMinFixedDeltaTime && s.fixedDeltaTime <= 1)) {
    error = "project.json: field 'fixedDeltaTime': must be from 0.001 to 1 second";
    return false;
  }
  // At most ~1 s of physics catch-up per frame: more could run a frame for ever; less than one
  // step would stop time.
  if (!(s.maxDeltaTime >= s.fixedDeltaTime && s.maxDeltaTime <= kMaxMaxDeltaTime)) {
    // The lower bound is the step just read: fixedDeltaTime 0.5 in a file with no maxDeltaTime is
    // refused, since the default 0.333 is below it.
    error = "project.json: field 'maxDeltaTime': must be from fixedDeltaTime (" + std::to_string(s.fixedDeltaTime) +
            ") to " + std::to_string(int(kMaxMaxDeltaTime)) + " seconds";
    return false;
  }
  if (j.contains("gravity")) {
    const json& g = j["gravity"];
    if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() || !g[2].is_number()) {
      error = "project.json: field 'gravity': expected [x, y, z]";
      return false;
    }
    for (int i = 0; i < 3; ++i) {
      const double v = g[size_t(i)].get<double>();
      if (!(std::fabs(v) <= kMaxGravity)) {
        error = "project.json: field 'gravity': each part must be within ±" + std::to_string(int(kMaxGravity)) + " m/s²";
        return false;
      }
      s.gravity[i] = float(v);
    }
  }
  if (j.contains("layers")) {
    if (!j["layers"].is_object()) {
      error = "project.json: field 'layers': expected an object of index to name";
      return false;
    }
    for (auto& [k, v] : j["layers"].items()) {
      int idx = -1;
      auto [p, ec] = std::from_chars(k.data(), k.data() + k.size(), idx);
      // The number must use up the whole key, so "3x" is refused rather than read as 3.
      if (ec != std::errc() || p != k.data() + k.size() || idx < 0 || idx > 31 || !v.is_string()) {
        error = "project.json: field 'layers': entry '" + k + "' needs an index 0-31 and a name";
        return false;
      }
      s.layerNames[size_t(idx)] = v.get<std::string>();
    }
  }
  if (j.contains("ignoreCollisions")) {
    const json& ic = j["ignoreCollisions"];
    if (!ic.is_array()) {
      error = "project.json: field 'ignoreCollisions': expected an array of layer pairs";
      return false;
    }
    for (size_t i = 0; i < ic.size(); ++i) {
      const json& pair = ic[i];
      // Stays -1 for anything that is not a usable layer, so the one check below covers a wrong
      // shape, an index out of range and an unknown name.
      int l[2] = {-1, -1};
      if (pair.is_array() && pair.size() == 2)
        for (int k = 0; k < 2; ++k) {
          const json& e = pair[size_t(k)];
          // Compared as 64-bit before narrowing; 4294967296 cast to int first could pass as layer
          // 0.
          if (e.is_number_integer() && e.get<int64_t>() >= 0 && e.get<int64_t>() < 32) l[k] = int(e.get<int64_t>());
          else if (e.is_string()) l[k] = s.layerFromName(e.get<std::string>());
        }
      if (l[0] < 0 || l[1] < 0) {
        error = "project.json: field 'ignoreCollisions': entry " + std::to_string(i) + " is not a pair of known layers";
        return false;
      }
      s.setLayersCollide(l[0], l[1], false);
    }
  }
  auto strings = [&](const char* key, std::vector<std::string>& dst) {
    if (!j.contains(key)) return true;
    if (!j[key].is_array()) {
      error = std::string("project.json: field '") + key + "': expected an array of strings";
      return false;
    }
    for (const json& e : j[key]) {
      if (!e.is_string()) {
        error = std::string("project.json: field '") + key + "': expected an array of strings";
        return false;
      }
      dst.push_back(e.get<std::string>());
    }
    return true;
  };
  if (!strings("tags", s.tags) || !strings("scenes", s.scenes)) return false;
  out = std::move(s);
  return true;
}

}  // namespace heft
