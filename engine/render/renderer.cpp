// The frame itself: shader programs and mesh uploads, collecting what each camera draws, lighting,
// the opaque and transparent passes and the frame's order. These share the renderer's per-frame
// state (draw lists, instance buffer, uniforms), so they stay together in one file of about 600
// lines; the shadow pass, sprite and particle quads, the overlay and the texture cache are in
// renderer_shadows.cpp, renderer_quads.cpp, renderer_overlay.cpp and renderer_textures.cpp.
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/gl/gpu_mesh.h"
#include "engine/render/gl/shaders.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace heft {

namespace {

// Squares each channel, a gamma of 2, to bring a display colour into the linear space the lighting
// works in: 0.5 becomes 0.25, while 0 and 1 stay put. Alpha is dropped.
Vec3 toLinear(const Color& c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }
// Keeps the channel values as they are, for colours used directly on screen, such as the horizon
// that drawCamera clears to.
Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Rotation whose +z is `dir` (x right, y up, z forward).
glm::mat3 lookRotation(Vec3 dir) {
  // `dir` must not be zero, since normalizing it would give NaNs that spread into every matrix
  // built from the result.
  Vec3 z = glm::normalize(dir);
  // Near the vertical the cross product with y shrinks towards zero, so z becomes the helper axis.
  // A light pointing straight down, (0, -1, 0), takes this branch and gets x = (1, 0, 0) and y =
  // (0, 0, 1).
  Vec3 up = std::fabs(z.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Vec3 x = glm::normalize(glm::cross(up, z));
  Vec3 y = glm::cross(z, x);
  return glm::mat3(x, y, z);
}

// Serves shaders and programs alike; `program` picks which pair of GL calls is made. The string
// gets at least one byte, so an empty log still has a buffer to point at.
std::string readLog(GLuint obj, bool program) {
  GLint len = 0;
  program ? glGetProgramiv(obj, GL_INFO_LOG_LENGTH, &len) : glGetShaderiv(obj, GL_INFO_LOG_LENGTH, &len);
  std::string s(size_t(std::max(len, 1)), '\0');
  program ? glGetProgramInfoLog(obj, len, nullptr, s.data()) : glGetShaderInfoLog(obj, len, nullptr, s.data());
  return s;
}

}  // namespace

Renderer::~Renderer() {
  // The token goes first: each GpuMesh keeps only a weak reference to it, so from here on they all
  // count as expired and a later renderer's upload makes new GL objects for them.
  token_.reset();
  for (Program* p : {&lit_[0], &lit_[1], &lit_[2], &lit_[3], &depth_, &sky_, &sprite_, &overlay_})
    if (p->id) glDeleteProgram(p->id);
  // GL ignores zero names in these calls, so a renderer that create gave up on before making its
  // buffers can be destroyed the same way. The GL context must still be current.
  GLuint buffers[] = {instanceBuffer_, quadBuffer_, quadIndexBuffer_, overlayBuffer_};
  glDeleteBuffers(4, buffers);
  GLuint vaos[] = {quadVao_, emptyVao_, overlayVao_};
  glDeleteVertexArrays(3, vaos);
  for (GLuint fbo : {shadowFbo_, staticFbo_})
    if (fbo) glDeleteFramebuffers(1, &fbo);
  for (GLuint tex : {shadowTexture_, staticTexture_})
    if (tex) glDeleteTextures(1, &tex);
  GLuint tex[] = {white_, circle_, glow_, ring_};
  glDeleteTextures(4, tex);
  // Several names may map to the white texture, which was already deleted with the built-in ones,
  // so those entries are passed over.
  for (auto& [name, id] : textures_)
    if (id != white_) glDeleteTextures(1, &id);
}

// Compiles both stages behind one common header, links them and stores the uniform locations in
// `p`. On failure it fills `error` and returns false, and create then drops the whole renderer.
bool Renderer::build(Program& p, const char* vs, const char* fs, const std::string& defines, std::string& error) {
  const std::string headerText =
      std::string(gles_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                        : "#version 330 core\n") +
      defines;
  const char* header = headerText.c_str();
  auto compile = [&](GLenum type, const char* src) -> GLuint {
    GLuint s = glCreateShader(type);
    // GLSL wants #version ahead of everything else, so the header and the defines form the first
    // string and the shader's own source the second; GL joins them in that order.
    const char* parts[2] = {header, src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      error = "shader does not compile: " + readLog(s, false);
      glDeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint v = compile(GL_VERTEX_SHADER, vs);
  if (!v) return false;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  // The shaders are still attached, so GL only marks them now and frees them together with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  // The failed program's id stays in `p`, which is how the destructor finds it and deletes it.
  if (!ok) {
    error = "shader program does not link: " + readLog(p.id, true);
    return false;
  }
  // Uniform locations are looked up once here, never while drawing.
  auto at = [&](const char* n) { return glGetUniformLocation(p.id, n); };
  // A name that a program lacks, or that its compiler dropped, gives -1, and GL ignores uniform
  // calls on -1. That lets all programs share one struct and setSceneUniforms set everything
  // without asking which variant it has.
  p.viewProj = at("uViewProj");
  p.shadowMatrix = at("uShadowMatrix");
  p.cameraPos = at("uCameraPos");
  p.lightDir = at("uLightDir");
  p.lightColor = at("uLightColor");
  p.skyColor = at("uSkyColor");
  p.groundColor = at("uGroundColor");
  p.lit = at("uLit");
  p.twoSided = at("uTwoSided");
  p.shadowStrength = at("uShadowStrength");
  p.shadowSpread = at("uShadowSpread");
  p.shadowMap = at("uShadowMap");
  p.texture = at("uTexture");
  p.fogColor = at("uFogColor");
  p.fogRange = at("uFogRange");
  p.inverseViewProj = at("uInverseViewProj");
  p.top = at("uTop");
  p.horizon = at("uHorizon");
  p.additive = at("uAdditive");
  p.screen = at("uScreen");
  return true;
}

// Needs a current GL context. Each early return destroys `r`, and its destructor releases whatever
// was made up to that point.
std::unique_ptr<Renderer> Renderer::create(bool gles, ShadowQuality quality, int taps, std::string& error) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->gles_ = gles;
  r->quality_ = quality;
  // The value means nothing; only the lifetime of this shared pointer counts, as the mark of which
  // renderer a GpuMesh belongs to.
  r->token_ = std::make_shared<int>(0);
  using namespace shaders;
  // One bilinear comparison (four depth samples filtered) unless High: on the software renderer
  // each comparison is a good share of a lit pixel's cost.
  if (taps != 1 && taps != 2 && taps != 4) taps = quality == ShadowQuality::High ? 4 : 1;
  const std::string lit = "#define SHADOW_TAPS " + std::to_string(taps) + "\n";
  // The index packs the two switches as textured * 2 + shadowed: v = 2 builds TEXTURED 1 and
  // SHADOWED 0. drawItems picks its program with the same formula, so the two must change
  // together.
  for (int v = 0; v < 4; ++v) {
    const std::string defines = lit + "#define TEXTURED " + std::to_string(v / 2) + "\n#define SHADOWED " + std::to_string(v % 2) + "\n";
    if (!r->build(r->lit_[v], kLitVertex, kLitFragment, defines, error)) return nullptr;
  }
  if (!r->build(r->depth_, kDepthVertex, kDepthFragment, "", error) || !r->build(r->sky_, kSkyVertex, kSkyFragment, "", error) ||
      !r->build(r->sprite_, kSpriteVertex, kSpriteFragment, "", error) ||
      !r->build(r->overlay_, kOverlayVertex, kOverlayFragment, "", error))
    return nullptr;

  glGenBuffers(1, &r->instanceBuffer_);
  // A core profile needs some vertex array bound to draw at all, even for the sky, whose triangle
  // reads no vertex buffer.
  glGenVertexArrays(1, &r->emptyVao_);

  r->setUpQuads();
  r->setUpOverlay();
  r->makeBuiltInTextures();

  // GL holds errors until they are asked for, so this one check catches a failure in any setup
  // call above. An error left pending from before create would be reported here as well.
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    error = "GL error " + std::to_string(err) + " while setting up the renderer";
    return nullptr;
  }
  return r;
}

// Returns the mesh's GPU copy, filling it only when the mesh's version has changed. The mesh owns
// the GpuMesh, and a refill keeps the same object, so pointers to it stay good across edits of the
// mesh.
GpuMesh* Renderer::upload(Mesh& mesh) {
  GpuMesh* g = mesh.gpu();
  if (g && g->version == mesh.version() && !g->device.expired()) return g;
  // No copy yet, or one made under a renderer that is gone: its GL names mean nothing now, so a
  // new set replaces it. A mere version change skips this block and reuses the buffers and the
  // attribute layout.
  if (!g || g->device.expired()) {
    auto fresh = std::make_unique<GpuMesh>();
    fresh->device = token_;
    glGenVertexArrays(1, &fresh->vao);
    glGenBuffers(1, &fresh->vbo);
    glGenBuffers(1, &fresh->ibo);
    g = fresh.get();
    mesh.setGpu(std::move(fresh));
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    // The index buffer binding is stored in the vertex array, so it has to be made while that is
    // bound; drawing later needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
    glEnableVertexAttribArray(shaders::kPosition);
    glEnableVertexAttribArray(shaders::kNormal);
    glEnableVertexAttribArray(shaders::kUV);
    glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
    glVertexAttribPointer(shaders::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
    glVertexAttribPointer(shaders::kUV, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
    // These locations must be consecutive, from the model matrix to the emission. A divisor of 1
    // makes them advance once per instance; their pointers are set for each batch by
    // bindInstanceAttributes.
    for (unsigned a = shaders::kModel0; a <= shaders::kEmission; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glBindVertexArray(g->vao);
  // Unlike the index buffer, the array buffer binding is not part of the vertex array, so it is
  // made again for the refill path.
  glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
  if (mesh.faceted) {
    // Light is worked out per vertex: each triangle gets corners of its own carrying its plane's
    // normal, so the face is lit flat; the indices become 0, 1, 2, … over those corners.
    unshared_.clear();
    // Leftover indices that do not complete a triangle are ignored: 7 indices give two triangles
    // and 6 corners.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const Vertex &a = mesh.vertices[mesh.indices[t]], &b = mesh.vertices[mesh.indices[t + 1]], &c = mesh.vertices[mesh.indices[t + 2]];
      const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
      const float len = glm::length(n);
      // A triangle with practically no area has no usable plane normal, and dividing by its length
      // would give NaNs or huge values, so it takes the first corner's own normal.
      const Vec3 face = len > 1e-12f ? n / len : a.normal;
      for (const Vertex* v : {&a, &b, &c}) unshared_.push_back({v->position, face, v->uv});
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(unshared_.size() * sizeof(Vertex)), unshared_.data(), GL_STATIC_DRAW);
    // The list only grows, so one large faceted mesh does not cause repeated allocations; just the
    // first unshared_.size() entries are uploaded.
    sequence_.resize(std::max(sequence_.size(), unshared_.size()));
    for (uint32_t i = 0; i < uint32_t(unshared_.size()); ++i) sequence_[i] = i;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(unshared_.size() * sizeof(uint32_t)), sequence_.data(), GL_STATIC_DRAW);
    g->indexCount = GLsizei(unshared_.size());
  } else {
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(), GL_STATIC_DRAW);
    g->indexCount = GLsizei(mesh.indices.size());
  }
  g->version = mesh.version();
  // Unbinding keeps a later index buffer binding from being recorded in this mesh's vertex array.
  glBindVertexArray(0);
  return g;
}

// Points the per-instance attributes at the batch starting at instance `first`, since the draw
// call used here has no first-instance argument. An Instance is 33 floats, 132 bytes, so first =
// 10 starts at byte 1320. The mesh's vertex array must already be bound, as that is where the
// pointers are stored.
void Renderer::bindInstanceAttributes(size_t first, bool depthOnly) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const GLsizei stride = sizeof(Instance);
  const size_t base = first * sizeof(Instance);
  for (unsigned c = 0; c < 4; ++c)
    glVertexAttribPointer(shaders::kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride, (void*)(base + offsetof(Instance, model) + c * 16));
  // The depth pass reads only the model matrix; the other attributes keep whatever pointers they
  // had.
  if (depthOnly) return;
  for (unsigned c = 0; c < 3; ++c)
    glVertexAttribPointer(shaders::kNormalMatrix0 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          (void*)(base + offsetof(Instance, normal) + c * 12));
  glVertexAttribPointer(shaders::kColor, 4, GL_FLOAT, GL_FALSE, stride, (void*)(base + offsetof(Instance, color)));
  glVertexAttribPointer(shaders::kEmission, 4, GL_FLOAT, GL_FALSE, stride, (void*)(base + offsetof(Instance, emission)));
}

// Rebuilds items_ once per frame for all cameras and the shadow map: uploads changed meshes and
// works out matrices, bounds and batch keys. Items hold raw pointers to meshes and materials, so
// they are good for this frame only.
void Renderer::collect(RenderModule& m) {
  items_.clear();
  const auto& renderers = m.meshRenderers.items();
  if (tracks_.size() < renderers.size()) tracks_.resize(renderers.size());
  // Objects destroyed this frame leave at its end; they are not drawn in it any more.
  for (size_t index = 0; index < renderers.size(); ++index) {
    MeshRenderer* r = renderers[index];
    if (r->isDestroyed()) continue;
    Mesh* mesh = r->meshData().get();
    const Material* mat = r->sharedMaterial().get();
    // Nothing to draw without a mesh, a material or indices. The slot's track is left as it was.
    if (!mesh || !mat || mesh->indices.empty()) continue;
    Item it;
    it.gpu = upload(*mesh);
    it.material = mat;
    const Mat4 model = r->transform()->localToWorldMatrix();
    // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of (2, 1, 1)
    // multiplies the normal's x by 0.5 rather than 2.
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
    std::memcpy(it.instance.model, glm::value_ptr(model), sizeof it.instance.model);
    // Still: the same renderer in this slot, with the same mesh and matrix, for a few frames.
    Track& track = tracks_[index];
    // The matrix is compared bit for bit, so the slightest change restarts the count. The stored
    // owner is only compared, never followed; if the registry shifts and another renderer lands in
    // this slot, the mismatch starts it afresh.
    if (track.owner == r && track.gpu == it.gpu && track.meshVersion == mesh->version() &&
        std::memcmp(track.model, it.instance.model, sizeof track.model) == 0) {
      track.stillFrames = std::min(track.stillFrames + 1, kStillFrames);
    } else {
      track.owner = r;
      track.gpu = it.gpu;
      track.meshVersion = mesh->version();
      std::memcpy(track.model, it.instance.model, sizeof track.model);
      track.stillFrames = 0;
    }
    // The frame that records a new matrix counts as 0, so an item becomes still on the eighth
    // unchanged frame after it.
    it.still = track.stillFrames >= kStillFrames;
    std::memcpy(it.instance.normal, glm::value_ptr(normal), sizeof it.instance.normal);
    const Color& c = mat->color;
    // An opaque material's alpha is ignored and sent as 1.
    const float col[4] = {c.r, c.g, c.b, mat->transparent ? c.a : 1.f};
    std::memcpy(it.instance.color, col, sizeof col);
    const float em[4] = {mat->emission.r, mat->emission.g, mat->emission.b, 0.f};
    std::memcpy(it.instance.emission, em, sizeof em);
    const Bounds& b = mesh->bounds();
    it.center = Vec3(model * Vec4(b.center(), 1));
    // The model matrix's columns are its scaled axes, so the longest gives the largest scale. With
    // a scale of (1, 3, 2) and a half-diagonal of 1 the radius is 3, which holds the mesh however
    // it is turned, as long as the matrix has no shear.
    float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    it.radius = glm::length(b.extents()) * scale;
    it.layer = r->gameObject()->layer();
    it.castShadows = r->castShadows;
    it.receiveShadows = r->receiveShadows;
    it.transparent = mat->transparent;
    it.textured = !mat->texture.empty();
    // Batches share mesh, texture and switches; the key orders them so equal ones are adjacent.
    GLuint tex = mat->texture.empty() ? 0 : textureFor(mat->texture);
    // The three switches fill bits 0 to 2 and the texture starts at bit 3: texture 5, lit and
    // receiving shadows, gives 40 ^ 5 = 45 in the low bits. The shift cuts off the pointer's top
    // bits and a large texture id can reach into the rest, so equal keys alone do not prove the
    // same mesh; the batching code compares `gpu` too. With that equal, equal keys do mean the
    // same texture and switches.
    uint64_t flags = (mat->lit ? 1u : 0u) | (mat->doubleSided ? 2u : 0u) | (r->receiveShadows ? 4u : 0u);
    it.key = (uint64_t(reinterpret_cast<uintptr_t>(it.gpu)) << 16) ^ (uint64_t(tex) << 3) ^ flags;
    items_.push_back(it);
  }
}

// Fills lighting_ for the whole frame: first sky, ambient and fog, then the light, then the shadow
// projection. Each early return leaves the parts already set usable, with shadows off.
void Renderer::prepareLighting(RenderModule& m, const Camera* main, float aspect) {
  Lighting& L = lighting_;
  // With several environments the last one registered wins; with none the defaults stand in.
  const Environment* env = m.environments.empty() ? nullptr : m.environments.back();
  const Color top = env ? env->skyTop : EnvironmentDefaults::kSkyTop;
  const Color horizon = env ? env->skyHorizon : EnvironmentDefaults::kSkyHorizon;
  const Color ground = env ? env->ground : EnvironmentDefaults::kGround;
  const float ambient = env ? env->ambientIntensity : EnvironmentDefaults::kAmbient;
  L.top = rgb(top);
  L.horizon = rgb(horizon);
  // Ambient light from above takes the colour halfway between horizon and top, mixed as display
  // colours and only then made linear.
  L.sky = toLinear(lerp(horizon, top, 0.5f)) * ambient;
  L.ground = toLinear(ground) * ambient;
  const bool fogOn = env ? env->fog : EnvironmentDefaults::kFog;
  const Color fog = env ? env->fogColor : EnvironmentDefaults::kSkyHorizon;
  L.fogColor = toLinear(fog);
  L.fogDisplay = rgb(fog);
  const Vec2 fogRange = env ? Vec2(env->fogStart, env->fogEnd) : Vec2(EnvironmentDefaults::kFogStart, EnvironmentDefaults::kFogEnd);
  // Without fog the start lies beyond any distance. The length is kept at 0.001 or more so that
  // equal or swapped ends cannot divide by zero; a range of 20 to 120 gives (20, 0.01).
  L.fogStartScale = Vec2(fogOn ? fogRange.x : 1e30f, 1.f / std::max(fogRange.y - fogRange.x, 0.001f));

  const Light* light = nullptr;
  // Only the first light that is not destroyed lights the scene.
  for (const Light* l : m.lights.items())
    if (!l->isDestroyed()) {
      light = l;
      break;
    }
  // Set before the returns below, so last frame's shadows cannot linger when there is no light, no
  // shadow casting or no shadow target.
  L.shadows = false;
  if (!light) {
    L.lightColor = Vec3(0);
    return;
  }
  L.lightDir = glm::normalize(light->transform()->forward());
  L.lightColor = toLinear(light->color) * light->intensity;
  if (!light->shadows || !main) return;

  // Fit the shadow map around the part of the main camera's view within shadowDistance.
  const float nearD = main->nearClip, farD = std::min(main->farClip, std::max(nearD + 1, light->shadowDistance));
  const Transform* ct = main->transform();
  const Vec3 cp = ct->position(), cf = ct->forward(), cu = ct->up(), cr = ct->right();
  // Half the view's height and width at distance 1; multiplied by a distance they give the corners
  // there. The field of view is vertical and in degrees: 60 gives ty of about 0.577.
  const float ty = std::tan(glm::radians(main->fieldOfView) * 0.5f), tx = ty * aspect;
  Vec3 corners[8];
  int k = 0;
  for (float d : {nearD, farD})
    for (float sy : {-1.f, 1.f})
      for (float sx : {-1.f, 1.f}) corners[k++] = cp + cf * d + cr * (sx * tx * d) + cu * (sy * ty * d);
  Vec3 center(0);
  for (const Vec3& c : corners) center += c / 8.f;
  float radius = 0;
  for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - center));
  // A sphere keeps its size when the camera turns, and rounding up hides small float differences,
  // so the map's scale and the grid step below stay constant.
  radius = std::ceil(radius);

  // The quality setting halves or doubles the light's map size.
  const int base = std::clamp(light->shadowResolution, 256, 4096);
  // A base of 2048 becomes 1024 on Low and 4096 on High. The limits hold after that too: 4096
  // stays 4096 on High, and 256 ends up as 512.
  const int res = std::clamp(quality_ == ShadowQuality::Low ? base / 2 : quality_ == ShadowQuality::High ? base * 2 : base, 512, 4096);
  // Both maps share one size and are remade together. The size is stored only once both succeed,
  // so after a failure the next frame tries again. The new static map holds no casters yet, so its
  // key is cleared.
  if (res != shadowSize_) {
    if (!makeShadowTarget(shadowTexture_, shadowFbo_, res) || !makeShadowTarget(staticTexture_, staticFbo_, res)) {
      log::error("shadow map framebuffer is incomplete; shadows are off");
      return;
    }
    shadowSize_ = res;
    staticKey_ = 0;
  }

  // Snap the centre to a coarse grid in light space and widen the map by one step: the light's
  // view stays the same while the camera moves within a cell (so the static casters' map can be
  // kept), and shadow edges do not crawl.
  const glm::mat3 rot = lookRotation(L.lightDir);
  // A radius of 30 gives a step of 8 and a final radius of 38. Snapping moves the centre by at
  // most 4 on each axis, under 7 in all, so the wider map still holds the whole view.
  const float step = std::max(1.f, std::ceil(radius * 0.25f));
  Vec3 lc = glm::transpose(rot) * center;
  // Rounds to the nearest grid point: with a step of 8, 21 / 8 + 0.5 = 3.125, floored to 3, gives
  // 24. It is done in light space, reached by the transpose because that is a rotation's inverse,
  // so the grid lies along the map's own axes.
  lc = glm::floor(lc / step + Vec3(0.5f)) * step;
  center = rot * lc;
  radius += step;
  const float back = radius + 60;  // casters behind the view (tall things, the sun low) still cast
  const Vec3 eye = center - L.lightDir * back;
  Mat4 world(rot);
  world[3] = Vec4(eye, 1);
  // The engine looks along +z while glm's projection expects -z, hence the flip. This mirroring
  // also reverses the winding on screen, which is why drawFrame sets clockwise front faces.
  const Mat4 view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
  // Depth runs from the eye to the far side of the sphere: with a radius of 38 the eye stands 98
  // behind the centre and the range is 136.
  const Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.f, back + radius);
  const Mat4 lightViewProj = proj * view;
  // Moves clip coordinates from -1..1 to 0..1, as texture lookups and depth comparisons need them.
  // lightViewProj_ keeps the matrix without this step.
  const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  L.shadowMatrix = bias * lightViewProj;
  L.shadows = true;
  L.shadowStrength = std::clamp(light->shadowStrength, 0.f, 1.f);
  // Softness is given in texels; dividing by the map's size turns it into texture coordinates.
  L.shadowSoftness = std::max(0.f, light->shadowSoftness) / float(res);
  lightViewProj_ = lightViewProj;
}

// Draws the items in the order given, joining neighbours with the same key and mesh into one
// instanced call. Equal items that are not adjacent become separate draws, so the caller's sorting
// decides both the batching and the result.
void Renderer::drawItems(const std::vector<uint32_t>& order, bool depthOnly, FrameStats& stats) {
  if (order.empty()) return;
  stream_.clear();
  // Instances are copied in drawing order, so a position in `order` is also the instance's index
  // in the buffer.
  for (uint32_t i : order) stream_.push_back(items_[i].instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = stream_.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
  // Asking for new storage lets the driver leave the old one to draws still reading it, instead of
  // waiting for them. The capacity at least doubles when it grows, so sizes settle quickly.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);  // orphan
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), stream_.data());
  // In the depth pass no program is bound here, so the caller must have bound it already; only the
  // lit programs are switched below.
  const Program* p = depthOnly ? &depth_ : nullptr;
  size_t start = 0;
  while (start < order.size()) {
    const Item& a = items_[order[start]];
    size_t end = start + 1;
    while (end < order.size() && items_[order[end]].key == a.key && items_[order[end]].gpu == a.gpu) ++end;
    const Material& mat = *a.material;
    if (mat.doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    if (!depthOnly) {
      const bool textured = a.textured;
      const Program* want = &lit_[(textured ? 2 : 0) + (lighting_.shadows && a.receiveShadows ? 1 : 0)];
      if (p != want) glUseProgram((p = want)->id);
      // Uniform values belong to a program, so these are set after any switch and again for each
      // batch.
      glUniform1f(p->lit, mat.lit ? 1.f : 0.f);
      glUniform1f(p->twoSided, mat.doubleSided ? 1.f : 0.f);
      if (textured) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, textureFor(mat.texture));
      }
    }
    // The vertex array comes first, because the instance pointers set next are recorded in it.
    glBindVertexArray(a.gpu->vao);
    bindInstanceAttributes(start, depthOnly);
    glDrawElementsInstanced(GL_TRIANGLES, a.gpu->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(end - start));
    stats.drawCalls++;
    stats.triangles += int(a.gpu->indexCount / 3 * GLsizei(end - start));
    start = end;
  }
  glBindVertexArray(0);
}

// Sets what stays the same for a whole camera. Programs keep their uniform values, so drawItems
// can switch between the lit variants afterwards and set only its per-batch switches.
void Renderer::setSceneUniforms(const Program& p, const Mat4& viewProj, const Vec3& camPos) {
  const Lighting& L = lighting_;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(L.shadowMatrix));
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(camPos));
  glUniform3fv(p.lightDir, 1, glm::value_ptr(L.lightDir));
  glUniform3fv(p.lightColor, 1, glm::value_ptr(L.lightColor));
  glUniform3fv(p.skyColor, 1, glm::value_ptr(L.sky));
  glUniform3fv(p.groundColor, 1, glm::value_ptr(L.ground));
  glUniform1f(p.shadowStrength, L.shadowStrength);
  glUniform2f(p.shadowSpread, L.shadowSoftness, L.shadowSoftness);
  glUniform2fv(p.fogRange, 1, glm::value_ptr(L.fogStartScale));
  glUniform3fv(p.fogColor, 1, glm::value_ptr(L.fogColor));
  // Fixed texture units: the shadow map on 0, the material's texture on 1. drawCamera and
  // drawItems bind by these numbers.
  glUniform1i(p.shadowMap, 0);
  glUniform1i(p.texture, 1);
}

namespace {

// The pixels of a camera's viewport in a w x h drawable.
PixelRect viewportOf(const Camera& cam, int w, int h) {
  // The viewport is in fractions of the drawable: 0.5 of 1280 gives 640. Width and height are at
  // least one pixel, so the aspect ratio never divides by zero.
  const Vec4 r = glm::clamp(cam.viewport, Vec4(0), Vec4(1));
  return {int(std::lround(r.x * float(w))), int(std::lround(r.y * float(h))), std::max(1, int(std::lround(r.z * float(w)))),
          std::max(1, int(std::lround(r.w * float(h))))};
}

}  // namespace

bool Renderer::rowsAboveHorizon(const Mat4& inv, int rows, int& first, int& last) {
  // A view ray's height runs straight across a row (the near and far planes map to the world
  // affinely), so a row has a ray pointing up if one of its two ends has; and the rows that have
  // one lie together (a half-plane of the screen). Rows are tried a few apart and the band widened
  // by that much.
  constexpr int kStep = 4;
  auto up = [&inv](float x, float y) {
    // Unprojects the same screen point on the far and near planes; the sign of their height
    // difference tells whether the ray climbs.
    const Vec4 f = inv * Vec4(x, y, 1, 1), n = inv * Vec4(x, y, -1, 1);
    return f.y / f.w - n.y / n.w > 0;
  };
  first = rows;
  last = 0;
  for (int r = 0; r < rows + kStep; r += kStep) {
    // The last sample is pulled back to the final row so the edge is always tested: 10 rows try 0,
    // 4, 8 and 9.
    const int row = std::min(r, rows - 1);
    const float y = (float(row) + 0.5f) / float(rows) * 2 - 1;
    if (up(-1, y) || up(1, y)) {
      first = std::min(first, row);
      last = std::max(last, row + 1);
    }
  }
  if (first >= last) return false;
  // The true edge may lie between two samples: if row 52 is the first hit, the horizon can be
  // anywhere above row 48, so the band starts there.
  first = std::max(0, first - kStep);
  last = std::min(rows, last + kStep);
  return true;
}

bool Renderer::coveredWhole(const std::vector<PixelRect>& covered, int x, int y, int w, int h) {
  // Shared edges count as covered. Two rectangles that only together hide the viewport do not
  // pass; maskCovered deals with those.
  for (const PixelRect& c : covered)
    if (c.x <= x && c.y <= y && c.x + c.w >= x + w && c.y + c.h >= y + h) return true;
  return false;
}

void Renderer::maskCovered(const std::vector<PixelRect>& covered, int x, int y, int w, int h, FrameStats& stats) {
  bool any = false;
  for (const PixelRect& c : covered) {
    const int x0 = std::max(c.x, x), y0 = std::max(c.y, y), x1 = std::min(c.x + c.w, x + w), y1 = std::min(c.y + c.h, y + h);
    if (x1 <= x0 || y1 <= y0) continue;
    // The clear depth is switched only when some rectangle really overlaps. It is put back to 1
    // below, since the other depth clears rely on that value, and so is the camera's scissor.
    if (!any) gles_ ? glClearDepthf(0.f) : glClearDepth(0.0);
    any = true;
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClear(GL_DEPTH_BUFFER_BIT);
    stats.coverRects++;
  }
  if (!any) return;
  gles_ ? glClearDepthf(1.f) : glClearDepth(1.0);
  glScissor(x, y, w, h);
}

// Draws one camera from the shared items_ and lighting_, so collect and prepareLighting must have
// run. Each item's sortDepth is rewritten here and belongs to the current camera only.
void Renderer::drawCamera(RenderModule& m, const Camera& cam, int w, int h, const std::vector<PixelRect>& covered,
                          FrameStats& stats) {
  const PixelRect v = viewportOf(cam, w, h);
  const int vx = v.x, vy = v.y, vw = v.w, vh = v.h;
  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  // glClear obeys the depth mask, so writing has to be on before the clears below.
  glDepthMask(GL_TRUE);
  const float aspect = float(vw) / float(vh);
  const Mat4 viewProj = cam.projectionMatrix(aspect) * cam.viewMatrix();
  const Mat4 inv = glm::inverse(viewProj);
  // The sky's gradient is drawn over the rows where a view ray points up; below them it shows its
  // horizon colour, which a clear gives at no cost. No such rows: no sky to draw.
  int skyFirst = 0, skyLast = vh;
  bool skyDrawn = cam.clearMode == ClearMode::Sky;
  if (skyDrawn && skyAboveHorizon_) skyDrawn = rowsAboveHorizon(inv, vh, skyFirst, skyLast);
  switch (cam.clearMode) {
    case ClearMode::Sky:
      // Colour is cleared only where the sky is not drawn over all the rows anyway.
      glClearColor(lighting_.horizon.x, lighting_.horizon.y, lighting_.horizon.z, 1);
      // When the sky will cover all the rows, clearing colour would be wasted work. Otherwise the
      // clear supplies the horizon colour below the band.
      glClear(skyDrawn && skyFirst == 0 && skyLast == vh ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case ClearMode::SolidColor:
      glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case ClearMode::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case ClearMode::Nothing: break;
  }
  if (!covered.empty()) {
    if (coveredWhole(covered, vx, vy, vw, vh)) {
      stats.camerasCovered++;
      return;
    }
    // Has to follow the clear, which would wipe the mask, and come before any drawing.
    if (cam.clearMode != ClearMode::Nothing) maskCovered(covered, vx, vy, vw, vh, stats);
  }
  const Vec3 camPos = cam.transform()->position();
  const Frustum frustum(viewProj);

  // Opaque meshes, batched.
  order_.clear();
  std::vector<uint32_t>& transparent = transparent_;
  transparent.clear();
  for (uint32_t i = 0; i < items_.size(); ++i) {
    Item& it = items_[i];
    if (!cam.drawsLayer(it.layer)) continue;
    if (cull_ && !frustum.sees(it.center, it.radius)) {
      stats.objectsCulled++;
      continue;
    }
    stats.objectsDrawn++;
    // Distance to the nearest point of the bounding sphere, negative when the camera is inside it.
    // Transparent items add the radius back and sort by their centre: at 10 away with radius 3, an
    // opaque item gets 7 and a transparent one 10.
    it.sortDepth = glm::length(it.center - camPos) - it.radius;
    if (it.transparent) {
      it.sortDepth += it.radius;
      transparent.push_back(i);
    } else {
      order_.push_back(i);
    }
  }
  // Batches stay whole (one draw each), near to far by their nearest object, and near to far
  // inside: the depth test then spares the software renderer most of the hidden pixels.
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    // Grouping uses the same two fields as the runs below and drawItems; if they differed, batches
    // would fall apart.
    const Item &x = items_[a], &y = items_[b];
    if (x.key != y.key) return x.key < y.key;
    if (x.gpu != y.gpu) return x.gpu < y.gpu;
    return x.sortDepth < y.sortDepth;
  });
  runs_.clear();
  for (uint32_t k = 0; k < order_.size();) {
    uint32_t e = k + 1;
    const Item& a = items_[order_[k]];
    while (e < order_.size() && items_[order_[e]].key == a.key && items_[order_[e]].gpu == a.gpu) ++e;
    // The run is already sorted near to far, so its first item gives its nearest depth. With
    // batches at depths {5, 9} and {2, 20}, the second is drawn first.
    runs_.push_back({k, e - k, a.sortDepth});
    k = e;
  }
  std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.depth < b.depth; });
  sorted_.clear();
  for (const Run& r : runs_) sorted_.insert(sorted_.end(), order_.begin() + r.first, order_.begin() + r.first + r.count);
  order_.swap(sorted_);

  const Lighting& L = lighting_;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  for (const Program& p : lit_) setSceneUniforms(p, viewProj, camPos);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, L.shadows ? shadowSample_ : 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, white_);
  drawItems(order_, false, stats);

  // The sky fills what is left, at the far plane: the rows above the horizon (the rest was
  // cleared to its horizon colour), or all of it with the shortcut off.
  if (skyDrawn) {
    glScissor(vx, vy + skyFirst, vw, skyLast - skyFirst);
    glDisable(GL_CULL_FACE);
    // The sky lies at depth 1, the value the buffer was cleared to, so a strict less-than would
    // reject it everywhere. Masked pixels hold 0 and still refuse it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_.id);
    glUniformMatrix4fv(sky_.inverseViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky_.top, 1, glm::value_ptr(L.top));
    glUniform3fv(sky_.horizon, 1, glm::value_ptr(L.horizon));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.drawCalls++;
    stats.skyRows += skyLast - skyFirst;
    glDepthFunc(GL_LESS);
    glScissor(vx, vy, vw, vh);
  }

  // Transparent meshes, far to near.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are tested against the opaque ones but write no depth, so they do not cut
  // holes in each other. The quads drawn after them run under the same state.
  glDepthMask(GL_FALSE);
  if (!transparent.empty()) {
    std::sort(transparent.begin(), transparent.end(),
              [&](uint32_t a, uint32_t b) { return items_[a].sortDepth > items_[b].sortDepth; });
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, L.shadows ? shadowSample_ : 0);
    drawItems(transparent, false, stats);
  }
  drawQuads(m, cam, viewProj, camPos, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::drawFrame(RenderModule& m, int w, int h, const std::vector<PixelRect>& covered, FrameStats& stats) {
  stats = {};
  // The module's shortcuts are copied once, so one frame uses the same settings throughout.
  cull_ = m.shortcuts().frustumCulling;
  cacheShadows_ = m.shortcuts().cacheStillShadows;
  skyAboveHorizon_ = m.shortcuts().skyAboveHorizonOnly;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glFrontFace(GL_CW);  // cross(b - a, c - a) points out: clockwise on screen once z is flipped
  glCullFace(GL_BACK);
  cameraOrder_.clear();
  for (const Camera* c : m.cameras.items())
    if (!c->isDestroyed()) cameraOrder_.push_back(c);
  // Cameras with a higher depth draw later, over the earlier ones; a stable sort keeps registry
  // order among equals.
  std::stable_sort(cameraOrder_.begin(), cameraOrder_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  if (cameraOrder_.empty()) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  // Comes before the lighting and the shadow map, because the meshes must be uploaded and the
  // items known before anything is drawn.
  collect(m);
  // Shadows are fitted to the first camera that clears the screen (the world camera).
  const Camera* main = cameraOrder_.front();
  for (const Camera* c : cameraOrder_)
    if (c->clearMode == ClearMode::Sky || c->clearMode == ClearMode::SolidColor) {
      main = c;
      break;
    }
  // Shadows are fitted with the main camera's own shape, which differs from the window's when it
  // fills only part of it.
  const float mainAspect = float(std::max(1, int(main->viewport.z * float(w)))) / float(std::max(1, int(main->viewport.w * float(h))));
  prepareLighting(m, main, mainAspect);
  // No shadow map when every camera's view is covered.
  bool anyShown = covered.empty();
  for (const Camera* c : cameraOrder_) {
    const PixelRect v = viewportOf(*c, w, h);
    anyShown = anyShown || !coveredWhole(covered, v.x, v.y, v.w, v.h);
  }
  if (lighting_.shadows && anyShown) drawShadowMap(main, stats);
  for (const Camera* c : cameraOrder_) drawCamera(m, *c, w, h, covered, stats);
  // The scissor would otherwise go on clipping later clears and draws to the last camera's
  // viewport.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, w, h);
}

void Renderer::readPixels(int w, int h, FrameImage& out) {
  out.width = w;
  out.height = h;
  out.rgba.resize(size_t(w) * size_t(h) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Rows are packed without padding whatever alignment was set before; with 8, an odd width would
  // add bytes to each row and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // GL's rows start at the bottom; images start at the top.
  const size_t row = size_t(w) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from the outside in: with 5 rows, 0 and 4, then 1 and 3, while the middle one
  // stays.
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = out.rgba.data() + size_t(y) * row;
    uint8_t* b = out.rgba.data() + size_t(h - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // Blending also changes the alpha in the back buffer, so it is overwritten to keep the image
  // from coming out partly see-through.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the window is opaque
}

}  // namespace heft
