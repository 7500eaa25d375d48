#pragma once
// FakeADs: a stand-alone test advertisement over the engine's local ad network: a rewarded video
// of `_duration` whose countdown the panel shows as "SS:hh" (seconds, hundredths), reporting
// Success when it runs out, Failure when closed early, Unknown on Exit. The panel slides in and
// out on real time. Handlers added during a report first hear the next one.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/platform/local_ad_network.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/toolkit/helpers/clock_time.h"
#include "game/toolkit/singleton/component_singleton.h"
#include "game/toolkit/update/updatable.h"

namespace Tolva::UI {

enum class ADsFinishedResult : int { Success = 0, Failure = 1, Unknown = 2 };
using ADsFinishedEventHandler = std::function<void(ADsFinishedResult)>;

class FakeADs : public Common::Singleton::DDOLSingleton<FakeADs>, public Common::UpdateManager::IUpdatable {
 public:
  static constexpr const char* kFullName = "Tolva.UI.FakeADs";
  static constexpr float kSlideSeconds = 0.15f;

  heft::Ref<heft::RectTransform> _container;
  heft::Ref<heft::Text> _timeText;
  Utilities::ClockTime _duration{0, 0, 10, 0};

  void OnAwake() override;
  /// Shows the panel and calls `handler` with the result.
  static void Watch(heft::World& w, ADsFinishedEventHandler handler);
  void Show(ADsFinishedEventHandler handler);
  void Show();
  void Hide();
  void Success() { Finished(ADsFinishedResult::Success); }
  void Failure();
  void Exit() { Finished(ADsFinishedResult::Unknown); }
  void Finished(ADsFinishedResult result);
  void SetInteractable(bool active);
  /// "SS:hh" of a time.
  static std::string FormatTime(const Utilities::ClockTime& time);
  void UpdateTimeUI(const Utilities::ClockTime& time);
  void UpdateMe() override;
  /// The remaining time and whether the panel runs.
  const Utilities::ClockTime& Remaining() const { return _time; }
  bool Running() const { return running_; }
  int HandlerCount() const { return int(AdsFinished.size()); }

 private:
  void Init();
  heft::Routine slide(float fromY, float toY, bool showing);
  std::vector<ADsFinishedEventHandler> AdsFinished;
  Utilities::ClockTime _time;
  std::unique_ptr<heft::LocalAdNetwork> network_;
  heft::Ref<heft::CanvasGroup> group_;
  bool running_ = false;
  bool pendingShow_ = false;  // the video shows once the network has loaded it
};

}  // namespace Tolva::UI
