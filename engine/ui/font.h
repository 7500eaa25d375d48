#pragma once
// FontLibrary: FreeType faces in a fallback chain (a Latin face first, then a CJK face; each
// character takes the first face that has it), text layout in canvas units and a glyph atlas of
// rasterised glyphs and icon masks that the renderer uploads.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/shapes.h"

namespace heft {

/// Horizontal and vertical placement of text in its rectangle.
enum class TextAlign : int {
  TopLeft = 0, Top, TopRight,
  Left, Center, Right,
  BottomLeft, Bottom, BottomRight,
};
/// Name as scene files write it ("center", "topLeft"); false if unknown.
bool textAlignFromName(std::string_view name, TextAlign& out);

/// One glyph placed by layout: which face and glyph, and its pen position (baseline) in the
/// text rectangle's units, the rectangle's lower-left corner at (0, 0).
struct PlacedGlyph {
  uint16_t face = 0;
  uint32_t glyph = 0;
  char32_t codepoint = 0;
  Vec2 pen{0, 0};
};

/// The result of laying out a text.
struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  // visible glyphs only (no spaces or line breaks)
  int lines = 0;
  int missing = 0;   // characters no face has (drawn as nothing)
  Vec2 extent{0, 0}; // width of the widest line, height of all lines
};

/// What text layout needs to know.
struct TextStyle {
  float fontSize = 36;
  TextAlign align = TextAlign::Center;
  bool wrap = true;
  float lineSpacing = 1;
};

/// A rectangle in the atlas.
struct AtlasSlot {
  int x = 0, y = 0, w = 0, h = 0;
  int left = 0, top = 0;  // glyph bearing in pixels (left of the pen, top above the baseline)
};

class FontLibrary {
 public:
  /// Default faces: DejaVu Sans Bold, Noto Sans CJK SC Bold, then Droid Sans Fallback (emboldened
  /// in place of the bold CJK face when that one is not installed).
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// Replaces the fallback chain (font file paths, first has priority; "file#N" is face N of a
  /// collection). False if one failed.
  bool setFaces(const std::vector<std::string>& files);
  /// Number of faces loaded.
  int faceCount() const;
  /// True if glyphs of the face are thickened as they are drawn (a stand-in for a bold face).
  bool emboldened(int face) const;
  /// Thickens (or no longer thickens) the glyphs of a face as they are drawn.
  void setEmboldened(int face, bool on);

  /// Lays out UTF-8 text in a box of the given size (height only for vertical alignment).
  TextLayout layout(std::string_view utf8, const TextStyle& style, Vec2 box);
  /// Face and glyph index for a character; face -1 when no face has it.
  std::pair<int, uint32_t> glyphFor(char32_t c);

  // --- atlas (one channel, `atlasSize` square) -----------------------------------------------
  static constexpr int kAtlasSize = 2048;
  /// The atlas slot of a glyph at a pixel size, rasterised on first use; nullptr if it cannot be.
  const AtlasSlot* glyphSlot(int face, uint32_t glyph, int pixelSize);
  /// The atlas slot of an icon mask at a pixel size.
  const AtlasSlot* iconSlot(Shape shape, int pixelSize);
  /// The atlas pixels, rows top-down; empty until the first glyph or icon was rasterised.
  const std::vector<uint8_t>& atlasPixels() const { return atlas_; }
  /// Grows whenever atlas pixels change (the renderer re-uploads).
  uint32_t atlasVersion() const { return atlasVersion_; }
  /// Grows whenever the atlas was cleared (slots handed out before are gone).
  uint32_t atlasGeneration() const { return atlasGeneration_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  const AtlasSlot* place(uint64_t key, int w, int h, const uint8_t* pixels, int pitch, int left, int top, bool flipRows);
  std::vector<uint8_t> atlas_;
  std::unordered_map<uint64_t, AtlasSlot> slots_;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
  uint32_t atlasVersion_ = 1, atlasGeneration_ = 1;
};

/// Decodes UTF-8 (bad bytes become U+FFFD).
std::u32string decodeUtf8(std::string_view s);

}  // namespace heft
