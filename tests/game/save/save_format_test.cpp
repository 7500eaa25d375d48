// The save file's bytes: our writer matches Mono's BinaryFormatter byte for byte for the record,
// Mono reads what we write into equal values, every golden reads back into the record, and graphs
// that are not the record fail with a message that names the fault.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"
#include "game/save/save_format.h"
#include "tests/fixtures/nrbf_oracle/oracle_client.h"
#include "tests/game/save/save_test_support.h"

namespace heft::testing {
namespace {

using game::decodeSaveFile;
using game::newSave;
using game::SaveFileContent;

TEST(SaveFormat, OurBytesAreMonosBytes) {
  EXPECT_EQ(game::encodeNewSave(game::makeNewSave()), golden("new.bin"));
  EXPECT_EQ(game::encodeNewSave(variedRecord()), golden("varied.bin"));
  EXPECT_EQ(game::encodeLegacySave(legacyRecord()), golden("legacy.bin"));
}

TEST(SaveFormat, EveryGoldenReadsIntoItsRecord) {
  struct Case {
    const char* file;
    SaveFileContent::Kind kind;
    newSave record;
  };
  const Case cases[] = {
      {"new.bin", SaveFileContent::Kind::NewSave, game::makeNewSave()},
      {"varied.bin", SaveFileContent::Kind::NewSave, variedRecord()},
      {"whenneeded.bin", SaveFileContent::Kind::NewSave, variedRecord()},  // written without member types
      {"legacy.bin", SaveFileContent::Kind::LegacySave, {}},
  };
  for (const Case& c : cases) {
    SaveFileContent content;
    std::string error;
    ASSERT_TRUE(decodeSaveFile(golden(c.file), content, error)) << c.file << ": " << error;
    EXPECT_EQ(content.kind, c.kind) << c.file;
    if (c.kind == SaveFileContent::Kind::NewSave) EXPECT_EQ(dump(content.record), dump(c.record)) << c.file;
    else EXPECT_EQ(content.legacy, legacyRecord());
  }
}

// The committed goldens are what Mono writes today (so the byte comparisons above are against the
// real writer, not against a copy of our own output).
TEST(SaveFormat, GoldensAreMonosOutput) {
  if (!oracleAvailable()) GTEST_SKIP() << "Mono not found";
  TempDataDir dir;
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
  odd.reviveInLevel.resize(3);  // shapes other than the usual still form a valid graph
  odd.swords.resize(1);
  odd.starsaves = game::BoolGrid(2, 7);
  odd.starsaves.set(1, 6, true);
  for (const newSave& record : {game::makeNewSave(), variedRecord(), odd}) {
    std::string file = dir.file("ours.bin").string(), out;
    writeBytes(file, game::encodeNewSave(record));
    ASSERT_EQ(runOracle("read", file, out), 0) << out;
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
  return [=](nrbf::Object& o) {
    if (o.kind != nrbf::Object::Kind::Class || o.cls->name != "newSave") return;
    auto cls = std::make_shared<nrbf::ClassInfo>(*o.cls);
    int i = cls->memberIndex(name);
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
                     cls->memberNames[3] = "coins";
                     o.cls = cls;
                   }),
                   "newSave: missing member coin"});
  cases.push_back({"coin as Int64", edited(good, rootMember("coin", MemberType::primitiveOf(PrimitiveType::Int64), Value::int64(5))),
                   "newSave.coin: expected Int32, found Int64"});
  cases.push_back({"swords as a number", edited(good, rootMember("swords", MemberType::object(), Value::int32(3))),
                   "newSave.swords: expected an array"});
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
                     cls->name = "shield";
                     o.cls = cls;
                   }),
                   "newSave.swords[0]: expected class sword, found class shield"});
  for (Case& c : cases) {
    // Through the bytes, as the store sees them.
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(nrbf::writeGraph(c.graph, bytes, error)) << c.what << ": " << error;
    newSave out;
    EXPECT_FALSE(game::decodeNewSaveFile(bytes, out, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

TEST(SaveFormat, NullArraysAndEntriesReadAsEmpty) {
  using nrbf::MemberType;
  nrbf::Graph g = edited(game::newSaveGraph(game::makeNewSave()),
                         rootMember("reviveInLevel", MemberType::primitiveArrayOf(nrbf::PrimitiveType::Int32), nrbf::Value::null()));
  g = edited(g, [](nrbf::Object& o) {
    if (o.kind == nrbf::Object::Kind::Array && o.array.element.binary == nrbf::BinaryType::Class) o.elements[14] = nrbf::Value::null();
  });
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(nrbf::writeGraph(g, bytes, error)) << error;
  newSave out;
  ASSERT_TRUE(game::decodeNewSaveFile(bytes, out, error)) << error;
  EXPECT_TRUE(out.reviveInLevel.empty());
  ASSERT_EQ(out.swords.size(), 15u);
  EXPECT_EQ(out.swords[14], game::sword{});
  EXPECT_EQ(out.swords[13].name, "chickenleg");
}

TEST(SaveFormat, EveryTruncationFails) {
  std::vector<uint8_t> bytes = game::encodeNewSave(variedRecord());
  for (size_t n = 0; n < bytes.size(); ++n) {
    newSave out;
    std::string error;
    ASSERT_FALSE(game::decodeNewSaveFile(std::span(bytes.data(), n), out, error)) << n;
  }
}

}  // namespace
}  // namespace heft::testing
