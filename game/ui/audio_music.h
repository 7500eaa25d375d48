#pragma once
// AudioMusicM: the two music tracks and four sound effects, and the player's music and sound
// switches, kept in the settings store as "music" and "audio" (1 on, 0 off). Switches act on
// volume only: sources keep playing or stopping as the game asks. musicbutton and audiobutton
// show a strike-through mark on the settings buttons while music or sound is off.

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace heft::game {

class AudioMusicM : public Behaviour {
 public:
  /// bgm[0] menu music, bgm[1] play music.
  std::vector<Ref<AudioSource>> bgm;
  /// audios[0] turning, [1] collision, [2] death, [3] button click, [4] coin.
  std::vector<Ref<AudioSource>> audios;
  /// The player's music and sound switches (read from the settings store at start).
  bool musicon = true;
  bool audioon = true;

  /// Reads the switches (a missing one is stored as on) and sets the volumes.
  void start() override;

  // --- music ---------------------------------------------------------------------------------
  /// The menu music plays (if not already), the play music stops.
  void playbgm1();
  /// The play music plays (if not already), the menu music stops.
  void playbgm2();

  // --- sounds --------------------------------------------------------------------------------
  /// The turning sound starts; stops.
  void playrotate();
  void stoprotate();
  /// The collision sound, unless it is still playing.
  void swordCollision();
  /// The death sound.
  void dead();
  /// The button click.
  void buttonClick();
  /// The coin chime: a coin picked up, flying coins reaching their counter.
  void coinPickup();

  // --- the player's switches (stored at once) --------------------------------------------------
  /// Music on or off.
  void turnonoffMusic();
  /// Sound effects on or off.
  void turnonoffAudio();

 private:
  static void setVolumes(std::vector<Ref<AudioSource>>& sources, bool on);
  AudioSource* source(std::vector<Ref<AudioSource>>& v, size_t i) { return i < v.size() ? v[i].get() : nullptr; }
};

/// Shows `gang` while music (musicbutton) or sound (audiobutton) is off; checks every 4 frames.
class musicbutton : public Behaviour {
 public:
  Ref<AudioMusicM> amm;
  Ref<GameObject> gang;
  int wait = 4;
  void update() override;
};

class audiobutton : public Behaviour {
 public:
  Ref<AudioMusicM> amm;
  Ref<GameObject> gang;
  int wait = 4;
  void update() override;
};

}  // namespace heft::game
