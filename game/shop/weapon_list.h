#pragma once
// The weapon list's controls, one set per weapon: buybutton (buy it with coins), useButtom (make it
// the weapon in use) and skinpowerbutton (open the forge for it). Each polls the save record a few
// times a second, so a change made elsewhere shows within 0.2-0.3 s.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace heft::game {

class newSaveManager;

/// The buy control of one weapon; it disappears once the weapon is owned.
class buybutton : public Behaviour {
 public:
  /// The weapon's picture (half transparent while not owned).
  Ref<RawImage> rawim;
  /// The lock icon over the picture.
  Ref<Image> lockim;
  /// Weapon index.
  int swordNumber = 0;
  /// Price in coins.
  int price = 0;
  /// The weapon's name (for people reading the scene).
  std::string swordName;
  /// Seconds until the next refresh.
  float w = 0.3f;
  /// Coin icon, frame and price label of the control (each may be empty).
  Ref<Image> coin;
  Ref<Image> kuang;
  Ref<Text> text;
  /// The save store.
  Ref<newSaveManager> nsm;

  void start() override;
  void update() override;

  /// Buys the weapon if the record holds at least `price` coins.
  void buyit();

 private:
  void showAffordability(bool affordable);
  Ref<Button> button_;
  float textAlphaTarget_ = -1;
};

/// The select control of one weapon: hidden while not owned, the in-use frame on the weapon in use.
class useButtom : public Behaviour {
 public:
  /// Seconds until the next refresh.
  float waittime = 0.2f;
  /// Weapon index.
  int swordNumber = 0;
  /// The weapon's name (for people reading the scene).
  std::string swordName;
  /// The control's picture and its frame.
  Ref<Image> im;
  Ref<Image> kuang;
  /// Frame pictures (asset paths) of a selectable weapon and of the weapon in use.
  std::string selectit;
  std::string haveSelected;
  /// The save store.
  Ref<newSaveManager> nsm;

  void start() override;
  void update() override;

  /// Makes the weapon the one in use (writes); an unowned weapon cannot be selected.
  void selectIt();

 private:
  Ref<Button> button_;
  Ref<CanvasGroup> group_;
};

/// The open-the-forge control of one weapon: shown once the weapon is owned.
class skinpowerbutton : public Behaviour {
 public:
  /// Weapon index.
  int swordNumber = 0;
  /// Shown with the control.
  Ref<GameObject> par;
  /// Seconds until the next refresh.
  float wait = 0.2f;
  /// The save store.
  Ref<newSaveManager> nsm;

  void start() override;
  void update() override;

 private:
  void show(bool visible);
  Ref<Button> button_;
  Ref<CanvasGroup> group_;
};

}  // namespace heft::game
