/*
 * Builds a serialized stream for tests by appending bytes to one public vector. The calls return
 * the builder itself, so a chain reads in the order of the bytes. A complete stream starts with
 * the header and finishes with the end record, but nothing enforces this, so tests can also write
 * broken streams.
 */
#pragma once
// A tiny byte builder for hand-written MS-NRBF streams in tests.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/nrbf_format.h"

namespace heft::testing {

struct Stream {
  std::vector<uint8_t> bytes;

  Stream& u8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  Stream& rec(nrbf::RecordType t) { return u8(uint8_t(t)); }
  Stream& i32(int32_t v) {
    // Lowest byte first; the unsigned cast keeps the shift well defined for negative values.
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return *this;
  }
  Stream& str(const std::string& s) {
    uint32_t n = uint32_t(s.size());
    // Seven bits per byte, lowest group first: 300 becomes 0xAC 0x02.
    while (n >= 0x80) {
      u8(uint8_t(n | 0x80));
      n >>= 7;
    }
    u8(uint8_t(n));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  /// Header naming the root.
  Stream& header(int32_t root = 1) { return rec(nrbf::RecordType::SerializedStreamHeader).i32(root).i32(-1).i32(1).i32(0); }
  Stream& library(int32_t id, const std::string& name) { return rec(nrbf::RecordType::BinaryLibrary).i32(id).str(name); }
  Stream& end() { return rec(nrbf::RecordType::MessageEnd); }
  /// ClassWithMembersAndTypes with members all of BinaryType Object (values are records).
  Stream& objectClass(int32_t id, const std::string& name, const std::vector<std::string>& members, int32_t lib) {
    rec(nrbf::RecordType::ClassWithMembersAndTypes).i32(id).str(name).i32(int32_t(members.size()));
    for (const auto& m : members) str(m);
    for (size_t i = 0; i < members.size(); ++i) u8(uint8_t(nrbf::BinaryType::Object));
    return i32(lib);
  }
};

}  // namespace heft::testing
