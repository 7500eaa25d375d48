#pragma once
// Persistent storage: the directory where the game keeps its save file and other data.
// HEFT_DATA_DIR, else $XDG_DATA_HOME/heft, else ~/.local/share/heft; --data-dir overrides all.

#include <filesystem>
#include <cstddef>
#include <string>

namespace heft::storage {

/// The persistent data directory, created on first use. Never empty (falls back to ./heft-data).
const std::filesystem::path& dataDir();
/// Overrides the directory (command line, tests); it is created on first use.
void setDataDir(const std::filesystem::path& dir);
/// The config directory for the settings store: $XDG_CONFIG_HOME/heft, else ~/.config/heft;
/// HEFT_CONFIG_DIR overrides it, and so does setConfigDir.
const std::filesystem::path& configDir();
void setConfigDir(const std::filesystem::path& dir);

/// Whether this process may write the data directory (see lockDataDir).
enum class DataDirLock {
  Held,       // this process holds the directory's lock
  InUse,      // another running game holds it: this one must not write there
  Unlockable, // the lock file cannot be made (read-only place, ...): writes go ahead and may fail
};
/// Takes the data directory's lock (the file "heft.lock" in it) for the rest of the process, so
/// that two games never write the same save. `error` says why when it is not Held.
DataDirLock lockDataDir(std::string& error);
/// False only after lockDataDir found the directory in use by another game.
bool mayWriteDataDir();

/// Writes bytes to `path` atomically: a temporary file in the same directory, flushed and synced,
/// then renamed over the target. On failure the old file is untouched and `error` says why.
bool writeFileAtomic(const std::filesystem::path& path, const void* data, size_t size, std::string& error);
/// Files larger than this are not read (the game's largest data file is under 1 MB).
inline constexpr size_t kMaxReadBytes = 64u << 20;
/// A save or settings file is never near this; anything larger is not one.
inline constexpr size_t kMaxSaveBytes = 1u << 20;

/// Reads a whole regular file of at most `maxBytes`; false with `error` ("... is a directory",
/// "... is not a regular file", "... is larger than ...") otherwise. Never blocks on a FIFO or
/// a device: those are refused without being read.
bool readFile(const std::filesystem::path& path, std::string& out, std::string& error, size_t maxBytes = kMaxReadBytes);

/// The current UTC time as "20261222-234500", for the names of files kept aside.
std::string utcStamp();

}  // namespace heft::storage
