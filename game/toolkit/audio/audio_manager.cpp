/*
 * Creates sound players and steers them by group. The static calls find the manager of the world
 * and pass on to its member functions, doing nothing when there is none. A new player comes from
 * the pool if possible, and its Setup enters it in _players, the list that group calls and mute
 * switches work through; Broke takes it out again.
 */
#include "game/toolkit/audio/audio_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace Tolva::Audio {

void AudioManager::OnAwake() { Pool(); }

// Finds or adds the pool on first need and keeps it, so callers need not wait for OnAwake.
Common::Pool::BasePool* AudioManager::Pool() {
  if (!_pool) {
    auto* p = gameObject()->getComponent<Common::Pool::BasePool>();
    if (!p) p = gameObject()->addComponent<Common::Pool::BasePool>();
    p->SetName(AudioPoolName);
    _pool = heft::Ref<Common::Pool::BasePool>(p);
  }
  return _pool.get();
}

// Effects play once and start at once; the music calls below loop and leave the start to the
// caller.
AudioComponent* AudioManager::CreateSFX(heft::World& w, const std::string& audio, float volume) {
  return Create(w, audio, SFX, volume, false, true);
}
AudioComponent* AudioManager::CreateBGM(heft::World& w, const std::string& audio, bool playOnAwake) {
  return Create(w, audio, BGM, 1, true, playOnAwake);
}
AudioComponent* AudioManager::CreateBGM(heft::World& w, const std::string& audio, float volume, bool playOnAwake) {
  return Create(w, audio, BGM, volume, true, playOnAwake);
}
AudioComponent* AudioManager::Create(heft::World& w, const std::string& audio, int type, bool loop, bool playOnAwake) {
  return Create(w, audio, type, 1, loop, playOnAwake);
}
AudioComponent* AudioManager::Create(heft::World& w, const std::string& audio, int type, float volume, bool loop,
                                     bool playOnAwake) {
  AudioManager* m = Instance(w);
  return m ? m->CreateAudioPlayer(audio, type, volume, loop, playOnAwake) : nullptr;
}

// Both switches are off by default, so players of the two groups start muted until their switch is
// turned on. A type outside the two groups is not muted.
AudioComponent* AudioManager::CreateAudioPlayer(const std::string& audio, int type, float volume, bool loop,
                                                bool playOnAwake) {
  if (audio.empty()) return nullptr;
  AudioComponent* player = CreateAudioComponent(audio);
  const bool mute = type == SFX ? !SFXSwitch : type == BGM ? !BGMSwitch : false;
  player->Setup(audio, type, volume, loop, mute, playOnAwake);
  return player;
}

// A pooled player still has the name of its last clip until Setup renames it. Neither kind is
// registered here; Setup does that.
AudioComponent* AudioManager::CreateAudioComponent(const std::string& clipName) {
  if (auto* pooled = Pool()->PopObject<AudioComponent>()) return pooled;
  heft::GameObject* g = world().createObject(clipName + "Audio Player", gameObject());
  return g->addComponent<AudioComponent>();
}

template <class F>
void AudioManager::forType(int type, F f) {
  // A copy: a player may leave the list while it is called (Stop of a one-shot, say).
  for (AudioComponent* p : Players())
    if (p->CompareType(type)) f(*p);
}

void AudioManager::Play(heft::World& w, int type) {
  if (auto* m = Instance(w)) m->PlayAudioPlayer(type);
}
void AudioManager::Pause(heft::World& w, int type) {
  if (auto* m = Instance(w)) m->PauseAudioPlayer(type);
}
void AudioManager::Stop(heft::World& w, int type) {
  if (auto* m = Instance(w)) m->StopAudioPlayer(type);
}
void AudioManager::Continue(heft::World& w, int type) {
  if (auto* m = Instance(w)) m->ContinueAudioPlayer(type);
}
void AudioManager::Clear(heft::World& w, int type) {
  if (auto* m = Instance(w)) m->ClearAudioPlayer(type);
}

void AudioManager::PlayAudioPlayer(int type) { forType(type, [](AudioComponent& p) { p.Play(); }); }
void AudioManager::PauseAudioPlayer(int type) { forType(type, [](AudioComponent& p) { p.Pause(); }); }
void AudioManager::StopAudioPlayer(int type) { forType(type, [](AudioComponent& p) { p.Stop(); }); }
void AudioManager::ContinueAudioPlayer(int type) { forType(type, [](AudioComponent& p) { p.Continue(); }); }

// Goes through a copy, because Broke removes the player from _players during the loop.
void AudioManager::ClearAudioPlayer(int type) {
  std::vector<AudioComponent*> players = Players();
  for (auto it = players.rbegin(); it != players.rend(); ++it)
    if ((*it)->CompareType(type)) (*it)->Broke();
}

// Covers the two known groups, music first; a player of another type is not reached by this or the
// other calls for all.
void AudioManager::PlayAll() {
  PlayAudioPlayer(BGM);
  PlayAudioPlayer(SFX);
}
void AudioManager::PauseAll() {
  PauseAudioPlayer(BGM);
  PauseAudioPlayer(SFX);
}
void AudioManager::StopAll() {
  StopAudioPlayer(BGM);
  StopAudioPlayer(SFX);
}
void AudioManager::ContinueAll() {
  ContinueAudioPlayer(BGM);
  ContinueAudioPlayer(SFX);
}
void AudioManager::ClearAll() {
  ClearAudioPlayer(BGM);
  ClearAudioPlayer(SFX);
}

void AudioManager::SetON_OFF(bool bgm, bool sfx) {
  BGMSwitch = bgm;
  SetAudioPlayerVolume();
  SFXSwitch = sfx;
  SetAudioPlayerVolume();
}
void AudioManager::SetBGMSwitch(bool on_off) {
  BGMSwitch = on_off;
  SetAudioPlayerVolume();
}
void AudioManager::SetSFXSwitch(bool on_off) {
  SFXSwitch = on_off;
  SetAudioPlayerVolume();
}

// Changes the mute flag and not the volume, so the level given at creation holds when the group is
// switched on again.
void AudioManager::SetAudioPlayerVolume() {
  for (AudioComponent* p : Players()) {
    if (p->CompareType(BGM)) p->Player()->setMute(!BGMSwitch);
    else if (p->CompareType(SFX)) p->Player()->setMute(!SFXSwitch);
  }
}

// A null or already listed player is ignored. A reused one was removed by Broke, so it joins again
// at the end of the list.
void AudioManager::RegisterAudioPlayer(AudioComponent* audioC) {
  if (!audioC) return;
  for (const auto& r : _players)
    if (r.get() == audioC) return;
  _players.emplace_back(audioC);
}

// Also clears out references whose players no longer exist, which Players only skips.
void AudioManager::UnRegisterAudioPlayer(AudioComponent* audioC) {
  std::erase_if(_players, [audioC](const heft::Ref<AudioComponent>& r) { return !r || r.get() == audioC; });
}

// Builds a new list on each call, so callers can register or remove players while going through
// it. The plain pointers do not keep a player alive and are meant for immediate use.
std::vector<AudioComponent*> AudioManager::Players() const {
  std::vector<AudioComponent*> out;
  for (const auto& r : _players)
    if (r) out.push_back(r.get());
  return out;
}

}  // namespace Tolva::Audio
