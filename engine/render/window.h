#pragma once
// Window: the SDL window and its GL context, and the translation of SDL events into Input
// (renderer internal; the game never sees SDL).

#include <memory>
#include <string>

#include "engine/render/render_settings.h"

struct SDL_Window;
union SDL_Event;

namespace heft {

class World;

class Window {
 public:
  ~Window();
  /// Opens the window with a GL 3.3 core context (or GLES 3.0 where core is not offered).
  /// nullptr with a one-line `error` when there is no display or no context.
  static std::unique_ptr<Window> open(const RenderSettings& settings, std::string& error);

  /// Moves pending events into the world's input (and quit / fullscreen requests).
  void pumpEvents(World& world);
  /// Presents the back buffer.
  void swap();
  /// Drawable size in pixels and pixels per window unit.
  void drawableSize(int& w, int& h, float& pixelScale) const;
  void toggleFullscreen();
  bool fullscreen() const;
  void setScreenKeptAwake(bool on);
  bool isGLES() const { return gles_; }
  /// True when presenting waits for the display's refresh.
  bool vsync() const { return vsync_; }
  /// The display's refresh rate in Hz (0 when unknown).
  int refreshRate() const { return refreshRate_; }
  /// The window's size in window units when not fullscreen (the size to open with next time).
  void windowedSize(int& w, int& h) const;
  /// The names of the keys that steer left and right (the game's A and D), as SDL gives them:
  /// "A", "J", "Left", "Space".
  std::string steerKeyName(bool left) const;

 private:
  Window() = default;
  void handle(const SDL_Event& e, World& world);
  void readRefreshRate();
  // The game's key for an SDL key, with the steering keys remapped.
  int keyFor(int sdlKey) const;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  bool triggerLeft_ = false, triggerRight_ = false;
  int windowedW_ = 0, windowedH_ = 0;
  int steerLeft_ = 0, steerRight_ = 0;  // SDL keycodes that steer
  bool vsync_ = false;
  int refreshRate_ = 0;
};

}  // namespace heft
