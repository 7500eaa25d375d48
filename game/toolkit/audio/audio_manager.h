#pragma once
// AudioManager: makes sound players by kind (background music, effects), keeps the registered
// ones, switches each group audible or muted, and keeps finished players in its pool.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/toolkit/audio/audio_component.h"
#include "game/toolkit/pool/base_pool.h"
#include "game/toolkit/singleton/component_singleton.h"

namespace Tolva::Audio {

class AudioManager : public Common::Singleton::DDOLSingleton<AudioManager> {
 public:
  static constexpr const char* kFullName = "Tolva.Audio.AudioManager";
  static constexpr const char* AudioPoolName = "AudioPool";

  /// Adds the BasePool it needs.
  void OnAwake() override;

  // --- creation (an empty clip name makes nothing and gives nullptr) ---------------------------
  static AudioComponent* CreateSFX(heft::World& w, const std::string& audio, float volume = 1);
  static AudioComponent* CreateBGM(heft::World& w, const std::string& audio, bool playOnAwake);
  static AudioComponent* CreateBGM(heft::World& w, const std::string& audio, float volume, bool playOnAwake);
  static AudioComponent* Create(heft::World& w, const std::string& audio, int type, bool loop, bool playOnAwake);
  static AudioComponent* Create(heft::World& w, const std::string& audio, int type, float volume, bool loop, bool playOnAwake);
  AudioComponent* CreateAudioPlayer(const std::string& audio, int type, float volume, bool loop, bool playOnAwake);
  /// A player from the pool, or a new one under the manager.
  AudioComponent* CreateAudioComponent(const std::string& clipName);

  // --- groups -----------------------------------------------------------------------------------
  static void Play(heft::World& w, int type);
  static void Pause(heft::World& w, int type);
  static void Stop(heft::World& w, int type);
  static void Continue(heft::World& w, int type);
  static void Clear(heft::World& w, int type);
  void PlayAudioPlayer(int type);
  void PauseAudioPlayer(int type);
  void StopAudioPlayer(int type);
  void ContinueAudioPlayer(int type);
  /// Recycles every player of the type, last registered first.
  void ClearAudioPlayer(int type);
  virtual void PlayAll();
  virtual void PauseAll();
  virtual void StopAll();
  virtual void ContinueAll();
  virtual void ClearAll();

  // --- switches -----------------------------------------------------------------------------------
  void SetON_OFF(bool bgm, bool sfx);
  void SetBGMSwitch(bool on_off);
  void SetSFXSwitch(bool on_off);
  /// Mutes each player of a group exactly when its switch is off.
  void SetAudioPlayerVolume();
  bool BGMSwitch = false;
  bool SFXSwitch = false;

  // --- bookkeeping --------------------------------------------------------------------------------
  void RegisterAudioPlayer(AudioComponent* audioC);
  void UnRegisterAudioPlayer(AudioComponent* audioC);
  /// The BasePool on the manager's object (named "AudioPool" on first use).
  Common::Pool::BasePool* Pool();
  /// Registered players, in registration order (live ones).
  std::vector<AudioComponent*> Players() const;

 private:
  template <class F>
  void forType(int type, F f);
  std::vector<heft::Ref<AudioComponent>> _players;
  heft::Ref<Common::Pool::BasePool> _pool;
};

}  // namespace Tolva::Audio
