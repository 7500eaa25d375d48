#pragma once
// uiControl: shows and hides the game scene's panels. Showing activates a panel (at once or in the
// next frame) and fades its group opacity to 1; hiding fades it to 0 and deactivates it 0.4 s of
// game time later (or in the next frame), so the fade is seen. Some operations also switch a
// camera, a particle effect or the time scale. No game logic: callers decide when.
// Each panel has at most one pending switch and one fade: a later show or hide of the same panel
// replaces them, so a panel hidden and shown again within 0.4 s stays shown (and the reverse).
// Panels that fade on real time are also switched off on real time (they close over a frozen game).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/tween/tween_module.h"

#include <vector>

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
  /// Shows the menu's counters and version (hidden by playGame); called on the way to the main menu.
  void menuInterfaceIn();
  /// Closes the campfire offer if it is open or opening: screens that replace the play screen call it.
  void closeOffers();
  /// True while the panel is on or about to come on (a show is pending and no hide after it).
  bool showing(const Ref<GameObject>& panel) const;

 private:
  enum class When { AtOnce, NextFrame, After04 };
  /// Waits wait3 seconds of real time, then sets the active state of `a` (panels shown over a frozen game).
  Routine waitAbleRealtime(Ref<GameObject> a, bool i);
  void show(const Ref<GameObject>& panel, When when, bool fade, bool unscaled);
  void hide(const Ref<GameObject>& panel, When when, bool unscaled);
  /// The pending switch and fade of one panel.
  struct Pending {
    GameObject* panel = nullptr;
    RoutineHandle switcher;
    TweenHandle fade;
    bool on = false;
  };
  /// The entry of `panel` (made on first use), with its earlier switch and fade stopped.
  Pending& replace(GameObject* panel);
  std::vector<Pending> pending_;
};

}  // namespace heft::game
