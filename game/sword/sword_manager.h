#pragma once
// swordManager: owns the player's weapon. Creates it from its template above the current revive
// point, makes it live (gravity, free rotation) or hovering (no gravity, bobbing gently), flies it
// between revive points with a tween, and shows a display copy of a weapon over the forge.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"

namespace heft::game {

class newSaveManager;

class swordManager : public Behaviour {
 public:
  /// The game is being played: death zones kill only while this is true.
  bool playing = false;
  /// The weapon hovers: no gravity, its vertical speed driven by the bobbing rule.
  bool moving = false;
  /// The forge object: the weapon flies to 2 units above it.
  Ref<GameObject> forge;
  /// The playing weapon and the display copy over the forge (or empty).
  Ref<GameObject> playingsword;
  Ref<GameObject> powerupingSword;
  /// The save store.
  Ref<newSaveManager> nsm;

  /// Takes the weapon the game state controller holds, and starts hovering.
  void start() override;
  /// Bobs the hovering weapon and the forge's display copy; gives the weapon its gravity back
  /// once it is live on its layer.
  void update() override;

  // --- the weapon in play --------------------------------------------------------------------
  /// Makes the chosen weapon anew, 3 units above the current revive point, hovering.
  void makeNewSwordToSave();
  /// The menus: no play, the weapon hovers.
  void noplaying();
  /// Play is on: the weapon may turn freely.
  void toplaying();
  /// The weapon drops into play: gravity on, free to turn, no more hovering.
  void realPlay();
  /// A restart: the chosen weapon anew above the current revive point, live at once.
  void tryagain();
  /// Swaps the weapon in play for the chosen one, in its place and pose.
  void reloadsword();

  // --- flights -------------------------------------------------------------------------------
  /// Flies the weapon to 3 units above the current revive point.
  void moveudre();
  /// Flies the weapon to 3 (swordmoveupdown) or 2 (…low) units above `target` in 1 s, then stops
  /// it and lets it hover.
  void swordmoveupdown(GameObject& target);
  void swordmoveupdownlow(GameObject& target);
  /// Back to the start screen: the weapon upright, flown to the current revive point.
  void toStartt();
  /// To the forge: the weapon flies to 2 units above it.
  void topower();
  /// The forge flight: waits 0.5 s, flies, waits 1 s.
  Routine toPowerUp();
  /// The start-screen flight, the weapon set upright when it arrives.
  Routine toStart();
  /// After `wait` seconds the weapon stops and hovers again.
  Routine waitmoving(float wait);
  /// After `wait` seconds the weapon's velocities are zeroed.
  Routine speedZero(float wait);

  // --- the forge's display copy ----------------------------------------------------------------
  /// A display copy of the weapon in use over the forge.
  void powerNowSword();
  /// A display copy of weapon `index` 2 units over the forge, hovering.
  void powerIntSword(int index);
  /// Takes the display copy away.
  void delePowersword();

  /// The scene object of the current revive point ("revive<level>_<point>"), or nullptr.
  GameObject* checkpointObject() const;
  /// Game time in seconds since the scene started.
  float now() const { return float(time().time); }

 private:
  /// A copy of weapon `index`'s template in the scene, or nullptr (logged) if there is none.
  GameObject* createSword(int index) const;
  int currentSwordIndex() const;
  void flyTo(GameObject& target, float height);
  Ref<Rigidbody> rigid;
  Ref<Rigidbody> forgerigid;
  float moveStartTime = 0;
  float forgeStartTime = 0;
};

}  // namespace heft::game
