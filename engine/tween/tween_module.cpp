/*
 * Keeps the running tweens in one vector in start order and steps them once per frame. Handles
 * hold an id rather than a pointer, so each call looks its tween up again and does nothing once it
 * is dead. Ending a tween only marks it dead; the entry is erased at the end of advance, which
 * keeps indices valid while callbacks run. Both natural ends and completing kills go through
 * finish.
 */
#include "engine/tween/tween_module.h"

#include <algorithm>

#include "engine/core/world.h"

namespace heft {

namespace {
constexpr double kEndSlack = 1e-6;  // float frame lengths summed: forgive rounding at the end
}

Quat TweenTrack::slerp(float k) const {
  // Returns the end rotation itself, free of interpolation rounding.
  if (k >= 1.f) return qto;
  return glm::normalize(glm::slerp(qfrom, qto, k));  // glm takes the short way round
}

// --- handle -------------------------------------------------------------------------------------

TweenHandle& TweenHandle::setEase(Ease curve) {
  if (module_)
    if (auto* t = module_->find(id_)) t->curve = curve;
  return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
  // Ignored once the tween plays, since its start value has already been read.
  if (module_)
    if (auto* t = module_->find(id_); t && !t->playing) t->delayLeft = std::max(0.f, seconds);
  return *this;
}

TweenHandle& TweenHandle::setUnscaled(bool unscaled) {
  if (module_)
    if (auto* t = module_->find(id_)) t->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
  if (module_)
    if (auto* t = module_->find(id_)) t->onComplete = std::move(callback);
  return *this;
}

void TweenHandle::kill(bool complete) {
  if (!module_) return;
  TweenModule::Tween* t = module_->find(id_);
  if (!t) return;
  if (!complete) {
    t->dead = true;
    return;
  }
  // finish takes an index because a pointer into the vector would not survive its growth.
  const size_t index = size_t(t - module_->tweens_.data());
  module_->finish(index);
}

bool TweenHandle::isActive() const { return module_ && module_->find(id_) != nullptr; }

float TweenHandle::elapsed() const {
  const TweenModule::Tween* t = module_ ? module_->find(id_) : nullptr;
  return t ? float(t->elapsed) : 0.f;
}

// --- module -------------------------------------------------------------------------------------

TweenModule& TweenModule::of(World& world) {
  if (auto* m = world.module<TweenModule>()) return *m;
  return world.addModule<TweenModule>(world);
}

TweenModule::Tween* TweenModule::find(uint32_t id) {
  // The returned pointer holds only until the vector next grows or is erased from.
  for (Tween& t : tweens_)
    if (t.id == id) return t.dead ? nullptr : &t;
  return nullptr;
}

const TweenModule::Tween* TweenModule::find(uint32_t id) const {
  return const_cast<TweenModule*>(this)->find(id);
}

TweenHandle TweenModule::start(TweenTrack track, float duration) {
  Tween t;
  t.id = nextId_++;
  // Skips 0 when the counter wraps, as that is the id of a default handle.
  if (nextId_ == 0) nextId_ = 1;
  t.track = std::move(track);
  t.duration = std::max(0.f, duration);
  // The default is copied at start, so changing it later does not affect this tween.
  t.curve = defaultEase_;
  t.fresh = world_.inFrame();
  tweens_.push_back(std::move(t));
  return TweenHandle(this, tweens_.back().id);
}

size_t TweenModule::activeCount() const {
  return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.dead; }));
}

int TweenModule::killTweensOf(const Object& target, bool complete) {
  int n = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (tweens_[i].dead || !(tweens_[i].track.target == target.handle())) continue;
    ++n;
    if (complete) finish(i);
    else tweens_[i].dead = true;
  }
  return n;
}

void TweenModule::killAll() {
  for (Tween& t : tweens_) t.dead = true;
}

// Jumps tween `index` to its end and fires its callback (a callback may start tweens and so move
// the vector: nothing refers into it afterwards).
void TweenModule::finish(size_t index) {
  Tween& t = tweens_[index];
  // Marked before the callback runs, so a callback that checks or kills its own tween finds it
  // already ended.
  t.dead = true;
  Object* o = HandleTable::resolve(t.track.target);
  if (!o) return;
  // A tween completed during its delay has not run begin yet. It must run first, because some
  // tracks, such as lookAt, work out their end value there.
  if (!t.playing) {
    t.playing = true;
    if (t.track.begin) t.track.begin(t.track, *o);
  }
  t.track.apply(t.track, *o, 1.f);
  if (t.onComplete) {
    // Moved to a local because the callback may start tweens and relocate the entry that held it.
    std::function<void()> callback = std::move(t.onComplete);
    callback();
  }
}

void TweenModule::afterRoutines(World& world) {
  advance(world.time().deltaTime, world.time().unscaledDeltaTime);
}

void TweenModule::advance(float scaledDt, float unscaledDt) {
  // A callback that calls advance returns here; a nested pass would erase entries under the outer
  // loop's indices.
  if (advancing_) return;
  advancing_ = true;
  const size_t n = tweens_.size();  // tweens started by callbacks wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Tween& t = tweens_[i];
    if (t.dead) continue;
    Object* target = HandleTable::resolve(t.track.target);
    if (!target) {
      t.dead = true;
      continue;
    }
    float dt = t.unscaled ? unscaledDt : scaledDt;
    // The time of the current frame passed before this tween existed, so it is charged nothing.
    // Without a delay it still reads its start value in this step.
    if (t.fresh) {
      t.fresh = false;
      dt = 0;
    }
    if (!t.playing) {
      t.delayLeft -= dt;
      if (t.delayLeft > kEndSlack) continue;
      // With 0.010 s of delay left and a 0.016 s frame, the tween plays 0.006 s at once, so delays
      // do not round up to whole frames.
      dt = std::max(0.f, -t.delayLeft);  // what is left of this frame after the delay ran out
      t.delayLeft = 0;
      t.playing = true;
      if (t.track.begin) t.track.begin(t.track, *target);
    }
    t.elapsed += dt;
    // A zero duration always ends here, so the division below never sees 0.
    if (t.elapsed + kEndSlack >= t.duration) {
      t.elapsed = t.duration;
      finish(i);
      continue;
    }
    t.track.apply(t.track, *target, ease(t.curve, float(t.elapsed / t.duration)));
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
  advancing_ = false;
}

}  // namespace heft
