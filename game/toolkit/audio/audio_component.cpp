/*
 * Carries one sound player from setup to recycling. Setup registers it with the manager and
 * prepares the source, Play starts the sound, and for a one-shot a routine checks each frame
 * whether it has ended, then calls Broke.
 */
#include "game/toolkit/audio/audio_component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/toolkit/audio/audio_manager.h"

namespace Tolva::Audio {

heft::AudioSource* AudioComponent::Player() {
  if (!_player) {
    heft::AudioSource* s = gameObject()->getComponent<heft::AudioSource>();
    if (!s) s = gameObject()->addComponent<heft::AudioSource>();
    _player = heft::Ref<heft::AudioSource>(s);
  }
  return _player.get();
}

// The object is activated first because Broke leaves a pooled player hidden. Looping is set before
// Play, which reads it to decide whether to watch for the end.
void AudioComponent::Setup(const std::string& clip, int type, float volume, bool loop, bool mute, bool playOnAwake) {
  if (AudioManager* m = AudioManager::Instance(world())) m->RegisterAudioPlayer(this);
  gameObject()->setActive(true);
  IsPlaying = false;
  _type = type;
  heft::AudioSource* s = Player();
  s->setMute(mute);
  s->setClip(clip);
  s->setLoop(loop);
  s->setVolume(volume);
  s->playOnAwake = playOnAwake;
  if (playOnAwake) Play();
  gameObject()->setName(clip + "Audio Player");
}

void AudioComponent::Play() {
  if (IsPlaying) return;
  heft::AudioSource* s = Player();
  s->play();
  if (!s->loop()) {
    stopRoutine(watch_);  // a second Play must not leave two watches that both recycle
    watch_ = startRoutine(CheckDestroy());
  }
}

heft::Routine AudioComponent::CheckDestroy() {
  while (true) {
    heft::AudioSource* s = _player.get();
    if (!s) co_return;
    // Ended or stopped (a paused one-shot is kept until it is resumed and ends).
    if (s->playPosition() == 0 && !s->isPlaying() && !s->isPaused()) {
      watch_ = {};
      Broke();
      co_return;
    }
    co_await heft::nextFrame();
  }
}

// Leaves the manager's list before entering the pool, so group calls no longer reach an idle
// player. Without a manager the object is destroyed.
void AudioComponent::Broke() {
  if (heft::AudioSource* s = _player.get()) s->pause();
  stopAllRoutines();
  watch_ = {};
  AudioManager* m = AudioManager::Instance(world());
  if (m) m->UnRegisterAudioPlayer(this);
  Common::Pool::BasePool* pool = m ? m->Pool() : nullptr;
  if (pool && pool->PushObject(this)) gameObject()->setActive(false);
  else world().destroy(gameObject());
}

}  // namespace Tolva::Audio
