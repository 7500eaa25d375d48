#pragma once
// The forge: letsIntensify, the upgrade control that sells the weapon on the forge one level at a
// time (10 × its level in coins, up to level 50), and showForce, a "LEVEL n" label.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace heft::game {

class newSaveManager;
}  // namespace heft::game

namespace heft {
class Localization;
}

namespace heft::game {

/// Highest upgrade level a weapon reaches in the forge.
constexpr int kMaxSwordForce = 50;
/// Coins one upgrade level costs per level the weapon already has.
constexpr int kUpgradePricePerLevel = 10;

/// The forge's upgrade control (gameStateManager.powerbu).
class letsIntensify : public Behaviour {
 public:
  /// Index of the weapon on the forge (set when the forge opens).
  int powerSword = 0;
  /// Price in coins of the next level: 10 × the weapon's current level.
  int price = 0;
  /// The save store.
  Ref<newSaveManager> nsm;
  /// Shows the price.
  Ref<Text> text;
  /// The control's picture, grey while the upgrade is not affordable.
  Ref<Image> im;
  /// The control, interactive only while the upgrade is affordable.
  Ref<Button> bu;
  /// An effect shown while the upgrade is affordable.
  Ref<GameObject> par;
  /// Seconds until the next refresh of the price text and the affordability look.
  float w = 0.05f;

  void start() override;
  void update() override;

  /// Buys one level for the weapon on the forge, if below the cap and affordable.
  void addIntensify();
  /// price = 10 × the level of the weapon on the forge.
  void getprice();
  /// Lowers the weapon in use by one level if it is above 1 (no coins back).
  void subIntensify();
  /// Puts weapon `index` on the forge (gameStateManager calls this by name when the forge opens).
  void setPowerSword(int index);
  /// Greys the control and hides `par` when the record's coins are below `price`, else the reverse.
  void refreshAffordability();

 private:
  /// The level of the weapon on the forge, or 0 when `powerSword` names no weapon (a level below 1
  /// is not upgraded either: its price would be nothing).
  int forgeLevel() const;
  int shownPrice_ = -1;
};

/// A level label: "LEVEL n" in English, "等级 n" in Chinese, refreshed ten times a second.
class showForce : public Behaviour {
 public:
  /// Its own text, taken at first run.
  Ref<Text> text;
  /// Seconds until the next refresh.
  float w = 0.1f;
  /// The save store.
  Ref<newSaveManager> nsm;
  /// True: show the weapon on the forge; false: weapon `swordindex`.
  bool ifshownowsword = true;
  /// The weapon shown when `ifshownowsword` is false.
  int swordindex = 0;
  /// The forge's upgrade control, whose `powerSword` is shown.
  Ref<letsIntensify> powerMananger;

  void start() override;
  void update() override;

  /// Rewrites the label for the shown weapon's level in the current language (other languages:
  /// left as it is).
  void showforce();

 private:
  Localization* localization_ = nullptr;  // the world's, taken at first run
  int shownLevel_ = -1;
  int shownLanguage_ = -1;
};

}  // namespace heft::game
