/*
 * Chooses the asset and generated-data directories afresh on each call, so a later setRoot() or a
 * changed environment variable takes effect on the next one. The lookup beside the running program
 * is done at most once per directory, in a function static, and its result is kept.
 */
#include "engine/assets/asset_paths.h"

#include <cstdlib>
#include <optional>

namespace heft::assets {
namespace fs = std::filesystem;

namespace {
std::optional<fs::path>& override_() {
  static std::optional<fs::path> p;
  return p;
}

// share/heft/<name> beside the running program's bin/ (an installed game), or "" if none.
fs::path installed(const char* name) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // A program at /opt/game/bin/heft gives /opt/game/share/heft/assets for the name "assets".
  fs::path dir = exe.parent_path().parent_path() / "share" / "heft" / name;
  return fs::is_directory(dir, ec) ? dir : fs::path();
}
}  // namespace

const fs::path& root() {
  // Rewritten by every call, so a reference kept by a caller changes when the root does.
  static fs::path cached;
  if (override_()) cached = *override_();
  else if (const char* e = std::getenv("HEFT_ASSET_DIR"); e && *e) cached = e;
  else if (static const fs::path home = installed("assets"); !home.empty()) cached = home;
  else cached = HEFT_DEFAULT_ASSET_DIR;
  return cached;
}

void setRoot(const fs::path& dir) { override_() = dir; }

fs::path path(std::string_view relative) { return root() / fs::path(relative); }

const fs::path& generatedRoot() {
  static fs::path cached;
  if (const char* e = std::getenv("HEFT_GENERATED_DIR"); e && *e) cached = e;
  else if (static const fs::path home = installed("generated"); !home.empty()) cached = home;
  else cached = HEFT_DEFAULT_GENERATED_DIR;
  return cached;
}

}  // namespace heft::assets
