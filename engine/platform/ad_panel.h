#pragma once
// The local ad network's full-screen panel as data, and the presenter interface that draws it.
// The network owns the logic (countdown, close control, clicks); a presenter only shows it.

#include <string>

namespace heft {

/// Which kind of video the panel plays.
enum class AdFormat { Rewarded, Interstitial };

/// A rectangle in screen fractions: (0,0) top left, (1,1) bottom right.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

/// What the panel shows now.
struct AdPanel {
  bool visible = false;
  AdFormat format = AdFormat::Rewarded;
  /// The custom id or placement the video plays for.
  std::string placement;
  /// Length of the countdown and the seconds still to go (0 once it has ended).
  float duration = 0;
  float remaining = 0;
  /// The number the countdown shows (remaining seconds, rounded up).
  int secondsShown = 0;
  /// True once the countdown has ended and the panel is about to close by itself.
  bool finished = false;
  /// The close control (top right corner); a press anywhere else on the panel is a click on the ad.
  ScreenRect closeControl{0.90f, 0.02f, 0.08f, 0.08f};
};

/// Draws the panel. Called on the main thread from the network's frame update.
class AdPanelPresenter {
 public:
  virtual ~AdPanelPresenter() = default;
  /// The panel opened.
  virtual void panelShown(const AdPanel& panel) = 0;
  /// The shown number changed or the countdown finished.
  virtual void panelChanged(const AdPanel& panel) = 0;
  /// The panel closed.
  virtual void panelHidden() = 0;
};

}  // namespace heft
