#pragma once
// Registers the tween service's components (TweenSettings) and the Ease field codec.

#include "engine/assets/reflect.h"
#include "engine/tween/easing.h"

namespace heft {

/// Ease fields are written by name ("inOutSine") or by number.
template <>
struct FieldCodec<Ease> {
  static std::string load(Ease& out, const Json& v, FieldLoadContext&);
  static void copy(const Ease& a, Ease& b, const CloneMap&) { b = a; }
};

/// Registers TweenSettings; safe to call more than once.
void registerTweenTypes();

}  // namespace heft
