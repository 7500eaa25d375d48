/*
 * Reads Ease fields from JSON, as a curve name or an integer index, and registers TweenSettings
 * for reflection. A failed load returns a message and leaves the field unchanged.
 */
#include "engine/tween/register.h"

#include "engine/tween/tween_settings.h"

namespace heft {

std::string FieldCodec<Ease>::load(Ease& out, const Json& v, FieldLoadContext&) {
  if (v.is_string()) {
    if (easeFromName(v.get<std::string>(), out)) return {};
    return "unknown easing curve \"" + v.get<std::string>() + "\" (linear, inSine, outSine, inOutSine, inQuad, "
           "outQuad, inOutQuad, inCubic, outCubic, inOutCubic, outCirc)";
  }
  // Compared at 64 bits before narrowing, so a huge number cannot wrap into a valid curve.
  if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= int64_t(Ease::OutCirc)) {
    out = Ease(v.get<int>());
    return {};
  }
  return detail::kindError("an easing curve name", v);
}

void registerTweenTypes() {
  if (typeInfoOf<TweenSettings>()) return;
  TypeBuilder<TweenSettings>("TweenSettings").field("defaultEase", &TweenSettings::defaultEase);
}

}  // namespace heft
