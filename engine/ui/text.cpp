/*
 * Keeps one laid-out result and reuses it while text, style, box and the number of font faces all
 * match.
 */
#include "engine/ui/text.h"

namespace heft {

const TextLayout& Text::layout(FontLibrary& fonts, Vec2 box) {
  const TextStyle style{fontSize, alignment, wrap, lineSpacing};
  const bool same = laidText_ == text && laidBox_ == box && laidStyle_.fontSize == style.fontSize &&
                    laidStyle_.align == style.align && laidStyle_.wrap == style.wrap &&
                    laidStyle_.lineSpacing == style.lineSpacing && laidFaces_ == fonts.faceCount();
  if (!same) {
    layout_ = fonts.layout(text, style, box);
    laidText_ = text;
    laidStyle_ = style;
    laidBox_ = box;
    // Read after the layout, so a face opened during that call does not force another one.
    laidFaces_ = fonts.faceCount();
  }
  return layout_;
}

}  // namespace heft
