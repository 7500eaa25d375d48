#pragma once
// Renderer: the GL side of RenderModule (internal). Draws the shadow map, then each camera: clear,
// opaque meshes in instanced batches, the sky, transparent meshes back to front, sprites and
// particles; and the frame-time overlay.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl/gl.h"
#include "engine/render/render_module.h"

namespace heft {

struct Material;
class Mesh;
struct GpuMesh;

class Renderer {
 public:
  ~Renderer();
  /// Compiles the shaders and makes the fixed GPU objects; nullptr with `error` on failure.
  /// `taps` 1, 2 or 4 shadow comparisons per pixel (0: the quality's).
  static std::unique_ptr<Renderer> create(bool gles, ShadowQuality quality, int taps, std::string& error);

  /// Draws every enabled camera into the back buffer of size w x h, leaving out the `covered`
  /// pixels (a camera wholly covered is not drawn; others have those pixels masked by depth).
  void drawFrame(RenderModule& module, int w, int h, const std::vector<PixelRect>& covered, FrameStats& stats);
  /// Draws a few lines of text at the top left (the stats overlay).
  void drawOverlay(const char* text, int w, int h);
  /// Waits for the GPU to finish.
  void finish() { glFinish(); }
  /// Reads the back buffer (rows from the top).
  void readPixels(int w, int h, FrameImage& out);

 private:
  struct Program {
    GLuint id = 0;
    GLint viewProj = -1, shadowMatrix = -1, cameraPos = -1, lightDir = -1, lightColor = -1, skyColor = -1,
          groundColor = -1, lit = -1, twoSided = -1, shadowStrength = -1, shadowSpread = -1, shadowMap = -1,
          texture = -1, fogColor = -1, fogRange = -1, inverseViewProj = -1, top = -1,
          horizon = -1, additive = -1, screen = -1;
  };
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float emission[4];
  };
  struct Item {
    GpuMesh* gpu = nullptr;
    const Material* material = nullptr;
    uint64_t key = 0;
    Vec3 center{0};
    float radius = 0;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    bool transparent = false;
    bool textured = false;
    /// Unmoved (same matrix and mesh) for a while: drawn into the cached static shadow map.
    bool still = false;
    Instance instance;
    float sortDepth = 0;
  };
  struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
  };
  struct QuadBatch {
    GLuint texture;
    bool additive;
    float depth;
    uint32_t first, count;  // quads
  };
  struct Lighting {
    Vec3 lightDir{0, -1, 0};
    Vec3 lightColor{0};
    Vec3 sky{0}, ground{0}, fogColor{0}, fogDisplay{0}, top{0}, horizon{0};
    float ambient = 0.6f;
    /// Fog as the shaders take it: where it starts and 1 / its length (no fog: a start beyond
    /// any distance).
    Vec2 fogStartScale{1e30f, 0.01f};
    bool shadows = false;
    float shadowStrength = 0;
    float shadowSoftness = 1;
    Mat4 shadowMatrix{1};
  };

  // What the renderer remembers of each mesh renderer between frames (by registry position).
  struct Track {
    const MeshRenderer* owner = nullptr;
    const GpuMesh* gpu = nullptr;
    uint32_t meshVersion = 0;
    float model[16];
    uint32_t stillFrames = 0;
  };
  // Frames a caster must stay put before it joins the cached static shadow map.
  static constexpr uint32_t kStillFrames = 8;

  Renderer() = default;
  bool build(Program& p, const char* vs, const char* fs, const std::string& defines, std::string& error);
  void setSceneUniforms(const Program& p, const Mat4& viewProj, const Vec3& camPos);
  bool makeShadowTarget(GLuint& texture, GLuint& fbo, int size);
  GpuMesh* upload(Mesh& mesh);
  GLuint textureFor(const std::string& name);
  GLuint makeTexture(int w, int h, const uint8_t* rgba, bool repeat);
  /// White, a disc, a soft glow and a ring (renderer_textures.cpp).
  void makeBuiltInTextures();
  /// The sprite and particle quads' buffers (renderer_quads.cpp).
  void setUpQuads();
  /// The stats overlay's buffer (renderer_overlay.cpp).
  void setUpOverlay();
  void collect(RenderModule& m);
  void prepareLighting(RenderModule& m, const class Camera* main, float aspect);
  void drawShadowMap(const Camera* main, FrameStats& stats);
  void drawItems(const std::vector<uint32_t>& order, bool depthOnly, FrameStats& stats);
  void drawCamera(RenderModule& m, const Camera& cam, int w, int h, const std::vector<PixelRect>& covered, FrameStats& stats);
  /// The rows [first, last) of a viewport `rows` high where some view ray points up (above the
  /// horizon); false when none does.
  static bool rowsAboveHorizon(const Mat4& inverseViewProj, int rows, int& first, int& last);
  /// True when one covered rectangle holds the whole viewport.
  static bool coveredWhole(const std::vector<PixelRect>& covered, int x, int y, int w, int h);
  /// Sets the depth of the covered pixels inside the viewport to the near plane: nothing drawn
  /// after passes the depth test there, so nothing is shaded.
  void maskCovered(const std::vector<PixelRect>& covered, int x, int y, int w, int h, FrameStats& stats);
  void drawQuads(RenderModule& m, const Camera& cam, const Mat4& viewProj, const Vec3& camPos, FrameStats& stats);
  void bindInstanceAttributes(size_t firstInstance, bool depthOnly);

  bool gles_ = false;
  std::shared_ptr<int> token_;  // GPU meshes free themselves only while this lives
  // The lit program for each kind of batch: [textured * 2 + shadowed].
  Program lit_[4], depth_, sky_, sprite_, overlay_;
  ShadowQuality quality_ = ShadowQuality::Medium;
  bool cull_ = true, cacheShadows_ = true, skyAboveHorizon_ = true;  // this frame's shortcuts
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint quadVao_ = 0, quadBuffer_ = 0, quadIndexBuffer_ = 0;
  size_t quadCapacity_ = 0;
  GLuint emptyVao_ = 0;
  std::vector<Vertex> unshared_;     // a faceted mesh's corners, one per triangle corner, while uploading
  std::vector<uint32_t> sequence_;  // 0, 1, 2, … : the indices of unshared corners
  GLuint overlayVao_ = 0, overlayBuffer_ = 0;
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  // The casters that did not move, drawn once while the light's view and they stay the same.
  GLuint staticFbo_ = 0, staticTexture_ = 0;
  uint64_t staticKey_ = 0;
  // The map the lit shader reads this frame (the static one alone when nothing moves).
  GLuint shadowSample_ = 0;
  int shadowSize_ = 0;
  GLuint white_ = 0, circle_ = 0, glow_ = 0, ring_ = 0;
  std::unordered_map<std::string, GLuint> textures_;

  Lighting lighting_;
  std::vector<Item> items_;
  std::vector<uint32_t> order_;
  std::vector<uint32_t> dynamicCasters_;
  std::vector<Track> tracks_;
  struct Run {
    uint32_t first, count;
    float depth;
  };
  std::vector<Run> runs_;
  std::vector<uint32_t> sorted_;
  std::vector<uint32_t> transparent_;
  Mat4 lightViewProj_{1};
  std::vector<char> fontScratch_ = std::vector<char>(64 * 1024);
  std::vector<Instance> stream_;
  std::vector<QuadVertex> quads_;
  std::vector<QuadBatch> quadBatches_;
  std::vector<const Camera*> cameraOrder_;
  std::vector<float> overlayVerts_;
};

}  // namespace heft
