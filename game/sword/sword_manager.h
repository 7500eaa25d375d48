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

  void start() override;
  void update() override;

  void makeNewSwordToSave();
  void noplaying();
  void toplaying();
  void realPlay();
  void tryagain();
  void reloadsword();
  void powerNowSword();
  void powerIntSword(int index);
  void delePowersword();
  void moveudre();
  void swordmoveupdown(GameObject& target);
  void swordmoveupdownlow(GameObject& target);
  void toStartt();
  void topower();

  Routine toPowerUp();
  Routine toStart();
  Routine waitmoving(float wait);
  Routine speedZero(float wait);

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
