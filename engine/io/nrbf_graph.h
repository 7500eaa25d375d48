#pragma once
// The object graph of an MS-NRBF stream, as the reader produces it and the writer consumes it:
// class instances, strings and arrays, keyed by object id, with values that are primitives,
// nulls or references to other objects.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/io/nrbf_format.h"

namespace heft::nrbf {

/// One member or array element: null, a primitive, or a reference to an object of the graph.
struct Value {
  enum class Kind : uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::None;
  /// For Reference: the object's id in its graph.
  int32_t ref = 0;
  /// Primitive payload: integers sign- or zero-extended, Boolean 0/1, Single and Double as their
  /// IEEE bits, Char as the code point, TimeSpan and DateTime as their 64 raw bits, Decimal as an
  /// index into Graph::decimals.
  uint64_t bits = 0;

  static Value null() { return {}; }
  static Value reference(int32_t id) { return {Kind::Reference, PrimitiveType::None, id, 0}; }
  static Value primitive(PrimitiveType t, uint64_t bits) { return {Kind::Primitive, t, 0, bits}; }
  static Value boolean(bool b) { return primitive(PrimitiveType::Boolean, b ? 1 : 0); }
  static Value int32(int32_t v) { return primitive(PrimitiveType::Int32, uint64_t(int64_t(v))); }
  static Value int64(int64_t v) { return primitive(PrimitiveType::Int64, uint64_t(v)); }
  static Value float64(double d) {
    uint64_t b;
    std::memcpy(&b, &d, 8);
    return primitive(PrimitiveType::Double, b);
  }

  bool isNull() const { return kind == Kind::Null; }
  bool isReference() const { return kind == Kind::Reference; }
  /// True for a primitive of type t.
  bool is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
  int32_t asInt32() const { return int32_t(uint32_t(bits)); }
  int64_t asInt64() const { return int64_t(bits); }
  bool asBool() const { return bits != 0; }
  double asDouble() const;
  float asSingle() const;
  bool operator==(const Value&) const = default;
};

/// A class's metadata: its name, its library and its members' names and declared types.
struct ClassInfo {
  std::string name;
  /// The library's full name; empty for a system class (one of the runtime's own libraries).
  std::string library;
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;

  /// Index of the member, or -1.
  int memberIndex(std::string_view member) const;
  bool isSystemClass() const { return library.empty(); }
  bool operator==(const ClassInfo&) const = default;
};

/// Shape and element type of an array.
struct ArrayInfo {
  ArrayShape shape = ArrayShape::Single;
  std::vector<int32_t> lengths;
  /// One per dimension; all 0 unless the shape is an Offset one.
  std::vector<int32_t> lowerBounds;
  MemberType element;

  int rank() const { return int(lengths.size()); }
};

/// One object: a class instance, a string or an array.
struct Object {
  enum class Kind : uint8_t { Class, String, Array };
  Kind kind = Kind::Class;
  int32_t id = 0;
  /// Class: the metadata (shared between instances of one class) and the values in member order.
  std::shared_ptr<const ClassInfo> cls;
  std::vector<Value> members;
  /// String: the text as UTF-8 bytes.
  std::string text;
  /// Array: shape and element type, and the elements in row-major order (last index fastest).
  ArrayInfo array;
  std::vector<Value> elements;
  /// The record this object was read from (readers fill it; the writer ignores it).
  RecordType record = RecordType::ClassWithMembersAndTypes;

  /// Class member by name, or nullptr.
  const Value* member(std::string_view name) const;
};

/// The whole graph: objects by id and the root's id.
class Graph {
 public:
  /// The root object, or nullptr when there is none.
  const Object* root() const { return find(rootId_); }
  int32_t rootId() const { return rootId_; }
  void setRoot(int32_t id) { rootId_ = id; }
  /// The object with that id, or nullptr.
  const Object* find(int32_t id) const;
  /// The object a value refers to, or nullptr for a null, a primitive or a dangling id.
  const Object* deref(const Value& v) const { return v.isReference() ? find(v.ref) : nullptr; }
  /// Every object, in the order they were added.
  const std::vector<Object>& objects() const { return objects_; }

  /// Adds an object under its own id; false if the id is 0 or taken.
  bool add(Object object);
  /// Makes room for `count` objects.
  void reserve(size_t count) {
    objects_.reserve(count);
    index_.reserve(count);
  }

  // --- building a graph to write -----------------------------------------------------------------
  /// Adds a class instance with a fresh id and returns the id.
  int32_t addClass(std::shared_ptr<const ClassInfo> cls, std::vector<Value> members);
  /// Adds a string with a fresh id.
  int32_t addString(std::string text);
  /// Adds an array with a fresh id.
  int32_t addArray(ArrayInfo info, std::vector<Value> elements);

  /// Decimal texts (values of type Decimal hold an index into this list).
  std::vector<std::string> decimals;

 private:
  int32_t freshId();
  std::vector<Object> objects_;
  std::unordered_map<int32_t, size_t> index_;
  int32_t rootId_ = 0;
  int64_t nextId_ = 1;
};

}  // namespace heft::nrbf
