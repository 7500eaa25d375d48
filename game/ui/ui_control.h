#pragma once
// uiControl: shows and hides the game scene's panels. Showing activates a panel (at once or in the
// next frame) and fades its group opacity to 1; hiding fades it to 0 and deactivates it 0.4 s of
// game time later (or in the next frame), so the fade is seen. Some operations also switch a
// camera, a particle effect or the time scale. No game logic: callers decide when.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace heft::game {

class uiControl : public Behaviour {
 public:
  // Panels and objects, set in the scene.
  Ref<GameObject> startInterface, powerUp, Level, skin, setting1, setting2, INTERFACEUI, buyrevivep, dead, PLAYUI,
      revive, passlv, playinterface, teach, teachL, teachR, giftpar, nocoins, playui, getcoin, noad, aboutus,
      skincamera, teachcamera, powerpar, setcamera, aboutcamera;
  /// The stored delays: 1.5 s for the hint loop, 0.4 s before a hidden panel is switched off.
  float wait15 = 1.5f;
  float wait3 = 0.4f;
  /// True while the tutorial hint loop is to keep running.
  bool teaching = false;

  // Routines.
  Routine waitAble(float wait, Ref<GameObject> a, bool i);
  Routine waitAbleRightnow(float wait, Ref<GameObject> a, bool i);
  Routine teachyou();

  // Panel operations.
  void startin();
  void startout();
  void powerin();
  void powerout();
  void skinin();
  void skinout();
  void levelin();
  void levelout();
  void playin();
  void playout();
  void playuiin();
  void playuiout();
  void deadin();
  void deadout();
  void revivein();
  void reviveout();
  void buyrein();
  void buyreout();
  void passin();
  void passout();
  void nocoinin();
  void nocoinout();
  void getcoinin();
  void getcoinout();
  void noadin();
  void noadout();
  void aboutin();
  void aboutout();
  void setin();
  void setout();
  void set2in();
  void set2out();
  void teachin();
  void teachout();
  void playGame();

 private:
  enum class When { AtOnce, NextFrame, After04 };
  /// Waits wait3 seconds of real time, then sets the active state of `a` (panels shown over a frozen game).
  Routine waitAbleRealtime(Ref<GameObject> a, bool i);
  void show(const Ref<GameObject>& panel, When when, bool fade, bool unscaled);
  void hide(const Ref<GameObject>& panel, When when, bool unscaled);
};

}  // namespace heft::game
