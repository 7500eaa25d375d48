/*
 * Plays one rewarded video through a local ad network and turns its reward or abandon callback
 * into an ADsFinishedResult. Show builds a new network, registers with the UpdateManager and
 * slides the panel in; UpdateMe then drives both the network and the countdown. Results meet in
 * Finished, which stops the updates, calls the handlers and hides the panel. `running_` is true
 * from Show until Finished and guards both ends.
 */
#include "game/toolkit/ui/fake_ads.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "game/toolkit/update/update_manager.h"

namespace Tolva::UI {

using Common::UpdateManager::UpdateManager;

void FakeADs::OnAwake() {
  if (!gameObject()->getComponent<heft::Canvas>()) gameObject()->addComponent<heft::Canvas>()->sortOrder = 950;
  if (!gameObject()->getComponent<heft::RectTransform>()) gameObject()->addComponent<heft::RectTransform>()->stretchToParent();
  auto* g = gameObject()->getComponent<heft::CanvasGroup>();
  if (!g) g = gameObject()->addComponent<heft::CanvasGroup>();
  g->alpha = 0;
  g->interactable = false;
  group_ = heft::Ref<heft::CanvasGroup>(g);
}

void FakeADs::Watch(heft::World& w, ADsFinishedEventHandler handler) {
  if (FakeADs* f = Instance(w)) f->Show(std::move(handler));
}

void FakeADs::Show(ADsFinishedEventHandler handler) {
  // An empty std::function throws when called, so it is not listed.
  if (handler) AdsFinished.push_back(std::move(handler));
  Show();
}

void FakeADs::Show() {
  Init();
  heft::LocalAdNetwork::Settings s;
  s.fill = heft::AdFill::Fill;
  s.videoSeconds = float(_duration.TimeToMilliSecond()) / 1000.f;
  s.closeDelay = 0;
  network_ = std::make_unique<heft::LocalAdNetwork>(s);
  network_->initialize(0);
  heft::Ref<FakeADs> self(this);
  network_->setRewardDidGivenHandler([self](const std::string&, const std::string&) {
    if (self) self->Finished(ADsFinishedResult::Success);
  });
  network_->setRewardDidAbandonHandler([self](const std::string&, const std::string&) {
    if (self) self->Finished(ADsFinishedResult::Failure);
  });
  network_->update(world());  // loads the video
  pendingShow_ = true;
  // The video may be ready after this first update; if not, `pendingShow_` stays set and UpdateMe
  // tries again on later frames.
  if (network_->isRewardedVideoReady()) {
    network_->showRewardedVideo("FakeADs");
    pendingShow_ = false;
  }
  running_ = true;
  UpdateManager::RegisterUpdatable(world(), this);
  const float h = _container ? _container->rect().size.y : 0;
  startRoutine(slide(-h, 0, true));
}

void FakeADs::Init() {
  SetInteractable(false);
  _time = _duration;
  UpdateTimeUI(_time);
}

heft::Routine FakeADs::slide(float fromY, float toY, bool showing) {
  if (showing && group_) group_->alpha = 1;
  float t = 0;
  while (t < kSlideSeconds) {
    // Halfway, at t = 0.075 with a panel height of 200, an entering panel is at y -100 and a
    // leaving one at 100.
    if (_container) _container->anchoredPosition = {0, fromY + (toY - fromY) * std::min(t / kSlideSeconds, 1.f)};
    co_await heft::nextFrame();
    t += time().unscaledDeltaTime;
  }
  if (_container) _container->anchoredPosition = {0, toY};
  if (showing) SetInteractable(true);
  else if (group_) group_->alpha = 0;
}

void FakeADs::UpdateMe() {
  if (!running_ || !network_) return;
  network_->update(world());  // may report (and so finish) from here
  // Tested again because a report inside update() runs Finished, which has already set the text to
  // 00:00; going on would write over it.
  if (!running_ || !network_) return;
  if (pendingShow_ && network_->isRewardedVideoReady()) {
    network_->showRewardedVideo("FakeADs");
    pendingShow_ = false;
  }
  // Adding 0.5 rounds to the nearest millisecond: 1.2347 s becomes 1235, where plain truncation
  // would give 1234.
  _time = Utilities::ClockTime(int64_t(network_->panel().remaining * 1000.f + 0.5f));
  UpdateTimeUI(_time);
}

void FakeADs::Failure() {
  // The running case goes through the network, so the result arrives by the abandon callback. With
  // nothing running, Finished returns at its first test.
  if (network_ && running_) network_->pressClose();  // the network reports abandon next frame
  else Finished(ADsFinishedResult::Failure);
}

void FakeADs::Finished(ADsFinishedResult result) {
  if (!running_) return;  // one report per showing
  // Cleared before the handlers run, so a handler that calls Success or Exit does not cause a
  // second report.
  running_ = false;
  UpdateManager::UnRegisterUpdatable(world(), this);
  UpdateTimeUI(Utilities::ClockTime());
  std::vector<ADsFinishedEventHandler> handlers;
  handlers.swap(AdsFinished);  // a snapshot; handlers added while reporting wait for the next show
  for (auto& h : handlers) h(result);
  Hide();
}

void FakeADs::Hide() {
  AdsFinished.clear();
  SetInteractable(false);
  const float h = _container ? _container->rect().size.y : 0;
  startRoutine(slide(0, h, false));
}

void FakeADs::SetInteractable(bool active) {
  if (group_) {
    group_->interactable = active;
    group_->blocksPointer = active;
  }
}

std::string FakeADs::FormatTime(const Utilities::ClockTime& time) {
  const int64_t ms = std::max<int64_t>(0, time.TimeToMilliSecond());
  char buf[32];
  // Hundredths are cut, not rounded, and minutes are not split off: 9876 ms gives "09:87" and
  // 75000 ms gives "75:00".
  std::snprintf(buf, sizeof buf, "%02d:%02d", int(ms / 1000), int(ms % 1000) / 10);
  return buf;
}

void FakeADs::UpdateTimeUI(const Utilities::ClockTime& time) {
  if (_timeText) _timeText->text = FormatTime(time);
}

}  // namespace Tolva::UI
