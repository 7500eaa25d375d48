#pragma once
// gameStateManager: the game scene's top-level controller. Picks the language at creation, opens
// the main menu when first run, owns the live copy of the current level, performs every screen
// transition as one operation that calls its neighbours in a fixed order, and handles the
// device's back key every frame (pressing the visible back controls; twice in the main menu quits).

#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace heft::game {

class uiControl;
class newSaveManager;
class cameraManager;
class swordManager;
class specialUI;
class AudioMusicM;
class letsIntensify;
class ADmanager;

class gameStateManager : public Behaviour {
 public:
  // --- set in the scene (and kept up to date) -------------------------------------------------
  /// The weapon in play, as the presenter last made it.
  Ref<GameObject> playingSword;
  /// The live copy of the current level (built from its template).
  Ref<GameObject> playingLevel;
  /// The forge's fire effect, on while the forge is shown.
  Ref<GameObject> forgePar;
  /// The screen controller, the save store.
  Ref<uiControl> uicon;
  Ref<newSaveManager> nsm;
  /// One template per level, by level number.
  std::vector<TemplateRef> levelPrefeb;
  /// The camera, the weapon presenter, the overlays (tutorial, death, settings).
  Ref<cameraManager> cm;
  Ref<swordManager> sm;
  Ref<specialUI> spui;
  /// The forge's upgrade control; its `powerSword` names the weapon being upgraded.
  Ref<letsIntensify> powerbu;
  /// The music and sound player.
  Ref<AudioMusicM> amm;
  /// The advertisement manager: every third restart asks it for an interstitial.
  Ref<ADmanager> ads;

  /// Restarts since the application started (never saved).
  static int& againCounter();

  /// Picks the language from the device's.
  void awake() override;
  /// Opens the game (opengame).
  void start() override;
  /// The back key, and the loss of the window's focus.
  void update() override;

  // --- the level -------------------------------------------------------------------------------
  /// The first screen: menu music, the start panel, the current level built, the weapon hovering
  /// and the camera settled on the menu view.
  void opengame();
  /// Rebuilds the current level and lights its current revive point.
  void loadSence();
  /// Rebuilds the current level in place of the one in play (a restart); every third restart asks
  /// for an interstitial.
  void tryAgain();
  /// Plays the level just passed again (the one before the current; level 0 stays 0).
  void tryagainpass();
  /// Makes `level` current and builds it, the weapon flying to its restart point.
  void reloadLevel(int level);
  /// Takes the level away and builds it again 0.04 s later (a revival).
  void reloadLevelrevive();
  /// Builds the current level (the revival's second half).
  Routine waitRevivestart();
  /// The presenter makes the chosen weapon anew; playingSword follows.
  void reloadsword();

  // --- screens ---------------------------------------------------------------------------------
  /// Play starts: play music, the play controls, camera and weapon to play.
  void playGame();
  /// The tutorial over the start of play.
  void toTeach();
  /// To the forge with the weapon in use.
  void topower();
  /// To the forge with the weapon in use, from the upgrade screen's own entry.
  void powerNowSword();
  /// To the forge with weapon `index` (from the weapon list).
  void powerIntSword(int index);
  /// Back to the start screen from anywhere (a revival is ended first; after a pass the next level
  /// is built).
  void toStartInterface();
  /// To the weapon list, framed close on the current revive point.
  void toskin();
  /// To the level list, framed close on the current revive point.
  void tolevel();
  /// Pauses: game time stops and the settings panel opens.
  void toset1();
  /// From the settings to the about screen.
  void toabout();
  /// Opens the revive-point purchase panel over play.
  void buyrevivein();
  /// Closes the purchase panel, back to play.
  void buyreviveout();
  /// The window lost the focus: a run in progress opens the pause panel (as the pause button does).
  void pauseOnFocusLoss();

  // --- quitting with the back key ---------------------------------------------------------------
  /// The first press in the main menu shows "press again", a second within 2 s quits.
  void DoubleClickQuit();
  /// The next back press counts as a first one again.
  void ResetOneClick();
  /// Shows a long toast through the platform.
  static void MakeToast(World& world, const std::string& info);

  /// Called by the finish flag: the level copy in play has been passed, so its death zones no
  /// longer end the run (the weapon may roll on past the flag).
  void markLevelPassed() { levelPassed_ = true; }
  /// True from the pass of the level copy in play until the next level copy is built.
  bool levelPassed() const { return levelPassed_; }
  /// The level number of the copy in play (-1 before the first).
  int builtLevel() const { return builtLevel_; }

  /// The level number whose template is built for a saved level: the last level that exists when
  /// the saved one has none (said in the log).
  int buildableLevel(int level) const;

  /// True if `a` is drawn after (over) `b` in the canvas's tree order.
  static bool drawnAfter(const GameObject& a, const GameObject& b);

 private:
  void buildLevel(int level);
  void handleBackKey();
  /// True if a panel holding the control is being hidden (still on for its fade).
  bool closing(const GameObject& control) const;
  void setPowerSword(int index);
  /// Waits 2 s of real time, then lets a main-menu back press count as the first again (the
  /// settings freeze game time, so a scaled wait would never end there).
  Routine resetOneClickLater();
  Ref<GameObject> uiCanvas;
  bool onOneClick = false;
  bool levelPassed_ = false;
  int builtLevel_ = -1;
  RoutineHandle resetOneClick_;
};

}  // namespace heft::game
