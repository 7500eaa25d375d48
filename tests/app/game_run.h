#pragma once
// Runs the real game headless with a script, as a player would drive it, and reads what the
// script printed. Shared by the end-to-end tests.

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/save/save_format.h"

namespace heft::e2e {

/// One pose line printed by the script's `print PATH`.
struct Pose {
  float pos[3] = {0, 0, 0};
  float euler[3] = {0, 0, 0};
  int active = -1;
};

/// What a run of the game printed and how it ended.
struct GameRun {
  int code = -1;
  std::string out;
  /// The pose printed for `path` the n-th time (0 first).
  bool pose(const std::string& path, int n, Pose& p) const {
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind(path + " pos ", 0) != 0) continue;
      if (n-- > 0) continue;
      return std::sscanf(line.c_str() + path.size(), " pos %f %f %f euler %f %f %f active %d", &p.pos[0], &p.pos[1],
                         &p.pos[2], &p.euler[0], &p.euler[1], &p.euler[2], &p.active) == 7;
    }
    return false;
  }
  /// True if the output holds `text`.
  bool saw(const std::string& text) const { return out.find(text) != std::string::npos; }
};

/// A fresh directory for one test's runs: the save and other data in `dir()/data`, the settings
/// in `dir()/config` (never the user's own); removed at the end.
class RunDir {
 public:
  explicit RunDir(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() / ("heft-e2e-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~RunDir() { std::filesystem::remove_all(dir_); }
  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path data() const { return dir_ / "data"; }

  /// Runs the game headless on this directory's data with `script`, logging at its usual level
  /// (or `logLevel`: "debug" shows the game's traces); `args` are added to the command line.
  GameRun play(const std::string& script, const std::string& args = "", const std::string& logLevel = "info") const {
    std::ofstream(dir_ / "script.txt") << script;
    return run("HEFT_LOG=" + logLevel + " HEFT_CONFIG_DIR=" + (dir_ / "config").string() + " " + std::string(HEFT_BIN) + " --headless --data-dir " +
               data().string() + " --script " +
               (dir_ / "script.txt").string() + " " + args);
  }

  /// Runs a command line and collects its output (stdout and stderr).
  static GameRun run(const std::string& command) {
    GameRun r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

 private:
  std::filesystem::path dir_;
};

/// The save record in a data directory, as the next start of the game reads it; false (and the
/// reason in `error`) if there is none or it cannot be read.
inline bool readSave(const std::filesystem::path& data, game::newSave& out, std::string* error = nullptr) {
  std::string why = "no save file";
  bool ok = false;
  if (std::ifstream in(data / "gamesave.save", std::ios::binary); in) {
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ok = game::decodeNewSaveFile(bytes, out, why);
  }
  if (error) *error = why;
  return ok;
}

/// Writes a save record into a data directory, as an earlier play would have left it.
inline void writeSave(const std::filesystem::path& data, const game::newSave& record) {
  std::filesystem::create_directories(data);
  const std::vector<uint8_t> bytes = game::encodeNewSave(record);
  std::ofstream(data / "gamesave.save", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// One run in a fresh directory.
inline GameRun play(const std::string& script, const std::string& name, const std::string& args = "",
                    const std::string& logLevel = "info") {
  return RunDir(name).play(script, args, logLevel);
}

}  // namespace heft::e2e
