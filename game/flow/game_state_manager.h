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
  Ref<GameObject> playingSword;
  Ref<GameObject> playingLevel;
  Ref<GameObject> forgePar;
  Ref<uiControl> uicon;
  Ref<newSaveManager> nsm;
  /// One template per level, by level number.
  std::vector<TemplateRef> levelPrefeb;
  Ref<cameraManager> cm;
  Ref<swordManager> sm;
  Ref<specialUI> spui;
  /// The forge's upgrade control; its `powerSword` names the weapon being upgraded.
  Ref<letsIntensify> powerbu;
  Ref<AudioMusicM> amm;
  /// The advertisement manager: every third restart asks it for an interstitial.
  Ref<ADmanager> ads;

  /// Restarts since the application started (never saved).
  static int& againCounter();

  void awake() override;
  void start() override;
  void update() override;

  void opengame();
  void loadSence();
  void playGame();
  void toTeach();
  void tryAgain();
  void tryagainpass();
  void reloadLevel(int level);
  void reloadLevelrevive();
  void reloadsword();
  void topower();
  void powerNowSword();
  void powerIntSword(int index);
  void toStartInterface();
  void toskin();
  void tolevel();
  void toset1();
  void toabout();
  void buyrevivein();
  void buyreviveout();
  void DoubleClickQuit();
  /// The window lost the focus: a run in progress opens the pause panel (as the pause button does).
  void pauseOnFocusLoss();
  void ResetOneClick();
  /// Shows a long toast through the platform.
  static void MakeToast(World& world, const std::string& info);

  Routine waitRevivestart();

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
