#pragma once
// Small interface effects and diagnostics:
//  - uiMove: a control slides the level strip `lv` between local y 500 and 785.
//  - playbuttonanima: a control plays the animation on its own object.
//  - uiparticleCon: a placeholder for interface particles (does nothing).
//  - changeFps: asks for 60 frames per second when first run.
//  - showFps: measures the frame rate over windows of more than 2 s and, while shown (the
//    settings' diagnostics switch, kept in the setting "showfps", or --stats), writes it to its
//    text.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace heft::game {

class uiMove : public Behaviour {
 public:
  /// The object that slides.
  Ref<GameObject> lv;
  /// Slides `lv` to y 785 if it rests exactly at 500, else to 500 (0.15 s, in-cubic).
  void lvInOut();
};

class playbuttonanima : public Behaviour {
 public:
  /// Plays the Animator on this object from its default (or first) state.
  void palyani();
};

class uiparticleCon : public Behaviour {};

class changeFps : public Behaviour {
 public:
  void start() override;
};

class showFps : public Behaviour {
 public:
  /// Length of one measuring window, seconds.
  float fpsMeasuringDelta = 2;
  /// Real seconds and frames counted in the current window.
  float timePassed = 0;
  int m_FrameCount = 0;
  /// The last measured frame rate (0 before the first window ends).
  float m_FPS = 0;
  /// The text the rate is written to, on a child that is active only while shown.
  Ref<Text> label;
  /// Shows the rate on screen.
  bool shown = false;
  /// Shown while the rate is (the switch's "on" look); optional.
  Ref<GameObject> onMark;

  void start() override;
  void update() override;
  /// The diagnostics switch: shows or hides the rate and remembers the choice.
  void switchShown();
  void setShown(bool on);

 private:
  void refreshLabel();
  int written_ = -1;
};

}  // namespace heft::game
