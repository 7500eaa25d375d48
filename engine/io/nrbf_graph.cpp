/*
 * Implements the enum lookups, the value accessors and the Graph container that holds a decoded
 * stream. Graph keeps objects in one vector in the order they were added, and index_ maps each id
 * to its position there. The addClass, addString and addArray helpers draw an id from freshId and
 * then go through add, which a reader can also call directly with ids taken from a stream. Both
 * paths share nextId_, so fresh ids come after the largest id added so far.
 */
#include "engine/io/nrbf_graph.h"

namespace heft::nrbf {

bool isValuePrimitive(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean: case PrimitiveType::Byte: case PrimitiveType::Char:
    case PrimitiveType::Decimal: case PrimitiveType::Double: case PrimitiveType::Int16:
    case PrimitiveType::Int32: case PrimitiveType::Int64: case PrimitiveType::SByte:
    case PrimitiveType::Single: case PrimitiveType::TimeSpan: case PrimitiveType::DateTime:
    case PrimitiveType::UInt16: case PrimitiveType::UInt32: case PrimitiveType::UInt64:
      return true;
    default:
      return false;
  }
}

// Also gives 0 for None, Null, String and unknown numbers, so a result of 0 alone does not mean
// Char or Decimal.
int primitiveSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean: case PrimitiveType::Byte: case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16: case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32: case PrimitiveType::UInt32: case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64: case PrimitiveType::UInt64: case PrimitiveType::Double:
    case PrimitiveType::TimeSpan: case PrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

std::string_view primitiveName(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
    default: return "?";
  }
}

std::string_view binaryTypeName(BinaryType t) {
  switch (t) {
    case BinaryType::Primitive: return "Primitive";
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "SystemClass";
    case BinaryType::Class: return "Class";
    case BinaryType::ObjectArray: return "ObjectArray";
    case BinaryType::StringArray: return "StringArray";
    case BinaryType::PrimitiveArray: return "PrimitiveArray";
  }
  // Reached when the enum holds a number without an enumerator, which a cast from a byte can
  // produce.
  return "?";
}

std::string MemberType::describe() const {
  std::string s(binaryTypeName(binary));
  if (binary == BinaryType::Primitive || binary == BinaryType::PrimitiveArray) {
    s += ' ';
    s += primitiveName(primitive);
  }
  if (binary == BinaryType::SystemClass || binary == BinaryType::Class) {
    s += ' ';
    s += className;
  }
  return s;
}

double Value::asDouble() const {
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

float Value::asSingle() const {
  // A Single sits zero-extended in the low 32 bits, so the narrowing loses nothing: bits
  // 0x3F800000 gives 1.0f.
  uint32_t b = uint32_t(bits);
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}

// Linear scan; if a name occurs twice, the first index wins.
int ClassInfo::memberIndex(std::string_view member) const {
  for (size_t i = 0; i < memberNames.size(); ++i)
    if (memberNames[i] == member) return int(i);
  return -1;
}

const Value* Object::member(std::string_view name) const {
  if (kind != Kind::Class || !cls) return nullptr;
  int i = cls->memberIndex(name);
  // The size is checked as well because addClass does not compare the number of values with the
  // number of member names.
  return (i < 0 || size_t(i) >= members.size()) ? nullptr : &members[size_t(i)];
}

const Object* Graph::find(int32_t id) const {
  auto it = index_.find(id);
  // The pointer leads into the objects_ vector, so a later add may reallocate and leave it
  // dangling.
  return it == index_.end() ? nullptr : &objects_[it->second];
}

bool Graph::add(Object object) {
  if (object.id == 0 || index_.count(object.id)) return false;
  // The index entry is made before the push, while objects_.size() is still the position the
  // object will take.
  index_.emplace(object.id, objects_.size());
  // Keeps fresh ids clear of explicit ones: after adding id 7 to an empty graph, nextId_ is 8.
  if (object.id >= nextId_) nextId_ = int64_t(object.id) + 1;
  objects_.push_back(std::move(object));
  return true;
}

int32_t Graph::freshId() {
  while (index_.count(int32_t(nextId_))) ++nextId_;
  return int32_t(nextId_++);
}

int32_t Graph::addClass(std::shared_ptr<const ClassInfo> cls, std::vector<Value> members) {
  Object o;
  o.kind = Object::Kind::Class;
  o.id = freshId();
  o.cls = std::move(cls);
  o.members = std::move(members);
  // The id is copied out first because the object is moved into the graph on the next line.
  int32_t id = o.id;
  add(std::move(o));
  return id;
}

int32_t Graph::addString(std::string text) {
  Object o;
  o.kind = Object::Kind::String;
  o.id = freshId();
  o.text = std::move(text);
  o.record = RecordType::BinaryObjectString;
  int32_t id = o.id;
  add(std::move(o));
  return id;
}

int32_t Graph::addArray(ArrayInfo info, std::vector<Value> elements) {
  Object o;
  o.kind = Object::Kind::Array;
  o.id = freshId();
  // Missing or mismatched lower bounds become one zero per dimension, so lengths {3, 4} get bounds
  // {0, 0}.
  if (info.lowerBounds.size() != info.lengths.size()) info.lowerBounds.assign(info.lengths.size(), 0);
  o.array = std::move(info);
  o.elements = std::move(elements);
  o.record = RecordType::BinaryArray;
  int32_t id = o.id;
  add(std::move(o));
  return id;
}

}  // namespace heft::nrbf
