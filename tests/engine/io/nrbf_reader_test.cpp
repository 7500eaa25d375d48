// Reading object graphs: what the runtime's own writer emits for a graph of every shape, and the
// valid encodings it does not emit itself (records inline, libraries between values, null runs in
// classes, classes written without member types).

#include <gtest/gtest.h>

#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"
#include "tests/engine/io/nrbf_stream.h"
#include "tests/fixtures/nrbf_oracle/oracle_client.h"

namespace heft::testing {
namespace {

using nrbf::ArrayShape;
using nrbf::BinaryType;
using nrbf::Graph;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::RecordType;
using nrbf::Value;

Graph readOk(const std::vector<uint8_t>& bytes, const nrbf::ReadOptions& options = {}) {
  Graph g;
  std::string error;
  EXPECT_TRUE(nrbf::readGraph(bytes, g, error, options)) << error;
  return g;
}

const Object& member(const Graph& g, const Object& o, const char* name) {
  const Value* v = o.member(name);
  EXPECT_NE(v, nullptr) << name;
  const Object* target = v ? g.deref(*v) : nullptr;
  EXPECT_NE(target, nullptr) << name;
  static const Object none;
  return target ? *target : none;
}

// The zoo golden holds, as Mono writes it: a class with metadata, then its second instance as
// ClassWithId; libraries (a second one for Other); boxed primitives; null runs of 1, 2 and 301;
// repeated strings as references; a jagged, a rectangular rank-2 string, a rank-3 and an offset
// array; a cycle; a system class (List<int>); every primitive type.
TEST(NrbfReader, ReadsEveryShapeTheStandardWriterEmits) {
  Graph g = readOk(golden("zoo.bin"));
  const Object* root = g.root();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->kind, Object::Kind::Class);
  EXPECT_EQ(root->cls->name, "Zoo");
  EXPECT_EQ(root->cls->library, "nrbf_oracle, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");

  const Object& objects = member(g, *root, "objects");
  EXPECT_EQ(objects.record, RecordType::ArraySingleObject);
  ASSERT_EQ(objects.elements.size(), 310u);
  EXPECT_TRUE(objects.elements[0].is(PrimitiveType::Int32));
  EXPECT_EQ(objects.elements[0].asInt32(), 7);
  EXPECT_TRUE(objects.elements[1].isNull());
  EXPECT_EQ(objects.elements[2].asInt32(), 8);
  EXPECT_TRUE(objects.elements[3].isNull() && objects.elements[4].isNull());
  EXPECT_EQ(g.deref(objects.elements[5])->text, "five");
  EXPECT_EQ(g.deref(objects.elements[6])->cls->name, "Node");
  EXPECT_DOUBLE_EQ(objects.elements[7].asDouble(), 2.5);
  EXPECT_TRUE(objects.elements[8].is(PrimitiveType::Boolean) && objects.elements[8].asBool());
  for (size_t i = 9; i < 310; ++i) ASSERT_TRUE(objects.elements[i].isNull()) << i;

  const Object& strings = member(g, *root, "strings");
  EXPECT_EQ(strings.record, RecordType::ArraySingleString);
  ASSERT_EQ(strings.elements.size(), 4u);
  EXPECT_EQ(strings.elements[0].ref, strings.elements[2].ref);  // one string object, referenced twice
  EXPECT_TRUE(strings.elements[1].isNull());
  EXPECT_EQ(g.deref(strings.elements[3])->text, "three");

  const Object& jagged = member(g, *root, "jagged");
  EXPECT_EQ(jagged.array.shape, ArrayShape::Jagged);
  EXPECT_EQ(jagged.array.element.binary, BinaryType::PrimitiveArray);
  ASSERT_EQ(jagged.elements.size(), 3u);
  EXPECT_EQ(g.deref(jagged.elements[0])->elements.size(), 2u);
  EXPECT_TRUE(jagged.elements[1].isNull());
  EXPECT_EQ(g.deref(jagged.elements[2])->elements.size(), 0u);

  const Object& grid = member(g, *root, "grid");
  EXPECT_EQ(grid.array.shape, ArrayShape::Rectangular);
  EXPECT_EQ(grid.array.lengths, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(g.deref(grid.elements[2])->text, "r0c2");
  EXPECT_TRUE(grid.elements[5].isNull());

  const Object& cube = member(g, *root, "cube");
  EXPECT_EQ(cube.array.lengths, (std::vector<int32_t>{2, 2, 2}));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(cube.elements[size_t(i)].asInt32(), i + 1);

  const Object& offset = member(g, *root, "offset");
  EXPECT_EQ(offset.array.shape, ArrayShape::SingleOffset);
  EXPECT_EQ(offset.array.lowerBounds, (std::vector<int32_t>{5}));
  EXPECT_EQ(offset.elements[2].asInt32(), 13);

  const Object& a = member(g, *root, "first");
  const Object& b = member(g, *root, "second");
  EXPECT_EQ(b.record, RecordType::ClassWithId);
  EXPECT_EQ(a.cls, b.cls);  // metadata shared
  EXPECT_EQ(&member(g, a, "next"), &b);
  EXPECT_EQ(&member(g, b, "next"), &a);
  EXPECT_EQ(a.member("boxed")->asInt32(), 42);
  EXPECT_EQ(member(g, b, "boxed").text, "text");

  const Object& list = member(g, *root, "list");
  EXPECT_EQ(list.record, RecordType::SystemClassWithMembersAndTypes);
  EXPECT_TRUE(list.cls->isSystemClass());
  EXPECT_EQ(list.cls->name.rfind("System.Collections.Generic.List`1", 0), 0u);

  EXPECT_DOUBLE_EQ(root->member("d")->asDouble(), -0.125);
  EXPECT_EQ(root->member("l")->asInt64(), -1234567890123LL);
  EXPECT_EQ(root->member("c")->bits, uint64_t('Q'));
  EXPECT_EQ(root->member("wide")->bits, 0x9999u);
  EXPECT_EQ(g.decimals.at(size_t(root->member("m")->bits)), "12.345");
  EXPECT_EQ(root->member("span")->asInt64(), 90LL * 10000000);
  EXPECT_FLOAT_EQ(root->member("f")->asSingle(), 1.5f);
  EXPECT_EQ(root->member("s")->asInt32(), -2);
  EXPECT_EQ(root->member("us")->bits, 65535u);
  EXPECT_EQ(root->member("ui")->bits, 4000000000u);
  EXPECT_EQ(root->member("ul")->bits, 18000000000000000000ull);
  EXPECT_EQ(root->member("sb")->asInt32(), -7);
  EXPECT_EQ(root->member("b")->bits, 200u);

  const Object& other = member(g, *root, "other");
  EXPECT_EQ(other.cls->library, "zoo_other, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  const Object& others = member(g, *root, "others");
  EXPECT_EQ(others.elements[0].ref, root->member("other")->ref);
}

// Writing what was read gives back Mono's bytes exactly: the writer follows the standard order.
TEST(NrbfReader, ReencodingTheStandardWritersOutputReproducesIt) {
  for (const char* name : {"zoo.bin", "new.bin", "varied.bin", "legacy.bin"}) {
    std::vector<uint8_t> bytes = golden(name);
    ASSERT_FALSE(bytes.empty()) << name;
    Graph g = readOk(bytes);
    std::vector<uint8_t> again;
    std::string error;
    ASSERT_TRUE(nrbf::writeGraph(g, again, error)) << name << ": " << error;
    EXPECT_EQ(again, bytes) << name;
  }
}

// A writer set to write types only when needed leaves the member types out; the reader takes them
// from the classes it is told about, and otherwise refuses with a message naming the class.
TEST(NrbfReader, ClassesWithoutMemberTypesUseTheKnownClasses) {
  std::vector<uint8_t> bytes = golden("whenneeded.bin");
  Graph g;
  std::string error;
  EXPECT_FALSE(nrbf::readGraph(bytes, g, error));
  EXPECT_NE(error.find("newSave"), std::string::npos) << error;

  using nrbf::MemberType;
  const MemberType i32 = MemberType::primitiveOf(PrimitiveType::Int32);
  std::vector<nrbf::ClassInfo> known = {
      {"sword", "any", {"name", "unlock", "hp", "force"}, {MemberType::string(), MemberType::primitiveOf(PrimitiveType::Boolean), i32, i32}},
      {"newSave", "any",
       {"nowsword", "nowrevivePoint", "nowlevel", "coin", "star", "reviveInLevel", "swords", "levelsaves", "starsaves"},
       {i32, i32, i32, i32, i32, MemberType::primitiveArrayOf(PrimitiveType::Int32), MemberType::classOf("sword[]", "any"),
        MemberType::systemClass("System.Boolean[,]"), MemberType::systemClass("System.Boolean[,]")}}};
  nrbf::ReadOptions options;
  options.knownClasses = known;
  Graph typed = readOk(bytes, options);
  EXPECT_EQ(typed.root()->record, RecordType::ClassWithMembers);
  // The same graph as the fully typed golden of the same record.
  Graph full = readOk(golden("varied.bin"));
  ASSERT_EQ(typed.objects().size(), full.objects().size());
  for (size_t i = 0; i < full.objects().size(); ++i) {
    EXPECT_EQ(typed.objects()[i].members, full.objects()[i].members) << i;
    EXPECT_EQ(typed.objects()[i].elements, full.objects()[i].elements) << i;
    EXPECT_EQ(typed.objects()[i].text, full.objects()[i].text) << i;
  }
}

// Valid encodings the standard writer does not produce itself.
TEST(NrbfReader, AcceptsInlineRecordsLibrariesBetweenValuesAndNullRunsInClasses) {
  Stream s;
  s.header(1).library(2, "lib");
  s.objectClass(1, "Holder", {"a", "b", "c", "d", "e"}, 2);
  // a: a class record written inline, with a library record in front of it
  s.library(3, "second lib");
  s.objectClass(5, "Inner", {"x"}, 3).rec(RecordType::MemberPrimitiveTyped).u8(uint8_t(PrimitiveType::Int32)).i32(99);
  // b, c: one run of two nulls; d: a forward reference; e: a string
  s.rec(RecordType::ObjectNullMultiple256).u8(2);
  s.rec(RecordType::MemberReference).i32(7);
  s.rec(RecordType::BinaryObjectString).i32(8).str("e");
  // the object d refers to, written afterwards at the top level as ArraySinglePrimitive
  s.rec(RecordType::ArraySinglePrimitive).i32(7).i32(2).u8(uint8_t(PrimitiveType::Int16)).u8(0xFF).u8(0xFF).u8(1).u8(0);
  s.end();
  Graph g = readOk(s.bytes);
  const Object* root = g.root();
  ASSERT_NE(root, nullptr);
  const Object* inner = g.deref(*root->member("a"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->cls->library, "second lib");
  EXPECT_EQ(inner->member("x")->asInt32(), 99);
  EXPECT_TRUE(root->member("b")->isNull() && root->member("c")->isNull());
  const Object* d = g.deref(*root->member("d"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->elements[0].asInt32(), -1);
  EXPECT_EQ(d->elements[1].asInt32(), 1);
  EXPECT_EQ(g.deref(*root->member("e"))->text, "e");
}

TEST(NrbfReader, AcceptsTheRemainingArrayShapesAndNullRecords) {
  Stream s;
  s.header(1);
  s.rec(RecordType::ArraySingleObject).i32(1).i32(600);
  s.rec(RecordType::ObjectNullMultiple).i32(300);  // a 32-bit run
  s.rec(RecordType::BinaryArray).i32(2).u8(uint8_t(ArrayShape::RectangularOffset)).i32(2).i32(1).i32(2).i32(-3).i32(4)
      .u8(uint8_t(BinaryType::Primitive)).u8(uint8_t(PrimitiveType::Boolean)).u8(1).u8(0);
  s.rec(RecordType::ObjectNullMultiple256).u8(255);
  s.rec(RecordType::BinaryArray).i32(3).u8(uint8_t(ArrayShape::JaggedOffset)).i32(1).i32(1).i32(1)
      .u8(uint8_t(BinaryType::StringArray)).rec(RecordType::ArraySingleString).i32(4).i32(1)
      .rec(RecordType::BinaryObjectString).i32(5).str("deep");
  s.rec(RecordType::ObjectNullMultiple256).u8(43);
  s.end();
  Graph g = readOk(s.bytes);
  const Object* root = g.root();
  ASSERT_EQ(root->elements.size(), 600u);
  const Object* grid = g.deref(root->elements[300]);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->array.lowerBounds, (std::vector<int32_t>{-3, 4}));
  EXPECT_TRUE(grid->elements[0].asBool());
  const Object* jagged = g.deref(root->elements[556]);
  ASSERT_NE(jagged, nullptr);
  EXPECT_EQ(g.deref(g.deref(jagged->elements[0])->elements[0])->text, "deep");
}

// Ids only need to be unique and non-zero; nothing in a stream requires them to be positive.
TEST(NrbfReader, AcceptsNegativeObjectIds) {
  Stream s;
  s.header(-3).rec(RecordType::ArraySingleString).i32(-3).i32(1).rec(RecordType::MemberReference).i32(-8);
  s.rec(RecordType::BinaryObjectString).i32(-8).str("neg").end();
  Graph g = readOk(s.bytes);
  ASSERT_NE(g.root(), nullptr);
  EXPECT_EQ(g.deref(g.root()->elements[0])->text, "neg");
}

}  // namespace
}  // namespace heft::testing
