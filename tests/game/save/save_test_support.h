#pragma once
// Shared pieces of the save tests: a fresh data directory per test, the varied record the oracle
// also builds, and the dump form the oracle prints.

#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/io/storage.h"
#include "game/save/legacy/Save.h"
#include "game/save/new_save.h"

namespace heft::testing {

/// A temporary directory made the persistent data directory for the test's lifetime.
class TempDataDir {
 public:
  TempDataDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "heft-save-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
    storage::setDataDir(path_);
  }
  ~TempDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

/// Keep in step with VariedRecord() in the oracle program.
inline game::newSave variedRecord() {
  game::newSave s = game::makeNewSave();
  s.nowsword = 7;
  s.nowrevivePoint = 3;
  s.nowlevel = 9;
  s.coin = 2147483000;
  s.star = -5;
  for (int i = 0; i < 12; ++i) s.reviveInLevel[size_t(i)] = i * i - 20;
  for (int i = 0; i < 15; ++i) {
    s.swords[size_t(i)].unlock = i % 3 == 0;
    s.swords[size_t(i)].hp = i - 3;
    s.swords[size_t(i)].force = 50 - i * 3;
  }
  s.swords[5].name = "ban\xC3\xA4na \xE9\xA6\x99\xE8\x95\x89";
  s.swords[6].name = std::string(150, 'x') + "phone";
  s.swords[7].name = "";
  for (int l = 0; l < 12; ++l) {
    for (int p = 0; p < 5; ++p) s.levelsaves.set(l, p, (l * 5 + p) % 3 == 0);
    for (int k = 0; k < 3; ++k) s.starsaves.set(l, k, (l + k) % 2 == 1);
  }
  return s;
}

/// Keep in step with LegacyRecord() in the oracle program.
inline game::Save legacyRecord() {
  game::Save s;
  s.nowsword = "roadcap";
  s.revivePoint = 2;
  s.nowlevel = 5;
  s.coin = 321;
  for (int i = 0; i < 12; ++i) s.revivesaves[size_t(i)] = i % 4;
  return s;
}

inline std::string hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

inline std::string gridDump(const game::BoolGrid& g) {
  std::string s = std::to_string(g.rows) + "x" + std::to_string(g.cols) + "=";
  for (uint8_t c : g.cells) s += c ? '1' : '0';
  return s;
}

/// The record in the form the oracle's `read` prints.
inline std::string dump(const game::newSave& s) {
  std::ostringstream o;
  o << "newSave " << s.nowsword << ' ' << s.nowrevivePoint << ' ' << s.nowlevel << ' ' << s.coin << ' ' << s.star << '\n';
  o << "reviveInLevel";
  for (int32_t v : s.reviveInLevel) o << ' ' << v;
  o << '\n';
  for (const game::sword& w : s.swords) o << "sword " << hex(w.name) << ' ' << (w.unlock ? 1 : 0) << ' ' << w.hp << ' ' << w.force << '\n';
  o << "levelsaves " << gridDump(s.levelsaves) << '\n';
  o << "starsaves " << gridDump(s.starsaves) << '\n';
  return o.str();
}

inline std::string dump(const game::Save& s) {
  std::ostringstream o;
  o << "Save " << hex(s.nowsword) << ' ' << s.revivePoint << ' ' << s.nowlevel << ' ' << s.coin << '\n';
  o << "revivesaves";
  for (int32_t v : s.revivesaves) o << ' ' << v;
  o << '\n';
  return o.str();
}

}  // namespace heft::testing
