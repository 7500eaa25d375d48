#pragma once
// Editor-only field attributes, kept as field metadata of the component registry (shown by
// `heft --describe TYPE`): a field enabled, or hidden, according to another field.

#include <string>

#include "engine/core/type_info.h"

namespace Tolva::Attributes {

/// The field is editable only when `ConditionalSourceField` is on (or off, with Inversion).
struct ConditionalEnabledAttribute {
  explicit ConditionalEnabledAttribute(std::string field, bool isAccrodingSourceField = true, bool inversion = false)
      : ConditionalSourceField(std::move(field)), IsAccrodingSourceField(isAccrodingSourceField), Inversion(inversion) {}
  /// As registry metadata.
  operator heft::FieldAttribute() const;
  std::string ConditionalSourceField;
  bool IsAccrodingSourceField = true;
  bool Inversion = false;
};

/// The field is shown only when `ConditionalSourceField` is on (or off, with Inversion).
struct ConditionalHideAttribute {
  explicit ConditionalHideAttribute(std::string field, bool isAccrodingSourceField = true, bool inversion = false)
      : ConditionalSourceField(std::move(field)), IsAccrodingSourceField(isAccrodingSourceField), Inversion(inversion) {}
  operator heft::FieldAttribute() const;
  std::string ConditionalSourceField;
  bool IsAccrodingSourceField = true;
  bool Inversion = false;
};

/// The field is a list of editor favourites.
heft::FieldAttribute favoriteAttribute();

}  // namespace Tolva::Attributes
