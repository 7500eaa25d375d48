#pragma once
// Graphic: the base of everything an interface draws (images, raw images, texts). A graphic with
// `raycastTarget` on catches pointers over its rectangle (unless a group above lets them pass).

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace heft {

class Graphic : public Component {
 public:
  /// What the renderer draws for it.
  enum class Kind { Image, RawImage, Text };
  /// Colour (and alpha) the graphic is drawn in.
  Color color{1, 1, 1, 1};
  /// Catches pointers over its rectangle.
  bool raycastTarget = true;

  virtual Kind kind() const = 0;
  /// The colour a control over this graphic multiplies in (normal, pressed or disabled tint).
  const Color& tint() const { return tint_; }

 private:
  friend class Selectable;
  friend class UiRenderer;
  Color tint_{1, 1, 1, 1};
  // The renderer's texture for this graphic's picture, kept so that drawing looks no name up.
  struct TextureCache {
    std::string name;
    uint64_t renderer = 0;
    const void* texture = nullptr;
  };
  TextureCache textureCache_;
};

}  // namespace heft
