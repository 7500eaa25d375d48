// The save file's bytes: our writer matches Mono's BinaryFormatter byte for byte for the record,
// Mono reads what we write into equal values, every golden reads back into the record, and graphs
// that are not the record fail with a message that names the fault.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"
#include "game/save/save_format.h"
#include "tests/fixtures/nrbf_oracle/oracle_client.h"
#include "tests/game/save/save_test_support.h"
#include "tests/support/temp_dir.h"

namespace heft::testing {
namespace {

using game::decodeSaveFile;
using game::newSave;
using game::SaveFileContent;

// Equality covers the whole file, so a change in object order, ids or string encoding fails here
// even when the result would still load.
TEST(SaveFormat, OurBytesAreMonosBytes) {
  EXPECT_EQ(game::encodeNewSave(game::makeNewSave()), golden("new.bin"));
  // The varied record reaches encodings the new one may not: names with multi-byte UTF-8, an empty
  // name, and one of 150 + 5 = 155 characters. A length above 127 takes two bytes in the format's
  // 7-bit prefix, here 0x9B 0x01.
  EXPECT_EQ(game::encodeNewSave(variedRecord()), golden("varied.bin"));
  EXPECT_EQ(game::encodeLegacySave(legacyRecord()), golden("legacy.bin"));
}

TEST(SaveFormat, EveryGoldenReadsIntoItsRecord) {
  struct Case {
    const char* file;
    SaveFileContent::Kind kind;
    newSave record;
  };
  // The record of the legacy row stays empty because the kind selects the comparison, and a legacy
  // file is checked against legacyRecord() instead.
  const Case cases[] = {
      {"new.bin", SaveFileContent::Kind::NewSave, game::makeNewSave()},
      {"varied.bin", SaveFileContent::Kind::NewSave, variedRecord()},
      {"whenneeded.bin", SaveFileContent::Kind::NewSave, variedRecord()},  // written without member types
      {"legacy.bin", SaveFileContent::Kind::LegacySave, {}},
  };
  for (const Case& c : cases) {
    SaveFileContent content;
    std::string error;
    // A failed decode ends the test, since the comparisons below would only look at an unfilled
    // content.
    ASSERT_TRUE(decodeSaveFile(golden(c.file), content, error)) << c.file << ": " << error;
    EXPECT_EQ(content.kind, c.kind) << c.file;
    // Comparing dumps rather than records gives a readable difference on failure; names appear
    // there as hex.
    if (c.kind == SaveFileContent::Kind::NewSave) EXPECT_EQ(dump(content.record), dump(c.record)) << c.file;
    else EXPECT_EQ(content.legacy, legacyRecord());
  }
}

// The committed goldens are what Mono writes today (so the byte comparisons above are against the
// real writer, not against a copy of our own output).
TEST(SaveFormat, GoldensAreMonosOutput) {
  if (!oracleAvailable()) GTEST_SKIP() << "Mono not found";
  TempDataDir dir;
  // Each name serves three times: "new" gives the oracle command "write-new", the output file
  // new.bin and the golden of the same name.
  for (const char* what : {"new", "varied", "whenneeded", "legacy", "zoo"}) {
    std::string out, file = dir.file(std::string(what) + ".bin").string();
    ASSERT_EQ(runOracle(std::string("write-") + what, file, out), 0) << out;
    EXPECT_EQ(fileBytes(file), golden(std::string(what) + ".bin")) << what;
  }
}

TEST(SaveFormat, MonoReadsOurFilesIntoEqualValues) {
  if (!oracleAvailable()) GTEST_SKIP() << "Mono not found";
  TempDataDir dir;
  newSave odd = variedRecord();
  // The varied record fills 12 revive entries and 15 swords, so 3 and 1 show that array lengths
  // travel in the file and are not assumed by the reader.
  odd.reviveInLevel.resize(3);  // shapes other than the usual still form a valid graph
  odd.swords.resize(1);
  // Unequal dimensions with the far corner set make a swap of rows and columns visible, because
  // the dump prints the shape before the cells.
  odd.starsaves = game::BoolGrid(2, 7);
  odd.starsaves.set(1, 6, true);
  for (const newSave& record : {game::makeNewSave(), variedRecord(), odd}) {
    std::string file = dir.file("ours.bin").string(), out;
    writeBytes(file, game::encodeNewSave(record));
    ASSERT_EQ(runOracle("read", file, out), 0) << out;
    // The oracle's output is compared as raw text, so dump() and the oracle's read command must
    // change together, down to spaces and the final newline.
    EXPECT_EQ(out, dump(record));
  }
  std::string file = dir.file("legacy.bin").string(), out;
  writeBytes(file, game::encodeLegacySave(legacyRecord()));
  ASSERT_EQ(runOracle("read", file, out), 0) << out;
  EXPECT_EQ(out, dump(legacyRecord()));
}

// A copy of a graph with some objects changed.
nrbf::Graph edited(const nrbf::Graph& g, const std::function<void(nrbf::Object&)>& edit) {
  nrbf::Graph out;
  for (const nrbf::Object& o : g.objects()) {
    nrbf::Object copy = o;
    edit(copy);
    out.add(std::move(copy));
  }
  out.setRoot(g.rootId());
  return out;
}

// Replaces one member of the root: its declared type and its value.
std::function<void(nrbf::Object&)> rootMember(const std::string& name, nrbf::MemberType type, nrbf::Value value) {
  // Captures are by value because the returned function outlives the arguments. Objects other than
  // the root record pass through untouched.
  return [=](nrbf::Object& o) {
    if (o.kind != nrbf::Object::Kind::Class || o.cls->name != "newSave") return;
    auto cls = std::make_shared<nrbf::ClassInfo>(*o.cls);
    // The name must be a member of newSave; the index is used below without a check.
    int i = cls->memberIndex(name);
    // Type and value change together so the graph stays consistent enough to be written, and the
    // fault surfaces only when it is mapped to the record.
    cls->memberTypes[size_t(i)] = type;
    o.members[size_t(i)] = value;
    o.cls = cls;
  };
}

TEST(SaveFormat, GraphsThatAreNotTheRecordFailWithTheFault) {
  using nrbf::MemberType;
  using nrbf::PrimitiveType;
  using nrbf::Value;
  const nrbf::Graph good = game::newSaveGraph(game::makeNewSave());
  // The first sword in object order is also swords[0], which the expected messages below depend
  // on.
  const int32_t firstSwordId = [&] {
    for (const nrbf::Object& o : good.objects())
      if (o.kind == nrbf::Object::Kind::Class && o.cls->name == "sword") return o.id;
    return 0;
  }();
  struct Case {
    const char* what;
    nrbf::Graph graph;
    const char* message;
  };
  std::vector<Case> cases;
  cases.push_back({"the legacy record", game::legacySaveGraph(legacyRecord()), "root: class Save, expected newSave"});
  {
    nrbf::Graph g;
    g.setRoot(g.addString("just a string"));
    cases.push_back({"a string root", std::move(g), "root: not a class instance"});
  }
  cases.push_back({"missing member", edited(good, [](nrbf::Object& o) {
                     if (o.kind != nrbf::Object::Kind::Class || o.cls->name != "newSave") return;
                     auto cls = std::make_shared<nrbf::ClassInfo>(*o.cls);
                     // Index 3 is coin in the declared member order. Only the name changes, so the
                     // bytes stay well formed and the lookup by name is what fails.
                     cls->memberNames[3] = "coins";
                     o.cls = cls;
                   }),
                   "newSave: missing member coin"});
  cases.push_back({"coin as Int64", edited(good, rootMember("coin", MemberType::primitiveOf(PrimitiveType::Int64), Value::int64(5))),
                   "newSave.coin: expected Int32, found Int64"});
  // Declaring the member as object lets it hold a plain number, so the file is valid and the array
  // check has to reject it.
  cases.push_back({"swords as a number", edited(good, rootMember("swords", MemberType::object(), Value::int32(3))),
                   "newSave.swords: expected an array"});
  // The reference resolves, but to a sword instance, so the message concerns the array that was
  // expected and not a dangling id.
  cases.push_back({"levelsaves as a string",
                   edited(good, rootMember("levelsaves", MemberType::string(), Value::reference(firstSwordId))),
                   "newSave.levelsaves: expected an array of rank 2"});
  cases.push_back({"a sword's name as Int32", edited(good, [&](nrbf::Object& o) {
                     if (o.id != firstSwordId) return;
                     auto cls = std::make_shared<nrbf::ClassInfo>(*o.cls);
                     cls->memberTypes[0] = MemberType::primitiveOf(PrimitiveType::Int32);
                     o.members[0] = Value::int32(1);
                     o.cls = cls;
                   }),
                   "newSave.swords[0].name: expected String, found Int32"});
  cases.push_back({"a sword of another class", edited(good, [&](nrbf::Object& o) {
                     if (o.id != firstSwordId) return;
                     auto cls = std::make_shared<nrbf::ClassInfo>(*o.cls);
                     // The members keep their names and types, which shows that the class name
                     // alone is enough for rejection.
                     cls->name = "shield";
                     o.cls = cls;
                   }),
                   "newSave.swords[0]: expected class sword, found class shield"});
  for (Case& c : cases) {
    // Through the bytes, as the store sees them.
    std::vector<uint8_t> bytes;
    std::string error;
    // Writing must succeed, otherwise a refusal below could not be credited to the decoder.
    ASSERT_TRUE(nrbf::writeGraph(c.graph, bytes, error)) << c.what << ": " << error;
    newSave out;
    EXPECT_FALSE(game::decodeNewSaveFile(bytes, out, error)) << c.what;
    // A substring match leaves the decoder free to add text around the message.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

// One damaged member name or type no longer costs the whole record: that member takes the new
// record's value and is named, the rest is read. Where Mono's reader takes the file too, so do we.
TEST(SaveFormat, AMemberThatCannotBeMappedIsSalvagedAndTheRestKept) {
  using nrbf::MemberType;
  using nrbf::PrimitiveType;
  using nrbf::Value;
  const newSave varied = variedRecord();
  const newSave fresh = game::makeNewSave();
  const nrbf::Graph good = game::newSaveGraph(varied);
  // Builds an edit for the sword at one position, counted in object order. The counter lives
  // behind a shared_ptr because std::function copies the lambda and its call operator is const. It
  // is never reset, so each result serves a single pass of edited().
  auto swordEdit = [](size_t index, std::function<void(nrbf::ClassInfo&, nrbf::Object&)> f) {
    return [index, f, seen = std::make_shared<size_t>(0)](nrbf::Object& o) {
      // The order of the tests matters: the count advances only for swords. With index 2, the
      // first two swords return at counts 0 and 1, the third is edited, and later ones return
      // again.
      if (o.kind != nrbf::Object::Kind::Class || o.cls->name != "sword" || (*seen)++ != index) return;
      auto cls = std::make_shared<nrbf::ClassInfo>(*o.cls);
      f(*cls, o);
      o.cls = cls;
    };
  };
  struct Case {
    const char* what;
    nrbf::Graph graph;
    const char* problem;
    std::function<void(newSave&)> expect;  // the varied record with the member put back to its default
  };
  std::vector<Case> cases;
  cases.push_back({"coin renamed", edited(good, [](nrbf::Object& o) {
                     if (o.kind != nrbf::Object::Kind::Class || o.cls->name != "newSave") return;
                     auto cls = std::make_shared<nrbf::ClassInfo>(*o.cls);
                     cls->memberNames[3] = "coiX";
                     o.cls = cls;
                   }),
                   "newSave: missing member coin", [&](newSave& r) { r.coin = fresh.coin; }});
  // The one case where the stored value survives: 5 fits Int32, so it is kept and the type
  // mismatch is still reported.
  cases.push_back({"star as UInt32", edited(good, rootMember("star", MemberType::primitiveOf(PrimitiveType::UInt32), Value::primitive(PrimitiveType::UInt32, 5))),
                   "newSave.star: expected Int32, found UInt32 (its value fits and is kept)", [&](newSave& r) { r.star = 5; }});
  // 2^40 is 1099511627776, beyond the Int32 maximum of 2147483647, so unlike star above this value
  // cannot be kept.
  cases.push_back({"force as a too large Int64", edited(good, swordEdit(2, [](nrbf::ClassInfo& c, nrbf::Object& o) {
                     c.memberTypes[3] = MemberType::primitiveOf(PrimitiveType::Int64);
                     o.members[3] = Value::int64(int64_t(1) << 40);
                   })),
                   "newSave.swords[2].force: expected Int32, found Int64", [&](newSave& r) { r.swords[2].force = fresh.swords[2].force; }});
  // The bits 0x40000000 are 2.0 as a Single. Even a whole number is not converted from floating
  // point; the member takes its default.
  cases.push_back({"nowlevel as Single", edited(good, rootMember("nowlevel", MemberType::primitiveOf(PrimitiveType::Single), Value::primitive(PrimitiveType::Single, 0x40000000u))),
                   "newSave.nowlevel: expected Int32", [&](newSave& r) { r.nowlevel = fresh.nowlevel; }});
  cases.push_back({"levelsaves as a number", edited(good, rootMember("levelsaves", MemberType::object(), Value::int32(3))),
                   "newSave.levelsaves", [&](newSave& r) { r.levelsaves = fresh.levelsaves; }});
  // The default comes from the new record's sword at the same position, not from an empty sword,
  // and the other swords keep their varied values.
  cases.push_back({"a sword's hp renamed", edited(good, swordEdit(4, [](nrbf::ClassInfo& c, nrbf::Object&) { c.memberNames[2] = "hq"; })),
                   "newSave.swords[4]: missing member hp", [&](newSave& r) { r.swords[4].hp = fresh.swords[4].hp; }});
  cases.push_back({"a sword's unlock as Byte", edited(good, swordEdit(3, [](nrbf::ClassInfo& c, nrbf::Object& o) {
                     c.memberTypes[1] = MemberType::primitiveOf(PrimitiveType::Byte);
                     o.members[1] = Value::primitive(PrimitiveType::Byte, 1);
                   })),
                   "newSave.swords[3].unlock: expected Boolean", [&](newSave& r) { r.swords[3].unlock = fresh.swords[3].unlock; }});
  test::TempDir dir;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(nrbf::writeGraph(c.graph, bytes, error)) << error;
    SaveFileContent content;
    ASSERT_TRUE(decodeSaveFile(bytes, content, error)) << error;
    // Exactly one entry shows that a single fault neither spreads to other members nor gets
    // reported twice.
    ASSERT_EQ(content.salvaged.size(), 1u);
    EXPECT_NE(content.salvaged[0].find(c.problem), std::string::npos) << content.salvaged[0];
    // Starting from the varied record makes the comparison prove both halves: the damaged member
    // has its expected value and everything else is unchanged.
    newSave want = varied;
    c.expect(want);
    EXPECT_EQ(dump(content.record), dump(want));
    if (oracleAvailable()) {
      const std::string file = (dir / "mutated.bin").string();
      writeBytes(file, bytes);
      std::string out;
      // Mono's verdict is printed for information and does not decide the test.
      std::printf("%s: Mono's reader %s\n", c.what, runOracle("read", file, out) == 0 ? "reads it too" : "refuses it");
    }
  }
  // Strict decoding still reports the first fault (the tool and the format tests rely on it).
  newSave strict;
  std::string error;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(nrbf::writeGraph(cases[0].graph, bytes, error));
  // The same kind of bytes that decodeSaveFile salvaged above, with coin renamed, is refused by
  // decodeNewSaveFile.
  EXPECT_FALSE(game::decodeNewSaveFile(bytes, strict, error));
}

TEST(SaveFormat, NullArraysAndEntriesReadAsEmpty) {
  using nrbf::MemberType;
  nrbf::Graph g = edited(game::newSaveGraph(game::makeNewSave()),
                         rootMember("reviveInLevel", MemberType::primitiveArrayOf(nrbf::PrimitiveType::Int32), nrbf::Value::null()));
  g = edited(g, [](nrbf::Object& o) {
    // The class element type singles out the swords array, as the other arrays hold primitives.
    // Slot 14 is the last of 15.
    if (o.kind == nrbf::Object::Kind::Array && o.array.element.binary == nrbf::BinaryType::Class) o.elements[14] = nrbf::Value::null();
  });
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(nrbf::writeGraph(g, bytes, error)) << error;
  newSave out;
  ASSERT_TRUE(game::decodeNewSaveFile(bytes, out, error)) << error;
  EXPECT_TRUE(out.reviveInLevel.empty());
  ASSERT_EQ(out.swords.size(), 15u);
  // A null entry keeps its slot as a default sword, so the array does not shrink and later indexes
  // would not shift.
  EXPECT_EQ(out.swords[14], game::sword{});
  EXPECT_EQ(out.swords[13].name, "chickenleg");
}

TEST(SaveFormat, EveryTruncationFails) {
  std::vector<uint8_t> bytes = game::encodeNewSave(variedRecord());
  // Covers each proper prefix, from the empty input at n = 0 to the file lacking just its last
  // byte; the full length is left out because it is valid.
  for (size_t n = 0; n < bytes.size(); ++n) {
    newSave out;
    std::string error;
    ASSERT_FALSE(game::decodeNewSaveFile(std::span(bytes.data(), n), out, error)) << n;
  }
}

}  // namespace
}  // namespace heft::testing
