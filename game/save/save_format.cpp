/*
 * Converts save records to and from the .NET binary object format. Writing describes each class as
 * metadata, builds a graph of linked objects and hands it to the NRBF writer. Reading parses the
 * bytes into a graph, picks the older or the current record by the root class, and copies the
 * members out with type checks. The current record is first decoded strictly; if that fails, it is
 * salvaged member by member with a separate reader for each, so one bad member does not cost the
 * rest. Array sizes and index ranges are not checked here; the save store repairs those after
 * loading.
 */
#include "game/save/save_format.h"

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/invariant.h"
#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_typed.h"
#include "engine/io/nrbf_writer.h"

namespace heft::game {

using nrbf::ArrayInfo;
using nrbf::ArrayShape;
using nrbf::BinaryType;
using nrbf::ClassInfo;
using nrbf::Graph;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

const std::string_view kSaveLibrary = "heft, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {

const MemberType kInt32 = MemberType::primitiveOf(PrimitiveType::Int32);
const MemberType kBool = MemberType::primitiveOf(PrimitiveType::Boolean);
const char* const kBoolGridClass = "System.Boolean[,]";

// Names and types are parallel lists, and newSaveGraph passes a weapon's values in this same
// order. A member added or moved here has to change there as well, or values land under the wrong
// name.
ClassInfo swordClass(std::string_view library) {
  return {"sword", std::string(library), {"name", "unlock", "hp", "force"}, {MemberType::string(), kBool, kInt32, kInt32}};
}

// Nine names, nine types and the nine values of the root object in newSaveGraph must line up. The
// grids are two-dimensional arrays, so they are declared by their system type name and not as
// primitive arrays.
ClassInfo newSaveClass(std::string_view library) {
  return {"newSave",
          std::string(library),
          {"nowsword", "nowrevivePoint", "nowlevel", "coin", "star", "reviveInLevel", "swords", "levelsaves", "starsaves"},
          {kInt32, kInt32, kInt32, kInt32, kInt32, MemberType::primitiveArrayOf(PrimitiveType::Int32),
           MemberType::classOf("sword[]", std::string(library)), MemberType::systemClass(kBoolGridClass),
           MemberType::systemClass(kBoolGridClass)}};
}

// Here nowsword is a string, whereas newSave stores an index; the two records share member names
// but not their types, so neither decoder can read the other's root.
ClassInfo legacySaveClass(std::string_view library) {
  return {"Save",
          std::string(library),
          {"nowsword", "revivePoint", "nowlevel", "coin", "revivesaves"},
          {MemberType::string(), kInt32, kInt32, kInt32, MemberType::primitiveArrayOf(PrimitiveType::Int32)}};
}

// Returns the id of the new array, which the owning object stores as a reference. The {0} in the
// shape is the lower bound of its single dimension.
int32_t int32Array(Graph& g, const std::vector<int32_t>& values) {
  std::vector<Value> e;
  e.reserve(values.size());
  for (int32_t v : values) e.push_back(Value::int32(v));
  return g.addArray({ArrayShape::Single, {int32_t(values.size())}, {0}, kInt32}, std::move(e));
}

// The cells are written flat with both lengths beside them: a 12 x 5 grid gives 60 elements. Any
// non-zero cell becomes true, so a byte of 2 reads back as a plain true.
int32_t boolGrid(Graph& g, const BoolGrid& grid) {
  std::vector<Value> e;
  e.reserve(grid.cells.size());
  for (uint8_t c : grid.cells) e.push_back(Value::boolean(c != 0));
  return g.addArray({ArrayShape::Rectangular, {grid.rows, grid.cols}, {0, 0}, kBool}, std::move(e));
}

// Drops the null flag, so a null result can mean a null member or a failed read. Callers have to
// test r.ok() first to tell them apart.
const nrbf::Object* arrayMember(nrbf::TypedReader& r, const nrbf::Object& cls, std::string_view path,
                                std::string_view member, int rank, const MemberType& element) {
  bool isNull = false;
  return r.array(cls, path, member, rank, element, isNull);
}

bool readBoolGrid(nrbf::TypedReader& r, const nrbf::Object& cls, std::string_view member, BoolGrid& out) {
  const nrbf::Object* a = arrayMember(r, cls, "newSave", member, 2, kBool);
  if (!r.ok()) return false;
  if (!a) {
    // A null grid is accepted as an empty one and not reported as an error; repairShape later
    // gives it the expected size.
    out = BoolGrid();
    return true;
  }
  // The array was requested with rank 2, which is why two lengths can be read here.
  out.rows = a->array.lengths[0];
  out.cols = a->array.lengths[1];
  return r.boolElements(*a, "newSave." + std::string(member), out.cells);
}

bool readInt32Array(nrbf::TypedReader& r, const nrbf::Object& cls, std::string_view path, std::string_view member,
                    std::vector<int32_t>& out) {
  const nrbf::Object* a = arrayMember(r, cls, path, member, 1, kInt32);
  if (!r.ok()) return false;
  out.clear();
  // A null array counts as success with an empty result, for which repairShape supplies the
  // entries.
  return !a || r.int32Elements(*a, std::string(path) + "." + std::string(member), out);
}

bool readSword(nrbf::TypedReader& r, const nrbf::Object& s, const std::string& path, sword& out) {
  r.string(s, path, "name", out.name);
  r.boolean(s, path, "unlock", out.unlock);
  r.int32(s, path, "hp", out.hp);
  r.int32(s, path, "force", out.force);
  // One check after the four reads covers them all; a false result can leave out partly filled.
  return r.ok();
}

}  // namespace

std::span<const ClassInfo> saveRecordClasses() {
  // Static because the returned span only points at the array, which has to outlive each caller's
  // use of it.
  static const ClassInfo classes[] = {newSaveClass(kSaveLibrary), swordClass(kSaveLibrary), legacySaveClass(kSaveLibrary)};
  return classes;
}

// Ids in these graphs are only identities: the writer hands out the stream's ids in the order it
// meets the objects (root first), whatever order they were added in.
// The metadata under the game's own library is built once; other libraries (tests) build their own.
std::shared_ptr<const ClassInfo> classFor(ClassInfo (*make)(std::string_view), std::string_view library,
                                          const std::shared_ptr<const ClassInfo>& cached) {
  return library == kSaveLibrary ? cached : std::make_shared<const ClassInfo>(make(library));
}

Graph newSaveGraph(const newSave& s, std::string_view library) {
  static const auto defaultCls = std::make_shared<const ClassInfo>(newSaveClass(kSaveLibrary));
  static const auto defaultSword = std::make_shared<const ClassInfo>(swordClass(kSaveLibrary));
  Graph g;
  // Each weapon adds a name string and an entry, so 15 weapons reserve 6 + 30 = 36 places, enough
  // for the arrays and the root as well.
  g.reserve(6 + 2 * s.swords.size());
  auto cls = classFor(newSaveClass, library, defaultCls);
  auto swordCls = classFor(swordClass, library, defaultSword);
  int32_t revive = int32Array(g, s.reviveInLevel);
  std::vector<Value> swordRefs;
  std::vector<int32_t> swordIds;
  for (const sword& w : s.swords) {
    int32_t name = g.addString(w.name);
    swordIds.push_back(g.addClass(swordCls, {Value::reference(name), Value::boolean(w.unlock), Value::int32(w.hp),
                                             Value::int32(w.force)}));
    swordRefs.push_back(Value::reference(swordIds.back()));
  }
  // The array names its element class, sword, while the member in newSaveClass is declared as
  // sword[].
  int32_t swords = g.addArray({ArrayShape::Single, {int32_t(s.swords.size())}, {0}, MemberType::classOf("sword", std::string(library))},
                              std::move(swordRefs));
  int32_t levels = boolGrid(g, s.levelsaves);
  int32_t stars = boolGrid(g, s.starsaves);
  // Added last because it refers to the ids returned above. The values follow the member order of
  // newSaveClass, in which nowrevivePoint comes before nowlevel.
  int32_t root = g.addClass(cls, {Value::int32(s.nowsword), Value::int32(s.nowrevivePoint), Value::int32(s.nowlevel),
                                   Value::int32(s.coin), Value::int32(s.star), Value::reference(revive),
                                   Value::reference(swords), Value::reference(levels), Value::reference(stars)});
  g.setRoot(root);
  return g;
}

Graph legacySaveGraph(const Save& s, std::string_view library) {
  Graph g;
  int32_t name = g.addString(s.nowsword);
  int32_t revives = int32Array(g, s.revivesaves);
  int32_t root = g.addClass(std::make_shared<const ClassInfo>(legacySaveClass(library)),
                            {Value::reference(name), Value::int32(s.revivePoint), Value::int32(s.nowlevel),
                             Value::int32(s.coin), Value::reference(revives)});
  g.setRoot(root);
  return g;
}

std::vector<uint8_t> encodeNewSave(const newSave& record, std::string_view library) {
  std::vector<uint8_t> out;
  std::string error;
  // The write is done outside the assertion, so it does not depend on how the macro treats its
  // argument.
  const bool written = nrbf::writeGraph(newSaveGraph(record, library), out, error);
  HEFT_ASSERT(written, "the save writer rejected a graph of its own making");
  return out;
}

std::vector<uint8_t> encodeLegacySave(const Save& record, std::string_view library) {
  std::vector<uint8_t> out;
  std::string error;
  const bool written = nrbf::writeGraph(legacySaveGraph(record, library), out, error);
  HEFT_ASSERT(written, "the save writer rejected a graph of its own making");
  return out;
}

// Strict: one member of the wrong type fails the whole decode and can leave out half filled.
// decodeSaveFile then turns to salvageNewSave, which starts by overwriting that remainder.
bool decodeNewSave(const Graph& graph, newSave& out, std::string& error) {
  nrbf::TypedReader r(graph);
  const nrbf::Object* root = r.rootClass("newSave");
  if (root) {
    r.int32(*root, "newSave", "nowsword", out.nowsword);
    r.int32(*root, "newSave", "nowrevivePoint", out.nowrevivePoint);
    r.int32(*root, "newSave", "nowlevel", out.nowlevel);
    r.int32(*root, "newSave", "coin", out.coin);
    r.int32(*root, "newSave", "star", out.star);
    readInt32Array(r, *root, "newSave", "reviveInLevel", out.reviveInLevel);
    bool isNull = false;
    const nrbf::Object* swords = r.array(*root, "newSave", "swords", 1, MemberType::classOf("sword", {}), isNull);
    out.swords.clear();
    if (swords) {
      out.swords.resize(swords->elements.size());
      // Stops at the first bad entry, since the decode has failed by then and the remaining
      // entries would not be used.
      for (size_t i = 0; i < swords->elements.size() && r.ok(); ++i) {
        std::string path = "newSave.swords[" + std::to_string(i) + "]";
        const nrbf::Object* s = nullptr;
        // A null entry is no error; its slot keeps the default sword created by the resize.
        if (r.classValue(swords->elements[i], path, "sword", s) && s) readSword(r, *s, path, out.swords[i]);
      }
    }
    readBoolGrid(r, *root, "levelsaves", out.levelsaves);
    readBoolGrid(r, *root, "starsaves", out.starsaves);
  }
  error = r.error();
  return r.ok();
}

// A member holding an integer of another width or sign whose value fits an Int32 (.NET's reader
// converts such a value); false for anything else.
bool integerAsInt32(const nrbf::Object& cls, std::string_view member, int32_t& out) {
  const Value* v = cls.member(member);
  if (!v || v->kind != Value::Kind::Primitive) return false;
  switch (v->type) {
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::Int64:
      // An Int64 of 5000 is taken over, while 3000000000 is refused and not cut down to 32 bits.
      if (v->asInt64() < INT32_MIN || v->asInt64() > INT32_MAX) return false;
      out = int32_t(v->asInt64());
      return true;
    case PrimitiveType::Byte:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64:
      // Compared as unsigned, so a large UInt64 cannot pass as a negative number; a UInt32 of
      // 4000000000 is refused.
      if (v->bits > uint64_t(INT32_MAX)) return false;
      out = int32_t(v->bits);
      return true;
    default: return false;
  }
}

// Returns false only if the root is not a newSave. Otherwise it succeeds even if each member
// failed, and problems tells the caller what was replaced.
bool salvageNewSave(const Graph& graph, newSave& out, std::vector<std::string>& problems) {
  problems.clear();
  nrbf::TypedReader probe(graph);
  const nrbf::Object* root = probe.rootClass("newSave");
  if (!root) {
    problems.push_back(probe.error());
    return false;
  }
  const newSave fresh = makeNewSave();
  out = fresh;
  // Each member is read on its own: a failure puts back the new record's value and is noted.
  auto attempt = [&](const std::function<void(nrbf::TypedReader&)>& read, const std::function<void()>& reset) {
    nrbf::TypedReader r(graph);
    read(r);
    if (r.ok()) return true;
    // Recorded before reset runs, because the integer resets append their note to problems.back().
    problems.push_back(r.error());
    reset();
    return false;
  };
  struct IntMember {
    const char* name;
    int32_t newSave::*field;
  };
  for (IntMember m : {IntMember{"nowsword", &newSave::nowsword}, IntMember{"nowrevivePoint", &newSave::nowrevivePoint},
                      IntMember{"nowlevel", &newSave::nowlevel}, IntMember{"coin", &newSave::coin},
                      IntMember{"star", &newSave::star}})
    attempt([&](nrbf::TypedReader& r) { r.int32(*root, "newSave", m.name, out.*m.field); },
            [&] {
              // A coin count stored as an Int64 of 250 fails the typed read but is kept as 250;
              // only a value that does not fit falls back to the new record's.
              if (integerAsInt32(*root, m.name, out.*m.field)) problems.back() += " (its value fits and is kept)";
              else out.*m.field = fresh.*m.field;
            });
  attempt([&](nrbf::TypedReader& r) { readInt32Array(r, *root, "newSave", "reviveInLevel", out.reviveInLevel); },
          [&] { out.reviveInLevel = fresh.reviveInLevel; });
  const nrbf::Object* swords = nullptr;
  if (attempt(
          [&](nrbf::TypedReader& r) {
            bool isNull = false;
            swords = r.array(*root, "newSave", "swords", 1, MemberType::classOf("sword", {}), isNull);
          },
          [&] { swords = nullptr; })) {
    // A null weapon array ends up as an empty list here, unlike an unreadable one, which takes the
    // new table below.
    out.swords.assign(swords ? swords->elements.size() : 0, sword{});
    for (size_t i = 0; swords && i < swords->elements.size(); ++i) {
      // Entries past the 15 known weapons have no counterpart in the new table, so their fallback
      // is an empty sword.
      const sword def = i < fresh.swords.size() ? fresh.swords[i] : sword{};
      sword& w = out.swords[i];
      // Set before the entry is read, so a null or unreadable entry skipped below already holds
      // its fallback.
      w = def;
      const std::string path = "newSave.swords[" + std::to_string(i) + "]";
      const nrbf::Object* s = nullptr;
      if (!attempt([&](nrbf::TypedReader& r) { r.classValue(swords->elements[i], path, "sword", s); }, [&] { s = nullptr; }) || !s)
        continue;
      attempt([&](nrbf::TypedReader& r) { r.string(*s, path, "name", w.name); }, [&] { w.name = def.name; });
      attempt([&](nrbf::TypedReader& r) { r.boolean(*s, path, "unlock", w.unlock); }, [&] { w.unlock = def.unlock; });
      for (auto [name, field] : {std::pair{"hp", &sword::hp}, std::pair{"force", &sword::force}})
        attempt([&](nrbf::TypedReader& r) { r.int32(*s, path, name, w.*field); },
                [&] {
                  if (integerAsInt32(*s, name, w.*field)) problems.back() += " (its value fits and is kept)";
                  else w.*field = def.*field;
                });
    }
  } else {
    out.swords = fresh.swords;
  }
  attempt([&](nrbf::TypedReader& r) { readBoolGrid(r, *root, "levelsaves", out.levelsaves); },
          [&] { out.levelsaves = fresh.levelsaves; });
  attempt([&](nrbf::TypedReader& r) { readBoolGrid(r, *root, "starsaves", out.starsaves); },
          [&] { out.starsaves = fresh.starsaves; });
  return true;
}

// The older record has no salvage step: one unreadable member rejects it as a whole, and the error
// goes back to the caller.
bool decodeLegacySave(const Graph& graph, Save& out, std::string& error) {
  nrbf::TypedReader r(graph);
  if (const nrbf::Object* root = r.rootClass("Save")) {
    r.string(*root, "Save", "nowsword", out.nowsword);
    r.int32(*root, "Save", "revivePoint", out.revivePoint);
    r.int32(*root, "Save", "nowlevel", out.nowlevel);
    r.int32(*root, "Save", "coin", out.coin);
    readInt32Array(r, *root, "Save", "revivesaves", out.revivesaves);
  }
  error = r.error();
  return r.ok();
}

bool decodeSaveFile(std::span<const uint8_t> bytes, SaveFileContent& out, std::string& error) {
  Graph g;
  nrbf::ReadOptions options;
  options.knownClasses = saveRecordClasses();
  if (!nrbf::readGraph(bytes, g, error, options)) return false;
  nrbf::TypedReader probe(g);
  // Only this exact root name selects the older format. Any other root takes the newSave path,
  // where a foreign class fails both the strict decode and the salvage.
  if (probe.rootClassName() == "Save") {
    out.kind = SaveFileContent::Kind::LegacySave;
    return decodeLegacySave(g, out.legacy, error);
  }
  out.kind = SaveFileContent::Kind::NewSave;
  // A non-empty list tells the caller that values were replaced, so entries from an earlier use of
  // out must not remain.
  out.salvaged.clear();
  if (decodeNewSave(g, out.record, error)) return true;
  std::vector<std::string> problems;
  if (!salvageNewSave(g, out.record, problems)) return false;  // `error` already names the fault
  out.salvaged = std::move(problems);
  // The strict decode left its message here; the salvage succeeded, so a true result must not
  // carry an error text.
  error.clear();
  return true;
}

// Accepts only a current record that decodes completely: an older Save or a single bad member
// gives false, with no migration or salvage.
bool decodeNewSaveFile(std::span<const uint8_t> bytes, newSave& out, std::string& error) {
  Graph g;
  nrbf::ReadOptions options;
  options.knownClasses = saveRecordClasses();
  if (!nrbf::readGraph(bytes, g, error, options)) return false;
  return decodeNewSave(g, out, error);
}

}  // namespace heft::game
