#pragma once
// TweenModule: the value-tweening service. Each tween moves one value of one target from the value
// it has when the tween starts playing (after its delay) to an end value, over a duration, along an
// easing curve, on scaled or real time. All tweens advance once a frame, after routines.
//
// Rules a game can rely on:
//  - A tween started during a frame takes its first step in the next frame, so its clock starts
//    at the moment it was started (a 1 s tween started at t = 0 ends at t = 1).
//  - A tween ends silently (no completion callback) as soon as its target is destroyed.
//  - Tweens run in the order they were started: of two tweens on one value, the later-started
//    one writes last each frame.
//  - Scaled tweens stop while the time scale is 0; unscaled ones (setUnscaled) go on.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/core/object.h"
#include "engine/tween/easing.h"

namespace heft {

class World;
class TweenModule;

/// What a tween does to its target: plain data and two plain functions, so built-in tweens need no
/// allocation. `begin` reads the start value when the tween starts playing; `apply` writes the
/// value at eased fraction k (exactly the end value when k is 1).
struct TweenTrack {
  /// Values for a custom tween (getter and setter closures); only custom tweens allocate one.
  struct Custom {
    std::function<Vec4()> get;
    std::function<void(const Vec4&)> set;
    std::function<Quat()> getRotation;
    std::function<void(const Quat&)> setRotation;
  };

  Handle target;  // the component whose destruction ends the tween
  void (*begin)(TweenTrack&, Object& target) = nullptr;
  void (*apply)(TweenTrack&, Object& target, float k) = nullptr;
  Vec4 from{0}, to{0};
  Quat qfrom{1, 0, 0, 0}, qto{1, 0, 0, 0};
  Vec3 up{0, 1, 0};
  int axis = 0;
  std::unique_ptr<Custom> custom;

  /// from + (to - from) k, exactly `to` at k = 1.
  Vec4 mix(float k) const { return k >= 1.f ? to : from + (to - from) * k; }
  Quat slerp(float k) const;
};

/// A handle to one tween. Options set right after starting a tween apply from its first step.
/// A handle stays safe to use after its tween ended (it then does nothing), as long as the world
/// that runs it lives.
class TweenHandle {
 public:
  TweenHandle() = default;
  /// The easing curve (default: the service's default curve, out-quad unless changed).
  TweenHandle& setEase(Ease curve);
  /// Seconds to wait before the tween starts playing (on the tween's own clock).
  TweenHandle& setDelay(float seconds);
  /// Runs on real time (unscaledDeltaTime): goes on while the time scale is 0.
  TweenHandle& setUnscaled(bool unscaled = true);
  /// Called once when the tween reaches its end (not when it is killed or its target goes).
  TweenHandle& onComplete(std::function<void()> callback);
  /// Stops the tween where it is; with `complete`, jumps to the end value and fires onComplete.
  void kill(bool complete = false);
  /// True while the tween waits or plays.
  bool isActive() const;
  /// Seconds played so far (0 during the delay).
  float elapsed() const;

 private:
  friend class TweenModule;
  TweenHandle(TweenModule* m, uint32_t id) : module_(m), id_(id) {}
  TweenModule* module_ = nullptr;
  uint32_t id_ = 0;
};

class TweenModule final : public Module {
 public:
  /// The world's tween service, added on first use.
  static TweenModule& of(World& world);
  explicit TweenModule(World& world) : world_(world) {}

  /// Curve for tweens started from now on without setEase (out-quad at first).
  void setDefaultEase(Ease curve) { defaultEase_ = curve; }
  Ease defaultEase() const { return defaultEase_; }

  /// Starts a tween from a track (the building block of every tween function).
  TweenHandle start(TweenTrack track, float duration);
  /// Tweens waiting or playing.
  size_t activeCount() const;
  /// Kills every tween whose target is `target`; returns how many.
  int killTweensOf(const Object& target, bool complete = false);
  /// Kills every tween (none completes).
  void killAll();

  void afterRoutines(World& world) override;

  /// Advances every tween by the given scaled and real seconds (afterRoutines calls it).
  void advance(float scaledDt, float unscaledDt);

 private:
  friend class TweenHandle;
  struct Tween {
    uint32_t id = 0;
    TweenTrack track;
    float duration = 0;
    float delayLeft = 0;
    double elapsed = 0;
    Ease curve = Ease::OutQuad;
    bool unscaled = false;
    bool playing = false;  // the delay is over and the start value was read
    bool fresh = false;    // started during this frame: takes no time in this frame's step
    bool dead = false;
    std::function<void()> onComplete;
  };
  Tween* find(uint32_t id);
  const Tween* find(uint32_t id) const;
  void finish(size_t index);

  std::vector<Tween> tweens_;
  uint32_t nextId_ = 1;
  World& world_;
  Ease defaultEase_ = Ease::OutQuad;
  bool advancing_ = false;
};

}  // namespace heft
