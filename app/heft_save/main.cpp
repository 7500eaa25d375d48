// heft-save: the save file for players and bug reports.
//
//   heft-save dump FILE   prints the record as one JSON object; exit 1 (and why, on stderr) if the
//                         file cannot be read as a save record
//   heft-save new FILE    writes a new record to FILE, atomically

#include <cstdio>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/storage.h"
#include "game/save/save_format.h"

namespace {

using json = nlohmann::ordered_json;  // fields in record order
using namespace heft;

json grid(const game::BoolGrid& g) {
  json rows = json::array();
  for (int32_t r = 0; r < g.rows; ++r) {
    json row = json::array();
    for (int32_t c = 0; c < g.cols; ++c) row.push_back(g.at(r, c));
    rows.push_back(std::move(row));
  }
  return rows;
}

json toJson(const game::SaveFileContent& content) {
  if (content.kind == game::SaveFileContent::Kind::LegacySave) {
    const game::Save& s = content.legacy;
    return {{"class", "Save"},          {"nowsword", s.nowsword}, {"revivePoint", s.revivePoint},
            {"nowlevel", s.nowlevel},   {"coin", s.coin},         {"revivesaves", s.revivesaves}};
  }
  const game::newSave& s = content.record;
  json swords = json::array();
  for (const game::sword& w : s.swords)
    swords.push_back({{"name", w.name}, {"unlock", w.unlock}, {"hp", w.hp}, {"force", w.force}});
  return {{"class", "newSave"},
          {"nowsword", s.nowsword},
          {"nowrevivePoint", s.nowrevivePoint},
          {"nowlevel", s.nowlevel},
          {"coin", s.coin},
          {"star", s.star},
          {"reviveInLevel", s.reviveInLevel},
          {"swords", std::move(swords)},
          {"levelsaves", grid(s.levelsaves)},
          {"starsaves", grid(s.starsaves)}};
}

int dump(const std::string& file) {
  std::string bytes, error;
  if (!storage::readFile(file, bytes, error, storage::kMaxSaveBytes)) {
    std::fprintf(stderr, "heft-save: %s\n", error.c_str());
    return 1;
  }
  game::SaveFileContent content;
  std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (!game::decodeSaveFile(data, content, error)) {
    std::fprintf(stderr, "heft-save: %s is not a save record: %s\n", file.c_str(), error.c_str());
    return 1;
  }
  // Members that could not be mapped are named; the dump shows them as the game reads them.
  for (const std::string& p : content.salvaged) std::fprintf(stderr, "heft-save: %s: %s\n", file.c_str(), p.c_str());
  // Names are shown even when they are not valid UTF-8.
  std::cout << toJson(content).dump(2, ' ', false, json::error_handler_t::replace) << "\n";
  return 0;
}

int writeNew(const std::string& file) {
  std::vector<uint8_t> bytes = game::encodeNewSave(game::makeNewSave());
  std::string error;
  if (!storage::writeFileAtomic(file, bytes.data(), bytes.size(), error)) {
    std::fprintf(stderr, "heft-save: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc == 3 ? argv[1] : "";
  if (command == "dump") return dump(argv[2]);
  if (command == "new") return writeNew(argv[2]);
  std::fprintf(stderr, "usage: heft-save dump FILE | heft-save new FILE\n");
  return 2;
}
