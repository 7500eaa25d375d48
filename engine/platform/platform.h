#pragma once
// Platform: what the game asks of the device — its language, the local clock, a toast, quitting,
// and the frame-rate and screen-sleep wishes that the renderer applies.
//
//   auto& p = Platform::of(world);
//   if (p.deviceLanguage().find("Chinese") != std::string::npos) ...
//   p.toast("Click again to Exit");
//   p.setTargetFrameRate(60);  p.setScreenSleepAllowed(false);

#include <functional>
#include <optional>
#include <string>

#include "engine/core/module.h"
#include "engine/platform/local_clock.h"

namespace heft {

class World;

class Platform : public Module {
 public:
  explicit Platform(World& world) : world_(world) {}
  /// The world's platform services, added on first use.
  static Platform& of(World& world);

  // --- device language -------------------------------------------------------------------------
  /// The device language's name ("English", "ChineseSimplified", ..., "Unknown"): the override if
  /// one is set (--language), else from the locale environment.
  std::string deviceLanguage() const;
  /// Replaces the device language (an empty name removes the override).
  void setLanguageOverride(std::string name) { languageOverride_ = std::move(name); }

  // --- local date and time ---------------------------------------------------------------------
  LocalClock& clock() { return clock_; }
  const LocalClock& clock() const { return clock_; }

  // --- toast -----------------------------------------------------------------------------------
  /// Shows a short message to the player: always written to the log, and shown by the toast
  /// presenter when the interface has set one.
  void toast(const std::string& text);
  /// Who shows toasts on screen (the interface's toast layer); nullptr for the log only.
  void setToastPresenter(std::function<void(const std::string&)> presenter) { toastPresenter_ = std::move(presenter); }

  // --- application -----------------------------------------------------------------------------
  /// Asks the main loop to stop after this frame.
  void quit();

  // --- wishes the renderer applies -------------------------------------------------------------
  /// Frames per second the main loop should aim for (0: as fast as the display allows).
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps < 0 ? 0 : fps; }
  /// False keeps the screen awake (no screen saver or dimming) while the game runs.
  bool screenSleepAllowed() const { return screenSleepAllowed_; }
  void setScreenSleepAllowed(bool allowed) { screenSleepAllowed_ = allowed; }

  /// Moves a set clock on with the real frame time.
  void beginFrame(World& world) override;

 private:
  World& world_;
  std::string languageOverride_;
  LocalClock clock_;
  std::function<void(const std::string&)> toastPresenter_;
  int targetFrameRate_ = 0;
  bool screenSleepAllowed_ = true;
};

}  // namespace heft
