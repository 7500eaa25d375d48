#pragma once
// youdead: a death zone. The weapon touching it during play ends the run.
// revive: on "GameManager". Freezes the game on death, keeps a rolling history of the weapon's
// last ten positions (one every 1.7 s), and runs the revival: the level is rebuilt, the weapon
// hovers on layer 12 and glides to the history entry the slider picks, and confirming drops it
// back into play there.

#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/slider.h"
#include "game/common/game_manager.h"

namespace heft::game {

class swordManager;
class gameStateManager;
class uiControl;
class specialUI;
class AudioMusicM;
class CBGameController;
class levelManager;
class revive;

class youdead : public Behaviour {
 public:
  /// The weapon presenter, found on "GameManager" at first run.
  Ref<swordManager> sm;

  void start() override;
  void onCollisionEnter(const Collision& collision) override;
  void onTriggerEnter(Collider& other) override;

 private:
  /// Both contact kinds: the sound differs.
  void touched(int layer, bool solid);
  Ref<AudioMusicM> amm_;
  Ref<revive> revive_;
  Ref<gameStateManager> gsm_;
  WeaponPresenter presenter_;
};

class revive : public Behaviour {
 public:
  /// Entries in the history.
  static constexpr int kHistory = 10;

  /// The revival sequence is running.
  bool reviving = false;
  /// The weapon's recent world positions, newest first; (0, 0, 0) marks an empty entry.
  std::vector<Vec3> revivePoint = std::vector<Vec3>(kHistory, Vec3(0));
  /// The weapon's world rotations, indexed like revivePoint.
  std::vector<Quat> reviverotation = std::vector<Quat>(kHistory, Quat(1, 0, 0, 0));
  /// Chooses the history entry while reviving (its value's floor is the index).
  Ref<Slider> slider;
  /// The weapon in play.
  Ref<GameObject> sword;
  /// The history is being recorded.
  bool getingRevivePoint = true;
  /// The steering, off while reviving.
  Ref<CBGameController> control;
  /// Kept for the scene format; not used.
  int index = 0, lastindex = 0;
  /// Seconds until the weapon next moves while reviving.
  float changingtime = 0;
  /// Where the weapon is being moved to.
  Vec3 targetPosition{0};
  /// The burst left where the weapon died (none if empty); it plays on real time over the frozen game.
  TemplateRef deathBurst;

  void start() override;
  void update() override;

  /// The weapon died: time stops and the death panel fades in on real time.
  void youdead();
  /// Starts the revival (the reward of the revive video; virtual so that the ad tests can watch it
  /// arrive).
  virtual void startRevive();
  /// Confirms the chosen spot: the weapon is back in play from where it hovers.
  void reviveYou();
  /// One step of moving the hovering weapon to the slider's entry (every frame while reviving).
  void changePoint();
  /// The recording routine: a snapshot every 1.7 s of scaled time while recording is on.
  Routine getNewRevivePoint();

 private:
  /// Weapon and parts: layer, gravity and kinematic state of every body.
  void setWeaponLive(bool live);
  void clearHistory();
  Ref<swordManager> sm_;
  Ref<gameStateManager> gsm_;
  Ref<uiControl> uic_;
  Ref<specialUI> spui_;
  Ref<levelManager> lm_;
  RoutineHandle recording_;
  TweenHandle glide_, turn_;
};

}  // namespace heft::game
