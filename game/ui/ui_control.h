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

  // --- routines ----------------------------------------------------------------------------------
  /// After wait3 seconds of game time, switches `a` on or off (`i`); the first argument is unused.
  Routine waitAble(float wait, Ref<GameObject> a, bool i);
  /// In the next frame, switches `a` on or off (`i`); the first argument is unused.
  Routine waitAbleRightnow(float wait, Ref<GameObject> a, bool i);
  /// The tutorial's alternating hints, while `teaching` holds.
  Routine teachyou();

  // --- panels: each `…in` shows its panel, each `…out` hides it ----------------------------------
  /// The start panel.
  void startin();
  void startout();
  /// The forge panel, with the forge's sparks.
  void powerin();
  void powerout();
  /// The weapon list, with its camera.
  void skinin();
  void skinout();
  /// The level list.
  void levelin();
  void levelout();
  /// The play interface (progress bar, pause).
  void playin();
  void playout();
  /// The steering controls (real-time fades: shown over a frozen game).
  void playuiin();
  void playuiout();
  /// The death panel (real-time fades).
  void deadin();
  void deadout();
  /// The revival panel with its slider (real-time fades).
  void revivein();
  void reviveout();
  /// The revive-point purchase panel (its own opacity restored each time it opens).
  void buyrein();
  void buyreout();
  /// The level-passed panel (shown at once).
  void passin();
  void passout();
  /// The "not enough coins" note (real-time fades).
  void nocoinin();
  void nocoinout();
  /// The "coins received" note.
  void getcoinin();
  void getcoinout();
  /// The "no video available" panel (real-time fades: it answers buttons of frozen screens).
  void noadin();
  void noadout();
  /// The about screen, with its camera (real-time fades: it opens over the settings).
  void aboutin();
  void aboutout();
  /// The pause settings: game time stops while they are open, and the gift sparks hide.
  void setin();
  void setout();
  /// The menu settings, with their camera: game time stops while they are open.
  void set2in();
  void set2out();
  /// The tutorial, with its camera and its alternating hints.
  void teachin();
  void teachout();
  /// Play starts: the menu's counters go, the play interface comes.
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
