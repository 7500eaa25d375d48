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
  bool playing = false;
  Ref<GameObject> forge;
  Ref<GameObject> mainCam, swordCam;
  Ref<GameObject> cameraRig;
  Ref<FollowRig> autoc;
  Ref<Image> bg1, bg2;
  Ref<GameObject> playingsword;
  Ref<swordManager> sm;
  Ref<newSaveManager> nsm;
  Ref<GameObject> setcamera, aboutcamera;

  /// The sword camera's masks: the weapon and layer 13, or layer 13 alone.
  static constexpr int kMaskWeapon = int(layerBit(kWeaponLayer) | layerBit(kSwordCameraLayer));
  static constexpr int kMaskRevive = 1 << 13;

  void start() override;
  void update() override;

  void moveClose();
  void moveLittleClose();
  void movefar();
  /// Puts the rig on its target at once (the game's first frame shows the menu view, not a glide).
  void settleNow();
  void lookSword();
  void lookSomething(GameObject& target);
  void lookRevive();
  void toplaying();
  void playgameTeach();
  void noplaying();
  void buyrein();
  void buyreout();
  void toset();
  void outset();
  void toabout();
  void outabout();

  Routine toPowerUp();
  Routine toStart();

 private:
  void frame(const Vec3& localPosition, const Vec3& localEuler);
  void swordCamera(bool on);
  void setSwordMask(int mask);
  void fadeBackdrops(float bg1Alpha, float bg2Alpha, float seconds, bool farFraming, bool littleClose);
  void takeWeapon();
};

}  // namespace heft::game
