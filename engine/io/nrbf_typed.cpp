/*
 * Checks the values of a decoded graph and copies them into plain C++ variables. A caller takes
 * the root object, asks for its members by name, and follows what they refer to through array()
 * and classValue(). The member getters go through member(), which refuses to look once error_ is
 * set, so a caller can run a series of reads and test ok() at the end. The graph is held by
 * reference and has to outlive the reader.
 */
#include "engine/io/nrbf_typed.h"

namespace heft::nrbf {

// An empty error_ is what ok() tests; the ": " added here keeps a recorded error non-empty even
// when path and message are both empty.
bool TypedReader::fail(std::string_view path, std::string_view message) {
  if (error_.empty()) error_ = std::string(path) + ": " + std::string(message);
  return false;
}

std::string TypedReader::describe(const Value& v) const {
  if (v.isNull()) return "null";
  if (v.kind == Value::Kind::Primitive) return std::string(primitiveName(v.type));
  const Object* o = graph_.deref(v);
  if (!o) return "a dangling reference";
  switch (o->kind) {
    case Object::Kind::String: return "String";
    case Object::Kind::Class: return "class " + (o->cls ? o->cls->name : std::string("?"));
    case Object::Kind::Array: return "an array of rank " + std::to_string(o->array.rank()) + " of " + o->array.element.describe();
  }
  return "?";
}

const Object* TypedReader::rootClass(std::string_view className) {
  const Object* root = graph_.root();
  if (!root || root->kind != Object::Kind::Class || !root->cls) {
    fail("root", "not a class instance");
    return nullptr;
  }
  if (root->cls->name != className) {
    fail("root", "class " + root->cls->name + ", expected " + std::string(className));
    return nullptr;
  }
  return root;
}

// Records no error when the root is unsuitable, unlike rootClass(), so a caller can look at the
// name first and then choose what to read.
std::string TypedReader::rootClassName() const {
  const Object* root = graph_.root();
  return (root && root->kind == Object::Kind::Class && root->cls) ? root->cls->name : std::string();
}

const Value* TypedReader::member(const Object& cls, std::string_view path, std::string_view name) {
  if (!ok()) return nullptr;
  const Value* v = cls.member(name);
  if (!v) fail(path, "missing member " + std::string(name));
  return v;
}

// The type must match exactly, with no widening: an Int16 is refused where Int32 is asked for.
// `out` is written on success alone.
bool TypedReader::primitive(const Object& cls, std::string_view path, std::string_view name, PrimitiveType t, Value& out) {
  const Value* v = member(cls, path, name);
  if (!v) return false;
  if (!v->is(t)) return fail(std::string(path) + "." + std::string(name), "expected " + std::string(primitiveName(t)) + ", found " + describe(*v));
  out = *v;
  return true;
}

bool TypedReader::int32(const Object& cls, std::string_view path, std::string_view name, int32_t& out) {
  Value v;
  if (!primitive(cls, path, name, PrimitiveType::Int32, v)) return false;
  out = v.asInt32();
  return true;
}

bool TypedReader::boolean(const Object& cls, std::string_view path, std::string_view name, bool& out) {
  Value v;
  if (!primitive(cls, path, name, PrimitiveType::Boolean, v)) return false;
  out = v.asBool();
  return true;
}

bool TypedReader::string(const Object& cls, std::string_view path, std::string_view name, std::string& out, bool* isNull) {
  const Value* v = member(cls, path, name);
  if (!v) return false;
  // Set before the null test so that the flag is also cleared for a real string. A missing member
  // leaves it untouched.
  if (isNull) *isNull = v->isNull();
  if (v->isNull()) {
    out.clear();
    return true;
  }
  const Object* o = graph_.deref(*v);
  if (!o || o->kind != Object::Kind::String)
    return fail(std::string(path) + "." + std::string(name), "expected String, found " + describe(*v));
  out = o->text;
  return true;
}

// nullptr has two meanings: with isNull true the member is null and no error is recorded, with
// isNull false the read failed.
const Object* TypedReader::array(const Object& cls, std::string_view path, std::string_view name, int rank,
                                 const MemberType& element, bool& isNull) {
  isNull = false;
  const Value* v = member(cls, path, name);
  if (!v) return nullptr;
  std::string where = std::string(path) + "." + std::string(name);
  if (v->isNull()) {
    isNull = true;
    return nullptr;
  }
  const Object* o = graph_.deref(*v);
  // Jagged shapes are refused even when the rank fits. For elements that are not primitives the
  // binary type is compared but not the class name, so the elements' classes still have to be
  // checked, for which classValue() serves.
  bool shapeOk = o && o->kind == Object::Kind::Array && o->array.rank() == rank &&
                 o->array.shape != ArrayShape::Jagged && o->array.shape != ArrayShape::JaggedOffset &&
                 o->array.element.binary == element.binary &&
                 (element.binary != BinaryType::Primitive || o->array.element.primitive == element.primitive);
  if (!shapeOk) {
    std::string want = "an array of rank " + std::to_string(rank) + " of " + element.describe();
    fail(where, "expected " + want + ", found " + describe(*v));
    return nullptr;
  }
  return o;
}

// An error part way leaves the elements read so far in `out`, so it must not be used after false.
bool TypedReader::int32Elements(const Object& a, std::string_view path, std::vector<int32_t>& out) {
  out.clear();
  out.reserve(a.elements.size());
  for (const Value& e : a.elements) {
    if (!e.is(PrimitiveType::Int32)) return fail(path, "an element is " + describe(e) + ", not Int32");
    out.push_back(e.asInt32());
  }
  return true;
}

bool TypedReader::boolElements(const Object& a, std::string_view path, std::vector<uint8_t>& out) {
  out.clear();
  out.reserve(a.elements.size());
  for (const Value& e : a.elements) {
    if (!e.is(PrimitiveType::Boolean)) return fail(path, "an element is " + describe(e) + ", not Boolean");
    out.push_back(e.asBool() ? 1 : 0);
  }
  return true;
}

// True with `out` null means a null value, so callers have to test `out` before using it.
bool TypedReader::classValue(const Value& v, std::string_view path, std::string_view className, const Object*& out) {
  out = nullptr;
  if (!ok()) return false;
  if (v.isNull()) return true;
  const Object* o = graph_.deref(v);
  if (!o || o->kind != Object::Kind::Class || !o->cls || o->cls->name != className)
    return fail(path, "expected class " + std::string(className) + ", found " + describe(v));
  out = o;
  return true;
}

}  // namespace heft::nrbf
