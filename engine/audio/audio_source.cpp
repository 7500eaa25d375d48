#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_module.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace heft {

AudioSource::~AudioSource() {
  if (module_) module_->detach(*this);
}

AudioModule& AudioSource::audio() {
  if (!module_) module_ = &AudioModule::of(world());
  return *module_;
}

void AudioSource::awake() {
  audio();
  if (!clip_ && !clipName_.empty()) clip_ = module_->clip(clipName_);
}

void AudioSource::setClip(const std::string& name) {
  if (state_ != State::Stopped) stop();
  clipName_ = name;
  clip_ = nullptr;
  if (module_ && !name.empty()) clip_ = module_->clip(name);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  if (state_ != State::Stopped) stop();
  clip_ = std::move(clip);
  clipName_ = clip_ ? clip_->name() : std::string();
}

double AudioSource::clipLength() const { return clip_ ? clip_->length() : 0.0; }

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    log::warning("audio: cannot play the disabled source on '" + gameObject()->path() + "'");
    return;
  }
  if (!clip_) return;  // a missing clip was reported when it was looked up
  stopOutput();
  position_ = 0;
  state_ = State::Playing;
  audio().attach(*this);
  startOutput();
}

void AudioSource::stop() {
  stopOutput();
  state_ = State::Stopped;
  position_ = 0;
  if (module_) module_->detach(*this);
}

void AudioSource::pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  if (module_) module_->pauseChannel(*this, channel_, true);
}

void AudioSource::resume() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  if (module_ && module_->owns(*this, channel_)) module_->pauseChannel(*this, channel_, false);
  else startOutput();
}

void AudioSource::setPlayPosition(double seconds) {
  if (state_ == State::Stopped) return;  // play() always starts from the beginning
  position_ = std::clamp(seconds, 0.0, clipLength());
  stopOutput();
  startOutput();
  if (state_ == State::Paused && module_) module_->pauseChannel(*this, channel_, true);
}

void AudioSource::setVolume(float v) {
  volume_ = std::clamp(v, 0.f, 1.f);
  applyVolume();
}

void AudioSource::setLoop(bool on) {
  if (loop_ == on) return;
  loop_ = on;
  // The mixer takes the loop count when a channel starts: restart the output where it is.
  if (state_ == State::Playing) {
    stopOutput();
    startOutput();
  }
}

void AudioSource::setMute(bool on) {
  mute_ = on;
  applyVolume();
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
  stop();
  if (module_) module_->detach(*this);
}

void AudioSource::advance(double seconds) {
  if (state_ != State::Playing) return;
  const double length = clipLength();
  position_ += seconds;
  if (position_ < length) return;
  if (!loop_ || length <= 0) {
    finish();
    return;
  }
  position_ = std::fmod(position_, length);
  if (partialOutput_) {
    // The segment that started past 0 has ended: from here on the mixer loops the whole clip.
    stopOutput();
    startOutput();
  }
}

void AudioSource::finish() {
  // The mixer finishes the last samples by itself; only the clock and the bookkeeping end here.
  channel_ = -1;
  partialOutput_ = false;
  state_ = State::Stopped;
  position_ = 0;
  if (module_) module_->detach(*this);
}

void AudioSource::startOutput() {
  channel_ = -1;
  partialOutput_ = false;
  if (!clip_ || !module_ || !module_->hasOutput()) return;
  // A start a hair before the end would play nothing: start the loop over instead.
  double from = position_;
  if (from >= clip_->length() - 1e-4) from = 0;
  channel_ = module_->startChannel(*this, *clip_, from, loop_ ? -1 : 0);
  partialOutput_ = loop_ && from > 0 && channel_ >= 0;
  applyVolume();
}

void AudioSource::stopOutput() {
  if (module_) module_->haltChannel(*this, channel_);
  channel_ = -1;
  partialOutput_ = false;
}

void AudioSource::applyVolume() {
  if (module_ && channel_ >= 0) module_->setChannelVolume(*this, channel_, mute_ ? 0.f : volume_);
}

}  // namespace heft
