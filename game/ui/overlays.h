#pragma once
// Overlays outside the screen controller: specialUI (tutorial with its alternating hints, death
// panel, settings panels opened from play), gameInterface (fades the in-play interface object it
// sits on) and startUI (slides the start menu aside for the weapon, upgrade and level panels).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace heft::game {

class specialUI : public Behaviour {
 public:
  /// True while the tutorial's hint loop is to keep running.
  bool teaching = false;
  /// The tutorial's two hints, its overlay and camera; the death panel; the two settings panels.
  Ref<GameObject> teachL, teachR, teach, teachcamera, dead, set1, set2;
  /// Seconds each hint stays before the other takes its place.
  float wait15 = 1.5f;

  // --- the tutorial ----------------------------------------------------------------------------
  /// The tutorial overlay with its camera; it catches touches after 0.3 s.
  void teachin();
  /// The overlay fades out and lets touches through after 0.3 s; the hint loop ends.
  void teachout();
  /// The tutorial's hints over play: like teachin, but the overlay lets touches through to the
  /// pads and the tutorial camera stays off (the play camera keeps the view).
  void teachOverPlay();
  /// Waits, then sets whether the group of `a` catches pointers.
  Routine waitBlock(float wait, Ref<GameObject> a, bool i);
  /// The alternating hints, while `teaching` holds.
  Routine teachyou();

  // --- panels (real-time fades: they show over a frozen game) ----------------------------------
  /// The death panel on; off.
  void deadin();
  void deadout();
  /// The pause settings on; off, game time running again.
  void set1in();
  void set1out();
  /// The menu settings on; off.
  void set2in();
  void set2out();
};

class gameInterface : public Behaviour {
 public:
  float inTime = 0;
  float outtime = 0.3f;

  void interfaceIn();
  void interfaceOut();
  void interfaceOutRightnow();

 private:
  Routine offAfter(float seconds);
  Routine offNextFrame();
};

class startUI : public Behaviour {
 public:
  Ref<GameObject> start, skin, intensify, level;

  void levelIn();
  void levelOut();
  void skinIn();
  void skinOut();
  void intensifyIn();
  void intensifyOut();
  /// Loads the game scene (build index 1).
  void startGame();

 private:
  /// Moves `start` and `other` along one axis and fades them, all over 0.2 s.
  void slide(int axis, float startTo, float startAlpha, float otherTo, float otherAlpha, const Ref<GameObject>& other);
};

}  // namespace heft::game
