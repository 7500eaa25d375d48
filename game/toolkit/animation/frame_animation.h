#pragma once
// FrameAnimation: named flip-book animations of sprites shown on a SpriteRenderer and/or an
// interface Image, at a number of milliseconds per frame, looping or once, forward or reversed,
// with events at the start, at chosen frames and at the end, on one of TimeManager's clocks.
// A frame is a PNG asset path, or the name of a built-in shape (circle, star, coin, ...).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/toolkit/animation/time_manager.h"

namespace Tolva::AnimationKit {

/// Listeners taking a frame number.
using FrameAnimationEvent = std::vector<std::function<void(int)>>;

/// Calls its listeners on one frame number (or on every frame for -1).
struct FrameAnimationHandler {
  FrameAnimationHandler() = default;
  FrameAnimationHandler(int excuteFrame, std::function<void(int)> action);
  /// Calls the listeners when this handler's frame is `frame` (or it is -1); nothing after Clear.
  void Call(int frame) const;
  /// Drops every listener.
  void Clear() { FrameEvents.reset(); }

  int ExcuteFrame = -1;
  std::shared_ptr<FrameAnimationEvent> FrameEvents;
};

/// One named animation.
struct FrameAnimationData {
  std::string Name;
  std::vector<std::string> Frames;
  heft::Ref<heft::SpriteRenderer> Spr;
  heft::Ref<heft::Image> Img;
  float MilliSecPerFrame = 100;
  bool Loop = true;
  float TimeScale = 1;
  bool Stay = true;
  bool Destroy = false;
  bool Inverse = false;
  std::vector<FrameAnimationHandler> FrameEvents;
  FrameAnimationEvent StartEvents, CompletedEvents;
  bool IsPlaying = false;

  float SecPerFrame() const { return MilliSecPerFrame / 1000.f; }
  /// Marks it playing and calls the start events with 0.
  void Play();
  /// Marks it stopped and calls the completed events with the number of frames.
  void End();
  /// Calls every frame handler with `frame`.
  void CallFrameEvent(int frame) const;
};

class FrameAnimation : public heft::Behaviour {
 public:
  std::vector<FrameAnimationData> _animDatas;
  bool _autoPlay = false;
  std::string _animName;
  TimeType _useTimeType = TimeType::Animation;
  /// Shown by Stop.
  std::string _defaultImg;

  void onEnable() override;
  void onDisable() override;

  bool HasAnim(const std::string& name) const { return find(name) != nullptr; }
  FrameAnimationData* GetAnimData(const std::string& name) { return find(name); }
  void SetTimeScale(const std::string& animName, float timeScale);
  void Play() { Play(1.f); }
  void Play(float timeScale);
  void Play(const std::string& name);
  void Play(const std::string& name, float timeScale);
  /// Plays again the animation that was current before this one.
  void PlayPre(float timeScale);
  void Play(FrameAnimationData* data, float timeScale);
  /// Shows one frame (clamped to the list) without running; events get the frame as given.
  void PlayFrame(const std::string& name, int frame);
  /// Forgets the current animation; with `stopRoutine` the routine stops now, else at its next step.
  void Pause(bool stopRoutine);
  /// Shows the default picture and stops.
  void Stop();
  /// The animation last started or shown.
  const std::string& PlyingAnimName() const { return playingName_; }
  /// The frame shown last by the routine or PlayFrame (1-based; 0 before any).
  int ShownFrame() const { return shownFrame_; }
  /// True while an animation routine runs.
  bool RoutineRunning() const { return bool(_anim); }

 private:
  FrameAnimationData* find(const std::string& name) const;
  void show(FrameAnimationData& d, const std::string& frame);
  heft::Routine run(uint64_t generation);
  FrameAnimationData* current_ = nullptr;
  FrameAnimationData* previous_ = nullptr;
  heft::RoutineHandle _anim;
  uint64_t generation_ = 0;  // a routine whose generation is old ends at its next step
  std::string playingName_;
  int shownFrame_ = 0;
};

/// Shows a frame on an image: a built-in shape name sets the shape, anything else the picture.
void showFrameOn(heft::Image& image, const std::string& frame);

}  // namespace Tolva::AnimationKit
