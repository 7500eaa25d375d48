#pragma once
// RenderModule: the window, the GL context and everything drawn in the world.
//
// In the frame: beginFrame pumps the window's events into world.input() (keys, gamepad buttons
// as keys, mouse and touch as pointers, window close -> requestQuit(0), F11 / Alt+Enter toggle
// fullscreen); render() draws every enabled camera, lowest depth first; endFrame writes a
// requested screenshot, presents, and holds the frame-rate target. Modules added after this one
// (the interface) draw in their own render() on top of the 3D frame, before the present.
// Headless: no window and no GL; components still register and animate, nothing is drawn.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/module.h"
#include "engine/render/animation.h"
#include "engine/render/material.h"
#include "engine/render/mesh_ref.h"
#include "engine/render/registry.h"
#include "engine/render/render_settings.h"

namespace heft {

class Camera;
class Light;
class Environment;
class MeshRenderer;
class SpriteRenderer;
class ParticleEmitter;
class Window;
class Renderer;

/// Pixels read back from a frame: rows from the top, RGBA8.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  /// The pixel at (x, y) from the top left, as {r, g, b, a}; zeros outside.
  std::array<uint8_t, 4> at(int x, int y) const;
};

/// Writes an image as PNG; false with `error` set.
bool writePng(const FrameImage& image, const std::filesystem::path& file, std::string& error);

/// Counters of the last drawn frame.
struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int objectsDrawn = 0;   // mesh renderers drawn, summed over cameras
  int objectsCulled = 0;  // mesh renderers outside a camera's view
  int shadowCasters = 0;
  int camerasCovered = 0;  // cameras left undrawn: an opaque panel covers their whole view
  int coverRects = 0;      // covered rectangles masked out of the cameras drawn
  int skyRows = 0;         // viewport rows the sky's gradient was drawn over
};

/// Fills in, for a drawable of w x h pixels, the pixels that something drawn later in this frame
/// (the interface) will paint fully opaque.
using CoverSource = std::function<void(int w, int h, std::vector<PixelRect>& out)>;

class RenderModule : public Module {
 public:
  /// A headless renderer (or one that failed to open: see addRenderModule for windows).
  explicit RenderModule(const RenderSettings& settings);
  /// A renderer drawing into an opened window (made by addRenderModule).
  RenderModule(const RenderSettings& settings, std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer);
  ~RenderModule() override;

  /// The world's renderer, adding a headless one on first use (tests, tools).
  static RenderModule& of(World& world);

  // --- state -----------------------------------------------------------------------------------
  const RenderSettings& settings() const { return settings_; }
  /// True when nothing is drawn (no window).
  bool headless() const { return !window_; }
  /// True when the context is OpenGL ES 3.0 rather than desktop 3.3 core.
  bool isGLES() const;
  /// Frames drawn so far.
  uint64_t framesRendered() const { return framesRendered_; }
  const FrameStats& lastFrameStats() const { return stats_; }

  // --- resources -------------------------------------------------------------------------------
  MaterialLibrary& materials() { return materials_; }
  AnimationLibrary& animations() { return animations_; }
  /// The one mesh shared by every renderer naming the same primitive and parameters (so they
  /// draw in one batch); builds it from the reference on first use.
  std::shared_ptr<Mesh> sharedPrimitive(const MeshRef& ref);

  // --- window ----------------------------------------------------------------------------------
  /// Frames per second the loop is held to (0 = no cap).
  void setFrameRateTarget(int fps) { settings_.frameRateTarget = fps; }
  int frameRateTarget() const { return settings_.frameRateTarget; }
  /// Keeps the screen from sleeping while the game runs (on by default).
  void setScreenKeptAwake(bool on);
  void toggleFullscreen();
  bool fullscreen() const;
  /// The window's size in window units when not fullscreen (0 x 0 headless).
  void windowedSize(int& w, int& h) const;
  /// The renderer's picture-preserving shortcuts (on by default).
  DrawShortcuts& shortcuts() { return shortcuts_; }
  /// Asked every frame before drawing for the pixels not worth drawing (see DrawShortcuts).
  void setCoverSource(CoverSource source) { coverSource_ = std::move(source); }
  /// Shows or hides the frame-time overlay.
  void setStatsVisible(bool on) { settings_.stats = on; }

  // --- frames read back ------------------------------------------------------------------------
  /// Reads the next frame back (after every module drew, before presenting) into lastCapture().
  void captureNextFrame() { captureRequested_ = true; }
  const FrameImage& lastCapture() const { return capture_; }

  /// Blocks until the GPU has finished every command so far (benchmarks time whole frames).
  void waitForGpu();
  /// Writes the window's drawable size into world.display() (also done by every beginFrame);
  /// headless, the display is not touched.
  void refreshDisplay(World& world);

  // --- module hooks ----------------------------------------------------------------------------
  void beginFrame(World& world) override;
  void render(World& world) override;
  void endFrame(World& world) override;

  // --- registries (components add themselves while enabled) -----------------------------------
  Registry<Camera> cameras;
  Registry<Light> lights;
  Registry<MeshRenderer> meshRenderers;
  Registry<SpriteRenderer> sprites;
  Registry<ParticleEmitter> emitters;
  std::vector<Environment*> environments;

 private:
  void paceFrame();
  RenderSettings settings_;
  DrawShortcuts shortcuts_;
  CoverSource coverSource_;
  std::vector<PixelRect> covered_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  MaterialLibrary materials_;
  AnimationLibrary animations_;
  std::unordered_map<std::string, std::weak_ptr<Mesh>> primitiveCache_;
  uint64_t framesRendered_ = 0;
  FrameStats stats_;
  bool captureRequested_ = false;
  FrameImage capture_;
  std::chrono::steady_clock::time_point nextFrame_{};  // when the next paced frame may start
  // Frame-time history for the overlay (seconds, ring buffer).
  std::vector<float> frameTimes_;
  std::vector<float> sortedTimes_;
  size_t frameTimeCursor_ = 0;
  size_t frameTimesFilled_ = 0;
  uint64_t lastFrameTicks_ = 0;
};

}  // namespace heft
