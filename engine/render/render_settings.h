#pragma once
// RenderSettings: how the renderer opens its window (or runs without one).

#include <string>

namespace heft {

/// How shadows are drawn: the map's size (half, once or twice the light's shadowResolution) and
/// the comparisons per pixel (1, 2 or 4).
enum class ShadowQuality { Low, Medium, High };

/// Shortcuts the renderer takes that must not change the picture; switched off only to check that
/// (tests compare frames drawn with and without them).
struct DrawShortcuts {
  /// Skips objects outside each camera's view and casters outside the light's.
  bool frustumCulling = true;
  /// Keeps the still casters' shadow map from frame to frame.
  bool cacheStillShadows = true;
  /// Leaves undrawn the 3D pixels the cover source says the interface paints over opaquely.
  bool skipCovered = true;
  /// Clears to the sky's horizon colour (what it shows wherever the view looks level or down) and
  /// draws its gradient only over the rows where some view ray points up.
  bool skyAboveHorizonOnly = true;
};

/// A rectangle of drawable pixels, x and y from the bottom left.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct RenderSettings {
  /// Window size in window units (the drawable may be larger on high-DPI screens).
  int width = 1280;
  int height = 720;
  /// No window, no GL, no SDL video: nothing is drawn, everything else runs.
  bool headless = false;
  std::string title = "Heft";
  /// Wait for the display's refresh when presenting.
  bool vsync = true;
  /// Frames per second the loop is held to (0 = as fast as presenting allows).
  int frameRateTarget = 60;
  /// Starts in desktop fullscreen.
  bool fullscreen = false;
  /// When set: the frame numbered `screenshotFrame` (1 = the first) is written there as PNG and
  /// the world is asked to quit (exit code 0, or 1 if the file could not be written).
  std::string screenshotPath;
  int screenshotFrame = 60;
  /// Asks for an OpenGL ES 3.0 context first (what phones have); desktop GL 3.3 core otherwise.
  bool preferGLES = false;
  /// The keys that steer (SDL key names: "A", "J", "Left", "Space"); the game sees them as A and D.
  std::string steerLeftKey = "A";
  std::string steerRightKey = "D";
  /// Shadow map size and filtering.
  ShadowQuality shadowQuality = ShadowQuality::Medium;
  /// Shadow-map comparisons per pixel (1, 2 or 4); 0 takes the quality's (1, 1, 4).
  int shadowTaps = 0;
  /// No vsync and no frame cap, whatever setFrameRateTarget asks (benchmarks).
  bool unpaced = false;
  /// Draws the frame-time overlay.
  bool stats = false;
};

}  // namespace heft
