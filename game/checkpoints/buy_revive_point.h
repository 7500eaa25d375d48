#pragma once
// buyRevivePoint: the revive-point purchase panel. Opens the offered point for good, by paying
// `price` coins or as the reward of a video, records it as the point reached and lights it. Every
// frame the pay control is greyed and made deaf while the player cannot afford the price.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace heft::game {

class newSaveManager;
class gameStateManager;

class buyRevivePoint : public Behaviour {
 public:
  /// The pay-with-coins control and its picture.
  Ref<GameObject> buyButton;
  Ref<Image> buyImage;
  /// Index of the point on offer within the current level.
  int pointIndex = 0;
  /// Price of any revive point in coins (set in the scene).
  int price = 50;
  /// The save store, found on "GameManager" at first run.
  Ref<newSaveManager> nsm;

  /// Tint of the pay control while the price cannot be paid.
  static constexpr Color kCannotPay{0.5f, 0.5f, 0.5f, 1.f};

  void start() override;
  void update() override;

  /// Pays the price and opens the point; nothing changes when the coins do not suffice.
  void buyhere();
  /// Opens the point without paying (the reward of the video; virtual so that the ad tests can
  /// watch it arrive).
  virtual void getit();
  /// Names the point on offer.
  void comeonBuyRevive(int reviveIndex);
  /// Slides the panel away (to local height 3000 in 0.2 s).
  void outBuyRevive();

 private:
  void openPoint();
  /// Finds the save store and the game state controller on "GameManager".
  void findStore();
  void showAffordable(bool affordable);
  Ref<Button> button_;
  Ref<gameStateManager> gsm_;
  int shownAffordable_ = -1;
  /// The Buy control's own face colour, shown while the player can pay.
  Color payColor_{1, 1, 1, 1};
};

}  // namespace heft::game
