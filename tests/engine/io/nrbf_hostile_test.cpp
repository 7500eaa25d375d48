// Hostile and damaged streams: every fault is a clean failure with a message, never a crash, a
// hang or an allocation out of proportion to the input. The address-sanitizer build runs these too.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"
#include "tests/engine/io/nrbf_stream.h"
#include "tests/fixtures/nrbf_oracle/oracle_client.h"

namespace heft::testing {
namespace {

using nrbf::ArrayShape;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Reads a stream; when it reads, writing the graph and reading that again must work too.
bool readsConsistently(const std::vector<uint8_t>& bytes, std::string& error) {
  nrbf::Graph g;
  if (!nrbf::readGraph(bytes, g, error)) return false;
  std::vector<uint8_t> again;
  std::string werror;
  // A refused write still counts as a successful read, because the reader accepts some graphs that
  // the writer does not.
  if (!nrbf::writeGraph(g, again, werror)) return true;  // e.g. a boxed value where a string belongs
  nrbf::Graph back;
  // Only readability is required here; the bytes are not compared with the input, which may have
  // used another valid encoding.
  EXPECT_TRUE(nrbf::readGraph(again, back, werror)) << werror;
  return true;
}

const char* const kGoldens[] = {"new.bin", "varied.bin", "whenneeded.bin", "legacy.bin", "zoo.bin"};

TEST(NrbfHostile, EveryTruncationOfEveryGoldenFails) {
  for (const char* name : kGoldens) {
    std::vector<uint8_t> bytes = golden(name);
    // Without this an empty golden would pass, as the loop below would have nothing to cut.
    ASSERT_FALSE(bytes.empty()) << name;
    // n stops one short of the full size, so the intact stream is never tried and every prefix,
    // the empty one included, has to fail.
    for (size_t n = 0; n < bytes.size(); ++n) {
      std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
      nrbf::Graph g;
      std::string error;
      ASSERT_FALSE(nrbf::readGraph(cut, g, error)) << name << " cut at " << n;
      ASSERT_FALSE(error.empty());
    }
  }
}

TEST(NrbfHostile, SingleByteDamageAnywhereNeverCrashes) {
  int read = 0, refused = 0;
  for (const char* name : kGoldens) {
    std::vector<uint8_t> bytes = golden(name);
    for (size_t i = 0; i < bytes.size(); ++i) {
      // As the top byte of a 32-bit field, 0x7F makes a huge value and 0x80 or 0xFF a negative
      // one; in a string length, 0x80 is the bit that announces another byte.
      for (uint8_t v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
        std::vector<uint8_t> damaged = bytes;
        // The byte already holds this value, so there is no damage to test.
        if (damaged[i] == v) continue;
        damaged[i] = v;
        std::string error;
        if (readsConsistently(damaged, error)) {
          ++read;
        } else {
          ++refused;
          ASSERT_FALSE(error.empty());
        }
      }
    }
  }
  // Damage to values still reads; damage to structure is refused. Both must happen.
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

// what labels a failure in the test output, and message is a fragment that the reader's error has
// to contain.
struct HostileCase {
  const char* what;
  Stream stream;
  const char* message;
};

std::vector<HostileCase> hostileCases() {
  using R = RecordType;
  std::vector<HostileCase> c;
  c.push_back({"empty input", Stream(), "ends early"});
  c.push_back({"no header", Stream().rec(R::MessageEnd), "does not start with a header"});
  // The header is spelled out because the builder's header() always writes major version 1.
  c.push_back({"format 2.0", Stream().rec(R::SerializedStreamHeader).i32(1).i32(-1).i32(2).i32(0).end(), "version"});
  c.push_back({"no MessageEnd", Stream().header().rec(R::BinaryObjectString).i32(1).str("x"), "ends early"});
  // The header names root 5, but the only object in the stream has id 1.
  c.push_back({"missing root", Stream().header(5).rec(R::BinaryObjectString).i32(1).str("x").end(), "root object 5"});
  c.push_back({"dangling reference",
               Stream().header().rec(R::ArraySingleObject).i32(1).i32(1).rec(R::MemberReference).i32(9).end(), "object 9"});
  c.push_back({"duplicate id",
               Stream().header().rec(R::BinaryObjectString).i32(1).str("a").rec(R::BinaryObjectString).i32(1).str("b").end(),
               "defined twice"});
  // ClassWithId borrows its layout from an earlier object, here id 7, which was never read.
  c.push_back({"metadata used before it is defined", Stream().header().rec(R::ClassWithId).i32(1).i32(7).end(), "metadata 7"});
  c.push_back({"unknown library", Stream().header().objectClass(1, "C", {}, 4).end(), "unknown library 4"});
  // The length of 2147483647 has to be refused as a count, before anything of that size is
  // allocated.
  c.push_back({"Int32 array longer than the stream",
               Stream().header().rec(R::ArraySinglePrimitive).i32(1).i32(0x7FFFFFFF).u8(uint8_t(PrimitiveType::Int32)).end(),
               "more values than allowed"});
  // 100000 is expected to pass the value budget, so this case reaches the other check, on the
  // bytes that are left.
  c.push_back({"Boolean array longer than the stream",
               Stream().header().rec(R::ArraySinglePrimitive).i32(1).i32(100000).u8(uint8_t(PrimitiveType::Boolean)).end(),
               "ends early"});
  // 0x10000 * 0x10000 is 2^32, which would wrap to 0 in 32 bits and look like an empty array.
  c.push_back({"rank-2 lengths that overflow",
               Stream().header().rec(R::BinaryArray).i32(1).u8(uint8_t(ArrayShape::Rectangular)).i32(2).i32(0x10000).i32(0x10000)
                   .u8(uint8_t(BinaryType::Primitive)).u8(uint8_t(PrimitiveType::Boolean)).end(),
               "too large"});
  // The run matches the array length exactly, so the counts agree and only the value budget can
  // stop it.
  c.push_back({"a billion nulls in five bytes",
               Stream().header().rec(R::ArraySingleObject).i32(1).i32(1000000000).rec(R::ObjectNullMultiple).i32(1000000000).end(),
               "more values than allowed"});
  c.push_back({"null run longer than the array",
               Stream().header().rec(R::ArraySingleObject).i32(1).i32(3).rec(R::ObjectNullMultiple256).u8(4).end(), "longer than"});
  // An empty run fills no slot, so accepting it would let a stream add records without making
  // progress.
  c.push_back({"run of zero nulls",
               Stream().header().rec(R::ArraySingleObject).i32(1).i32(3).rec(R::ObjectNullMultiple256).u8(0).end(), "zero nulls"});
  c.push_back({"negative array length", Stream().header().rec(R::ArraySingleObject).i32(1).i32(-1).end(), "negative"});
  // The length byte promises 50 characters, but only the letter and the MessageEnd byte follow.
  c.push_back({"string past the end", Stream().header().rec(R::BinaryObjectString).i32(1).u8(50).u8('a').end(), "ends early"});
  c.push_back({"string length of six groups",
               Stream().header().rec(R::BinaryObjectString).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F).end(),
               "length out of range"});
  c.push_back({"member count larger than the stream",
               Stream().header().rec(R::ClassWithMembersAndTypes).i32(1).str("C").i32(0x7FFFFFFF).end(), "member count"});
  // ClassWithMembers carries no member types and no known classes are passed in, so the reader has
  // to name the class it cannot resolve, even with no members.
  c.push_back({"class without types, not known",
               Stream().header().library(2, "l").rec(R::ClassWithMembers).i32(1).str("Mystery").i32(0).i32(2).end(), "Mystery"});
  c.push_back({"remoting call", Stream().header().rec(R::MethodCall).end(), "method"});
  c.push_back({"unknown record", Stream().header().u8(99).end(), "unexpected record 99"});
  c.push_back({"bad primitive type",
               Stream().header().rec(R::ArraySinglePrimitive).i32(1).i32(1).u8(4).u8(0).end(), "primitive type 4"});
  c.push_back({"bad member type",
               Stream().header().library(2, "l").rec(R::ClassWithMembersAndTypes).i32(1).str("C").i32(1).str("m").u8(9).i32(2).end(),
               "member type 9"});
  c.push_back({"bad array shape",
               Stream().header().rec(R::BinaryArray).i32(1).u8(6).i32(1).i32(0).u8(0).u8(8).end(), "array shape"});
  c.push_back({"rank 0", Stream().header().rec(R::BinaryArray).i32(1).u8(2).i32(0).u8(0).u8(8).end(), "rank 0"});
  // Shape byte 0 is a single-dimension array, which contradicts the two lengths that follow.
  c.push_back({"rank 2 single array", Stream().header().rec(R::BinaryArray).i32(1).u8(0).i32(2).i32(1).i32(1).u8(0).u8(8).end(),
               "rank 2"});
  // The run of two covers both o and n, but n is an Int32 whose raw bytes belong in the stream, so
  // a null cannot stand for it.
  c.push_back({"nulls over a primitive member",
               Stream().header().library(2, "l").rec(R::ClassWithMembersAndTypes).i32(1).str("C").i32(2).str("o").str("n")
                   .u8(uint8_t(BinaryType::Object)).u8(uint8_t(BinaryType::Primitive)).u8(uint8_t(PrimitiveType::Int32)).i32(2)
                   .rec(R::ObjectNullMultiple256).u8(2).end(),
               "over a primitive member"});
  {
    // Arrays nested inline ten thousand deep: refused at the depth bound, no stack overflow.
    Stream s;
    s.header();
    // Each array has one element, which is the next array. Ids start at 1 to stay unique and
    // non-zero. No MessageEnd is written, so the depth check has to act before the input runs out.
    for (int i = 0; i < 10000; ++i) s.rec(R::ArraySingleObject).i32(i + 1).i32(1);
    c.push_back({"deep nesting", s, "nested too deeply"});
  }
  return c;
}

TEST(NrbfHostile, EachFaultFailsWithItsMessage) {
  for (const HostileCase& c : hostileCases()) {
    nrbf::Graph g;
    std::string error;
    EXPECT_FALSE(nrbf::readGraph(c.stream.bytes, g, error)) << c.what;
    // Checking the text shows that the stream failed for the intended reason and not for some
    // other mistake in it.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

TEST(NrbfHostile, TheValueBudgetIsAdjustable) {
  Stream s;
  s.header().rec(RecordType::ArraySingleObject).i32(1).i32(5000).rec(RecordType::ObjectNullMultiple).i32(5000).end();
  nrbf::Graph g;
  std::string error;
  EXPECT_TRUE(nrbf::readGraph(s.bytes, g, error)) << error;
  nrbf::ReadOptions tight;
  // One less than the 5000 elements, which shows that nulls count against the budget although the
  // whole run takes five bytes.
  tight.limits.maxValues = 4999;
  EXPECT_FALSE(nrbf::readGraph(s.bytes, g, error, tight));
}

// Inputs the fuzzer found troublesome (or that reach deep into the reader), kept as regressions.
TEST(NrbfHostile, FuzzRegressionsReadCleanly) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(HEFT_FUZZ_REGRESSIONS)) {
    // Notes kept beside the inputs are not streams.
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    ++files;
    std::vector<uint8_t> bytes = fileBytes(entry.path().string());
    std::string error;
    if (!readsConsistently(bytes, error)) {
      // Either outcome is allowed for these files, but a refusal has to say why.
      EXPECT_FALSE(error.empty()) << entry.path();
    }
  }
  // An empty directory would otherwise pass without testing anything.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace heft::testing
