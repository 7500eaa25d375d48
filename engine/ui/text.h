#pragma once
// Text: a string drawn in its rectangle with the engine's fonts (Latin and CJK). Layout is kept
// and redone only when the text, its style or its rectangle's size changes.

#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace heft {

class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }
  /// The UTF-8 content.
  std::string text;
  /// Size in canvas units (titles 72, buttons 44, labels 36, small print 28).
  float fontSize = 36;
  /// Where the lines sit in the rectangle.
  TextAlign alignment = TextAlign::Center;
  /// Breaks lines at the rectangle's width (between words, or between CJK characters).
  bool wrap = true;
  /// Line distance as a multiple of the font's own.
  float lineSpacing = 1;

  Kind kind() const override { return Kind::Text; }
  /// Lays the text out for a rectangle size if anything changed since the last time.
  const TextLayout& layout(FontLibrary& fonts, Vec2 box);
  /// The last layout (empty before the first).
  const TextLayout& lastLayout() const { return layout_; }

 private:
  TextLayout layout_;
  std::string laidText_;
  TextStyle laidStyle_;
  Vec2 laidBox_{-1, -1};
  int laidFaces_ = -1;
};

}  // namespace heft
