#pragma once
// cameraManager: what the player sees in each screen. Sets the follow rig's target, moves the two
// rig cameras together to one of three framings, switches the sword camera and its layer mask,
// the settings and about cameras, and fades the menu and play backdrops bg1 and bg2.

#include "game/common/layers.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/render/follow_rig.h"
#include "engine/ui/image.h"

namespace heft::game {

class swordManager;
class newSaveManager;

class cameraManager : public Behaviour {
 public:
  // --- set in the scene ----------------------------------------------------------------------
  /// True while a run is played (the play framing); false in the menus.
  bool playing = false;
  /// The forge the rig turns to for the upgrade screen.
  Ref<GameObject> forge;
  /// The rig's two cameras (the world, and the weapon over the menus), moved together.
  Ref<GameObject> mainCam, swordCam;
  /// The rig itself (turned for the forge) and its follow behaviour (what it follows).
  Ref<GameObject> cameraRig;
  Ref<FollowRig> autoc;
  /// The menu backdrop (bg1) and the play backdrop (bg2), faded into each other.
  Ref<Image> bg1, bg2;
  /// The weapon in play, taken from the weapon presenter once it has one.
  Ref<GameObject> playingsword;
  /// The weapon presenter and the save store (for the current revive point).
  Ref<swordManager> sm;
  Ref<newSaveManager> nsm;
  /// The settings and about screens' own cameras, switched on over the game.
  Ref<GameObject> setcamera, aboutcamera;

  /// The sword camera's masks: the weapon and layer 13, or layer 13 alone.
  static constexpr int kMaskWeapon = int(layerBit(kWeaponLayer) | layerBit(kSwordCameraLayer));
  static constexpr int kMaskRevive = int(layerBit(kSwordCameraLayer));

  /// Takes the weapon, and starts in the menu framing.
  void start() override;
  /// Takes the weapon as soon as the presenter has one.
  void update() override;

  // --- framings (both cameras glide there in 0.5 s) -----------------------------------------
  /// The close framing: the forge, the weapon list, the level list.
  void moveClose();
  /// The menu framing, a little further out.
  void moveLittleClose();
  /// The play framing, far and high.
  void movefar();
  /// Puts the rig on its target at once (the game's first frame shows the menu view, not a glide).
  void settleNow();

  // --- what the rig follows -------------------------------------------------------------------
  /// Follows the weapon in play, shown by the sword camera.
  void lookSword();
  /// Follows `target`.
  void lookSomething(GameObject& target);
  /// Follows the current level's current revive point; the sword camera shows layer 13 only.
  void lookRevive();

  // --- screens ----------------------------------------------------------------------------------
  /// Play starts: sword camera off, backdrops to play, the far framing.
  void toplaying();
  /// The tutorial: as toplaying, but play is not yet on.
  void playgameTeach();
  /// Back to the menus: sword camera on, backdrops to the menu, the menu framing.
  void noplaying();
  /// The revive-point purchase panel opens over play: sword camera on, the menu backdrop.
  void buyrein();
  /// The purchase panel closes: back to the play backdrop without the sword camera.
  void buyreout();
  /// The settings camera on; off again.
  void toset();
  void outset();
  /// The about camera on; off again.
  void toabout();
  void outabout();
  /// To the forge: the rig turns to face it and follows it (1.5 s).
  Routine toPowerUp();
  /// Back to the start screen: follows the weapon, the menu framing, the rig turned back (0.5 s).
  Routine toStart();

 private:
  void swordCamera(bool on);
  void fadeBackdrops(float bg1Alpha, float bg2Alpha, float seconds, bool farFraming, bool littleClose);
  void takeWeapon();
};

}  // namespace heft::game
