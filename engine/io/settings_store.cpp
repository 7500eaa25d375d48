/*
 * Keeps typed settings in a map in memory and mirrors them to a JSON file. The constructor loads
 * the file once, and getters then read the map alone. A change updates the map first and rewrites
 * the whole file through write(), so after a failed save the new value is still readable and
 * unsaved_ makes a later call try again. A file that cannot be understood is moved aside as a
 * whole and the store starts empty.
 */
#include "engine/io/settings_store.h"

#include <cfloat>
#include <cmath>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"

namespace heft {
namespace fs = std::filesystem;
using Json = nlohmann::json;

// File layout: {"format": 1, "settings": {"music": {"int": 1}, "version": {"float": 0.5},
// "name": {"string": "x"}}}. Each value names its type so that an int and a float stay apart.
namespace {
// load() accepts this number alone, so raising it sends existing files aside unless load() learns
// to read the old format too.
constexpr int kFormat = 1;
}

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) { load(); }

SettingsStore& SettingsStore::of(World& world) {
  if (auto* s = world.module<SettingsStore>()) return *s;
  return world.addModule<SettingsStore>(storage::configDir() / kFileName);
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// A value stored under another type is not converted: a key set with setFloat() gives the fallback
// here, as a missing key does.
int SettingsStore::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float SettingsStore::getFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

bool SettingsStore::setInt(std::string_view key, int value) { return set(key, value); }

bool SettingsStore::setFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    // JSON has no NaN or infinity; storing one would make the whole file unreadable.
    log::error("settings: refusing to store a non-finite float under '" + std::string(key) + "'");
    return false;
  }
  return set(key, value);
}

bool SettingsStore::setString(std::string_view key, std::string_view value) { return set(key, std::string(value)); }

// The comparison covers the type as well, so int 1 replaced by float 1.0 counts as a change. False
// means that the save failed, not that the value was rejected.
bool SettingsStore::set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (it->second == value && !unsaved_) return true;  // nothing changed, nothing to write
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  return write();
}

bool SettingsStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting a missing key succeeds, but it still retries an earlier save that failed.
  if (it == values_.end()) return unsaved_ ? write() : true;
  values_.erase(it);
  return write();
}

bool SettingsStore::deleteAll() {
  if (values_.empty()) return unsaved_ ? write() : true;
  values_.clear();
  return write();
}

bool SettingsStore::write() {
  Json settings = Json::object();
  for (const auto& [k, v] : values_) {
    // The double braces build an object with one member, such as {"int": 1}, which is the shape
    // load() insists on.
    if (const int* i = std::get_if<int>(&v)) settings[k] = {{"int", *i}};
    else if (const float* f = std::get_if<float>(&v)) settings[k] = {{"float", double(*f)}};
    else settings[k] = {{"string", std::get<std::string>(v)}};
  }
  Json doc = {{"format", kFormat}, {"settings", std::move(settings)}};
  // Invalid UTF-8 in a string is replaced rather than thrown on: the rest must still be saved.
  const std::string text = doc.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";

  std::error_code ec;
  // A bare file name has no parent to create. The error code is not examined, since a missing
  // directory shows up as a failed write below.
  if (!file_.parent_path().empty()) fs::create_directories(file_.parent_path(), ec);
  std::string error;
  if (!storage::writeFileAtomic(file_, text.data(), text.size(), error)) {
    log::error("settings: could not save " + file_.string() + ": " + error);
    unsaved_ = true;  // the next change, even to the same value, tries again
    return false;
  }
  unsaved_ = false;
  return true;
}

void SettingsStore::load() {
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;  // first start: nothing stored yet
  std::string text, error;
  if (!storage::readFile(file_, text, error, storage::kMaxSaveBytes)) {
    keepAside(error);
    return;
  }
  Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return keepAside("not valid JSON");
  if (!doc.is_object() || !doc.contains("format") || !doc["format"].is_number_integer())
    return keepAside("no format number");
  if (doc["format"].get<int>() != kFormat)
    return keepAside("unknown format " + doc["format"].dump());
  if (!doc.contains("settings") || !doc["settings"].is_object()) return keepAside("no settings object");

  // Entries are gathered in a local map, so a bad one halfway through leaves no partly loaded
  // settings behind.
  std::map<std::string, Value, std::less<>> loaded;
  for (const auto& [key, entry] : doc["settings"].items()) {
    if (!entry.is_object() || entry.size() != 1) return keepAside("entry '" + key + "' is not {type: value}");
    const std::string& type = entry.begin().key();
    const Json& v = entry.begin().value();
    // A number outside its type's range drops that key alone (as if never stored), with a warning.
    const bool outOfRange = (type == "int" && v.is_number_integer() &&
                             (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(INT32_MAX)
                                                     : v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)) ||
                            (type == "float" && v.is_number() &&
                             !(std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= double(FLT_MAX)));
    // Examples: an int of 2147483648 is one above the limit, and a float of 1e39 exceeds FLT_MAX,
    // about 3.4e38. Unsigned numbers are compared as such because a huge one would turn negative
    // as int64. The dropped key stays in the file until the next save.
    if (outOfRange) {
      log::warning("settings: " + file_.string() + ": '" + key + "' holds " + v.dump() + ", out of range for " + type +
                   "; that key is dropped");
      continue;
    }
    // A whole number is accepted as a float, so {"float": 1} loads as 1.0, but {"int": 1.5}
    // matches no branch and sends the whole file aside.
    if (type == "int" && v.is_number_integer())
      loaded.emplace(key, int(v.get<int64_t>()));
    else if (type == "float" && v.is_number())
      loaded.emplace(key, float(v.get<double>()));
    else if (type == "string" && v.is_string())
      loaded.emplace(key, v.get<std::string>());
    else
      return keepAside("entry '" + key + "' has a bad value");
  }
  values_ = std::move(loaded);
}

void SettingsStore::keepAside(const std::string& reason) {
  values_.clear();
  std::error_code ec;
  fs::path target;
  // Takes the first free number, so earlier damaged copies are kept: with x.damaged-1 present, x
  // becomes x.damaged-2. The name is rebuilt from file_ on each pass, or the suffixes would pile
  // up.
  for (int n = 1;; ++n) {
    target = file_;
    target += ".damaged-" + std::to_string(n);
    if (!fs::exists(target, ec)) break;
  }
  fs::rename(file_, target, ec);
  if (ec) {
    log::error("settings: " + file_.string() + " is damaged (" + reason + ") and could not be moved aside (" +
               ec.message() + "); starting empty");
    return;
  }
  // Set after a successful move alone, so it does not name a copy that was not made.
  damagedCopy_ = target;
  log::warning("settings: " + file_.string() + " is damaged (" + reason + "); kept as " + target.string() +
               ", starting empty");
}

}  // namespace heft
