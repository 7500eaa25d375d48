/*
 * Turns the two conditional attribute structs into heft::FieldAttribute metadata through one
 * shared helper, which stores the source field's name and both flags as text.
 */
#include "game/toolkit/effects/conditional_attributes.h"

namespace Tolva::Attributes {
namespace {
// The flags become the strings "true" and "false", and code that looks up a key must use exactly
// the spelling written here.
heft::FieldAttribute make(const char* name, const std::string& field, bool according, bool inversion) {
  return {name,
          {{"ConditionalSourceField", field},
           {"IsAccrodingSourceField", according ? "true" : "false"},
           {"Inversion", inversion ? "true" : "false"}}};
}
}  // namespace

ConditionalEnabledAttribute::operator heft::FieldAttribute() const {
  return make("ConditionalEnabled", ConditionalSourceField, IsAccrodingSourceField, Inversion);
}
ConditionalHideAttribute::operator heft::FieldAttribute() const {
  return make("ConditionalHide", ConditionalSourceField, IsAccrodingSourceField, Inversion);
}
heft::FieldAttribute favoriteAttribute() { return {"Favorite", {}}; }

}  // namespace Tolva::Attributes
