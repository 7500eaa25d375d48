#pragma once
// EnumHelper: names of an enumeration, given by a specialisation of EnumNames<T> (a static array
// `names` in declaration order, values 0..n-1).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tolva::Helpers {

/// Specialise with `static constexpr std::array<std::string_view, N> names{...}`.
template <class T>
struct EnumNames;

template <class T>
struct EnumHelper {
  /// Number of names.
  static int GetEnumLength() { return int(EnumNames<T>::names.size()); }
  /// The value with the name (exact), or nothing.
  static std::optional<T> ConvertToEnumByString(std::string_view s) {
    for (size_t i = 0; i < EnumNames<T>::names.size(); ++i)
      if (EnumNames<T>::names[i] == s) return T(int(i));
    return std::nullopt;
  }
  /// Every name, in declaration order.
  static std::vector<std::string> GetEnumValues() {
    return std::vector<std::string>(EnumNames<T>::names.begin(), EnumNames<T>::names.end());
  }
  /// The name of a value ("" when out of range).
  static std::string Name(T v) {
    const int i = int(v);
    return i >= 0 && i < GetEnumLength() ? std::string(EnumNames<T>::names[size_t(i)]) : std::string();
  }
};

}  // namespace Tolva::Helpers
