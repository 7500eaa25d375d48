/*
 * Turns an object graph into a byte stream, breadth first. The root is queued, and writing one
 * object's values queues the objects they mention for the first time, until the queue runs dry.
 * Objects and libraries draw their ids from one shared counter, so the order of calls that assign
 * ids decides the bytes. Libraries and class layouts already written are remembered so that later
 * records can refer to them by id. A failure anywhere stops the run, and writeGraph() then cuts
 * the output back to its former length.
 */
#include "engine/io/nrbf_writer.h"

#include <deque>
#include <map>
#include <unordered_map>

namespace heft::nrbf {
namespace {

class Writer {
 public:
  Writer(const Graph& graph, std::vector<uint8_t>& out, std::string& error) : g_(graph), out_(out), error_(error) {}

  bool run() {
    const Object* root = g_.root();
    if (!root) return fail("the graph has no root object");
    out_.reserve(out_.size() + 64 * g_.objects().size() + 64);
    // The root draws the first id, 1, before the header is written, because the header has to name
    // it.
    int32_t rootId = assign(root->id);
    lastMet_ = root->id;
    u8(uint8_t(RecordType::SerializedStreamHeader));
    i32(rootId);
    i32(-1);
    i32(1);
    i32(0);
    // A string root refers to nothing else, so its single record is written directly and the queue
    // stays empty.
    if (root->kind == Object::Kind::String) {
      stringRecord(*root, rootId);
    } else {
      queue_.push_back(root);
      while (!queue_.empty()) {
        const Object* o = queue_.front();
        queue_.pop_front();
        if (!object(*o)) return false;
      }
    }
    u8(uint8_t(RecordType::MessageEnd));
    return true;
  }

 private:
  bool fail(std::string m) {
    if (error_.empty()) error_ = std::move(m);
    return false;
  }

  // --- bytes -----------------------------------------------------------------------------------
  void u8(uint8_t v) { out_.push_back(v); }
  template <class T>
  void fixed(T v) {
    // Shifting an unsigned copy gives little-endian bytes whatever the host's byte order; int32 -1
    // becomes FF FF FF FF.
    auto u = std::make_unsigned_t<T>(v);
    for (size_t i = 0; i < sizeof(T); ++i) out_.push_back(uint8_t(u >> (8 * i)));
  }
  void i32(int32_t v) { fixed(v); }
  // The length prefix counts bytes, not characters, in groups of seven bits, lowest first, with
  // the top bit set while more follow. A length of 300 is written as AC 02: the low seven bits 2C
  // with the top bit set, then 300 >> 7 = 2.
  void lps(const std::string& s) {
    uint32_t n = uint32_t(s.size());
    while (n >= 0x80) {
      u8(uint8_t(n | 0x80));
      n >>= 7;
    }
    u8(uint8_t(n));
    out_.insert(out_.end(), s.begin(), s.end());
  }

  // --- ids -------------------------------------------------------------------------------------
  int32_t assign(int32_t graphId) {
    // emplace leaves an existing entry alone, so a repeated call returns the first id and the
    // counter moves for new objects alone. This lets a reference hand out the id before the
    // object's own record is written.
    auto [it, fresh] = ids_.emplace(graphId, next_);
    if (fresh) ++next_;
    return it->second;
  }
  bool assigned(int32_t graphId) const { return ids_.count(graphId) != 0; }
  // Writes the library record the first time the library is needed; returns its id.
  int32_t library(const std::string& name) {
    auto it = libraries_.find(name);
    if (it != libraries_.end()) return it->second;
    int32_t id = next_++;
    libraries_.emplace(name, id);
    u8(uint8_t(RecordType::BinaryLibrary));
    i32(id);
    lps(name);
    return id;
  }
  // The libraries that a type list needs, written before the record that names them.
  void librariesOf(const MemberType& t) {
    // additionalInfo() later looks the id up in libraries_ with at(), which throws if this step
    // was skipped.
    if (t.binary == BinaryType::Class) library(t.library);
  }

  // --- primitives ------------------------------------------------------------------------------
  bool primitive(PrimitiveType t, const Value& v) {
    if (!v.is(t))
      return fail("a " + std::string(primitiveName(t)) + " is expected, the value is " +
                  (v.isNull() ? std::string("null") : v.isReference() ? std::string("a reference") : std::string(primitiveName(v.type))));
    switch (t) {
      case PrimitiveType::Boolean: u8(v.bits ? 1 : 0); return true;
      case PrimitiveType::Byte: case PrimitiveType::SByte: u8(uint8_t(v.bits)); return true;
      case PrimitiveType::Int16: case PrimitiveType::UInt16: fixed(uint16_t(v.bits)); return true;
      case PrimitiveType::Int32: case PrimitiveType::UInt32: case PrimitiveType::Single: fixed(uint32_t(v.bits)); return true;
      case PrimitiveType::Int64: case PrimitiveType::UInt64: case PrimitiveType::Double:
      case PrimitiveType::TimeSpan: case PrimitiveType::DateTime: fixed(uint64_t(v.bits)); return true;
      // A Char takes one to four bytes of UTF-8 depending on its value: U+00E9 gives C3 A9, since
      // E9 >> 6 is 3 and E9 & 3F is 29.
      case PrimitiveType::Char: {
        uint32_t c = uint32_t(v.bits);
        if (c < 0x80) {
          u8(uint8_t(c));
        } else if (c < 0x800) {
          u8(uint8_t(0xC0 | (c >> 6)));
          u8(uint8_t(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
          u8(uint8_t(0xE0 | (c >> 12)));
          u8(uint8_t(0x80 | ((c >> 6) & 0x3F)));
          u8(uint8_t(0x80 | (c & 0x3F)));
        } else {
          u8(uint8_t(0xF0 | (c >> 18)));
          u8(uint8_t(0x80 | ((c >> 12) & 0x3F)));
          u8(uint8_t(0x80 | ((c >> 6) & 0x3F)));
          u8(uint8_t(0x80 | (c & 0x3F)));
        }
        return true;
      }
      case PrimitiveType::Decimal:
        // For a Decimal, bits is an index into the graph's list of decimal texts, not the number
        // itself.
        if (v.bits >= g_.decimals.size()) return fail("a Decimal value without its text");
        lps(g_.decimals[size_t(v.bits)]);
        return true;
      default:
        return fail("cannot write primitive type " + std::to_string(int(t)));
    }
  }

  // --- values ----------------------------------------------------------------------------------
  void nullRun(size_t n) {
    if (n == 1) {
      u8(uint8_t(RecordType::ObjectNull));
    } else if (n < 256) {
      u8(uint8_t(RecordType::ObjectNullMultiple256));
      u8(uint8_t(n));
    } else {
      u8(uint8_t(RecordType::ObjectNullMultiple));
      i32(int32_t(n));
    }
  }
  void stringRecord(const Object& s, int32_t id) {
    u8(uint8_t(RecordType::BinaryObjectString));
    i32(id);
    lps(s.text);
  }
  // A value of a member or element that is not a raw primitive (null handled by the caller).
  bool referenceValue(const MemberType& t, const Value& v) {
    if (v.kind == Value::Kind::Primitive) {
      // A primitive carries its own type tag here, which a slot declared as Object alone may hold.
      if (t.binary != BinaryType::Object) return fail("a boxed primitive in a member typed " + t.describe());
      u8(uint8_t(RecordType::MemberPrimitiveTyped));
      u8(uint8_t(v.type));
      return primitive(v.type, v);
    }
    const Object* o = g_.find(v.ref);
    if (!o) return fail("reference to object " + std::to_string(v.ref) + ", which the graph does not hold");
    // Has to be read before assign() below, which would make the object look already met.
    bool fresh = !assigned(o->id);
    // Mono's writer uses up one id when a value refers back to an object met before, unless it is
    // the object the previous value referred to; doing the same keeps the bytes identical.
    if (!fresh && o->id != lastMet_) ++next_;
    // Worked example: the root has id 1 and its first member refers to a new object, which gets 2.
    // If the next member refers back to the root, id 3 is skipped and the next new object gets 4.
    // Had that member named object 2 again, nothing would be skipped.
    lastMet_ = o->id;
    if (o->kind == Object::Kind::String && fresh) {
      stringRecord(*o, assign(o->id));
      return true;
    }
    // The object's record follows later from the queue; until then the reference points forward to
    // the id assigned here. Queuing on first sight alone gives an object one record and lets
    // cycles end.
    if (fresh) queue_.push_back(o);
    u8(uint8_t(RecordType::MemberReference));
    i32(assign(o->id));
    return true;
  }
  // With sameType the single entry types[0] serves for the whole array; otherwise types and values
  // run in parallel and must be equally long. Nulls are folded for array elements but not for
  // class members, where a null keeps a record of its own.
  bool values(const std::vector<MemberType>& types, bool sameType, const std::vector<Value>& vals, bool foldNulls) {
    for (size_t i = 0; i < vals.size(); ++i) {
      const MemberType& t = sameType ? types[0] : types[i];
      if (t.binary == BinaryType::Primitive) {
        if (!primitive(t.primitive, vals[i])) return false;
      } else if (vals[i].isNull()) {
        size_t n = 1;
        if (foldNulls)
          while (i + n < vals.size() && vals[i + n].isNull()) ++n;
        nullRun(n);
        // The loop adds the last step itself: for three nulls from index 0, i becomes 2 here and
        // the next pass starts at 3.
        i += n - 1;
      } else if (!referenceValue(t, vals[i])) {
        return false;
      }
    }
    return true;
  }

  // --- objects ---------------------------------------------------------------------------------
  void additionalInfo(const MemberType& t) {
    switch (t.binary) {
      case BinaryType::Primitive: case BinaryType::PrimitiveArray: u8(uint8_t(t.primitive)); break;
      case BinaryType::SystemClass: lps(t.className); break;
      case BinaryType::Class:
        lps(t.className);
        i32(libraries_.at(t.library));
        break;
      default: break;
    }
  }

  bool object(const Object& o) {
    int32_t id = assign(o.id);
    switch (o.kind) {
      case Object::Kind::String: stringRecord(o, id); return true;
      case Object::Kind::Class: return classRecord(o, id);
      case Object::Kind::Array: return arrayRecord(o, id);
    }
    return fail("unknown object kind");
  }

  bool classRecord(const Object& o, int32_t id) {
    if (!o.cls) return fail("class object " + std::to_string(o.id) + " without metadata");
    const ClassInfo& c = *o.cls;
    // values() indexes the types by value position, so unequal counts have to be stopped here.
    if (c.memberNames.size() != c.memberTypes.size() || o.members.size() != c.memberTypes.size())
      return fail("class " + c.name + ": member names, types and values differ in number");
    // Metadata is reused only for the very same class layout (usually the same shared ClassInfo).
    int32_t metadataId = 0;
    for (const auto& [info, firstId] : metadata_)
      if (info == &c || *info == c) {
        metadataId = firstId;
        break;
      }
    if (metadataId) {
      u8(uint8_t(RecordType::ClassWithId));
      i32(id);
      i32(metadataId);
    } else {
      // Library records must be out before the class record begins, since a record cannot be
      // opened inside another one. The class's own library comes first, which also fixes the order
      // of the ids.
      int32_t lib = c.isSystemClass() ? 0 : library(c.library);
      for (const MemberType& t : c.memberTypes) librariesOf(t);
      // Later instances name this object's id as the place where their layout is found.
      metadata_.emplace_back(&c, id);
      u8(uint8_t(c.isSystemClass() ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes));
      i32(id);
      lps(c.name);
      i32(int32_t(c.memberNames.size()));
      for (const auto& n : c.memberNames) lps(n);
      for (const MemberType& t : c.memberTypes) u8(uint8_t(t.binary));
      for (const MemberType& t : c.memberTypes) additionalInfo(t);
      if (!c.isSystemClass()) i32(lib);
    }
    return values(c.memberTypes, false, o.members, false);
  }

  bool arrayRecord(const Object& o, int32_t id) {
    const ArrayInfo& a = o.array;
    if (a.lengths.empty()) return fail("array " + std::to_string(o.id) + " without dimensions");
    uint64_t total = 1;
    for (int32_t len : a.lengths) {
      if (len < 0) return fail("array with a negative length");
      total *= uint64_t(len);
    }
    // Lengths 3 and 4 need 12 elements; a zero length needs an empty element list.
    if (total != o.elements.size()) return fail("array " + std::to_string(o.id) + ": lengths and element count differ");
    bool zeroBased = true;
    // Missing lower bounds count as zero.
    for (int32_t lb : a.lowerBounds) zeroBased = zeroBased && lb == 0;
    // The compact records have no room for a shape or lower bounds, so jagged arrays and arrays
    // with a non-zero bound take the general record even at rank 1.
    bool single = a.rank() == 1 && zeroBased && (a.shape == ArrayShape::Single || a.shape == ArrayShape::SingleOffset);
    std::vector<MemberType> one{a.element};
    if (single && a.element.binary == BinaryType::Primitive) {
      u8(uint8_t(RecordType::ArraySinglePrimitive));
      i32(id);
      i32(a.lengths[0]);
      u8(uint8_t(a.element.primitive));
    } else if (single && (a.element.binary == BinaryType::Object || a.element.binary == BinaryType::String)) {
      u8(uint8_t(a.element.binary == BinaryType::Object ? RecordType::ArraySingleObject : RecordType::ArraySingleString));
      i32(id);
      i32(a.lengths[0]);
    } else {
      librariesOf(a.element);
      ArrayShape shape = a.shape;
      // Non-zero bounds are written for the offset shapes alone, so a plain shape is switched to
      // its offset twin or the bounds would be lost.
      if (!zeroBased) {
        if (shape == ArrayShape::Single) shape = ArrayShape::SingleOffset;
        if (shape == ArrayShape::Jagged) shape = ArrayShape::JaggedOffset;
        if (shape == ArrayShape::Rectangular) shape = ArrayShape::RectangularOffset;
      }
      bool offset = shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
                    shape == ArrayShape::RectangularOffset;
      u8(uint8_t(RecordType::BinaryArray));
      i32(id);
      u8(uint8_t(shape));
      i32(a.rank());
      for (int32_t len : a.lengths) i32(len);
      if (offset)
        for (int i = 0; i < a.rank(); ++i) i32(i < int(a.lowerBounds.size()) ? a.lowerBounds[size_t(i)] : 0);
      u8(uint8_t(a.element.binary));
      additionalInfo(a.element);
    }
    return values(one, true, o.elements, true);
  }

  const Graph& g_;
  std::vector<uint8_t>& out_;
  std::string& error_;
  std::unordered_map<int32_t, int32_t> ids_;
  std::map<std::string, int32_t> libraries_;
  std::vector<std::pair<const ClassInfo*, int32_t>> metadata_;  // each layout written, with its first object's id
  std::deque<const Object*> queue_;
  int32_t next_ = 1;
  int32_t lastMet_ = 0;  // graph id of the object the previous reference value named
};

}  // namespace

// Bytes that were in `out` before the call survive a failure; what this call appended is removed.
bool writeGraph(const Graph& graph, std::vector<uint8_t>& out, std::string& error) {
  error.clear();
  size_t start = out.size();
  Writer w(graph, out, error);
  if (w.run()) return true;
  out.resize(start);
  return false;
}

}  // namespace heft::nrbf
