/*
 * Simulates an ad network with two video slots, one shared panel and a queue of events. Calls from
 * the game and presses on the panel only change that state and queue events; update() drives
 * everything else, and is also the one place where handlers run. Each update tries the loads,
 * takes pointer presses, moves the countdown or the closing delay on, and last delivers the events
 * that are due. Showing a video empties its slot, and closing the panel asks for the next load, so
 * a slot goes round from loading to ready to shown.
 */
#include "engine/platform/local_ad_network.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace heft {

const char* adFillName(AdFill fill) {
  switch (fill) {
    case AdFill::Fill: return "fill";
    case AdFill::None: return "none";
    case AdFill::Random: return "random";
  }
  return "?";
}

bool parseAdFill(const std::string& name, AdFill& out) {
  for (AdFill f : {AdFill::Fill, AdFill::None, AdFill::Random})
    if (name == adFillName(f)) {
      out = f;
      return true;
    }
  return false;
}

LocalAdNetwork::LocalAdNetwork() : LocalAdNetwork(Settings{}) {}

// Seed 0 takes a seed from the system. The video length goes through setVideoSeconds() so that the
// constructor applies the same limits as a later change.
LocalAdNetwork::LocalAdNetwork(const Settings& settings)
    : settings_(settings), random_(settings.seed ? settings.seed : std::random_device{}()) {
  setVideoSeconds(settings.videoSeconds);
}

std::string LocalAdNetwork::initialize(int accessZone) {
  // A repeated call only returns the text again and leaves the slots alone. Without a placement
  // the interstitial slot stays idle until setInterstitialLoadCallbacks() starts it.
  if (!initialized_) {
    initialized_ = true;
    load(rewarded_);
    if (!interstitialPlacement_.empty()) load(interstitial_);
  }
  return "local ad network ready (access zone " + std::to_string(accessZone) + ", fill " +
         adFillName(settings_.fill) + ", " + std::to_string(int(std::lround(settings_.videoSeconds))) + " s videos)";
}

void LocalAdNetwork::setInterstitialLoadCallbacks(const std::string& placement, AdHandler success, AdHandler fail) {
  AdSdk::setInterstitialLoadCallbacks(placement, std::move(success), std::move(fail));
  // This starts afresh even if an interstitial was ready, so the newly set callbacks hear the
  // result of a load of their own.
  if (initialized_) load(interstitial_);
}

// The panel is shared by both formats, so while one video is open neither format is ready.
bool LocalAdNetwork::isRewardedVideoReady() const { return initialized_ && rewarded_.loaded && !panel_.visible; }

bool LocalAdNetwork::isInterstitialReady(const std::string& placement) const {
  return initialized_ && interstitial_.loaded && !panel_.visible && placement == interstitialPlacement_;
}

void LocalAdNetwork::showRewardedVideo(const std::string& customId) {
  if (!isRewardedVideoReady()) {
    log::warning("local ads: a rewarded video was asked for while none is ready; nothing is shown");
    return;
  }
  // An empty slot is also not wanted, which keeps tickLoads() away from it until close() calls
  // load().
  rewarded_ = Slot{};  // used up; the next one loads when this one closes
  open(AdFormat::Rewarded, customId);
  post(Event::RewardOpen, customId, "video opened");
}

void LocalAdNetwork::showInterstitial(const std::string& placement) {
  if (!isInterstitialReady(placement)) {
    log::warning("local ads: an interstitial for '" + placement + "' was asked for while none is ready; nothing is shown");
    return;
  }
  interstitial_ = Slot{};
  open(AdFormat::Interstitial, placement);
  post(Event::InterShow, placement, "video shown");
}

void LocalAdNetwork::setFill(AdFill fill) {
  settings_.fill = fill;
  for (Slot* s : {&rewarded_, &interstitial_}) {
    if (fill == AdFill::None) s->loaded = false;  // what was loaded under the old fill is gone
    // Ends a running wait, so the next update tries under the new fill instead of up to
    // retrySeconds later. A slot emptied by None is still wanted and reports "no fill" then.
    s->retryIn = 0;
  }
}

void LocalAdNetwork::setVideoSeconds(float seconds) {
  // Negative lengths become 0; infinity and NaN become 5. A panel already open keeps the length it
  // copied in open().
  settings_.videoSeconds = std::isfinite(seconds) ? std::max(0.f, seconds) : 5.f;
}

void LocalAdNetwork::load(Slot& slot) {
  slot.wanted = true;
  slot.loaded = false;
  slot.retryIn = 0;
}

void LocalAdNetwork::tickLoads(Slot& slot, bool rewarded, double dt) {
  if (!slot.wanted || slot.loaded) return;
  // load() leaves retryIn at 0, so the first try happens in the next update. After a failure the
  // wait counts down from retrySeconds in real time.
  slot.retryIn -= dt;
  if (slot.retryIn > 0) return;
  bool filled = settings_.fill == AdFill::Fill;
  if (settings_.fill == AdFill::Random) filled = std::uniform_int_distribution<int>(0, 1)(random_) == 1;
  const std::string& placement = rewarded ? std::string("rewarded") : interstitialPlacement_;
  if (filled) {
    slot.loaded = true;
    post(rewarded ? Event::RewardLoadOk : Event::InterLoadOk, placement, "loaded", true);
  } else {
    slot.retryIn = settings_.retrySeconds;
    post(rewarded ? Event::RewardLoadFail : Event::InterLoadFail, placement, "no fill", true);
  }
}

void LocalAdNetwork::open(AdFormat format, const std::string& placement) {
  panel_.visible = true;
  panel_.format = format;
  panel_.placement = placement;
  panel_.duration = settings_.videoSeconds;
  panel_.remaining = settings_.videoSeconds;
  // Rounded up, so a 2.5 s video starts at 3 and the number reaches 0 only at the end.
  panel_.secondsShown = int(std::ceil(panel_.remaining));
  panel_.finished = false;
  closeIn_ = 0;
  if (presenter_) presenter_->panelShown(panel_);
}

void LocalAdNetwork::close(bool byPlayer) {
  // A second press in the same frame finds the panel hidden and reports nothing more.
  if (!panel_.visible) return;
  const bool rewarded = panel_.format == AdFormat::Rewarded;
  // A press is the player's call: its events come next frame. The panel's own close comes at once.
  const bool now = !byPlayer;
  if (rewarded) {
    // Abandon is queued before close, and only if the countdown had not ended; closing a finished
    // panel reports close alone.
    if (!panel_.finished) post(Event::RewardAbandon, panel_.placement, "closed before the end", now);
    post(Event::RewardClose, panel_.placement, "video closed", now);
  } else {
    post(Event::InterClose, panel_.placement, "video closed", now);
  }
  panel_.visible = false;
  panel_.remaining = 0;
  if (presenter_) presenter_->panelHidden();
  // The load itself waits for the next update. Its result is queued behind the close events, so
  // handlers hear of the close before the new video.
  load(rewarded ? rewarded_ : interstitial_);
}

void LocalAdNetwork::pressClose() { close(true); }

void LocalAdNetwork::pressAd() {
  if (!panel_.visible) return;
  post(panel_.format == AdFormat::Rewarded ? Event::RewardClick : Event::InterClick, panel_.placement, "clicked");
}

void LocalAdNetwork::pressAt(float x, float y) {
  if (!panel_.visible) return;
  if (panel_.closeControl.contains(x, y)) pressClose();
  else pressAd();
}

void LocalAdNetwork::update(World& world) {
  // Counted before anything is posted, because post() and the delivery below both compare against
  // this number.
  ++updates_;
  const double dt = world.time().unscaledDeltaTime;

  tickLoads(rewarded_, true, dt);
  tickLoads(interstitial_, false, dt);

  // Pointers are in window units; the display size is in drawable pixels.
  const Display& d = world.display();
  if (panel_.visible && d.width > 0 && d.height > 0 && d.pixelScale > 0) {
    // Brings both into the same unit: 1920 pixels at scale 2 are 960 window units, so a pointer at
    // x 480 becomes 0.5. The checks above keep zero out of the divisions.
    const float w = float(d.width) / d.pixelScale, h = float(d.height) / d.pixelScale;
    for (const Pointer& p : world.input().pointers())
      if (p.down) pressAt(p.position.x / w, p.position.y / h);
  }


  // Presses were handled first, so closing in the very frame the countdown would have ended still
  // counts as abandoning.
  if (panel_.visible && !panel_.finished) {
    panel_.remaining = float(std::max(0.0, panel_.remaining - dt));
    const int shown = int(std::ceil(panel_.remaining));
    if (panel_.remaining <= 1e-4f) {  // frame lengths summed in floats fall a hair short
      panel_.finished = true;
      panel_.secondsShown = 0;
      closeIn_ = settings_.closeDelay;
      if (panel_.format == AdFormat::Rewarded) post(Event::RewardGiven, panel_.placement, "reward given", true);
      // The presenter hears of a change only when the whole number changes or the video finishes:
      // going from 2.01 to 1.99 changes 3 to 2, while 1.99 to 1.97 is silent.
      if (presenter_) presenter_->panelChanged(panel_);
    } else if (shown != panel_.secondsShown) {
      panel_.secondsShown = shown;
      if (presenter_) presenter_->panelChanged(panel_);
    }
  } else if (panel_.visible) {
    // Starts one update after the finish, so even with a delay of 0 the reward is reported an
    // update before the close.
    closeIn_ -= dt;
    if (closeIn_ <= 0) close(false);
  }

  // Take out what is due first: handlers may post (for the next frame) or show another video.
  if (queue_.empty()) return;
  due_.clear();
  // The stable partition keeps events in the order they were posted, both those due now and those
  // left waiting.
  auto firstLater = std::stable_partition(queue_.begin(), queue_.end(), [&](const Pending& p) { return p.after < updates_; });
  std::move(queue_.begin(), firstLater, std::back_inserter(due_));
  queue_.erase(queue_.begin(), firstLater);
  for (const Pending& p : due_) deliver(p);
  due_.clear();
}

// During update 8 the count is 8: an event posted with now gets 7 and passes the test 7 < 8 in the
// same update, any other gets 8 and waits for update 9. Between updates 8 and 9 the count is still
// 8, so a call from the game is also heard in update 9.
void LocalAdNetwork::post(Event e, std::string placement, std::string message, bool now) {
  // `now`: raised inside update(), so this update delivers it; otherwise the next one does.
  queue_.push_back({e, std::move(placement), std::move(message), now ? updates_ - 1 : updates_});
}

void LocalAdNetwork::deliver(const Pending& p) {
  const AdHandler* h = nullptr;
  switch (p.event) {
    case Event::RewardOpen: h = &handlers_.rewardDidOpen; break;
    case Event::RewardClick: h = &handlers_.rewardDidClick; break;
    case Event::RewardClose: h = &handlers_.rewardDidClose; break;
    case Event::RewardGiven: h = &handlers_.rewardDidGiven; break;
    case Event::RewardAbandon: h = &handlers_.rewardDidAbandon; break;
    case Event::InterShow: h = &handlers_.interstitialDidShow; break;
    case Event::InterClick: h = &handlers_.interstitialDidClick; break;
    case Event::InterClose: h = &handlers_.interstitialDidClose; break;
    case Event::RewardLoadOk: h = &handlers_.rewardLoadSuccess; break;
    case Event::RewardLoadFail: h = &handlers_.rewardLoadFail; break;
    case Event::InterLoadOk: h = &handlers_.interstitialLoadSuccess; break;
    case Event::InterLoadFail: h = &handlers_.interstitialLoadFail; break;
  }
  // An event without a handler is dropped, not kept for one set later.
  if (!h || !*h) return;
  const AdHandler handler = *h;  // a handler may replace itself while it runs
  handler(p.placement, p.message);
}

}  // namespace heft
