/*
 * Translates the older records to and from .NET's binary serialization format (NRBF) and brings
 * their values into range. Encoding builds an object graph from a class description and hands it
 * to the writer. Decoding reads a graph, pulls typed members into a local record and gives it to
 * the caller only when everything matched. Shape faults, such as a wrong array size, fail the
 * decode, while values out of range are left to the separate repair functions, which the file
 * layer calls afterwards.
 */
#include "game/save/legacy/legacy_format.h"

#include <memory>

#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_typed.h"
#include "engine/io/nrbf_writer.h"
#include "game/save/save_format.h"

namespace heft::game {

using nrbf::ArrayShape;
using nrbf::ClassInfo;
using nrbf::Graph;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

namespace {

const MemberType kInt32 = MemberType::primitiveOf(PrimitiveType::Int32);
const MemberType kBool = MemberType::primitiveOf(PrimitiveType::Boolean);
// The .NET type name of a two-dimensional bool array, which both level grids are stored as.
const char* const kBoolGridClass = "System.Boolean[,]";

ClassInfo swordClass() {
  // Names and types pair up by position, and swordSaveGraph must list its values in this same
  // order.
  return {"sword", std::string(kSaveLibrary), {"name", "unlock", "hp", "force"}, {MemberType::string(), kBool, kInt32, kInt32}};
}
ClassInfo levelSaveClass() {
  return {"levelSave", std::string(kSaveLibrary), {"levelsaves", "starsaves"},
          {MemberType::systemClass(kBoolGridClass), MemberType::systemClass(kBoolGridClass)}};
}
ClassInfo swordSaveClass() {
  return {"swordSave", std::string(kSaveLibrary), {"swords", "nowsword"},
          {MemberType::classOf("sword[]", std::string(kSaveLibrary)), kInt32}};
}

// Adds the grid to the graph and returns the id by which a class member refers to it. Cells go in
// unchanged because BoolGrid and .NET rectangular arrays both run row by row; {0, 0} are the lower
// bounds.
int32_t boolGrid(Graph& g, const BoolGrid& grid) {
  std::vector<Value> e;
  e.reserve(grid.cells.size());
  for (uint8_t c : grid.cells) e.push_back(Value::boolean(c != 0));
  return g.addArray({ArrayShape::Rectangular, {grid.rows, grid.cols}, {0, 0}, kBool}, std::move(e));
}

bool readGraphOf(std::span<const uint8_t> bytes, Graph& g, std::string& error) {
  nrbf::ReadOptions options;
  options.knownClasses = legacyRecordClasses();
  return nrbf::readGraph(bytes, g, error, options);
}

// Fails through the reader, so the caller can read several members and look at the error once. A
// null array and a wrong size are both refused.
bool readGrid(nrbf::TypedReader& r, const nrbf::Object& root, const char* member, int32_t rows, int32_t cols, BoolGrid& out) {
  bool isNull = false;
  const nrbf::Object* a = r.array(root, "levelSave", member, 2, kBool, isNull);
  if (!r.ok()) return false;
  const std::string path = std::string("levelSave.") + member;
  if (!a) return r.fail(path, "is null");
  // The size must match exactly, since code elsewhere loops to the fixed level and star counts.
  if (a->array.lengths.size() != 2 || a->array.lengths[0] != rows || a->array.lengths[1] != cols)
    return r.fail(path, "expected " + std::to_string(rows) + " x " + std::to_string(cols));
  out = BoolGrid(rows, cols);
  return r.boolElements(*a, path, out.cells);
}

template <class T>
T clampTo(T v, T lo, T hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// The current format's classes come first and the two older ones are added. The list is static, so
// the returned span stays valid after the call.
std::span<const ClassInfo> legacyRecordClasses() {
  static const std::vector<ClassInfo> classes = [] {
    std::vector<ClassInfo> c(saveRecordClasses().begin(), saveRecordClasses().end());
    c.push_back(levelSaveClass());
    c.push_back(swordSaveClass());
    return c;
  }();
  return classes;
}

Graph levelSaveGraph(const levelSave& s) {
  static const auto cls = std::make_shared<const ClassInfo>(levelSaveClass());
  Graph g;
  // The arrays are added first because the root class needs their ids for its references.
  int32_t levels = boolGrid(g, s.levelsaves);
  int32_t stars = boolGrid(g, s.starsaves);
  g.setRoot(g.addClass(cls, {Value::reference(levels), Value::reference(stars)}));
  return g;
}

Graph swordSaveGraph(const swordSave& s) {
  static const auto cls = std::make_shared<const ClassInfo>(swordSaveClass());
  static const auto swordCls = std::make_shared<const ClassInfo>(swordClass());
  Graph g;
  std::vector<Value> refs;
  refs.reserve(s.swords.size());
  for (const sword& w : s.swords) {
    int32_t name = g.addString(w.name);
    // Each weapon becomes an object of its own, and the array below holds only references to them
    // in table order.
    refs.push_back(Value::reference(
        g.addClass(swordCls, {Value::reference(name), Value::boolean(w.unlock), Value::int32(w.hp), Value::int32(w.force)})));
  }
  // The element type is "sword", whereas the member that holds the array is declared as "sword[]"
  // in swordSaveClass.
  int32_t swords = g.addArray({ArrayShape::Single, {int32_t(s.swords.size())}, {0}, MemberType::classOf("sword", std::string(kSaveLibrary))},
                              std::move(refs));
  g.setRoot(g.addClass(cls, {Value::reference(swords), Value::int32(s.nowsword)}));
  return g;
}

std::vector<uint8_t> encodeLevelSave(const levelSave& record) {
  std::vector<uint8_t> out;
  std::string error;
  nrbf::writeGraph(levelSaveGraph(record), out, error);  // a graph built here is always consistent
  return out;
}

std::vector<uint8_t> encodeSwordSave(const swordSave& record) {
  std::vector<uint8_t> out;
  std::string error;
  nrbf::writeGraph(swordSaveGraph(record), out, error);
  return out;
}

bool decodeLegacyGameFile(std::span<const uint8_t> bytes, Save& out, std::string& error) {
  Graph g;
  if (!readGraphOf(bytes, g, error)) return false;
  Save s;
  if (!decodeLegacySave(g, s, error)) return false;
  // Checked here because later code takes one entry per level for granted; a list of another
  // length is refused, not padded.
  if (s.revivesaves.size() != size_t(kSaveLevels)) {
    error = "Save.revivesaves: expected " + std::to_string(kSaveLevels) + " entries, found " + std::to_string(s.revivesaves.size());
    return false;
  }
  // The caller's record is replaced only at this point, so a failed decode leaves it as it was.
  out = std::move(s);
  return true;
}

bool decodeLevelSaveFile(std::span<const uint8_t> bytes, levelSave& out, std::string& error) {
  Graph g;
  if (!readGraphOf(bytes, g, error)) return false;
  nrbf::TypedReader r(g);
  levelSave s;
  if (const nrbf::Object* root = r.rootClass("levelSave")) {
    // Neither result is tested here: a failure stays in the reader, and the single check below
    // covers both grids and the root class.
    readGrid(r, *root, "levelsaves", kSaveLevels, kRevivePointsPerLevel, s.levelsaves);
    readGrid(r, *root, "starsaves", kSaveLevels, kStarsPerLevel, s.starsaves);
  }
  error = r.error();
  if (!r.ok()) return false;
  out = std::move(s);
  return true;
}

bool decodeSwordSaveFile(std::span<const uint8_t> bytes, swordSave& out, std::string& error) {
  Graph g;
  if (!readGraphOf(bytes, g, error)) return false;
  nrbf::TypedReader r(g);
  swordSave s;
  if (const nrbf::Object* root = r.rootClass("swordSave")) {
    bool isNull = false;
    const nrbf::Object* a = r.array(*root, "swordSave", "swords", 1, MemberType::classOf("sword", {}), isNull);
    // Each step asks r.ok() first, so once a null array has been reported, the lines below do not
    // dereference it.
    if (r.ok() && !a) r.fail("swordSave.swords", "is null");
    if (r.ok() && a->elements.size() != size_t(kLegacySwordCount))
      r.fail("swordSave.swords", "expected " + std::to_string(kLegacySwordCount) + " entries, found " + std::to_string(a->elements.size()));
    if (r.ok()) {
      // Sized before the loop so that each field can be read straight into its entry.
      s.swords.assign(a->elements.size(), sword{});
      for (size_t i = 0; i < a->elements.size() && r.ok(); ++i) {
        // Names the entry in error messages, for example "swordSave.swords[3]".
        const std::string path = "swordSave.swords[" + std::to_string(i) + "]";
        const nrbf::Object* w = nullptr;
        if (!r.classValue(a->elements[i], path, "sword", w)) break;
        if (!w) {
          r.fail(path, "is null");
          break;
        }
        r.string(*w, path, "name", s.swords[i].name);
        r.boolean(*w, path, "unlock", s.swords[i].unlock);
        r.int32(*w, path, "hp", s.swords[i].hp);
        r.int32(*w, path, "force", s.swords[i].force);
      }
    }
    r.int32(*root, "swordSave", "nowsword", s.nowsword);
  }
  error = r.error();
  if (!r.ok()) return false;
  out = std::move(s);
  return true;
}

// Decodes the whole record and throws it away, so a file that merely starts like a current record
// does not count as one.
bool holdsNewRecord(std::span<const uint8_t> bytes) {
  newSave record;
  std::string error;
  return decodeNewSaveFile(bytes, record, error);
}

// Sets values out of range to 0 and returns a list of what they were, empty if nothing changed. A
// nowlevel of -1 and a coin of -5 give "nowlevel was -1, coin was -5".
std::string repairSaveRanges(Save& s) {
  std::string what;
  auto fix = [&what](int32_t& v, int32_t end, const std::string& name) {
    // end is exclusive: with kSaveLevels as the end, the last valid level is kSaveLevels - 1.
    if (v >= 0 && v < end) return;
    what += (what.empty() ? "" : ", ") + name + " was " + std::to_string(v);
    v = 0;
  };
  fix(s.nowlevel, kSaveLevels, "nowlevel");
  fix(s.revivePoint, kRevivePointsPerLevel, "revivePoint");
  for (size_t i = 0; i < s.revivesaves.size(); ++i) fix(s.revivesaves[i], kRevivePointsPerLevel, "revivesaves[" + std::to_string(i) + "]");
  // Coins have only a lower bound, so they do not go through fix.
  if (s.coin < 0) {
    what += (what.empty() ? "" : ", ") + std::string("coin was ") + std::to_string(s.coin);
    s.coin = 0;
  }
  return what;
}

// A bad weapon index becomes 0, while a bad level moves to the nearest limit instead: 60 becomes
// 50 and is listed as "was 60".
std::string repairSwordSaveRanges(swordSave& s) {
  std::string what;
  if (s.nowsword < 0 || size_t(s.nowsword) >= s.swords.size()) {
    what = "nowsword was " + std::to_string(s.nowsword);
    s.nowsword = 0;
  }
  for (size_t i = 0; i < s.swords.size(); ++i) {
    int32_t f = clampTo(s.swords[i].force, kMinForce, kMaxForce);
    if (f == s.swords[i].force) continue;
    what += (what.empty() ? "" : ", ") + std::string("swords[") + std::to_string(i) + "].force was " + std::to_string(s.swords[i].force);
    s.swords[i].force = f;
  }
  return what;
}

levelSave makeNewLevelSave() {
  levelSave s;
  // Only the start of the first level is open. set() does not check its indices, so this relies on
  // a new levelSave already having its grids sized.
  s.levelsaves.set(0, 0, true);
  return s;
}

swordSave makeNewSwordSave() {
  swordSave s;
  s.swords.assign(size_t(kLegacySwordCount), sword{});
  // Weapons 0 and 4 start unlocked, and each weapon starts at level 1, the lowest that the repair
  // above accepts.
  for (size_t i = 0; i < s.swords.size(); ++i) s.swords[i] = {std::string(kLegacySwordNames[i]), i == 0 || i == 4, 1, 1};
  s.nowsword = 0;
  return s;
}

}  // namespace heft::game
