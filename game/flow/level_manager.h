#pragma once
// levelManager: the older save flow's level loader on "GameManager". Builds a level from its
// template, spawns the weapon named in the save 3 units above a revive point, lights that point,
// and hands the weapon to the follow rig, the steering and the revival. loadNextLevel: a trigger a
// level may carry; it only keeps the loader.
//
// What the loader is given is checked: a level without a template falls back to level 0, a
// revive point that is not in the level to point 0, a weapon without a template to the first
// weapon ("normalsword"), each logged. It never leaves two of its own levels or weapons alive.

#include <array>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas_group.h"

namespace heft::game {

class gamesaveManager;

class levelManager : public Behaviour {
 public:
  /// One template per level, by level number.
  std::vector<TemplateRef> levelsPrefebs;
  /// The previous, current and next level copies built by StartLoadLevel.
  std::array<Ref<GameObject>, 3> livingLevels;
  /// The current level copy built by the other operations.
  Ref<GameObject> livinglevel;
  /// The current level number.
  int nowLevel = 0;
  /// The revive point the save flow stores with the level; the loader keeps it at the one it spawned at.
  int nowRevivePoint = 0;
  /// The live weapon this loader created.
  Ref<GameObject> playingsword;
  /// Two interface groups that san can blink.
  Ref<CanvasGroup> lb, rb;
  /// The older save manager on this object, taken at first run.
  Ref<gamesaveManager> gsm;

  void start() override;

  /// Builds level `nowlv` and spawns weapon `sword` 3 units above revive point `revivepoint`.
  void startLoadLevel(int nowlv, int revivepoint, const std::string& sword);
  /// As startLoadLevel, with the new weapon free to turn.
  void startLoadNEXTLevel(int nowlv, int revivepoint, const std::string& sword);
  /// Replaces the live weapon by a copy of the saved one, keeping position, rotation and velocity.
  void reloadSword();
  /// Makes `nowlv` current in the save, rebuilds it, moves this object and the weapon 5 units
  /// above the level's saved revive point and lights it.
  void reloadLevel(int nowlv);
  /// Rebuilds the current level copy in place.
  void reloadLevelrevive();
  /// Builds the levels before, at and after `nowlv` (those that exist), replacing earlier copies.
  void StartLoadLevel(int nowlv);
  /// Loads the launch scene and sets the time scale to 1.
  void goStartSence();
  /// Makes `a` blink three times.
  Routine san(CanvasGroup& a);
  /// Starts san on lb (for interface wiring).
  void blinkLeft();

  /// The weapon name the last spawn used ("" before one).
  const std::string& swordName() const { return swordName_; }
  /// Number of level templates.
  int levelCount() const { return int(levelsPrefebs.size()); }
  /// The revive point object "revive<level>_<point>" inside the current level copy, or nullptr.
  GameObject* revivePointObject(int level, int point) const;

 private:
  void spawn(int nowlv, int revivepoint, const std::string& sword, bool freeRotation);
  GameObject* buildLevel(int level);
  GameObject* createWeapon(const std::string& name);
  void handOver(GameObject& weapon, bool followAndShadow);
  void light(GameObject& point);
  int checkedLevel(int level, const char* op) const;
  std::string swordName_;
};

class loadNextLevel : public Behaviour {
 public:
  /// The level it names; not used.
  int loadLevel = 0;

  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;

 private:
  Ref<levelManager> lm_;
};

}  // namespace heft::game
