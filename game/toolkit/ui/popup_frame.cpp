/*
 * Fills a popup from its setting and carries it through fade-in, button press, fade-out and return
 * to the pool. Setup ends in Show, which unlocks the buttons once the fade-in is done. A press or
 * Release locks them and fades to 0, after which Broke takes the frame out of the manager. fadeTo
 * links these steps through its completion callback and keeps one tween handle for both
 * directions.
 */
#include "game/toolkit/ui/popup_frame.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/easing.h"
#include "engine/ui/ui_tweens.h"
#include "game/toolkit/pool/pool_manager.h"
#include "game/toolkit/ui/popup_frame_manager.h"

namespace Tolva::UI {

void PopupFrame::awake() {
  auto* g = gameObject()->getComponent<heft::CanvasGroup>();
  if (!g) g = gameObject()->addComponent<heft::CanvasGroup>();
  group_ = heft::Ref<heft::CanvasGroup>(g);
}

void PopupFrame::SetInteractable(bool active) {
  if (auto* g = group_.get()) {
    g->interactable = active;
    // Stays true while the buttons are locked, so the frame goes on catching the pointer during
    // its fades.
    g->blocksPointer = true;
  }
}

void PopupFrame::Setup(const std::string& frameName, const PopupFrameSetting& s) {
  _frameName = frameName;
  SetInteractable(false);
  if (auto* g = group_.get()) g->alpha = 0;
  const bool titled = !s.Title.empty();
  if (_titleFrame) _titleFrame->setActive(titled);
  if (_notTitleFrame) _notTitleFrame->setActive(!titled);
  if (titled && _titleText) _titleText->text = s.Title;
  if (_contentText) _contentText->text = s.Content;
  if (_notTitleContentText) _notTitleContentText->text = s.Content;
  // The lists may be shorter than the number of buttons: a missing label becomes empty text, a
  // missing event an empty function that the click listener skips.
  auto text = [&](size_t i) { return i < s.ButtonText.size() ? s.ButtonText[i] : std::string(); };
  auto event = [&](size_t i) { return i < s.ButtonClickEvents.size() ? s.ButtonClickEvents[i] : PopupFrameButtonClickEventHandler(); };
  auto wire = [this](heft::Button* b, PopupFrameButtonClickEventHandler h) {
    if (!b) return;
    // Setup can run again on the same frame; without this an earlier handler would fire beside the
    // new one.
    b->removeAllListeners();
    heft::Ref<PopupFrame> self(this);
    b->addListener([self, h] {
      if (!self || self->Fading()) return;  // a second press while it fades out does nothing
      // The fade-out starts before the handler runs, and the frame stays listed until it ends, so
      // a handler that opens a popup of the same name gets nullptr.
      self->Release();
      if (h) h();
    });
  };
  const bool two = s.FrameType == PopupFrameType::ADs;
  if (_leftButton) _leftButton->gameObject()->setActive(two);
  if (_rightButton) _rightButton->gameObject()->setActive(two);
  if (_midButton) _midButton->gameObject()->setActive(!two);
  if (two) {
    if (_leftButtonText) _leftButtonText->text = text(0);
    if (_rightButtonText) _rightButtonText->text = text(1);
    wire(_leftButton.get(), event(0));
    wire(_rightButton.get(), event(1));
  } else {
    if (_midButtonText) _midButtonText->text = text(0);
    wire(_midButton.get(), event(0));
  }
  Show();
}

void PopupFrame::fadeTo(float end, std::function<void()> then) {
  heft::CanvasGroup* g = group_.get();
  if (!g) return;
  fade_.kill();
  // The speed is constant: a full fade from 0 to 1 takes 0.15 s, a release at alpha 0.4 takes 0.06
  // s.
  const float d = std::abs(end - g->alpha) * kFadeSecondsPerUnit;
  if (d <= 0) {  // already there: no tween of no length, finish at once
    g->alpha = end;
    if (then) then();
    return;
  }
  fade_ = heft::tween::fade(*g, end, d).setUnscaled().setEase(heft::Ease::Linear).onComplete(std::move(then));
}

void PopupFrame::Show() {
  SetInteractable(false);
  if (auto* g = group_.get()) g->alpha = 0;
  gameObject()->setActive(true);
  heft::Ref<PopupFrame> self(this);
  fadeTo(1, [self] {
    if (self) self->SetInteractable(true);
  });
}

void PopupFrame::Release() {
  SetInteractable(false);
  heft::Ref<PopupFrame> self(this);
  fadeTo(0, [self] {
    if (self) self->Broke();
  });
}

void PopupFrame::Broke() {
  fade_.kill();
  PopupFrameManager::UnRegister(world(), this);
  for (heft::Button* b : {_leftButton.get(), _rightButton.get(), _midButton.get()})
    if (b) b->removeAllListeners();
  Common::Pool::BasePool* pool = Common::Pool::PoolManager::GetPool(PopupFrameManager::PopupFramePoolName);
  // The pool is looked up by name alone, so the world test keeps the frame out of a pool that
  // belongs to another world. Without a usable pool the frame is destroyed.
  if (pool && &pool->world() == &world() && pool->PushObject(this)) gameObject()->setActive(false);
  else world().destroy(gameObject());
}

}  // namespace Tolva::UI
