#pragma once
// gifttext: the countdown of the timed gift, on the text under a gift button. It remembers the
// last claim in the settings store (keys "lastyear" .. "lastsec", shared by every instance),
// reads the local clock once a second, and shows "m:ss" of the remaining wait; once the wait has
// passed the button is enabled and shows "0:00" with its glow and effects.
//
// The wait is measured as real time since the claim (both local date-times turned into seconds
// of one count), so it carries over midnight, month and year ends; a clock set back before the
// claim shows the full wait. Each second: getnowtime, subtime, showtime; five times a second the
// claim is re-read, which is how a claim on one panel reaches the other.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace heft::game {

/// Seconds of a local date and time on one count (calendar arithmetic, no daylight-saving jumps).
int64_t localSeconds(int year, int month, int day, int hour, int minute, int second);

class gifttext : public Behaviour {
 public:
  /// The gift is ready.
  bool istime = false;
  /// Gift picture with an Animator (states "gift" and "stop"); optional.
  Ref<GameObject> gift;
  /// Particle effect, on only when ready; optional.
  Ref<GameObject> giftpar;
  /// Glow, on only when ready; optional.
  Ref<GameObject> light;
  /// The gift button: interactable only when ready.
  Ref<Button> bu;
  /// The button's picture: white when ready, gray when waiting; optional.
  Ref<Image> im;
  /// The wait after a claim (scene values; 5 minutes by default).
  int waithour = 0, waitmin = 5, waitsec = 0;
  /// Local date and time of the last claim (month..sec -1 when none was ever stored).
  int lastyear = 0, lastmonth = -1, lastday = -1, lasthour = -1, lastmin = -1, lastsec = -1;
  /// Local date and time, read every second.
  int nowyear = 0, nowmonth = 0, nowday = 0, nowhour = 0, nowmin = 0, nowsec = 0;
  /// Remaining wait.
  int subhour = 0, submin = 0, subsec = 0;
  /// Local date and time at which the gift becomes available.
  int adyear = 0, admonth = 0, adday = 0, adhour = 0, admin = 0, adsec = 0;

  void start() override;
  /// Records a claim at the clock as last read, in the shared settings (a video's reward; virtual
  /// so that the ad tests can watch it arrive).
  virtual void thistime();
  /// Reads the local clock.
  void getnowtime();
  /// Reads the last claim from the settings.
  void getPlayerpref();
  /// The available date and time from the claim and the wait.
  void addtime();
  /// The remaining wait and readiness.
  void subtime();
  /// The look: text, button, picture, glow, animation, particles.
  void showtime();
  /// The wait in seconds.
  int64_t waitSeconds() const { return int64_t(waithour) * 3600 + int64_t(waitmin) * 60 + waitsec; }

 private:
  bool claimed() const { return lastmonth >= 1; }
  Ref<Text> text_;
  int shownMin_ = -1, shownSec_ = -1;
  int shownReady_ = -1;
  bool warnedBadTime_ = false;  // the stored time was not a date, and the log said so
};

}  // namespace heft::game
