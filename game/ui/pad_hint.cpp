/*
 * Matches the caption to the device in use, at start and then when that device changes, so the
 * term is not set again each frame.
 */
#include "game/ui/pad_hint.h"

#include "engine/core/input.h"

namespace heft::game {

void padHint::start() {
  // Comes before show, which writes through this reference.
  text_ = Ref<LocalizedText>(gameObject()->getComponent<LocalizedText>());
  show(input().padInUse());
}

void padHint::update() {
  if (input().padInUse() != showsPad_) show(!showsPad_);
}

void padHint::show(bool pad) {
  showsPad_ = pad;
  if (LocalizedText* t = text_.get()) t->setTerm(pad ? padTerm : keyTerm);
}

}  // namespace heft::game
