/*
 * Turns UTF-8 text into placed glyphs and keeps rasterised glyphs and icons in one shared atlas.
 * layout decodes the text, finds each character's face through glyphFor, breaks lines and returns
 * pen positions in the box's units, without touching the atlas. glyphSlot and iconSlot fill the
 * atlas on demand through place, keyed by face, pixel size and index. Changing the faces or a
 * face's weight, or running out of room, empties the slots and raises the generation, after which
 * slots must be fetched again.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <filesystem>

#include "engine/core/names.h"
#include "engine/core/log.h"

namespace heft {

namespace {

const char* const kLatinBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Noto Sans CJK SC Bold is face 2 of the collection (JP, KR, SC, TC, HK, then the mono ones).
const char* const kCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc#2";
const char* const kCjkFallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// "file#N" names face N of a font collection; a plain path is face 0.
std::pair<std::string, long> splitFaceIndex(const std::string& spec) {
  const size_t hash = spec.rfind('#');
  if (hash == std::string::npos || hash + 1 == spec.size()) return {spec, 0};
  // A suffix that is not all digits belongs to the file name: "a#b.ttf" stays whole with face 0,
  // while "x.ttc#2" gives "x.ttc" and 2.
  for (size_t i = hash + 1; i < spec.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(spec[i]))) return {spec, 0};
  return {spec.substr(0, hash), std::stol(spec.substr(hash + 1))};
}

// Characters that layout may break a line before or after, with no space needed.
bool isCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// The order must follow TextAlign: the index found here is cast to the enum, and layout splits it
// into a column (index % 3) and a row (index / 3).
const char* const kAlignNames[] = {"topLeft", "top",        "topRight", "left",       "center",
                                   "right",   "bottomLeft", "bottom",   "bottomRight"};

}  // namespace

bool textAlignFromName(std::string_view name, TextAlign& out) {
  const int i = findNameIgnoringCase(kAlignNames, 9, name);
  if (i < 0) return false;
  out = TextAlign(i);
  return true;
}

// The lead byte tells how many continuation bytes follow, each adding six bits: E4 B8 AD gives 4,
// then 0x38 and 0x2D, which makes U+4E2D.
std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) cp = c;
    else if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07;
    else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    size_t consumed = 1;  // a broken sequence is replaced once, with what was valid of it
    for (int k = 1; k <= extra; ++k) {
      if (i + size_t(k) >= s.size()) {
        ok = false;
        break;
      }
      const unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
      ++consumed;
    }
    // Decoding resumes at the byte that broke the sequence, so E4 41 gives U+FFFD and then 'A'.
    // Surrogates and values above 0x10FFFF are replaced after their whole sequence.
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      i += consumed;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

struct FontLibrary::Impl {
  FT_Library lib = nullptr;
  std::vector<FT_Face> faces;
  std::vector<bool> embolden;  // per face: drawn thicker (a regular face standing in for a bold one)
  // Holds misses too, as face -1, so a character no face has is searched for only once.
  std::unordered_map<char32_t, std::pair<int, uint32_t>> charMap;
  std::unordered_map<uint64_t, float> advances;  // (face, glyph) -> advance in em

  // Faces are released before the library they were opened from.
  ~Impl() { clear(); if (lib) FT_Done_FreeType(lib); }
  void clear() {
    for (FT_Face f : faces) FT_Done_Face(f);
    faces.clear();
    embolden.clear();
    charMap.clear();
    advances.clear();
  }
  // Cached in em so that one entry serves every font size: 1024 font units of 2048 per em is 0.5,
  // or 18 units at size 36. A glyph that fails to load is cached with width 0.
  float advance(int face, uint32_t glyph) {
    const uint64_t key = (uint64_t(face) << 32) | glyph;
    if (auto it = advances.find(key); it != advances.end()) return it->second;
    FT_Face f = faces[size_t(face)];
    float em = 0;
    if (FT_Load_Glyph(f, glyph, FT_LOAD_NO_SCALE) == 0) em = float(f->glyph->advance.x) / float(f->units_per_EM);
    advances[key] = em;
    return em;
  }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->lib) != 0) {
    log::error("FreeType could not start: texts will not show");
    // With lib null setFaces refuses, so there are no faces and layout counts every character as
    // missing.
    impl_->lib = nullptr;
    return;
  }
  // Texts are bold: Chinese in Noto Sans CJK SC Bold (fonts-noto-cjk) where it is installed,
  // Droid Sans Fallback behind it for what it lacks. Without the bold CJK face, Droid Sans Fallback
  // is emboldened by FreeType so that Chinese still matches the bold Latin.
  const bool cjkBold = std::filesystem::exists(splitFaceIndex(kCjkBold).first);
  if (cjkBold) {
    setFaces({kLatinBold, kCjkBold, kCjkFallback});
  } else {
    log::warning("no bold CJK face (install fonts-noto-cjk): Chinese is drawn emboldened from Droid Sans Fallback");
    setFaces({kLatinBold, kCjkFallback});
    setEmboldened(1, true);
  }
}

// An unknown face or an unchanged setting returns early and keeps the atlas. The character map and
// advances stay valid, as neither depends on the weight.
void FontLibrary::setEmboldened(int face, bool on) {
  if (face < 0 || size_t(face) >= impl_->embolden.size() || impl_->embolden[size_t(face)] == on) return;
  impl_->embolden[size_t(face)] = on;
  // Glyphs of that face drawn before have the other weight.
  slots_.clear();
  std::fill(atlas_.begin(), atlas_.end(), 0);
  shelfX_ = shelfY_ = 1;
  shelfH_ = 0;
  ++atlasVersion_;
  ++atlasGeneration_;
}

bool FontLibrary::emboldened(int face) const {
  return face >= 0 && size_t(face) < impl_->embolden.size() && impl_->embolden[size_t(face)];
}

FontLibrary::~FontLibrary() = default;

// The old faces are released before the new ones open. A file that fails is skipped and the next
// one takes its index, so face numbers follow what was loaded rather than the list.
bool FontLibrary::setFaces(const std::vector<std::string>& files) {
  if (!impl_->lib) return false;
  impl_->clear();
  bool ok = true;
  for (const std::string& spec : files) {
    FT_Face f = nullptr;
    const auto [file, index] = splitFaceIndex(spec);
    if (FT_New_Face(impl_->lib, file.c_str(), FT_Long(index), &f) != 0) {
      log::error("font '" + spec + "' could not be opened (install fonts-dejavu-core, fonts-noto-cjk and fonts-droid-fallback)");
      ok = false;
      continue;
    }
    impl_->faces.push_back(f);
    impl_->embolden.push_back(false);
  }
  // Glyph indices of the old faces mean nothing now.
  slots_.clear();
  std::fill(atlas_.begin(), atlas_.end(), 0);
  shelfX_ = shelfY_ = 1;
  shelfH_ = 0;
  ++atlasVersion_;
  ++atlasGeneration_;
  return ok;
}

int FontLibrary::faceCount() const { return int(impl_->faces.size()); }

std::pair<int, uint32_t> FontLibrary::glyphFor(char32_t c) {
  if (auto it = impl_->charMap.find(c); it != impl_->charMap.end()) return it->second;
  std::pair<int, uint32_t> found{-1, 0};
  for (size_t i = 0; i < impl_->faces.size(); ++i)
    if (FT_UInt g = FT_Get_Char_Index(impl_->faces[i], FT_ULong(c)); g != 0) {
      found = {int(i), g};
      break;
    }
  impl_->charMap[c] = found;
  return found;
}

// Works in three passes: measure each character, cut the text into lines, then place the lines
// from the top down, with y growing upwards from the box's lower edge.
TextLayout FontLibrary::layout(std::string_view utf8, const TextStyle& style, Vec2 box) {
  TextLayout out;
  if (impl_->faces.empty()) {
    out.missing = int(decodeUtf8(utf8).size());
    return out;
  }
  const std::u32string cps = decodeUtf8(utf8);
  const float size = std::max(0.f, style.fontSize);
  FT_Face primary = impl_->faces[0];
  const float ascent = float(primary->ascender) / float(primary->units_per_EM) * size;
  // FreeType gives the descender as negative below the baseline, hence the sign. Ascender 1600,
  // descender -400 and 2000 units per em at size 40 give ascent 32 and descent 8.
  const float descent = -float(primary->descender) / float(primary->units_per_EM) * size;
  const float lineHeight = (ascent + descent) * style.lineSpacing;

  struct Glyph {
    int face;
    uint32_t index;
    float advance;
  };
  // Runs parallel to cps, so one index serves both. Line breaks and missing characters get face -1
  // and no width.
  std::vector<Glyph> g(cps.size());
  for (size_t i = 0; i < cps.size(); ++i) {
    const char32_t c = cps[i] == '\t' ? U' ' : cps[i];
    if (c == '\n' || c == '\r') {
      g[i] = {-1, 0, 0};
      continue;
    }
    auto [face, index] = glyphFor(c);
    if (face < 0) {
      if (!isSpace(c)) ++out.missing;
      g[i] = {-1, 0, 0};
      continue;
    }
    g[i] = {face, index, impl_->advance(face, index) * size};
  }

  // Break into lines: [start, end) ranges of characters.
  struct Line {
    size_t start, end;
  };
  std::vector<Line> lines;
  auto widthOf = [&](size_t a, size_t b) {
    while (b > a && isSpace(cps[b - 1])) --b;  // trailing spaces take no room
    float w = 0;
    for (size_t i = a; i < b; ++i) w += g[i].advance;
    return w;
  };
  const bool wrap = style.wrap && box.x > 0;
  size_t start = 0, lastBreak = 0;
  float x = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    const char32_t c = cps[i];
    if (c == '\n') {
      lines.push_back({start, i});
      start = lastBreak = i + 1;
      x = 0;
      continue;
    }
    // Allows a break before this character; the end of the loop allows one after it.
    if (isCjk(c)) lastBreak = i;
    // A line keeps at least one character, even in a box narrower than a glyph, and spaces may run
    // past the edge. The small tolerance absorbs rounding in the summed widths.
    if (wrap && i > start && !isSpace(c) && x + g[i].advance > box.x + 1e-3f) {
      // "ab cd" with advances of 10 in a box 40 wide overflows at 'd': the last break is 3, so "ab
      // " ends and 'c' moves down. A word with no break in it is cut at the overflowing character.
      const size_t cutAt = lastBreak > start ? lastBreak : i;
      lines.push_back({start, cutAt});
      start = cutAt;
      while (start < i && isSpace(cps[start])) ++start;
      lastBreak = start;
      x = 0;
      // The characters carried over already take up room on the new line.
      for (size_t k = start; k < i; ++k) x += g[k].advance;
    }
    x += g[i].advance;
    if (isSpace(c) || isCjk(c)) lastBreak = i + 1;
  }
  // Runs for empty text too, so there is at least one line and the size() - 1 below cannot wrap
  // around.
  lines.push_back({start, cps.size()});

  out.lines = int(lines.size());
  // Line spacing applies only between lines: with ascent plus descent 40 and spacing 1.5, three
  // lines take 40 + 2 * 60 = 160.
  const float totalHeight = ascent + descent + lineHeight * float(lines.size() - 1);
  const int col = int(style.align) % 3, row = int(style.align) / 3;
  // top is the upper edge of the first line. Centred, a text 40 high in a box of 100 gets (100 +
  // 40) / 2 = 70, leaving 30 above and below.
  float top = box.y;
  if (row == 1) top = (box.y + totalHeight) * 0.5f;
  else if (row == 2) top = totalHeight;
  for (size_t l = 0; l < lines.size(); ++l) {
    const float w = widthOf(lines[l].start, lines[l].end);
    out.extent.x = std::max(out.extent.x, w);
    float px = 0;
    if (col == 1) px = (box.x - w) * 0.5f;
    else if (col == 2) px = box.x - w;
    const float baseline = top - ascent - lineHeight * float(l);
    for (size_t i = lines[l].start; i < lines[l].end; ++i) {
      if (g[i].face >= 0 && !isSpace(cps[i]))
        out.glyphs.push_back({uint16_t(g[i].face), g[i].index, cps[i], {px, baseline}});
      px += g[i].advance;
    }
  }
  out.extent.y = totalHeight;
  return out;
}

// Packs rectangles left to right on shelves as high as their tallest entry, with a blank pixel
// between neighbours. The returned pointer leads into slots_ and is dead once the atlas is
// cleared.
const AtlasSlot* FontLibrary::place(uint64_t key, int w, int h, const uint8_t* pixels, int pitch, int left, int top,
                                    bool flipRows) {
  // Leaves room for the one-pixel border, so whatever passes is sure to fit a freshly cleared
  // atlas on the second attempt.
  if (w > kAtlasSize - 2 || h > kAtlasSize - 2) return nullptr;
  if (atlas_.empty()) atlas_.assign(size_t(kAtlasSize) * kAtlasSize, 0);  // only once something is drawn
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (shelfX_ + w + 1 > kAtlasSize) {
      shelfY_ += shelfH_ + 1;
      shelfX_ = 1;
      shelfH_ = 0;
    }
    if (shelfY_ + h + 1 <= kAtlasSize) break;
    // Full: start over; whatever is still shown gets rasterised again.
    slots_.clear();
    std::fill(atlas_.begin(), atlas_.end(), 0);
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    ++atlasGeneration_;
  }
  AtlasSlot s{shelfX_, shelfY_, w, h, left, top};
  for (int y = 0; y < h; ++y) {
    // flipRows reads the source from its last row, turning a bottom-up mask into the atlas's
    // top-down order.
    const uint8_t* src = pixels + size_t(flipRows ? h - 1 - y : y) * size_t(pitch);
    std::memcpy(&atlas_[size_t(s.y + y) * kAtlasSize + size_t(s.x)], src, size_t(w));
  }
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  ++atlasVersion_;
  return &(slots_[key] = s);
}

const AtlasSlot* FontLibrary::glyphSlot(int face, uint32_t glyph, int px) {
  if (face < 0 || face >= faceCount() || px <= 0 || px > 1024) return nullptr;
  // Face in the top byte, pixel size from bit 32, glyph index in the low 32 bits. iconSlot uses
  // 0xFF as its face to keep icons apart from glyphs.
  const uint64_t key = (uint64_t(face) << 56) | (uint64_t(px) << 32) | glyph;
  if (auto it = slots_.find(key); it != slots_.end()) return &it->second;
  FT_Face f = impl_->faces[size_t(face)];
  if (FT_Set_Pixel_Sizes(f, 0, FT_UInt(px)) != 0) return nullptr;
  if (emboldened(face)) {
    // Thickened by 1/24 of the size on each side, about the weight of a bold face.
    if (FT_Load_Glyph(f, glyph, FT_LOAD_NO_HINTING) != 0) return nullptr;
    // Must come between loading and rendering, since it changes the outline. Outline units are
    // 1/64 pixel: at 48 pixels the strength is 48 * 64 / 24 = 128, or two pixels.
    if (f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&f->glyph->outline, FT_Pos(px * 64 / 24));
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
  } else if (FT_Load_Glyph(f, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) {
    return nullptr;
  }
  // The bitmap belongs to the face and the next glyph load overwrites it, so place copies it at
  // once.
  const FT_Bitmap& bm = f->glyph->bitmap;
  const int w = int(bm.width), h = int(bm.rows);
  // A glyph without pixels, such as a space, is cached as an empty slot; nullptr is kept for
  // failure.
  if (w == 0 || h == 0) return &(slots_[key] = AtlasSlot{0, 0, 0, 0, 0, 0});
  return place(key, w, h, bm.buffer, bm.pitch, f->glyph->bitmap_left, f->glyph->bitmap_top, false);
}

const AtlasSlot* FontLibrary::iconSlot(Shape shape, int px) {
  if (!isIcon(shape) || px <= 0 || px > 1024) return nullptr;
  const uint64_t key = (uint64_t(0xFF) << 56) | (uint64_t(px) << 32) | uint32_t(shape);
  if (auto it = slots_.find(key); it != slots_.end()) return &it->second;
  const std::vector<uint8_t> mask = rasterizeIcon(shape, px);
  // Left 0 and top px make the icon a square standing on the baseline at the pen.
  return place(key, px, px, mask.data(), px, 0, px, true);
}

}  // namespace heft
