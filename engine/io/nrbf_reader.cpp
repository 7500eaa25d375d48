/*
 * Parses a .NET Remoting Binary Format stream into a Graph in one forward pass. readGraph resets
 * the outputs and runs a Reader, which checks the header and then takes records until MessageEnd.
 * A class or array record leads to classBody or arrayBody, whose slots are filled by values; a
 * slot may itself hold an object record, so parsing recurses through objectRecord. The steps share
 * one cursor, the library and class tables filled by earlier records, and the budget and depth
 * counters. A step returns false on failure, and the first message recorded is the one kept.
 */
#include "engine/io/nrbf_reader.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace heft::nrbf {
namespace {

// Parses a single stream: the cursor, tables and counters are never reset. The graph, error string
// and options are held by reference and must outlive the reader.
class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, Graph& graph, std::string& error, const ReadOptions& options)
      : begin_(bytes.data()), p_(bytes.data()), end_(bytes.data() + bytes.size()), graph_(graph), error_(error),
        options_(options) {}

  bool run() {
    uint8_t type;
    if (!u8(type)) return false;
    if (type != uint8_t(RecordType::SerializedStreamHeader)) return fail("the stream does not start with a header");
    int32_t rootId, headerId, major, minor;
    if (!i32(rootId) || !i32(headerId) || !i32(major) || !i32(minor)) return false;
    if (major != 1 || minor != 0) return fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    for (;;) {
      if (!u8(type)) return false;
      if (type == uint8_t(RecordType::MessageEnd)) break;
      if (!topLevelRecord(RecordType(type))) return false;
    }
    // The root is looked up only now because its record may come anywhere between the header and
    // MessageEnd.
    if (rootId == 0) return fail("the header names no root object");
    if (!graph_.find(rootId)) return fail("the root object " + std::to_string(rootId) + " is missing");
    graph_.setRoot(rootId);
    // References may point forward to objects defined later, so they can be checked only after the
    // last record. Inline objects need no check, since they were added to the graph when they were
    // read.
    for (int32_t id : references_)
      if (!graph_.find(id)) return fail("reference to object " + std::to_string(id) + ", which the stream does not hold");
    return true;
  }

 private:
  // --- bytes -----------------------------------------------------------------------------------
  size_t left() const { return size_t(end_ - p_); }
  size_t offset() const { return size_t(p_ - begin_); }

  // Returns false so that callers can write "return fail(...)". Only the first message is stored,
  // and its offset is where the cursor stood at that moment, which is usually just past the
  // offending bytes.
  bool fail(std::string message) {
    if (error_.empty()) error_ = message + " (at byte " + std::to_string(offset()) + ")";
    return false;
  }
  // Compares sizes instead of forming p_ + n, so a huge n cannot push a pointer beyond the buffer.
  bool need(size_t n) { return n <= left() ? true : fail("the stream ends early"); }
  bool u8(uint8_t& v) {
    if (!need(1)) return false;
    v = *p_++;
    return true;
  }
  template <class T>
  bool fixed(T& v) {
    if (!need(sizeof(T))) return false;
    std::make_unsigned_t<T> u = 0;
    // Assembles the value from little-endian bytes, independent of the host's byte order and of
    // alignment: 2C 01 00 00 gives 0x2C + (1 << 8) = 300. The work is done unsigned and converted
    // to T at the end.
    for (size_t i = 0; i < sizeof(T); ++i) u |= std::make_unsigned_t<T>(p_[i]) << (8 * i);
    p_ += sizeof(T);
    v = T(u);
    return true;
  }
  bool i32(int32_t& v) { return fixed(v); }
  bool count32(int32_t& v, const char* what) {
    if (!i32(v)) return false;
    if (v < 0) return fail(std::string("negative ") + what);
    return true;
  }
  // LengthPrefixedString: the byte length in 7-bit groups (at most 5 bytes), then UTF-8.
  bool lps(std::string& out) {
    uint32_t len = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t b;
      if (!u8(b)) return false;
      // The fifth byte may add only three bits, which caps the length at 2^31 - 1. The mask also
      // covers the continuation bit, so a sixth byte is never read.
      if (shift == 28 && (b & 0xF8)) return fail("string length out of range");
      // Low groups come first: bytes AC 02 give 0x2C | (2 << 7) = 300.
      len |= uint32_t(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    if (!need(len)) return false;
    out.assign(reinterpret_cast<const char*>(p_), len);
    p_ += len;
    return true;
  }

  // --- value budget ----------------------------------------------------------------------------
  bool spend(size_t slots) {
    // spent_ never exceeds maxValues, so the subtraction cannot wrap, whereas adding slots to
    // spent_ first could. The budget covers the whole graph, not one object.
    if (slots > options_.limits.maxValues - spent_) return fail("the graph holds more values than allowed");
    spent_ += slots;
    return true;
  }

  // --- primitives ------------------------------------------------------------------------------
  bool primitive(PrimitiveType t, Value& out) {
    out = Value::primitive(t, 0);
    switch (t) {
      case PrimitiveType::Boolean: {
        uint8_t b;
        if (!u8(b)) return false;
        // Any non-zero byte becomes 1, so two true values compare equal as Value objects.
        out.bits = b != 0;
        return true;
      }
      case PrimitiveType::Byte: {
        uint8_t b;
        if (!u8(b)) return false;
        out.bits = b;
        return true;
      }
      case PrimitiveType::SByte: {
        int8_t b;
        if (!fixed(b)) return false;
        // Widening through int64_t extends the sign: byte FF is -1 and fills all 64 bits with
        // ones.
        out.bits = uint64_t(int64_t(b));
        return true;
      }
      case PrimitiveType::Int16: {
        int16_t v;
        if (!fixed(v)) return false;
        out.bits = uint64_t(int64_t(v));
        return true;
      }
      case PrimitiveType::UInt16: {
        uint16_t v;
        if (!fixed(v)) return false;
        out.bits = v;
        return true;
      }
      case PrimitiveType::Int32: {
        int32_t v;
        if (!fixed(v)) return false;
        out.bits = uint64_t(int64_t(v));
        return true;
      }
      case PrimitiveType::UInt32: case PrimitiveType::Single: {
        uint32_t v;
        if (!fixed(v)) return false;
        // A Single keeps its raw IEEE bits here, zero-extended like a UInt32; Value::asSingle
        // turns them back into a float.
        out.bits = v;
        return true;
      }
      case PrimitiveType::Int64: case PrimitiveType::UInt64: case PrimitiveType::Double:
      case PrimitiveType::TimeSpan: case PrimitiveType::DateTime: {
        uint64_t v;
        if (!fixed(v)) return false;
        out.bits = v;
        return true;
      }
      case PrimitiveType::Char: return utf8Char(out.bits);
      case PrimitiveType::Decimal: {
        std::string text;
        if (!lps(text)) return false;
        // The index is taken before the push, so the first Decimal gets 0 and the text lands at
        // exactly that position.
        out.bits = graph_.decimals.size();
        graph_.decimals.push_back(std::move(text));
        return true;
      }
      // Types read from the stream have passed primitiveTypeByte, so this catches a bad primitive
      // type declared by an entry of knownClasses.
      default:
        return fail("bad primitive type " + std::to_string(int(t)));
    }
  }
  bool utf8Char(uint64_t& cp) {
    uint8_t b0;
    if (!u8(b0)) return false;
    // The leading bits give the number of continuation bytes: 110 means one, 1110 two, 11110
    // three. A stray continuation byte such as 0x80 matches none of them and yields -1.
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
    if (extra < 0) return fail("bad UTF-8 in a Char");
    uint32_t c = extra == 0 ? b0 : extra == 1 ? (b0 & 0x1F) : extra == 2 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int i = 0; i < extra; ++i) {
      uint8_t b;
      if (!u8(b)) return false;
      if ((b & 0xC0) != 0x80) return fail("bad UTF-8 in a Char");
      // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as
      // 0x20AC.
      c = (c << 6) | (b & 0x3F);
    }
    cp = c;
    return true;
  }
  bool primitiveTypeByte(PrimitiveType& t) {
    uint8_t b;
    if (!u8(b)) return false;
    t = PrimitiveType(b);
    // Rejecting None, Null, String and unknown numbers here means later code can read a value of
    // this type directly.
    if (!isValuePrimitive(t)) return fail("bad primitive type " + std::to_string(int(b)));
    return true;
  }

  // --- metadata --------------------------------------------------------------------------------
  bool classInfo(int32_t& id, ClassInfo& info) {
    int32_t count;
    if (!i32(id) || !lps(info.name) || !count32(count, "member count")) return false;
    // Each name takes at least its one-byte length prefix, so a count above the remaining bytes
    // cannot be met. Checking first keeps a tiny stream from forcing a huge resize.
    if (size_t(count) > left()) return fail("member count larger than the stream");
    info.memberNames.resize(size_t(count));
    for (auto& n : info.memberNames)
      if (!lps(n)) return false;
    return true;
  }
  bool libraryName(int32_t id, std::string& out) {
    auto it = libraries_.find(id);
    // A library has to be defined earlier in the stream than any class or member type that names
    // its id.
    if (it == libraries_.end()) return fail("unknown library " + std::to_string(id));
    out = it->second;
    return true;
  }
  // Reads what follows the type byte. String, Object, ObjectArray and StringArray carry nothing
  // more, so they consume no bytes.
  bool additionalInfo(MemberType& t) {
    switch (t.binary) {
      case BinaryType::Primitive: case BinaryType::PrimitiveArray: return primitiveTypeByte(t.primitive);
      case BinaryType::SystemClass: return lps(t.className);
      case BinaryType::Class: {
        int32_t lib;
        return lps(t.className) && i32(lib) && libraryName(lib, t.library);
      }
      default: return true;
    }
  }
  bool binaryTypeByte(BinaryType& t) {
    uint8_t b;
    if (!u8(b)) return false;
    // The range check comes before the cast, so the stored type is always one of the enumerators.
    if (b > uint8_t(BinaryType::PrimitiveArray)) return fail("bad member type " + std::to_string(int(b)));
    t = BinaryType(b);
    return true;
  }
  bool memberTypes(ClassInfo& info) {
    info.memberTypes.resize(info.memberNames.size());
    // Two passes are needed because the stream holds the type bytes of all members first and their
    // additional details afterwards, both in member order.
    for (auto& t : info.memberTypes)
      if (!binaryTypeByte(t.binary)) return false;
    for (auto& t : info.memberTypes)
      if (!additionalInfo(t)) return false;
    return true;
  }
  // Member types of a class written without them, from the known classes.
  bool knownTypes(ClassInfo& info) {
    for (const ClassInfo& k : options_.knownClasses) {
      // The match is by class name alone, and the first known class with that name decides.
      if (k.name != info.name) continue;
      info.memberTypes.resize(info.memberNames.size());
      for (size_t i = 0; i < info.memberNames.size(); ++i) {
        // Types are matched by member name, so the stream may list the members in another order
        // than the known class, or only some of them. An unknown name fails, because without its
        // type the size of the value cannot be told.
        int j = k.memberIndex(info.memberNames[i]);
        if (j < 0) return fail("class " + info.name + " has an unknown member " + info.memberNames[i]);
        info.memberTypes[i] = k.memberTypes[size_t(j)];
      }
      return true;
    }
    return fail("class " + info.name + " is written without member types and is not a known class");
  }

  // --- records ---------------------------------------------------------------------------------
  bool topLevelRecord(RecordType type) {
    switch (type) {
      case RecordType::BinaryLibrary: return library();
      case RecordType::ClassWithId: case RecordType::SystemClassWithMembers: case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes: case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryObjectString: case RecordType::BinaryArray: case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject: case RecordType::ArraySingleString: {
        int32_t id;
        // The id is not needed here, as the object is already stored in the graph under it.
        return objectRecord(type, id);
      }
      case RecordType::MethodCall: case RecordType::MethodReturn:
        return fail("remoting method records are not an object graph");
      default:
        return fail("unexpected record " + std::to_string(int(type)));
    }
  }

  bool library() {
    int32_t id;
    std::string name;
    if (!i32(id) || !lps(name)) return false;
    if (libraries_.count(id)) return fail("library id " + std::to_string(id) + " defined twice");
    libraries_.emplace(id, std::move(name));
    return true;
  }

  bool addObject(Object&& o) {
    if (o.id == 0) return fail("object id 0");
    // Saved for the error message, since o is moved from in the next statement.
    int32_t id = o.id;
    if (!graph_.add(std::move(o))) return fail("object id " + std::to_string(id) + " defined twice");
    return true;
  }

  // Reads a record that defines an object; `id` gets its id.
  bool objectRecord(RecordType type, int32_t& id) {
    // Nested objects recurse on the C++ stack through values and referenceValue, so this limit
    // bounds the stack use. A top-level record counts as depth 1; an object inline in one of its
    // members is at depth 2.
    if (++depth_ > options_.limits.maxDepth) return fail("records nested too deeply");
    bool ok = objectRecordBody(type, id);
    --depth_;
    return ok;
  }

  bool objectRecordBody(RecordType type, int32_t& id) {
    switch (type) {
      case RecordType::BinaryObjectString: {
        Object o;
        o.kind = Object::Kind::String;
        o.record = type;
        if (!i32(o.id) || !lps(o.text)) return false;
        id = o.id;
        return addObject(std::move(o));
      }
      case RecordType::ClassWithId: {
        int32_t metaId;
        if (!i32(id) || !i32(metaId)) return false;
        // The key is the id of the object whose record spelled the class out. Instances written as
        // ClassWithId add no entry of their own.
        auto it = metadata_.find(metaId);
        if (it == metadata_.end()) return fail("class metadata " + std::to_string(metaId) + " is not defined before its use");
        // classBody keeps a reference to this map entry while nested records may add classes. A
        // rehash of an unordered_map leaves references to its elements valid, though it
        // invalidates iterators such as it.
        return classBody(type, id, it->second);
      }
      case RecordType::SystemClassWithMembers: case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes: case RecordType::ClassWithMembersAndTypes: {
        auto info = std::make_shared<ClassInfo>();
        if (!classInfo(id, *info)) return false;
        bool typed = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
        bool system = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
        // The member types stand before the library id in the stream, so this must run before the
        // block below.
        if (typed ? !memberTypes(*info) : !knownTypes(*info)) return false;
        if (!system) {
          int32_t lib;
          if (!i32(lib) || !libraryName(lib, info->library)) return false;
        }
        if (metadata_.count(id)) return fail("object id " + std::to_string(id) + " defined twice");
        // Registered before the members are read, so that an object nested in this first instance
        // can already name the class by this id, as in a linked list whose next node is written
        // inline.
        metadata_.emplace(id, info);
        return classBody(type, id, info);
      }
      case RecordType::ArraySinglePrimitive: case RecordType::ArraySingleObject: case RecordType::ArraySingleString: {
        Object o;
        o.kind = Object::Kind::Array;
        o.record = type;
        int32_t length;
        if (!i32(o.id) || !count32(length, "array length")) return false;
        o.array.shape = ArrayShape::Single;
        o.array.lengths = {length};
        o.array.lowerBounds = {0};
        if (type == RecordType::ArraySinglePrimitive) {
          if (!primitiveTypeByte(o.array.element.primitive)) return false;
          o.array.element.binary = BinaryType::Primitive;
        } else {
          // These two records imply their element type, so there is no type byte to read.
          o.array.element.binary = type == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
        }
        id = o.id;
        return arrayBody(std::move(o), size_t(length));
      }
      case RecordType::BinaryArray: {
        Object o;
        o.kind = Object::Kind::Array;
        o.record = type;
        uint8_t shape;
        int32_t rank;
        if (!i32(o.id) || !u8(shape) || !count32(rank, "array rank")) return false;
        if (shape > uint8_t(ArrayShape::RectangularOffset)) return fail("bad array shape " + std::to_string(int(shape)));
        o.array.shape = ArrayShape(shape);
        // 32 is the largest number of dimensions a .NET array can have. The check also bounds the
        // resize of lengths below.
        if (rank < 1 || rank > 32) return fail("array rank " + std::to_string(rank) + " out of range");
        bool rectangular = o.array.shape == ArrayShape::Rectangular || o.array.shape == ArrayShape::RectangularOffset;
        if (!rectangular && rank != 1) return fail("a single or jagged array of rank " + std::to_string(rank));
        uint64_t total = 1;
        o.array.lengths.resize(size_t(rank));
        for (auto& len : o.array.lengths) {
          if (!count32(len, "array length")) return false;
          total *= uint64_t(len);
          // Checked after every factor: total and len are both below 2^31, so a product stays
          // below 2^62 and cannot wrap. Lengths {3, 4} give 12, and a zero length makes the array
          // empty.
          if (total > uint64_t(std::numeric_limits<int32_t>::max())) return fail("array too large");
        }
        o.array.lowerBounds.assign(size_t(rank), 0);
        bool offset = o.array.shape == ArrayShape::SingleOffset || o.array.shape == ArrayShape::JaggedOffset ||
                      o.array.shape == ArrayShape::RectangularOffset;
        // Lower bounds are present in the stream only for the Offset shapes; for the others the
        // zeros assigned above stand.
        if (offset)
          for (auto& lb : o.array.lowerBounds)
            if (!i32(lb)) return false;
        if (!binaryTypeByte(o.array.element.binary) || !additionalInfo(o.array.element)) return false;
        id = o.id;
        return arrayBody(std::move(o), size_t(total));
      }
      default:
        return fail("record " + std::to_string(int(type)) + " does not define an object");
    }
  }

  bool classBody(RecordType type, int32_t id, const std::shared_ptr<const ClassInfo>& info) {
    Object o;
    o.kind = Object::Kind::Class;
    o.record = type;
    o.id = id;
    o.cls = info;
    // Charged before any member is read, so an object over the budget fails before its storage is
    // reserved.
    if (!spend(info->memberTypes.size())) return false;
    // Every member takes at least one byte unless nulls are run together; reserve no more than fits.
    o.members.reserve(std::min(info->memberTypes.size(), left()));
    if (!values(info->memberTypes, false, o.members, info->memberTypes.size())) return false;
    // The object is added after its members, so objects nested inline come before their parent in
    // Graph::objects().
    return addObject(std::move(o));
  }

  bool arrayBody(Object o, size_t count) {
    const MemberType& t = o.array.element;
    if (!spend(count)) return false;
    if (t.binary == BinaryType::Primitive) {
      // Char and Decimal have no fixed size but take at least one byte each, so 1 is the lower
      // bound. An Int32 array of 10 needs 40 bytes left.
      size_t size = size_t(primitiveSize(t.primitive));
      if (!need(count * (size ? size : 1))) return false;
    }
    // Runs of nulls can fill many elements from a few bytes, so the count may exceed the bytes
    // left; the vector then grows as needed.
    o.elements.reserve(std::min(count, left()));
    // A one-entry list lets arrays share values with classes; sameType makes it use this entry for
    // each element.
    std::vector<MemberType> one{t};
    if (!values(one, true, o.elements, count)) return false;
    return addObject(std::move(o));
  }

  // Reads `count` values into `out`: the i-th typed types[i] (or types[0] for all, in an array).
  bool values(const std::vector<MemberType>& types, bool sameType, std::vector<Value>& out, size_t count) {
    while (out.size() < count) {
      // out.size() doubles as the index of the next slot, so out must start empty and grow in
      // member order.
      const MemberType& t = sameType ? types[0] : types[out.size()];
      // Primitive slots hold the bare value with no record byte in front; any other slot starts
      // with a record type.
      if (t.binary == BinaryType::Primitive) {
        Value v;
        if (!primitive(t.primitive, v)) return false;
        out.push_back(v);
        continue;
      }
      size_t nulls = 0;
      Value v;
      if (!referenceValue(v, nulls)) return false;
      if (nulls == 0) {
        out.push_back(v);
        continue;
      }
      // A run must end within the current object or array. With 5 slots and 2 filled, a run of 3
      // fits and a run of 4 fails.
      if (nulls > count - out.size()) return fail("a run of nulls longer than what is left to fill");
      // A primitive member cannot be null, so no run may cross one. Arrays skip this check because
      // their primitive elements never reach this point.
      if (!sameType)
        for (size_t i = out.size(); i < out.size() + nulls; ++i)
          if (types[i].binary == BinaryType::Primitive) return fail("a run of nulls over a primitive member");
      // The added slots are default-constructed, and a default Value is a null.
      out.resize(out.size() + nulls);
    }
    return true;
  }

  // One value that is not a raw primitive: a record. Sets `nulls` for the null forms.
  bool referenceValue(Value& v, size_t& nulls) {
    // Loops only to step over library records; every other record either yields a value or fails.
    for (;;) {
      uint8_t b;
      if (!u8(b)) return false;
      RecordType type = RecordType(b);
      switch (type) {
        case RecordType::BinaryLibrary:
          if (!library()) return false;
          continue;  // a library record may precede the value that needs it
        case RecordType::ObjectNull:
          nulls = 1;
          return true;
        case RecordType::ObjectNullMultiple256: {
          uint8_t n;
          if (!u8(n)) return false;
          // Zero must be refused, because values takes nulls == 0 to mean that v holds a value.
          if (n == 0) return fail("a run of zero nulls");
          nulls = n;
          return true;
        }
        case RecordType::ObjectNullMultiple: {
          int32_t n;
          if (!count32(n, "null count")) return false;
          if (n == 0) return fail("a run of zero nulls");
          nulls = size_t(n);
          return true;
        }
        case RecordType::MemberReference: {
          int32_t id;
          if (!i32(id)) return false;
          if (id == 0) return fail("reference to object 0");
          // Only noted here, since the target may not have been read yet; run looks up these ids
          // at the end.
          references_.push_back(id);
          v = Value::reference(id);
          return true;
        }
        // A primitive in a slot not declared as one, such as an int in an Object member, carries
        // its own type byte.
        case RecordType::MemberPrimitiveTyped: {
          PrimitiveType t;
          return primitiveTypeByte(t) && primitive(t, v);
        }
        case RecordType::ClassWithId: case RecordType::SystemClassWithMembers: case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes: case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString: case RecordType::BinaryArray: case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject: case RecordType::ArraySingleString: {
          int32_t id;
          if (!objectRecord(type, id)) return false;
          // An inline object is stored in the graph like any other, and the slot keeps just its
          // id.
          v = Value::reference(id);
          return true;
        }
        default:
          return fail("unexpected record " + std::to_string(int(b)) + " where a value belongs");
      }
    }
  }

  const uint8_t* begin_;
  const uint8_t* p_;
  const uint8_t* end_;
  Graph& graph_;
  std::string& error_;
  const ReadOptions& options_;
  std::unordered_map<int32_t, std::string> libraries_;
  // Keyed by the id of the first instance; shared pointers let all instances of a class use one
  // ClassInfo.
  std::unordered_map<int32_t, std::shared_ptr<const ClassInfo>> metadata_;
  std::vector<int32_t> references_;
  size_t spent_ = 0;
  int depth_ = 0;
};

}  // namespace

// On failure out may hold the objects read so far, so use it only when the result is true.
bool readGraph(std::span<const uint8_t> bytes, Graph& out, std::string& error, const ReadOptions& options) {
  out = Graph();
  // A starting guess of one object per 8 bytes, capped at 64: a 100-byte stream reserves 12.
  // Larger graphs simply grow.
  out.reserve(std::min<size_t>(64, bytes.size() / 8));
  // Must precede the run, because fail keeps a message that is already there.
  error.clear();
  Reader reader(bytes, out, error, options);
  bool ok = reader.run();
  if (!ok && error.empty()) error = "unreadable stream";
  return ok;
}

}  // namespace heft::nrbf
