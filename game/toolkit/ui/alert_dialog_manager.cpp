/*
 * Gives each message a slot in a fixed list; the slot number decides how far down it rests.
 * CreateDialog takes a dialog from the pool or copies the template, stores it in the slot and
 * starts showRoutine, which goes on to hideRoutine when `_autoClose` is set.
 * HideAlertDialogByIndex ends the cycle: the dialog returns to the pool and the slot is emptied.
 * The routines hold a Ref across their waits, since a dialog can be destroyed between two frames.
 */
#include "game/toolkit/ui/alert_dialog_manager.h"

#include <algorithm>

#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace Tolva::UI {

void AlertDialogManager::OnAwake() {
  if (!gameObject()->getComponent<heft::Canvas>()) gameObject()->addComponent<heft::Canvas>()->sortOrder = 999;
  if (!gameObject()->getComponent<heft::RectTransform>()) gameObject()->addComponent<heft::RectTransform>()->stretchToParent();
  // The slot count is fixed here: changing `_limited` later adds no slots, and zero or less leaves
  // none, so CreateDialog then returns nullptr.
  _alertDialogs.assign(size_t(std::max(0, _limited)), {});
  Pool();
}

Common::Pool::BasePool* AlertDialogManager::Pool() {
  if (!_pool) {
    auto* p = gameObject()->getComponent<Common::Pool::BasePool>();
    if (!p) p = gameObject()->addComponent<Common::Pool::BasePool>();
    _pool = heft::Ref<Common::Pool::BasePool>(p);
  }
  return _pool.get();
}

AlertDialog* AlertDialogManager::Create(heft::World& w, const std::string& content) {
  auto* m = Instance(w);
  return m ? m->CreateDialog(content) : nullptr;
}

int AlertDialogManager::GetIdleAlertDialogIndex() const {
  for (size_t i = 0; i < _alertDialogs.size(); ++i)
    if (!_alertDialogs[i]) return int(i);
  return -1;
}

int AlertDialogManager::Count() const {
  int n = 0;
  for (const auto& d : _alertDialogs) n += d ? 1 : 0;
  return n;
}

AlertDialog* AlertDialogManager::CreateDialog(const std::string& content) {
  // The slot is found before the pool is touched, so a refused message takes no dialog out of it.
  const int index = GetIdleAlertDialogIndex();
  if (index < 0) return nullptr;
  AlertDialog* d = Pool()->PopObject<AlertDialog>();
  if (d) {
    d->Setup(content);
  } else {
    heft::GameObject* tpl = DialogTemplate.empty() ? nullptr : DialogTemplate.get(world());
    if (!tpl) return nullptr;
    heft::GameObject* copy = heft::instantiate(*tpl, gameObject());
    copy->transform()->setLocalScale(heft::Vec3(1));
    d = copy->getComponent<AlertDialog>();
    if (!d) {
      world().destroy(copy);
      return nullptr;
    }
    // Only a fresh copy is given the colours; a pooled dialog gets new text alone.
    d->Setup(content, _backgroundColor, _fontColor);
  }
  // showRoutine reads its dialog from this slot, so the slot must be filled before the routine
  // starts.
  _alertDialogs[size_t(index)] = heft::Ref<AlertDialog>(d);
  startRoutine(showRoutine(index));
  return d;
}

heft::Vec2 AlertDialogManager::RestingPosition(const AlertDialog& d, int i) const {
  // With an offset height of 60, a background height of 50 and both spacings 10, slot 0 rests at y
  // -40, slot 1 at -100 and slot 2 at -160.
  return {0, -d.OffsetSize().y * 0.5f - _firstSpacing - (d.BackgroundSize().y + _spacing) * float(i)};
}

heft::Routine AlertDialogManager::move(heft::Ref<AlertDialog> d, heft::Vec2 from, heft::Vec2 to, float a0, float a1,
                                       float duration) {
  float t = 0;
  // A duration of zero or less skips the loop and lands on the end values. The cap on k keeps a
  // long last frame from running past them.
  while (duration > 0 && t < duration) {
    co_await heft::nextFrame();
    if (!d) co_return;
    t += time().unscaledDeltaTime;
    const float k = std::min(t / duration, 1.f);
    d->Rect()->anchoredPosition = from + (to - from) * k;
    d->Group()->alpha = a0 + (a1 - a0) * k;
  }
  if (!d) co_return;
  d->Rect()->anchoredPosition = to;
  d->Group()->alpha = a1;
}

heft::Routine AlertDialogManager::showRoutine(int i) {
  heft::Ref<AlertDialog> d = _alertDialogs[size_t(i)];
  d->Group()->alpha = 0;
  d->Show();
  co_await heft::nextFrame();  // laid out by now: sizes are known
  if (!d) co_return;
  const heft::Vec2 start(0, d->Size().y * 0.5f + d->BackgroundSize().y * 0.5f);
  const heft::Vec2 end = RestingPosition(*d, i);
  const heft::Vec2 shake = end - heft::Vec2(0, _shakeDistance);
  d->Rect()->anchoredPosition = start;
  co_await heft::nextFrame();
  co_await move(d, start, shake, 0, 0.7f, _animDuration);
  co_await move(d, shake, end, 0.7f, 1, _animShakeDuration);
  if (d && _autoClose) co_await hideRoutine(i, _closeDuration);
}

heft::Routine AlertDialogManager::hideRoutine(int i, float delay) {
  heft::Ref<AlertDialog> d = _alertDialogs[size_t(i)];
  co_await heft::waitRealtime(delay);
  if (!d) co_return;
  const heft::Vec2 start = d->Rect()->anchoredPosition;
  const heft::Vec2 end(0, d->Size().y * 0.5f + d->BackgroundSize().y * 0.5f);
  const heft::Vec2 shake = start - heft::Vec2(0, _shakeDistance);
  co_await move(d, start, shake, 1, 0.7f, _animShakeDuration);
  co_await move(d, shake, end, 0.7f, 0, _animDuration);
  HideAlertDialogByIndex(i);
}

void AlertDialogManager::HideAlertDialogByIndex(int index) {
  if (index < 0 || index >= int(_alertDialogs.size())) return;
  // A dialog destroyed elsewhere reads as null here, and its slot is simply cleared. One that the
  // pool refuses is destroyed instead of hidden.
  if (AlertDialog* d = _alertDialogs[size_t(index)].get()) {
    if (Pool()->PushObject(d)) d->Hide();
    else world().destroy(d->gameObject());
  }
  _alertDialogs[size_t(index)] = nullptr;
}

}  // namespace Tolva::UI
