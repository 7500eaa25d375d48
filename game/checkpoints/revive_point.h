#pragma once
// revivePoint: one campfire of a level. Touched by the weapon, an open point becomes the level's
// restart point and lights its fire; a closed one offers itself on the purchase panel. The fire
// pit shows dark materials while closed and switches to lit ones within 0.2 s of being opened.
//
// revivepointSign: the in-play progress bar. Places markers for points 1 and 2 and the weapon by
// their horizontal distance from point 0, scaled so that the finish flag sits at 940 units.

#include <string>

#include "game/common/game_manager.h"
#include "game/common/layers.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/rect_transform.h"

namespace heft::game {

class newSaveManager;
class swordManager;
class gameStateManager;


class revivePoint : public Behaviour {
 public:
  /// Closed and open materials of the fire-pit base (matel) and the logs (trunk3).
  MaterialRef darkmatel, darktrunk3, matel, trunk3;
  /// The open look is shown.
  bool nowlock = false;
  /// The save store, found on "GameManager" at first run.
  Ref<newSaveManager> nsm;
  /// Index of the point within its level (0 is the start).
  int reviveIndex = 0;
  /// The burning fire, inactive until the point is reached.
  Ref<GameObject> pp;
  /// The glow sprite that fades in when the point is reached.
  Ref<GameObject> spr;

  void start() override;
  void onCollisionEnter(const Collision& collision) override;

  /// Records the point as reached (written to the file) and lights it.
  void savehere();
  /// Lights the fire and fades the glow in, without touching the record.
  void fire();
  /// Switches to the lit materials once the record says the point is open (run every 0.2 s).
  void ifchangeMaterail();
  /// Waits a frame, then names this point on the purchase panel.
  Routine waitanfind();

 private:
  void applyMaterials(const MaterialRef& base, const MaterialRef& logs);
  bool openInRecord() const;
  Ref<MeshRenderer> base_, log1_, log2_;
  Ref<gameStateManager> gsm_;
  WeaponPresenter presenter_;
  TweenHandle glowFade_;
};

class revivepointSign : public Behaviour {
 public:
  /// The save store, the weapon presenter and the game state controller (set in the scene).
  Ref<newSaveManager> nsm;
  Ref<swordManager> sm;
  Ref<gameStateManager> gsm;
  /// Revive points 0, 1, 2 and the finish flag of the current level.
  Ref<GameObject> re1, re2, re3, end;
  /// Markers of point 2, point 1 and the weapon; the end marker (never moved).
  Ref<RectTransform> ui3, ui2, uiS, uiE;
  /// Level the markers were placed for (−1: none yet).
  int nowlv = -1;
  /// Horizontal distances from point 0 to the flag, point 1, point 2 and the weapon.
  float disE = 0, dis1 = 0, dis2 = 0, disS = 0;
  /// The weapon in play, once known.
  Ref<GameObject> playingsword;

  /// Length of the bar in interface units (and the cap of the weapon's distance).
  static constexpr float kBarLength = 940.f;

  void start() override;
  void update() override;

 private:
  bool allFound() const { return re1 && re2 && re3 && end; }
  void findLevelObjects();
  void placePointMarkers();
  std::string names_[4];
};

}  // namespace heft::game
