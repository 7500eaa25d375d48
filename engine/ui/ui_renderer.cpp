/*
 * Turns the draw list into coloured, textured triangles on the CPU, groups them into batches and
 * draws them with one small shader program per kind of quad. draw() chooses quads for each
 * graphic; quad() moves them to pixels, drops those out of sight and extends or opens a batch. The
 * glyph atlas is uploaded only after every glyph and icon has been requested. When the quads cover
 * enough of the screen, the batches go into a kept texture, which is reused until vertices,
 * batches, size or atlas change. GL calls need a current context.
 */
#include "engine/ui/ui_renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "engine/assets/asset_paths.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace heft {

namespace {

// Positions arrive in pixels with y up and become clip coordinates: x 480 in a viewport 1920 wide
// gives 480 / 1920 * 2 - 1 = -0.5. The version line is added by the constructor, since GLSL wants
// it before anything else.
const char* const kVertexBody = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in float aMode;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out float vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  vMode = aMode;
  gl_Position = vec4(aPos / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One program per kind of quad (MODE 0 picture, 1 atlas mask, 2 rounded shape, 3 colour alone):
// the software renderer runs every side of a branch for every pixel, so one shader for all would
// pay for two texture reads and the shape's distance on every pixel of every quad.
const char* const kFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uTex;
uniform sampler2D uAtlas;
out vec4 fragColor;
float roundedBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  vec4 c = vColor;
#if MODE == 0
  c *= texture(uTex, vUv);
#elif MODE == 1
  c.a *= texture(uAtlas, vUv).r;
#elif MODE == 3
  // Plain panels and gradient pictures: the colour is all there is.
#else
  float r = min(vShape.z, min(vShape.x, vShape.y));
  float d = roundedBox(vLocal, vShape.xy, r);
  if (vShape.w > 0.0) d = abs(d + vShape.w * 0.5) - vShape.w * 0.5;
  c.a *= clamp(0.5 - d, 0.0, 1.0);
#endif
  fragColor = c;
}
)";

// A failed compile is logged and the shader still returned; the link check in the constructor then
// reports the program too.
GLuint compile(GLenum kind, const std::string& src) {
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[1024];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log::error(std::string("interface shader: ") + buf);
  }
  return s;
}

Vec2 apply(const glm::mat3& m, Vec2 p) {
  const glm::vec3 r = m * glm::vec3(p, 1.f);
  return {r.x, r.y};
}

// The pixels of a gradient picture worth a quad corner: where the colours run on in a straight
// line (within `slack`), the pixels between two corners are left out. Thin quads would cost the
// software renderer more than the texture reads they save.
std::vector<int> straightStops(const std::vector<Color>& ramp, float slack = 1.5f / 255) {
  // True when v strays from the line between p and q at fraction f. The default slack is one and a
  // half steps of an 8-bit channel.
  auto off = [slack](float v, float p, float q, float f) { return std::abs(v - (p + (q - p) * f)) > slack; };
  auto straight = [&](int i, int j) {
    const Color &p = ramp[size_t(i)], &q = ramp[size_t(j)];
    for (int k = i + 1; k < j; ++k) {
      const float f = float(k - i) / float(j - i);
      const Color& c = ramp[size_t(k)];
      if (off(c.r, p.r, q.r, f) || off(c.g, p.g, q.g, f) || off(c.b, p.b, q.b, f) || off(c.a, p.a, q.a, f)) return false;
    }
    return true;
  };
  std::vector<int> stops;
  const int n = int(ramp.size());
  // From each stop, reaches as far as the colours stay straight, then starts again there. Greys 0,
  // 0.5, 1 give stops 0 and 2. The first and last pixels are always stops.
  for (int i = 0; i < n;) {
    stops.push_back(i);
    int j = i + 1;
    while (j + 1 < n && straight(i, j + 1)) ++j;
    i = j;
  }
  return stops;
}

}  // namespace

UiRenderer::UiRenderer(uint64_t id) : id_(id) {
  const bool desktop = epoxy_is_desktop_gl();
  // GLSL ES has no default float precision in fragment shaders, so that header must set one.
  const std::string header = desktop ? "#version 330 core\n" : "#version 300 es\nprecision mediump float;\n";
  for (int mode = 0; mode < kModes; ++mode) {
    GLuint vs = compile(GL_VERTEX_SHADER, header + kVertexBody);
    GLuint fs = compile(GL_FRAGMENT_SHADER, header + "#define MODE " + std::to_string(mode) + "\n" + kFragmentBody);
    GLuint& program = programs_[mode];
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Shaders attached to a program are only marked for deletion and go away with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) log::error("interface shader program did not link");
    viewports_[mode] = glGetUniformLocation(program, "uViewport");
    glUseProgram(program);
    // Sampler uniforms are set once, while the program is in use: pictures are read from unit 0
    // and the atlas from unit 1, and draw() binds them accordingly.
    glUniform1i(glGetUniformLocation(program, "uTex"), 0);
    glUniform1i(glGetUniformLocation(program, "uAtlas"), 1);
  }

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  // The vertex array records the buffer bound at this moment, so vbo_ must be bound first. Indices
  // match the locations in the vertex shader, and each offset names the first of n consecutive
  // floats.
  auto attr = [&](GLuint index, GLint n, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attr(0, 2, offsetof(Vertex, x));
  attr(1, 2, offsetof(Vertex, u));
  attr(2, 4, offsetof(Vertex, r));
  attr(3, 2, offsetof(Vertex, lx));
  attr(4, 4, offsetof(Vertex, hx));
  attr(5, 1, offsetof(Vertex, mode));
  glBindVertexArray(0);

  // Bound for quads that read no picture. Sharing one texture lets neighbouring glyphs, icons and
  // shapes of the same mode join a batch.
  const uint8_t whitePixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Only reserves storage, one byte per pixel for coverage; flushAtlas fills it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontLibrary::kAtlasSize, FontLibrary::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  vertices_.reserve(4096);
  batches_.reserve(64);
}

UiRenderer::~UiRenderer() {
  // GL objects die with their context; only delete them while one is current.
  if (!SDL_GL_GetCurrentContext()) return;
  for (auto& [name, t] : textures_)
    if (t.id) glDeleteTextures(1, &t.id);
  if (layerTexture_) glDeleteTextures(1, &layerTexture_);
  if (layerFbo_) glDeleteFramebuffers(1, &layerFbo_);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &atlas_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  for (GLuint p : programs_) glDeleteProgram(p);
}

// Reads the image's header without decoding its pixels, and needs no GL context. Returns false if
// the file cannot be read.
bool pictureSize(const std::string& assetPath, int& width, int& height) {
  int n = 0;
  return stbi_info(assets::path(assetPath).c_str(), &width, &height, &n) != 0;
}

// Failures are stored too, with id 0, so a missing picture is read and logged once rather than
// every frame.
const UiRenderer::Texture* UiRenderer::texture(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second.id ? &it->second : nullptr;
  Texture t;
  const std::string file = assets::path(name).string();
  int w = 0, h = 0, n = 0;
  // Keeps row 0 at the picture's top, as the texture coordinates in quad() expect; the setting is
  // global to the library.
  stbi_set_flip_vertically_on_load(0);
  if (uint8_t* pixels = stbi_load(file.c_str(), &w, &h, &n, 4)) {
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Short strips one pixel wide or high also keep their colours here, so ramp() can draw them
    // from corner colours without reading a texture.
    if ((w == 1 || h == 1) && w * h <= kMaxRamp) {
      for (int i = 0; i < w * h; ++i)
        t.ramp.emplace_back(pixels[i * 4] / 255.f, pixels[i * 4 + 1] / 255.f, pixels[i * 4 + 2] / 255.f, pixels[i * 4 + 3] / 255.f);
      t.stops = straightStops(t.ramp);
    }
    stbi_image_free(pixels);
    t.w = w;
    t.h = h;
  } else {
    log::error("interface picture '" + file + "' could not be read: " + stbi_failure_reason());
  }
  auto& slot = textures_[name] = t;
  return slot.id ? &slot : nullptr;
}

// Saves the lookup by name while the graphic keeps its picture. The renderer id is part of the
// check because a texture made by an earlier renderer must not be used; a null result is kept as
// well.
const UiRenderer::Texture* UiRenderer::textureOf(const Graphic& g, const std::string& name) {
  auto& cache = const_cast<Graphic&>(g).textureCache_;
  if (cache.renderer != id_ || cache.name != name) {
    cache.renderer = id_;
    cache.name = name;
    cache.texture = texture(name);
  }
  return static_cast<const Texture*>(cache.texture);
}

void UiRenderer::quad(const glm::mat3& m, Vec2 lo, Vec2 hi, Vec4 uv, const Color& c, unsigned tex, float mode,
                      Vec2 half, float radius, float thickness, float scale) {
  const Color corner[4] = {c, c, c, c};
  quad(m, lo, hi, uv, corner, tex, mode, half, radius, thickness, scale);
}

// Draws a strip as plain quads whose corner colours blend between stops, which gives what linear
// filtering of the texture would show, within the slack.
void UiRenderer::ramp(const glm::mat3& m, Vec2 lo, Vec2 hi, const Texture& t, const Color& tint, float scale) {
  // Stops at the pixel centres; before the first and after the last the colour holds (clamped).
  const bool down = t.w == 1;  // one pixel wide: the rows run from the picture's top (hi.y) down
  const int n = int(t.ramp.size());
  const float from = down ? hi.y : lo.x, to = down ? lo.y : hi.x;
  auto at = [&](float k) { return from + (to - from) * k; };
  auto tinted = [&](int i) {
    // Index -1 and index n fall back to the end pixels, which gives both outer segments one flat
    // colour.
    const Color& p = t.ramp[size_t(std::clamp(i, 0, n - 1))];
    return Color(p.r * tint.r, p.g * tint.g, p.b * tint.b, p.a * tint.a);
  };
  const Vec2 half = (hi - lo) * 0.5f;
  // From the picture's edge to its first kept stop, between kept stops, and on to the far edge.
  for (size_t s = 0; s <= t.stops.size(); ++s) {
    const int i = s == 0 ? -1 : t.stops[s - 1], j = s < t.stops.size() ? t.stops[s] : n;
    // Pixel k has its centre at (k + 0.5) / n. With three pixels and stops 0 and 2, the segments
    // run from 0 to 1/6, 1/6 to 5/6 and 5/6 to 1.
    const float a = i < 0 ? 0.f : (float(i) + 0.5f) / float(n), b = j >= n ? 1.f : (float(j) + 0.5f) / float(n);
    const Color ca = tinted(i), cb = tinted(j);
    if (b <= a) continue;
    if (down) {
      // Corners: lo, (hi.x, lo.y) at the segment's lower end (b), hi, (lo.x, hi.y) at its upper (a).
      const Color corner[4] = {cb, cb, ca, ca};
      quad(m, {lo.x, at(b)}, {hi.x, at(a)}, {0, 0, 1, 1}, corner, white_, 3, half, 0, 0, scale);
    } else {
      const Color corner[4] = {ca, cb, cb, ca};
      quad(m, {at(a), lo.y}, {at(b), hi.y}, {0, 0, 1, 1}, corner, white_, 3, half, 0, 0, scale);
    }
  }
}

// Every quad ends up here. The corners run lo, lower right, hi, upper left, and the colours follow
// the same order. Half size, radius and thickness come in canvas units and are scaled to pixels.
void UiRenderer::quad(const glm::mat3& m, Vec2 lo, Vec2 hi, Vec4 uv, const Color (&corner)[4], unsigned tex, float mode,
                      Vec2 half, float radius, float thickness, float scale) {
  if (corner[0].a <= 0.f && corner[1].a <= 0.f && corner[2].a <= 0.f && corner[3].a <= 0.f) return;
  // A mask that shares no area with those above it has size zero and hides all it holds.
  if (clip_.size.x <= 0 || clip_.size.y <= 0) return;
  const Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  Vec2 screen[4];
  Vec2 smin(1e30f), smax(-1e30f);
  for (int i = 0; i < 4; ++i) {
    screen[i] = apply(m, corners[i]);
    smin = glm::min(smin, screen[i]);
    smax = glm::max(smax, screen[i]);
  }
  // Wholly outside its mask or the window (a scrolled-away card): nothing to draw.
  const Vec2 cmin = glm::max(clip_.min, Vec2(0)), cmax = glm::min(clip_.max(), viewport_);
  if (smax.x <= cmin.x || smax.y <= cmin.y || smin.x >= cmax.x || smin.y >= cmax.y) return;
  // Adds the visible part of the bounding box. Overlaps count again: two stacked 100 x 100 panels
  // add 20000, which is the overdraw that draw() weighs when it decides on a layer.
  const Vec2 shown = glm::min(smax, cmax) - glm::max(smin, cmin);
  coverage_ += double(shown.x) * double(shown.y);
  const int kind = int(mode + 0.5f);
  // Only the last batch can grow. Joining an earlier one would save draw calls but change which
  // quad lies on top.
  if (batches_.empty() || batches_.back().texture != tex || batches_.back().mode != kind ||
      batches_.back().clip.min != clip_.min || batches_.back().clip.size != clip_.size)
    batches_.push_back({tex, kind, clip_, int(vertices_.size()), 0});
  const Vec2 centre = (lo + hi) * 0.5f;
  // uv holds left, top, right, bottom, with v growing downwards, so the lower corners take uv.w.
  const Vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = screen[i];
    // Distances from the centre in pixels: a 100 x 40 box at scale 2 has corners at (±100, ±40).
    // The shader's edge fade is then one pixel wide at any scale.
    const Vec2 l = (corners[i] - centre) * scale;
    const Color& c = corner[i];
    v[i] = {p.x, p.y, uvs[i].x, uvs[i].y, c.r, c.g, c.b, c.a, l.x, l.y, half.x * scale, half.y * scale,
            radius * scale, thickness * scale, mode};
  }
  // Two triangles sharing the diagonal from lo to hi. There is no index buffer, so each quad takes
  // six vertices.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) vertices_.push_back(v[i]);
  batches_.back().count += 6;
}

// Uploads the whole atlas, but only when its version has moved on since the last upload.
void UiRenderer::flushAtlas(FontLibrary& fonts) {
  if (fonts.atlasVersion() == atlasVersion_ || fonts.atlasPixels().empty()) return;
  atlasVersion_ = fonts.atlasVersion();
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Rows of one-byte pixels need not be a multiple of four bytes long, which is GL's default
  // assumption.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontLibrary::kAtlasSize, FontLibrary::kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                  fonts.atlasPixels().data());
  // drawBatches binds its textures to whichever unit is active, so unit 0 is made current again.
  glActiveTexture(GL_TEXTURE0);
}

// bound is the mode whose program is in use, or -1 for none, and is updated for the caller.
// Pictures are bound to the active unit, which must be 0.
void UiRenderer::drawBatches(int& bound) {
  for (const Batch& b : batches_) {
    // Masks clip by scissor; the full-screen default clip needs none.
    if (b.clip.min.x > -1e8f) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(GLint(std::floor(b.clip.min.x)), GLint(std::floor(b.clip.min.y)), GLsizei(std::ceil(b.clip.size.x)),
                GLsizei(std::ceil(b.clip.size.y)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (b.mode != bound) glUseProgram(programs_[bound = b.mode]);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
  }
  glDisable(GL_SCISSOR_TEST);
}

// Makes or resizes the texture the interface is kept in. The same size returns at once with the
// contents intact; a new size discards them and clears layerValid_.
bool UiRenderer::makeLayer(int w, int h) {
  if (layerFbo_ && layerW_ == w && layerH_ == h) return true;
  if (!layerTexture_) glGenTextures(1, &layerTexture_);
  if (!layerFbo_) glGenFramebuffers(1, &layerFbo_);
  glBindTexture(GL_TEXTURE_2D, layerTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The layer is laid over the window pixel for pixel, so filtering could only blur it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  GLint previous = 0;
  // The caller may be drawing into a framebuffer other than 0, so its binding is put back
  // afterwards.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerTexture_, 0);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  layerW_ = w;
  layerH_ = h;
  layerValid_ = false;
  return ok;
}

// Must run before draw() appends the layer's own quad; with those six extra vertices the sizes
// would never match.
bool UiRenderer::sameAsLayer() const {
  const size_t n = vertices_.size() * sizeof(Vertex);
  if (layerVertices_.size() != vertices_.size() || layerBatches_.size() != batches_.size()) return false;
  // Comparing bytes is enough: any change in position, colour, coordinates or shape shows up in
  // the vertices.
  if (std::memcmp(layerVertices_.data(), vertices_.data(), n) != 0) return false;
  for (size_t i = 0; i < batches_.size(); ++i) {
    const Batch &a = batches_[i], &b = layerBatches_[i];
    if (a.texture != b.texture || a.mode != b.mode || a.first != b.first || a.count != b.count || a.clip.min != b.clip.min ||
        a.clip.size != b.clip.size)
      return false;
  }
  return true;
}

void UiRenderer::keepAsLayer() {
  layerVertices_.assign(vertices_.begin(), vertices_.end() - 6);  // without the layer's own quad
  layerBatches_ = batches_;
  // The same vertices can show different glyphs once the atlas has changed, so its version belongs
  // to the comparison.
  layerAtlas_ = atlasVersion_;
  layerValid_ = true;
}

// First gathers all vertices without drawing, then decides between layer and direct drawing,
// uploads, draws, and puts back the depth, cull, blend and scissor switches.
void UiRenderer::draw(const std::vector<UiModule::DrawItem>& items, FontLibrary& fonts, int w, int h) {
  vertices_.clear();
  batches_.clear();
  coverage_ = 0;
  // Set before any quad is made, as quad() drops what lies outside it.
  viewport_ = Vec2(float(w), float(h));
  const float atlas = float(FontLibrary::kAtlasSize);
  for (const UiModule::DrawItem& item : items) {
    // Pixels per canvas unit, taken from the length of the x axis so that rotation does not affect
    // it.
    const float scale = glm::length(Vec2(item.toScreen[0]));
    if (scale <= 0) continue;
    clip_ = item.clip;
    const Rect& r = item.rect;
    const Vec2 lo = r.min, hi = r.max(), half = r.size * 0.5f;
    switch (item.graphic->kind()) {
      case Graphic::Kind::Image: {
        const auto& img = static_cast<const Image&>(*item.graphic);
        // A sprite takes precedence over the shape, which is drawn only when the sprite is unnamed
        // or could not be loaded.
        const Texture* t = img.sprite.empty() ? nullptr : textureOf(img, img.sprite);
        auto face = [&](Vec2 offset, const Color& c) {
          if (t && !t->ramp.empty()) {
            ramp(item.toScreen, lo + offset, hi + offset, *t, c, scale);
          } else if (t) {
            quad(item.toScreen, lo + offset, hi + offset, {0, 0, 1, 1}, c, t->id, 0, half, 0, 0, scale);
          } else if (img.shape == Shape::None) {
            quad(item.toScreen, lo + offset, hi + offset, {0, 0, 1, 1}, c, white_, 3, half, 0, 0, scale);
          } else if (img.shape == Shape::RoundedBox || img.shape == Shape::Circle || img.shape == Shape::Ring) {
            // The shader limits the radius to the smaller half side, so this huge value gives a
            // circle in a square and a capsule in a longer rectangle.
            const float radius = img.shape == Shape::RoundedBox ? img.cornerRadius : 1e6f;
            const float ring = img.shape == Shape::Ring ? img.thickness : 0.f;
            quad(item.toScreen, lo + offset, hi + offset, {0, 0, 1, 1}, c, white_, 2, half, radius, ring, scale);
          } else {
            const float side = std::min(r.size.x, r.size.y);
            // Icons are rasterised at the size they appear: 48 units at scale 1.5 ask for 72
            // pixels. Beyond 512 the mask is stretched instead.
            const int px = glm::clamp(int(std::lround(side * scale)), 4, 512);
            const AtlasSlot* s = fonts.iconSlot(img.shape, px);
            if (!s) return;
            // Icons keep their proportions by filling a centred square: in a 200 x 80 rectangle,
            // the middle 80 x 80.
            const Vec2 c0 = r.center() + offset - Vec2(side * 0.5f), c1 = c0 + Vec2(side);
            const Vec4 uv{s->x / atlas, s->y / atlas, (s->x + s->w) / atlas, (s->y + s->h) / atlas};
            quad(item.toScreen, c0, c1, uv, c, white_, 1, half, 0, 0, scale);
          }
        };
        // The edge is a darker copy shifted down and drawn first, so the face covers all but its
        // lowest strip. A pressed image has none.
        if (img.edge > 0 && !img.pressed())
          face({0, -img.edge}, Color(item.color.r * 0.72f, item.color.g * 0.72f, item.color.b * 0.72f, item.color.a));
        face({0, 0}, item.color);
        break;
      }
      case Graphic::Kind::RawImage: {
        const auto& raw = static_cast<const RawImage&>(*item.graphic);
        if (const Texture* t = raw.texture.empty() ? nullptr : textureOf(raw, raw.texture)) {
          // uvRect counts v from the picture's bottom; the texture's rows start at its top.
          const Vec4 uv{raw.uvRect.x, 1.f - (raw.uvRect.y + raw.uvRect.w), raw.uvRect.x + raw.uvRect.z, 1.f - raw.uvRect.y};
          // For example, uvRect (0, 0.5, 1, 0.5), the picture's upper half, becomes v 0 to 0.5.
          quad(item.toScreen, lo, hi, uv, item.color, t->id, 0, half, 0, 0, scale);
        }
        break;
      }
      case Graphic::Kind::Text: {
        const auto& text = static_cast<const Text&>(*item.graphic);
        // Glyphs are rasterised at their size on screen to stay sharp: font size 36 at scale 1.5
        // gives 54 pixels.
        const int px = glm::clamp(int(std::lround(text.fontSize * scale)), 1, 1024);
        for (const PlacedGlyph& g : text.lastLayout().glyphs) {
          const AtlasSlot* s = fonts.glyphSlot(g.face, g.glyph, px);
          // Glyphs without ink, such as a space, have no bitmap to draw.
          if (!s || s->w == 0) continue;
          const Vec2 topLeft = lo + g.pen + Vec2(float(s->left), float(s->top)) / scale;
          // Slot sizes are in pixels and are divided by the scale because the matrix multiplies it
          // back in: 30 pixels at scale 1.5 are 20 units here and 30 pixels again on screen.
          const Vec2 g0(topLeft.x, topLeft.y - float(s->h) / scale), g1(topLeft.x + float(s->w) / scale, topLeft.y);
          // The atlas keeps rows top-down: v grows downwards.
          const Vec4 uv{s->x / atlas, s->y / atlas, (s->x + s->w) / atlas, (s->y + s->h) / atlas};
          quad(item.toScreen, g0, g1, uv, item.color, white_, 1, half, 0, 0, scale);
        }
        break;
      }
    }
  }
  if (vertices_.empty()) {
    layerValid_ = false;
    return;
  }
  // Has to follow the loop above, where slots are requested and new glyphs and icons may enter the
  // atlas.
  flushAtlas(fonts);

  // Panels over the whole screen draw each pixel several times; the software renderer pays for
  // every one. Then the interface is drawn once into a layer of its own and, while it stays the
  // same (same quads, same glyph atlas), only that layer is laid over each new 3D frame.
  const bool layered = cacheLayer && coverage_ > kLayerCoverage * double(w) * double(h);
  // The layer can be reused only if size, atlas version, vertices and batches all match what it
  // was drawn from.
  const bool unchanged = layered && layerValid_ && layerW_ == w && layerH_ == h && layerAtlas_ == atlasVersion_ &&
                         sameAsLayer();
  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
                  blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that the layer, cleared to transparent, gathers true coverage:
  // white at alpha 0.5 leaves colour 0.5 and alpha 0.5 there.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, w, h);
  // Uniforms belong to a program, so each one needs the viewport size.
  for (int mode = 0; mode < kModes; ++mode) {
    glUseProgram(programs_[mode]);
    glUniform2f(viewports_[mode], float(w), float(h));
  }
  int bound = -1;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (layered) {
    // The layer's own quad goes after the interface's (the buffer holds both).
    const float W = float(w), H = float(h);
    // Here v is 0 at the bottom, because a texture that was drawn into has its first row there,
    // unlike a loaded picture.
    const Vertex corner[4] = {{0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {W, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
                              {W, H, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {0, H, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}};
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corner[i]);
  }
  const size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > vboBytes_) {
    // Doubles the space so that an interface growing a little each frame does not need a new
    // buffer every time: a need of 6000 bytes reserves 12000.
    vboBytes_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboBytes_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glActiveTexture(GL_TEXTURE0);
  if (layered && !unchanged) {
    // When this fails, layerValid_ is false and the batches are drawn straight to the target
    // below.
    if (!makeLayer(w, h)) {
      log::error("interface layer framebuffer is incomplete");
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
      // Pixels no quad touches stay fully transparent and let the 3D frame show through.
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      drawBatches(bound);
      keepAsLayer();
      glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    }
  }
  if (layered && layerValid_) {
    // The layer holds colour already multiplied by its coverage.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The picture program with white corners passes the layer's pixels on unchanged.
    glUseProgram(programs_[0]);
    glBindTexture(GL_TEXTURE_2D, layerTexture_);
    // The layer's quad is the last six vertices and belongs to no batch.
    glDrawArrays(GL_TRIANGLES, GLint(vertices_.size() - 6), 6);
  } else {
    // The layer is not kept up to date while drawing directly, so it must be redrawn before its
    // next use.
    layerValid_ = false;
    drawBatches(bound);
  }
  glBindVertexArray(0);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  else glDisable(GL_SCISSOR_TEST);
}

}  // namespace heft
