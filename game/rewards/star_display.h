#pragma once
// The interface side of stars: the total on the menu, one icon per level and star in the level
// list, and the three stars of the level-passed panel.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/save/new_save_manager.h"

namespace heft::game {

/// starAccount: a text showing the number of collected stars.
class starAccount : public Behaviour {
 public:
  /// The save store, found on "GameManager" at first run.
  Ref<newSaveManager> nsm;
  /// The number shown.
  int star = 0;

  void start() override;
  void update() override;

 private:
  void show();
  Ref<Text> text_;
};

/// starSign: the icon of one star of one level; fades out (on real time) while that star is not
/// collected and back in once it is, checking once a second.
class starSign : public Behaviour {
 public:
  /// Which star it shows.
  int level = 0;
  int index = 0;
  /// The save store (set in the scene; else found on "GameManager").
  Ref<newSaveManager> nsm;
  /// Its own image, taken at first run.
  Ref<Image> star;
  /// Seconds to the next check.
  float wait = 1;

  void start() override;
  void update() override;

 private:
  void fadeIfMissing();
  float shownAlpha_ = 1;
};

/// passStarShow: the three star icons of the level-passed panel, each shown exactly while that
/// star of `level` is collected. An icon with an Animator plays its "pop" state when it is switched
/// on and each time the panel opens.
class passStarShow : public Behaviour {
 public:
  /// The save store (set in the scene; else found on "GameManager").
  Ref<newSaveManager> nsm;
  /// The level whose stars are shown; the finish flag sets it to the level just passed.
  int level = 0;
  /// Icons of stars 0, 1 and 2.
  Ref<GameObject> star1, star2, star3;

  void start() override;
  void onEnable() override;
  void update() override;

 private:
  bool popPending_ = false;
};

}  // namespace heft::game
