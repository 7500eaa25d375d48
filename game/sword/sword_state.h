#pragma once
// swordState: the older save flow's presenter, the weapon's modes and the camera's looks in one
// component on the object of the level loader (levelManager) and the older save manager. The
// weapon hovers (no gravity, bobbing 0.2 units) in the menus and is live in play; the current
// level and revive point are the older save manager's.

#include "game/common/layers.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/follow_rig.h"
#include "engine/ui/image.h"

namespace heft::game {

class levelManager;
class gamesaveManager;
class uiControl;

class swordState : public Behaviour {
 public:
  bool playing = false;
  /// The weapon hovers.
  bool moving = false;
  /// The playing weapon, taken from the level loader.
  Ref<GameObject> sword;
  /// The forge object.
  Ref<GameObject> forge;
  /// Cameras, the follow rig and its follow component, the menu and play backdrops.
  Ref<GameObject> mainCam, swordCam, cameraRig;
  Ref<FollowRig> autoc;
  Ref<Image> bg1, bg2;
  /// Shown in the menus, hidden in play.
  Ref<GameObject> button;
  /// The screen controller.
  Ref<uiControl> uicon;

  /// The sword camera's masks: the weapon and layer 13, or layer 13 alone.
  static constexpr int kMaskWeapon = int(layerBit(kWeaponLayer) | layerBit(kSwordCameraLayer));
  static constexpr int kMaskRevive = 1 << 13;

  void start() override;
  void update() override;

  void lookSword();
  void lookSomething(GameObject& target);
  void lookRevive();
  void moveClose();
  void moveLittleClose();
  void movefar();
  void swordmoveupdown(GameObject& target);
  void swordmoveupdownlow(GameObject& target);
  void moveudre();
  void toplaying();
  void noplaying();
  void realPlay();
  void topower();
  void toStartt();

  Routine toPowerUp();
  Routine toStart();
  Routine waitmoving(float wait);
  Routine speedZero(float wait);

  /// The revive point object of the older save's current level and point, or nullptr.
  GameObject* checkpointObject() const;
  float now() const { return float(time().time); }

 private:
  void takeWeapon();
  void flyTo(GameObject& target, float height);
  Ref<Rigidbody> rigid;
  float moveStartTime = 0;
  Ref<levelManager> lvman;
  Ref<gamesaveManager> gsm;
};

}  // namespace heft::game
