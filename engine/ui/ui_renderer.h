#pragma once
// UiRenderer: draws a UiModule's draw list with one small GL batch renderer (GL 3.3 core or
// GLES 3.0; the shaders are written for both). Needs a current GL context for its whole life.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/ui_module.h"

namespace heft {

class UiRenderer {
 public:
  /// `id` must differ between renderers of one module (graphics cache their textures by it).
  explicit UiRenderer(uint64_t id);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws the items over whatever is in the framebuffer, for a window of w x h pixels.
  void draw(const std::vector<UiModule::DrawItem>& items, FontLibrary& fonts, int w, int h);
  /// Keeps an interface that covers the screen more than kLayerCoverage times over in a layer of
  /// its own, redrawn only when its quads change (off: drawn afresh every frame; tests compare).
  bool cacheLayer = true;
  static constexpr double kLayerCoverage = 1.25;
  /// True when the last draw laid the kept layer over the frame.
  bool drewLayer() const { return layerValid_; }

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float lx, ly;                     // position from the quad's centre, in pixels
    float hx, hy, radius, thickness;  // half size, corner radius and ring width, in pixels
    float mode;                       // 0 texture, 1 atlas mask, 2 rounded box, 3 colour alone
  };
  struct Batch {
    unsigned texture;
    int mode;
    Rect clip;
    int first, count;
  };
  struct Texture {
    unsigned id = 0;
    int w = 0, h = 0;
    /// A picture one pixel wide or high (a gradient): its pixels, top to bottom or left to right.
    std::vector<Color> ramp;
    /// The ramp's pixels that are corners of its quads (the others lie on straight runs between).
    std::vector<int> stops;
  };
  const Texture* texture(const std::string& name);
  /// The texture of a graphic's picture, through the graphic's own cache.
  const Texture* textureOf(const Graphic& g, const std::string& name);
  void quad(const glm::mat3& m, Vec2 lo, Vec2 hi, Vec4 uv, const Color& c, unsigned tex, float mode, Vec2 half,
            float radius, float thickness, float scale);
  /// The same with a colour per corner (lo, (hi.x, lo.y), hi, (lo.x, hi.y)).
  void quad(const glm::mat3& m, Vec2 lo, Vec2 hi, Vec4 uv, const Color (&corner)[4], unsigned tex, float mode, Vec2 half,
            float radius, float thickness, float scale);
  /// A gradient picture stretched over lo..hi, tinted by `tint`, as colour-only quads between its
  /// pixel centres: what the texture's filtering would show, without a texture read per pixel.
  void ramp(const glm::mat3& m, Vec2 lo, Vec2 hi, const Texture& t, const Color& tint, float scale);
  Rect clip_;  // clip of the item being turned into quads
  void flushAtlas(FontLibrary& fonts);
  void drawBatches(int& bound);
  bool makeLayer(int w, int h);
  bool sameAsLayer() const;
  void keepAsLayer();
  double coverage_ = 0;  // screen pixels the quads of this draw cover, summed
  // The kept layer and what was drawn into it.
  unsigned layerFbo_ = 0, layerTexture_ = 0;
  int layerW_ = 0, layerH_ = 0;
  uint32_t layerAtlas_ = 0;
  bool layerValid_ = false;
  std::vector<Vertex> layerVertices_;
  std::vector<Batch> layerBatches_;

  uint64_t id_;  // tells caches of an earlier renderer from this one's
  static constexpr int kMaxRamp = 256;  // the longest gradient picture drawn as quads
  static constexpr int kModes = 4;  // picture, atlas mask, rounded shape, colour alone
  unsigned programs_[kModes] = {}, vao_ = 0, vbo_ = 0, white_ = 0, atlas_ = 0;
  int viewports_[kModes] = {-1, -1, -1, -1};
  Vec2 viewport_{0, 0};  // window size of the draw being built
  uint32_t atlasVersion_ = 0;
  size_t vboBytes_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::unordered_map<std::string, Texture> textures_;
};

}  // namespace heft
