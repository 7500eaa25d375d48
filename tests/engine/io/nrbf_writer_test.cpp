// Writing graphs: every primitive survives a round trip, null runs and string lengths take the
// forms the standard writer uses, and inconsistent graphs are refused without output.

#include <gtest/gtest.h>

#include <memory>

#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"

namespace heft::testing {
namespace {

using nrbf::ArrayShape;
using nrbf::ClassInfo;
using nrbf::Graph;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::RecordType;
using nrbf::Value;

// A failed write is recorded without stopping the test, and the caller then gets whatever out
// holds.
std::vector<uint8_t> write(const Graph& g) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(nrbf::writeGraph(g, out, error)) << error;
  return out;
}

Graph read(const std::vector<uint8_t>& bytes) {
  Graph g;
  std::string error;
  EXPECT_TRUE(nrbf::readGraph(bytes, g, error)) << error;
  return g;
}

TEST(NrbfWriter, EveryPrimitiveTypeRoundTrips) {
  struct Case {
    PrimitiveType type;
    // The raw value widened to 64 bits; negative integers are sign-extended, so an SByte of -128
    // has all its upper bits set.
    uint64_t bits;
  };
  // The four Char values take one, two, three and four bytes in UTF-8. For Decimal the bits are an
  // index into the graph's decimals, here 0.
  const Case cases[] = {
      {PrimitiveType::Boolean, 1},          {PrimitiveType::Byte, 255},
      {PrimitiveType::SByte, uint64_t(-128)}, {PrimitiveType::Int16, uint64_t(-32768)},
      {PrimitiveType::UInt16, 65535},       {PrimitiveType::Int32, uint64_t(int64_t(INT32_MIN))},
      {PrimitiveType::UInt32, 0xFFFFFFFFu}, {PrimitiveType::Int64, uint64_t(INT64_MIN)},
      {PrimitiveType::UInt64, ~0ull},       {PrimitiveType::Single, 0x3FC00000u},
      {PrimitiveType::Double, 0x400921FB54442D18ull}, {PrimitiveType::TimeSpan, 123456789},
      {PrimitiveType::DateTime, 0x48D78F306D3B0080ull}, {PrimitiveType::Char, 'A'},
      {PrimitiveType::Char, 0xE9},          {PrimitiveType::Char, 0x9999},
      {PrimitiveType::Char, 0x1F600},       {PrimitiveType::Decimal, 0},
  };
  auto cls = std::make_shared<ClassInfo>();
  cls->name = "AllPrimitives";
  cls->library = "lib";
  std::vector<Value> values;
  Graph g;
  g.decimals.push_back("-79228162514264337593543950335");
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Names, types and values are parallel lists, so all three grow together and index i means the
    // same member in each.
    cls->memberNames.push_back("m" + std::to_string(i));
    cls->memberTypes.push_back(MemberType::primitiveOf(cases[i].type));
    values.push_back(Value::primitive(cases[i].type, cases[i].bits));
  }
  g.setRoot(g.addClass(cls, values));
  Graph back = read(write(g));
  ASSERT_NE(back.root(), nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Value& v = back.root()->members[i];
    EXPECT_TRUE(v.is(cases[i].type)) << i;
    // The index belongs to each graph's own table, so the decimal texts are compared and not the
    // bits.
    if (cases[i].type == PrimitiveType::Decimal) EXPECT_EQ(back.decimals.at(size_t(v.bits)), g.decimals[0]);
    else EXPECT_EQ(v.bits, cases[i].bits) << i;
  }
}

// Runs of null elements: one null as ObjectNull, up to 255 as ObjectNullMultiple256, more as
// ObjectNullMultiple.
TEST(NrbfWriter, FoldsNullRunsLikeTheStandardWriter) {
  struct Case {
    size_t run;
    std::vector<uint8_t> encoding;
  };
  // The lengths sit on both sides of each change of form; 256 no longer fits one byte and is
  // written as 0, 1, 0, 0, lowest byte first.
  const Case cases[] = {
      {1, {uint8_t(RecordType::ObjectNull)}},
      {2, {uint8_t(RecordType::ObjectNullMultiple256), 2}},
      {255, {uint8_t(RecordType::ObjectNullMultiple256), 255}},
      {256, {uint8_t(RecordType::ObjectNullMultiple), 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    Graph g;
    g.setRoot(g.addArray({ArrayShape::Single, {int32_t(c.run)}, {0}, MemberType::object()}, std::vector<Value>(c.run)));
    // The header is a type byte and four 32-bit fields, 17 bytes; the array record is a type byte,
    // an id and a length, 9 bytes.
    std::vector<uint8_t> bytes = write(g);
    // header (17) + ArraySingleObject (9), then the run, then MessageEnd
    std::vector<uint8_t> run(bytes.begin() + 26, bytes.end() - 1);
    EXPECT_EQ(run, c.encoding) << c.run;
    // Reading back confirms that the folded run expands to the full element count.
    EXPECT_EQ(read(bytes).root()->elements.size(), c.run);
  }
}

TEST(NrbfWriter, StringLengthsUseSevenBitGroups) {
  struct Case {
    size_t length;
    std::vector<uint8_t> prefix;
  };
  // These are the edges of the groups: 127 is the last length in one byte and 16383 the last in
  // two. 128 has its low seven bits at zero, which gives 0x80 and then 0x01.
  const Case cases[] = {{0, {0}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {16383, {0xFF, 0x7F}}, {16384, {0x80, 0x80, 0x01}}};
  for (const Case& c : cases) {
    Graph g;
    g.setRoot(g.addString(std::string(c.length, 's')));
    // The prefix starts at 17 + 1 + 4 = 22.
    std::vector<uint8_t> bytes = write(g);
    // header (17) + record type + id
    std::vector<uint8_t> prefix(bytes.begin() + 22, bytes.begin() + 22 + long(c.prefix.size()));
    EXPECT_EQ(prefix, c.prefix) << c.length;
    EXPECT_EQ(read(bytes).root()->text.size(), c.length);
  }
}

TEST(NrbfWriter, RefusesInconsistentGraphsAndLeavesTheOutputAlone) {
  auto cls = std::make_shared<ClassInfo>(ClassInfo{"C", "lib", {"n"}, {MemberType::primitiveOf(PrimitiveType::Int32)}});
  auto objCls = std::make_shared<ClassInfo>(ClassInfo{"D", "lib", {"o"}, {MemberType::object()}});
  struct Case {
    const char* what;
    Graph graph;
  };
  std::vector<Case> cases;
  cases.push_back({"no root", Graph()});
  {
    Graph g;
    // 5 would fit an Int32, but the value is tagged Int64 and the tag has to match the declared
    // member type.
    g.setRoot(g.addClass(cls, {Value::int64(5)}));
    cases.push_back({"wrong primitive type", std::move(g)});
  }
  {
    Graph g;
    g.setRoot(g.addClass(cls, {Value::null()}));
    cases.push_back({"null in a primitive member", std::move(g)});
  }
  {
    Graph g;
    // The member accepts any object, so the only fault is that no object has id 42.
    g.setRoot(g.addClass(objCls, {Value::reference(42)}));
    cases.push_back({"dangling reference", std::move(g)});
  }
  {
    Graph g;
    // The class declares one member and gets no value for it.
    g.setRoot(g.addClass(cls, {}));
    cases.push_back({"missing value", std::move(g)});
  }
  {
    Graph g;
    // Lengths 2 and 2 call for four elements, and three are given.
    g.setRoot(g.addArray({ArrayShape::Rectangular, {2, 2}, {0, 0}, MemberType::primitiveOf(PrimitiveType::Boolean)}, std::vector<Value>(3, Value::boolean(true))));
    cases.push_back({"element count differs from the lengths", std::move(g)});
  }
  for (const Case& c : cases) {
    // Filled beforehand so that a refused write that clears or extends the output is noticed.
    std::vector<uint8_t> out = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(nrbf::writeGraph(c.graph, out, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3})) << c.what;
  }
}

// Ids follow first encounter, not the order objects were added to the graph.
TEST(NrbfWriter, HandsOutIdsInTheOrderObjectsAreMet) {
  auto cls = std::make_shared<ClassInfo>(ClassInfo{"Pair", "lib", {"a", "b"}, {MemberType::object(), MemberType::object()}});
  Graph g;
  // Added first but met last, since the root refers to it through its second member. The ids
  // returned here serve only to link the graph; the writer numbers the objects afresh.
  int32_t late = g.addString("second");
  int32_t early = g.addArray({ArrayShape::Single, {1}, {0}, MemberType::primitiveOf(PrimitiveType::Int32)}, {Value::int32(1)});
  g.setRoot(g.addClass(cls, {Value::reference(early), Value::reference(late)}));
  Graph back = read(write(g));
  const nrbf::Object* root = back.root();
  // The root is met first and takes 1.
  EXPECT_EQ(root->id, 1);
  EXPECT_EQ(root->member("a")->ref, 3);  // after the library (2)
  EXPECT_EQ(root->member("b")->ref, 4);  // the string, inline
}

}  // namespace
}  // namespace heft::testing
