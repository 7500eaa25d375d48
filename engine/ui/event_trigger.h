#pragma once
// EventTrigger: wired calls on pointer press and release, for hold-to-steer pads: down when a
// pointer goes down on it, up when that pointer lifts (anywhere). Each pointer counts on its own.

#include <functional>
#include <vector>

#include "engine/assets/method_call.h"
#include "engine/core/component.h"
#include "engine/ui/pointer.h"

namespace heft {

class EventTrigger final : public Component, public PointerHandler {
 public:
  /// Wired calls on press ("onPointerDown" in scene files) and release ("onPointerUp").
  MethodCallList onPointerDownCalls;
  MethodCallList onPointerUpCalls;

  /// Code listeners for press and release.
  void addDownListener(std::function<void()> f) { down_.push_back(std::move(f)); }
  void addUpListener(std::function<void()> f) { up_.push_back(std::move(f)); }
  /// True while some pointer holds it.
  bool isHeld() const { return held_ > 0; }

  bool handlesPress() const override { return true; }
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onDisable() override { held_ = 0; }

 private:
  int held_ = 0;
  std::vector<std::function<void()>> down_, up_;
};

}  // namespace heft
