#pragma once
// padHint: a steering pad's caption names the key while the keyboard (or a finger or the mouse)
// was used last, and the gamepad's button once a pad was.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/platform/localized_component.h"

namespace heft::game {

/// Swaps the term of the LocalizedText on its own object between `keyTerm` and `padTerm`.
class padHint : public Behaviour {
 public:
  /// The term shown while keys, clicks or touches were used last ("play_left").
  std::string keyTerm;
  /// The term shown while a gamepad is the device in use ("play_left_pad").
  std::string padTerm;
  void start() override;
  void update() override;
  /// True while the caption shows the pad's term.
  bool showsPad() const { return showsPad_; }

 private:
  void show(bool pad);
  Ref<LocalizedText> text_;
  bool showsPad_ = false;
};

}  // namespace heft::game
