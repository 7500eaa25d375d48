#pragma once
// Image: a coloured rectangle, a picture (a PNG sprite by asset path) or a built-in shape.
// `edge` gives a chunky-button look: a darker copy of the shape `edge` units below the face (a
// pressed button drops onto it).

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/shapes.h"

namespace heft {

class Image final : public Graphic {
 public:
  /// Asset path of a PNG picture ("ui/logo.png"); empty for none. Tinted by `color`.
  std::string sprite;
  /// A built-in shape (drawn when there is no sprite).
  Shape shape = Shape::None;
  /// Corner radius of a rounded box, in canvas units.
  float cornerRadius = 28;
  /// Line width of a ring, in canvas units.
  float thickness = 12;
  /// Depth of the darker bottom edge, in canvas units (0 for none).
  float edge = 0;

  Kind kind() const override { return Kind::Image; }
  /// True while a control pressed it (the face is drawn dropped onto its edge).
  bool pressed() const { return pressed_; }

 private:
  friend class Selectable;
  bool pressed_ = false;
};

/// Pixel size of a PNG picture named by asset path (as Image::sprite names it); false if it cannot
/// be read. Reads only the file's header.
bool pictureSize(const std::string& assetPath, int& width, int& height);

/// RawImage: a whole texture (PNG by asset path) with a UV rectangle.
class RawImage final : public Graphic {
 public:
  std::string texture;
  /// Part of the texture shown: x, y, width, height in 0..1.
  Vec4 uvRect{0, 0, 1, 1};
  Kind kind() const override { return Kind::RawImage; }
};

}  // namespace heft
