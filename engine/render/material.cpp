/*
 * Loads materials from JSON and shares them by name. get() looks in the cache first, then reads
 * the file and hands its text to parse(), which fills a default Material key by key. Failures are
 * logged and cached too, so a broken file costs one read and one message rather than one per
 * request.
 */
#include "engine/render/material.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_paths.h"
#include "engine/assets/reflect.h"
#include "engine/core/log.h"

namespace heft {

namespace {
// Accepts a hex string or three or four numbers, which are taken as they are, without scaling or
// clamping: [1, 0.5, 0] gives (1, 0.5, 0, 1). An array with a bad element leaves out unchanged.
bool readColor(const nlohmann::json& v, Color& out) {
  if (v.is_string()) return colorFromHex(v.get<std::string>().c_str(), out);
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number() || !detail::fitsFloat<float>(v[i].get<double>())) return false;
      f[i] = v[i].get<float>();
    }
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
  return false;
}
}  // namespace

bool MaterialLibrary::parse(std::string_view text, Material& out, std::string& error) {
  // With exceptions turned off, malformed text yields a discarded value, which the next test
  // catches.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // Absent keys leave out's values alone. An error part way through leaves the earlier keys
  // applied, so callers should drop out on failure, as get() does.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const auto& v = it.value();
    bool ok = true;
    if (key == "color") ok = readColor(v, out.color);
    else if (key == "emission") ok = readColor(v, out.emission);
    else if (key == "texture") {
      ok = v.is_string();
      if (ok) out.texture = v.get<std::string>();
    } else if (key == "lit" || key == "transparent" || key == "doubleSided") {
      ok = v.is_boolean();
      if (ok) (key == "lit" ? out.lit : key == "transparent" ? out.transparent : out.doubleSided) = v.get<bool>();
    } else {
      error = "unknown key '" + key + "' (known: color, texture, lit, transparent, emission, doubleSided)";
      return false;
    }
    if (!ok) {
      error = "bad value for '" + key + "': " + v.dump();
      return false;
    }
  }
  return true;
}

std::shared_ptr<Material> MaterialLibrary::get(std::string_view name) {
  std::string key(name);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;  // a bad one is remembered as null
  const std::filesystem::path file = assets::path("materials/" + key + ".json");
  std::ifstream in(file);
  if (!in) {
    log::error("material '" + key + "': cannot read " + file.string());
    // The name stays null until clear() or an add() under it.
    cache_[key] = nullptr;
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto m = std::make_shared<Material>();
  m->name = key;
  std::string err;
  if (!parse(ss.str(), *m, err)) {
    log::error("material '" + key + "': " + file.string() + ": " + err);
    cache_[key] = nullptr;
    return nullptr;
  }
  cache_[key] = m;
  return m;
}

// Kept outside cache_, so clear() does not drop it. Callers share this one object, and changing it
// would change them all.
const std::shared_ptr<Material>& MaterialLibrary::fallback() {
  if (!fallback_) {
    fallback_ = std::make_shared<Material>();
    fallback_->name = "default";
  }
  return fallback_;
}

void MaterialLibrary::add(std::shared_ptr<Material> material) {
  if (!material) return;
  cache_[material->name] = std::move(material);
}

}  // namespace heft
