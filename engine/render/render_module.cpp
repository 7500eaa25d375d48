/*
 * Runs a frame from window events to presentation and keeps the state that spans frames.
 * beginFrame pumps events and updates the world's display size, render draws the cameras and
 * counts the frame, and endFrame adds the overlay, reads pixels back, swaps and paces. They must
 * run in that order, since endFrame relies on the counters and statistics render has just updated.
 * Without a window and renderer the same calls return early, so headless worlds can run the same
 * loop.
 */
#include "engine/render/render_module.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <SDL.h>
#include <stb_image_write.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace heft {

std::array<uint8_t, 4> FrameImage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Rows are packed without padding, four bytes a pixel: with width 10, pixel (3, 2) starts at (2
  // * 10 + 3) * 4 = 92. Widening to size_t before multiplying keeps large images from overflowing
  // int.
  const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool writePng(const FrameImage& image, const std::filesystem::path& file, std::string& error) {
  // The encoder reads width * height * 4 bytes with no length to check against, so a buffer of any
  // other size is refused first. This also catches a capture that was never filled.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
    error = "no image to write";
    return false;
  }
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// Forces the flag on whatever the caller passed, so settings() agrees with there being no window.
RenderModule::RenderModule(const RenderSettings& settings) : settings_(settings) { settings_.headless = true; }

RenderModule::RenderModule(const RenderSettings& settings, std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer)
    : settings_(settings), window_(std::move(window)), renderer_(std::move(renderer)) {
  // The history must not be empty, because endFrame takes its cursor modulo this size. The
  // headless constructor can leave it empty since endFrame returns before using it there.
  frameTimes_.assign(120, 0.f);
}

RenderModule::~RenderModule() {
  renderer_.reset();  // GL objects go while the context still exists
  window_.reset();
}

RenderModule& RenderModule::of(World& world) {
  if (RenderModule* m = world.module<RenderModule>()) return *m;
  RenderSettings s;
  s.headless = true;
  return world.addModule<RenderModule>(s);
}

bool RenderModule::isGLES() const { return window_ && window_->isGLES(); }

std::shared_ptr<Mesh> RenderModule::sharedPrimitive(const MeshRef& ref) {
  if (ref.primitive.empty()) return ref.mesh;
  const std::string key = ref.key();
  // The cache holds weak pointers, so a mesh is freed when its last user lets go and the next
  // request builds it again. A failed build leaves the slot empty, so each later request retries
  // and logs again.
  auto& slot = primitiveCache_[key];
  if (auto m = slot.lock()) return m;
  // A mesh the reference already carries becomes the shared one, which avoids building a
  // duplicate.
  std::shared_ptr<Mesh> m = ref.mesh;
  if (!m) {
    std::string err;
    m = buildPrimitive(ref.primitive, ref.params, err);
    if (!m) {
      log::error("mesh " + key + ": " + err);
      return nullptr;
    }
  }
  slot = m;
  return m;
}

void RenderModule::waitForGpu() {
  if (renderer_) renderer_->finish();
}

void RenderModule::setScreenKeptAwake(bool on) {
  if (window_) window_->setScreenKeptAwake(on);
}

void RenderModule::toggleFullscreen() {
  if (window_) window_->toggleFullscreen();
}

bool RenderModule::fullscreen() const { return window_ && window_->fullscreen(); }

void RenderModule::windowedSize(int& w, int& h) const {
  w = h = 0;
  if (window_) window_->windowedSize(w, h);
}

void RenderModule::refreshDisplay(World& world) {
  // Headless, the display is left as it is: tests set a size there to lay out interfaces.
  if (!window_) return;
  Display& d = world.display();
  window_->drawableSize(d.width, d.height, d.pixelScale);
  d.hasGL = true;
  d.headless = false;
}

void RenderModule::beginFrame(World& world) {
  // Events come first so that a resize they bring is in the display size used for this frame.
  if (window_) window_->pumpEvents(world);
  refreshDisplay(world);
}

void RenderModule::render(World& world) {
  if (!renderer_) return;
  const Display& d = world.display();
  // Cleared every frame, so with no cover source or with the shortcut off the renderer gets an
  // empty list and masks nothing.
  covered_.clear();
  if (coverSource_ && shortcuts_.skipCovered) coverSource_(d.width, d.height, covered_);
  renderer_->drawFrame(*this, d.width, d.height, covered_, stats_);
  ++framesRendered_;
}

void RenderModule::endFrame(World& world) {
  if (!renderer_) return;
  const Display& d = world.display();
  const uint64_t now = SDL_GetPerformanceCounter();
  const double freq = double(SDL_GetPerformanceFrequency());
  // The first frame has no earlier tick to measure from and adds no sample. Later samples run from
  // one endFrame to the next, so they include the previous swap and pacing sleep.
  if (lastFrameTicks_) {
    frameTimes_[frameTimeCursor_] = float(double(now - lastFrameTicks_) / freq);
    frameTimeCursor_ = (frameTimeCursor_ + 1) % frameTimes_.size();
    frameTimesFilled_ = std::min(frameTimesFilled_ + 1, frameTimes_.size());
  }
  lastFrameTicks_ = now;
  if (settings_.stats && frameTimesFilled_ > 0) {
    sortedTimes_.assign(frameTimes_.begin(), frameTimes_.begin() + long(frameTimesFilled_));
    std::sort(sortedTimes_.begin(), sortedTimes_.end());
    // Indices into the sorted copy: with 120 samples the median is entry 60 and p99 entry 118, the
    // second slowest. With one sample both are entry 0.
    const float median = sortedTimes_[sortedTimes_.size() / 2] * 1000, p99 = sortedTimes_[sortedTimes_.size() * 99 / 100] * 1000;
    char text[256];
    std::snprintf(text, sizeof text, "frame %.1f ms (median %.1f, p99 %.1f)\ndraws %d  triangles %d\nobjects %d (culled %d)",
                  double(frameTimes_[(frameTimeCursor_ + frameTimes_.size() - 1) % frameTimes_.size()] * 1000), double(median),
                  double(p99), stats_.drawCalls, stats_.triangles, stats_.objectsDrawn, stats_.objectsCulled);
    renderer_->drawOverlay(text, d.width, d.height);
  }
  // render has already counted this frame, so 1 means the first one, and zero or negative settings
  // are raised to 1. Testing for equality makes it fire once.
  const bool screenshot = !settings_.screenshotPath.empty() && framesRendered_ == uint64_t(std::max(1, settings_.screenshotFrame));
  // Pixels are read after the overlay is drawn, so it appears in captures, and before the swap,
  // after which the back buffer's contents are undefined.
  if (captureRequested_ || screenshot) {
    renderer_->readPixels(d.width, d.height, capture_);
    captureRequested_ = false;
  }
  if (screenshot) {
    std::string err;
    if (writePng(capture_, settings_.screenshotPath, err)) {
      log::info("screenshot written to " + settings_.screenshotPath);
      world.requestQuit(0);
    } else {
      log::error("screenshot failed: " + err);
      world.requestQuit(1);
    }
  }
  window_->swap();
  paceFrame();
}

void RenderModule::paceFrame() {
  using Clock = std::chrono::steady_clock;
  if (settings_.frameRateTarget <= 0 || settings_.unpaced || !settings_.screenshotPath.empty()) return;
  // Presenting already waits for a display no faster than the target: let vsync pace.
  const int refresh = window_->refreshRate();
  // With a target of 60, a 60 Hz display passes (60 <= 61) and the swap sets the pace, while a 144
  // Hz one goes on to the sleep below. Clearing the deadline makes later sleeping start from a
  // fresh schedule.
  if (window_->vsync() && refresh > 0 && refresh <= settings_.frameRateTarget + 1) {
    nextFrame_ = {};
    return;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / settings_.frameRateTarget));
  const auto now = Clock::now();
  if (nextFrame_ == Clock::time_point{}) nextFrame_ = now;
  // Advancing from the old deadline rather than from now keeps small wake-up delays from adding
  // up. At 60 frames per second each step is about 16.7 ms.
  nextFrame_ += period;
  if (now >= nextFrame_) {
    nextFrame_ = now;  // late: start the next frame's budget now rather than rush to catch up
    return;
  }
  // One sleep to the deadline (the kernel wakes within a fraction of a millisecond): no spinning.
  std::this_thread::sleep_until(nextFrame_);
}

}  // namespace heft
