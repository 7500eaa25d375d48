#pragma once
// SettingsStore: the game's small key-value preferences (ints, floats, strings by key), kept in one
// JSON file in the config directory and rewritten atomically on every change, so a crash never
// loses a change that returned true and never leaves a half-written file.
//
//   auto& prefs = SettingsStore::of(world);        // <configDir>/settings.json
//   if (!prefs.hasKey("music")) prefs.setInt("music", 1);
//
// A key holds one type at a time: setting a float on an int key replaces it, and reading a key as
// another type than it holds gives the default. A file that cannot be read as a settings file is
// moved aside (settings.json.damaged-N), logged, and the store starts empty.
// Main thread only.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/module.h"

namespace heft {

class World;

class SettingsStore : public Module {
 public:
  /// The value of one key: an int, a float or a string.
  using Value = std::variant<int, float, std::string>;

  /// Opens (or starts) the store kept in `file`. The directory is created on the first write.
  explicit SettingsStore(std::filesystem::path file);
  /// The world's store on <storage::configDir()>/settings.json, added on first use.
  static SettingsStore& of(World& world);
  /// The file name used in the config directory.
  static constexpr const char* kFileName = "settings.json";

  // --- reading ---------------------------------------------------------------------------------
  /// True if the key holds a value of any type.
  bool hasKey(std::string_view key) const;
  /// The key's int, or `fallback` if absent or of another type.
  int getInt(std::string_view key, int fallback = 0) const;
  /// The key's float, or `fallback` if absent or of another type.
  float getFloat(std::string_view key, float fallback = 0) const;
  /// The key's string, or `fallback` if absent or of another type.
  std::string getString(std::string_view key, std::string_view fallback = {}) const;
  /// Number of keys held.
  size_t size() const { return values_.size(); }

  // --- writing: each change is on disk when the call returns true ------------------------------
  /// Sets the key; false (with an error in the log) if the file could not be written — the value
  /// is then held in memory only.
  bool setInt(std::string_view key, int value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);
  /// Removes the key (true if it was absent or the removal was written).
  bool deleteKey(std::string_view key);
  /// Removes every key.
  bool deleteAll();

  /// The file the store lives in.
  const std::filesystem::path& file() const { return file_; }
  /// Where a damaged file was moved when the store was opened ("" if none was).
  const std::filesystem::path& damagedCopy() const { return damagedCopy_; }

 private:
  bool set(std::string_view key, Value value);
  bool write();
  void load();
  void keepAside(const std::string& reason);

  std::filesystem::path file_;
  std::filesystem::path damagedCopy_;
  std::map<std::string, Value, std::less<>> values_;
  bool unsaved_ = false;  // the last write failed: memory is ahead of the file
};

}  // namespace heft
