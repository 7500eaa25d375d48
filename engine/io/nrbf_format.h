#pragma once
// The enumerations of the .NET Remoting Binary Format (MS-NRBF): record types, member binary types,
// primitive types and array shapes, with the numbers they carry in a stream.

#include <cstdint>
#include <string>
#include <string_view>

namespace heft::nrbf {

/// RecordTypeEnumeration: the first byte of every record.
enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

/// BinaryTypeEnumeration: how a member or array element is typed.
enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

/// PrimitiveTypeEnumeration (4 is unused by the format).
enum class PrimitiveType : uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

/// BinaryArrayTypeEnumeration.
enum class ArrayShape : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

/// True for the primitive types a stream may hold as values (not None, Null or String).
bool isValuePrimitive(PrimitiveType t);
/// Fixed encoded size of a primitive type in bytes; 0 for the variable-length Char and Decimal.
int primitiveSize(PrimitiveType t);
/// The type's name as .NET spells it ("Int32", "Boolean"); "?" for an unknown number.
std::string_view primitiveName(PrimitiveType t);
/// "Class", "PrimitiveArray", ...
std::string_view binaryTypeName(BinaryType t);

/// The declared type of a class member or array element.
struct MemberType {
  BinaryType binary = BinaryType::Object;
  /// For Primitive and PrimitiveArray.
  PrimitiveType primitive = PrimitiveType::None;
  /// For SystemClass and Class: the class's full name ("sword", "System.Boolean[,]").
  std::string className;
  /// For Class: the library's name (the assembly's full name).
  std::string library;

  static MemberType primitiveOf(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static MemberType primitiveArrayOf(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
  static MemberType string() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
  static MemberType object() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
  static MemberType systemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}}; }
  static MemberType classOf(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
  }
  bool operator==(const MemberType&) const = default;
  /// Readable form for error messages ("Primitive Int32", "Class sword[]").
  std::string describe() const;
};

}  // namespace heft::nrbf
