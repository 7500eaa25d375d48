#pragma once
// AudioComponent: one sound player of the audio manager, over the AudioSource on its own object.
// A one-shot player gives itself back to the manager's pool when its sound has ended or stopped.

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Tolva::Audio {

/// The two player groups.
enum AudioPlayerType : int { BGM = 0, SFX = 1 };

class AudioComponent : public heft::Behaviour {
 public:
  /// Registers, activates, sets the source up, plays when asked, and names the object
  /// "<clip>Audio Player".
  void Setup(const std::string& clip, int type, float volume, bool loop, bool mute, bool playOnAwake);
  void Show() { gameObject()->setActive(true); }
  void Hide() { gameObject()->setActive(false); }
  /// Starts the sound; a one-shot then watches for its end (one watch at a time).
  void Play();
  void Pause() { Player()->pause(); }
  void Continue() { Player()->resume(); }
  void Stop() { Player()->stop(); }
  /// Recycles the player: into the manager's pool (hidden), or destroyed when the pool is full.
  void Broke();
  void SetVolume(float volume) { Player()->setVolume(volume); }
  bool CompareType(int type) const { return _type == type; }
  /// The sound source (added to the object when missing).
  heft::AudioSource* Player();
  int Type() const { return _type; }
  heft::GameObject* CacheObject() const { return gameObject(); }
  heft::Transform* CacheTransform() const { return transform(); }

  bool IsPlaying = false;
  float Volume = 1;

 private:
  heft::Routine CheckDestroy();
  heft::Ref<heft::AudioSource> _player;
  int _type = SFX;
  heft::RoutineHandle watch_;
};

}  // namespace Tolva::Audio
