#pragma once
// Pick-ups laid in a level: coins pay 1 each time a level copy is played; stars are remembered per
// level and index and pay only the first time. Both are taken by the player's weapon (layer 10)
// passing through their trigger, and then remove themselves.

#include "game/common/game_manager.h"
#include "game/common/layers.h"
#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/save/new_save_manager.h"

namespace heft::game {

class AudioMusicM;

/// coin: a coin in a level; adds 1 coin, leaves its pick-up burst and goes.
class coin : public Behaviour {
 public:
  /// Pick-up effect created where the coin was.
  TemplateRef coinpar;

  /// Finds the save store, the sound player and the weapon presenter on "GameManager".
  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  Ref<newSaveManager> store_;
  Ref<AudioMusicM> sound_;
  WeaponPresenter presenter_;
};

/// star: one of a level's three stars; recorded in the save the first time it is taken.
class star : public Behaviour {
 public:
  /// The save store, found on "GameManager" at first run.
  Ref<newSaveManager> nsm;
  /// Pick-up effect created where the star was (none if empty).
  TemplateRef starpar;
  /// The level (0-11) and the star's index in it (0-2), set in the scene.
  int level = 0;
  int index = 0;
  /// The star was collected before this copy of the level was made.
  bool haveGetIt = false;

  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  WeaponPresenter presenter_;
};

/// removeAfter: removes its object a number of seconds (game time) after it was created; for
/// one-shot effects such as pick-up bursts.
class removeAfter : public Behaviour {
 public:
  /// Seconds the object lives.
  float seconds = 1.5f;
  /// Counts real seconds (a burst shown over a frozen game).
  bool realTime = false;

  void start() override;
  /// Removes the object now.
  void removeNow();

 private:
  Routine removeLater();
};

}  // namespace heft::game
