#pragma once
// showcoin: a text that shows the record's coins, refreshed five times a second; it pops when the
// number changes.

#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "game/save/new_save_manager.h"

namespace heft::game {

class showcoin : public Behaviour {
 public:
  /// The text it writes to: its own, taken at first run.
  Ref<Text> text;
  /// Seconds until the next refresh.
  float w = 0.2f;
  /// The save store (set in the scene).
  Ref<newSaveManager> nsm;

  void start() override;
  void update() override;

 private:
  int shown_ = -1;
};

}  // namespace heft::game
