/*
 * Plays flip-book animations, with at most one current at a time. Play makes an animation current
 * and starts the routine run, which waits on the chosen clock, shows a frame and calls its events.
 * Play, Pause, Stop and onDisable raise generation_, and the routine compares its own number after
 * each wait and after frame events, so an outdated one leaves without touching the picture again.
 */
#include "game/toolkit/animation/frame_animation.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/shapes.h"

namespace Tolva::AnimationKit {

FrameAnimationHandler::FrameAnimationHandler(int excuteFrame, std::function<void(int)> action)
    : ExcuteFrame(excuteFrame), FrameEvents(std::make_shared<FrameAnimationEvent>()) {
  if (action) FrameEvents->push_back(std::move(action));
}

void FrameAnimationHandler::Call(int frame) const {
  if (!FrameEvents) return;
  if (ExcuteFrame != -1 && ExcuteFrame != frame) return;
  auto keep = FrameEvents;  // a listener may Clear this handler
  for (size_t i = 0; i < keep->size(); ++i) (*keep)[i](frame);
}

// The list is copied so that a listener can change StartEvents while the loop runs.
void FrameAnimationData::Play() {
  IsPlaying = true;
  FrameAnimationEvent events = StartEvents;
  for (auto& f : events) f(0);
}

// IsPlaying is cleared before the events, so a completed listener can play the same animation
// again; Play would otherwise only change its speed.
void FrameAnimationData::End() {
  IsPlaying = false;
  FrameAnimationEvent events = CompletedEvents;
  for (auto& f : events) f(int(Frames.size()));
}

void FrameAnimationData::CallFrameEvent(int frame) const {
  for (const FrameAnimationHandler& h : FrameEvents) h.Call(frame);
}

// Sets one of shape and sprite and resets the other, so a picture left from an earlier frame does
// not remain.
void showFrameOn(heft::Image& image, const std::string& frame) {
  heft::Shape s;
  if (heft::shapeFromName(frame, s)) {
    image.shape = s;
    image.sprite.clear();
  } else {
    image.shape = heft::Shape::None;
    image.sprite = frame;
  }
}

// The first of several equal names wins. The result points into _animDatas and is kept in current_
// and previous_, so the vector must not be reallocated while they are in use.
FrameAnimationData* FrameAnimation::find(const std::string& name) const {
  for (const auto& d : _animDatas)
    if (d.Name == name) return const_cast<FrameAnimationData*>(&d);
  return nullptr;
}

void FrameAnimation::onEnable() {
  if (_autoPlay) Play(_animName);
}

void FrameAnimation::onDisable() {
  if (current_) current_->IsPlaying = false;
  current_ = nullptr;
  ++generation_;
  _anim = {};
}

void FrameAnimation::SetTimeScale(const std::string& animName, float timeScale) {
  if (auto* d = find(animName)) d->TimeScale = timeScale;
}

void FrameAnimation::Play(float timeScale) {
  if (!_animDatas.empty()) Play(&_animDatas.front(), timeScale);
}

void FrameAnimation::Play(const std::string& name) {
  if (auto* d = find(name)) Play(d, d->TimeScale);
}

void FrameAnimation::Play(const std::string& name, float timeScale) { Play(find(name), timeScale); }

void FrameAnimation::PlayPre(float timeScale) { Play(previous_, timeScale); }

// An animation already playing only gets the new time scale and is not restarted. The scale is
// stored in the data, so a later Play by name alone uses it too.
void FrameAnimation::Play(FrameAnimationData* data, float timeScale) {
  if (!data) return;
  data->TimeScale = timeScale;
  if (data->IsPlaying) return;
  previous_ = current_;
  if (current_) {
    current_->IsPlaying = false;
    stopRoutine(_anim);
    _anim = {};
    current_ = nullptr;
  }
  current_ = data;
  data->Play();
  playingName_ = data->Name;
  ++generation_;
  _anim = startRoutine(run(generation_));
}

void FrameAnimation::show(FrameAnimationData& d, const std::string& frame) {
  if (heft::SpriteRenderer* s = d.Spr.get()) s->sprite = frame;
  if (heft::Image* i = d.Img.get()) showFrameOn(*i, frame);
}

heft::Routine FrameAnimation::run(uint64_t generation) {
  FrameAnimationData* d = current_;
  const int n = d ? int(d->Frames.size()) : 0;
  // With Destroy set the object goes and the completed events are not called. Otherwise current_
  // is cleared before End, so that a listener can start the next animation.
  auto finish = [this, d, n]() {  // the end of a run that does not loop
    if (!d->Stay && n > 0) {
      show(*d, d->Frames.front());
      shownFrame_ = 1;
    }
    if (d->Destroy) {
      world().destroy(gameObject());
    } else {
      current_ = nullptr;
      d->End();
    }
  };
  // Nothing to show, or no time per frame: a run that does not loop ends at once; a looping one
  // with no frames ends too (it could never show anything).
  if (n == 0 || (d->MilliSecPerFrame <= 0 && !d->Loop)) {
    // Jumps straight to the final frame, 1 when reversed and n otherwise; handlers for the skipped
    // frames are not called.
    if (n > 0) {
      const int last = d->Inverse ? 1 : n;
      show(*d, d->Frames[size_t(last - 1)]);
      shownFrame_ = last;
      d->CallFrameEvent(last);
    }
    _anim = {};
    finish();
    co_return;
  }
  // Starts one step outside the list, so the first step lands on the first frame to show. With 3
  // frames f runs 1, 2, 3 forward or 3, 2, 1 reversed, then 0, which marks the end of a pass.
  int f = d->Inverse ? n + 1 : 0;
  float t = 0;
  while (true) {
    while (t < d->SecPerFrame()) {
      co_await heft::nextFrame();
      if (generation != generation_ || current_ != d) co_return;  // paused, or another one started
      t += TimeManager::GetDeltaTime(time(), _useTimeType) * d->TimeScale;
    }
    f = d->Inverse ? f - 1 : (f + 1) % (n + 1);
    if (f == 0) {
      if (d->Loop) {
        f = d->Inverse ? n : 1;
      } else {
        // The handle is dropped before finish, so a routine started by a completed listener keeps
        // its own handle.
        _anim = {};
        finish();
        co_return;
      }
    }
    show(*d, d->Frames[size_t(f - 1)]);
    shownFrame_ = f;
    d->CallFrameEvent(f);
    if (generation != generation_ || current_ != d) co_return;  // an event changed the animation
    // This wait is not counted in t. It also keeps a looping animation with no time per frame from
    // spinning forever within one engine frame.
    co_await heft::nextFrame();
    if (generation != generation_ || current_ != d) co_return;
    t = 0;
  }
}

// Whatever was current stops even when the name is unknown. With 4 frames, asking for 9 gives the
// handlers 9 and shows frame 4.
void FrameAnimation::PlayFrame(const std::string& name, int frame) {
  Pause(true);
  FrameAnimationData* d = find(name);
  if (!d) return;
  current_ = d;
  d->CallFrameEvent(frame);
  playingName_ = name;
  const int n = int(d->Frames.size());
  if (n == 0) return;
  const int shown = std::clamp(frame, 1, n);
  show(*d, d->Frames[size_t(shown - 1)]);
  shownFrame_ = shown;
}

void FrameAnimation::Pause(bool stopRoutine) {
  if (!current_) return;
  current_->IsPlaying = false;
  current_ = nullptr;
  ++generation_;  // a routine left running ends at its next step, showing nothing more
  if (stopRoutine) {
    // The parameter hides the method of the same name, hence this->.
    this->stopRoutine(_anim);
    _anim = {};
  }
}

// Does nothing once a run has ended by itself, since current_ is then null. The completed events
// are not called.
void FrameAnimation::Stop() {
  if (!current_) return;
  if (heft::Image* i = current_->Img.get()) showFrameOn(*i, _defaultImg);
  if (heft::SpriteRenderer* s = current_->Spr.get()) s->sprite = _defaultImg;
  current_->IsPlaying = false;
  stopRoutine(_anim);
  _anim = {};
  ++generation_;
  current_ = nullptr;
}

}  // namespace Tolva::AnimationKit
