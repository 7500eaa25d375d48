#pragma once
// Helpers for mapping a decoded Graph onto C++ records: each getter checks the member's presence,
// kind and type and, on a mismatch, records one error naming the path ("newSave.swords[3].hp:
// expected Int32, found String") and returns false. The first error wins; later calls keep failing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/nrbf_graph.h"

namespace heft::nrbf {

class TypedReader {
 public:
  explicit TypedReader(const Graph& graph) : graph_(graph) {}

  /// The root, required to be an instance of `className` (any library).
  const Object* rootClass(std::string_view className);
  /// Name of the root's class ("" if the root is not a class instance).
  std::string rootClassName() const;

  /// A primitive member of exactly type `t`.
  bool primitive(const Object& cls, std::string_view path, std::string_view member, PrimitiveType t, Value& out);
  bool int32(const Object& cls, std::string_view path, std::string_view member, int32_t& out);
  bool boolean(const Object& cls, std::string_view path, std::string_view member, bool& out);
  /// A string member; a null reads as "" with `isNull` set.
  bool string(const Object& cls, std::string_view path, std::string_view member, std::string& out, bool* isNull = nullptr);
  /// An array member, or nullptr with `isNull` for a null one. Checks the rank and, for a primitive
  /// element type, the element type.
  const Object* array(const Object& cls, std::string_view path, std::string_view member, int rank,
                      const MemberType& element, bool& isNull);
  /// Elements of an array of Int32.
  bool int32Elements(const Object& array, std::string_view path, std::vector<int32_t>& out);
  /// Elements of an array of Boolean (row-major for rank 2).
  bool boolElements(const Object& array, std::string_view path, std::vector<uint8_t>& out);
  /// The class instance an element or member value refers to (class `className`), or nullptr for
  /// a null value (no error).
  bool classValue(const Value& v, std::string_view path, std::string_view className, const Object*& out);

  /// The first error, or "".
  const std::string& error() const { return error_; }
  bool ok() const { return error_.empty(); }
  /// Records an error of the caller's own (first one wins); returns false.
  bool fail(std::string_view path, std::string_view message);

 private:
  const Value* member(const Object& cls, std::string_view path, std::string_view member);
  std::string describe(const Value& v) const;

  const Graph& graph_;
  std::string error_;
};

}  // namespace heft::nrbf
