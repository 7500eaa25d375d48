#pragma once
// Registers the interface components and their fields, and the field codecs of its enums.

#include "engine/assets/reflect.h"
#include "engine/ui/font.h"
#include "engine/ui/shapes.h"

namespace heft {

/// Shapes are written by name ("roundedBox", "star") or by number.
template <>
struct FieldCodec<Shape> {
  static std::string load(Shape& out, const Json& v, FieldLoadContext&);
  static void copy(const Shape& a, Shape& b, const CloneMap&) { b = a; }
};

/// Text alignments are written by name ("center", "topLeft") or by number.
template <>
struct FieldCodec<TextAlign> {
  static std::string load(TextAlign& out, const Json& v, FieldLoadContext&);
  static void copy(const TextAlign& a, TextAlign& b, const CloneMap&) { b = a; }
};

/// Registers RectTransform, Canvas, CanvasGroup, Graphic, Image, RawImage, Text, Selectable,
/// Button, Slider, Scrollbar, ScrollRect, RectMask and EventTrigger (and the tween types); safe to call again.
void registerUiTypes();

}  // namespace heft
