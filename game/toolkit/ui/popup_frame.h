#pragma once
// PopupFrame: a modal box with a title (or none), a text and one middle button (Normal) or a left
// and a right button (ADs). It fades in and out on real time (so it works while the game is
// frozen) with a tween of its group's opacity lasting |end − start| × 0.15 s; a fade of no length
// ends at once. A pressed button releases the frame, then calls its handler.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace Tolva::UI {

enum class PopupFrameType : int { Normal = 0, ADs = 1 };
using PopupFrameButtonClickEventHandler = std::function<void()>;

/// What a popup shows and does.
struct PopupFrameSetting {
  PopupFrameSetting() = default;
  explicit PopupFrameSetting(PopupFrameType type) : FrameType(type), ButtonText(2), ButtonClickEvents(2) {}
  PopupFrameSetting(std::string title, std::string content, std::string buttonContent, PopupFrameButtonClickEventHandler btnEvent)
      : FrameType(PopupFrameType::Normal), Title(std::move(title)), Content(std::move(content)),
        ButtonText{std::move(buttonContent), ""}, ButtonClickEvents{std::move(btnEvent), {}} {}
  PopupFrameSetting(std::string title, std::string content, std::vector<std::string> buttonContents,
                    PopupFrameButtonClickEventHandler btn1Event, PopupFrameButtonClickEventHandler btn2Event)
      : FrameType(PopupFrameType::ADs), Title(std::move(title)), Content(std::move(content)),
        ButtonText(std::move(buttonContents)), ButtonClickEvents{std::move(btn1Event), std::move(btn2Event)} {}

  PopupFrameType FrameType = PopupFrameType::Normal;
  std::string Title, Content;
  std::vector<std::string> ButtonText;
  std::vector<PopupFrameButtonClickEventHandler> ButtonClickEvents;
};

class PopupFrame : public heft::Behaviour {
 public:
  static constexpr float kFadeSecondsPerUnit = 0.15f;

  heft::Ref<heft::GameObject> _titleFrame, _notTitleFrame;
  heft::Ref<heft::Text> _titleText, _contentText, _notTitleContentText;
  heft::Ref<heft::Text> _leftButtonText, _rightButtonText, _midButtonText;
  heft::Ref<heft::Button> _leftButton, _rightButton, _midButton;

  /// Adds the group it fades.
  void awake() override;
  void Setup(const std::string& frameName, const PopupFrameSetting& setting);
  /// Fades in from 0; interactable when the fade ends.
  void Show();
  /// Not interactable; fades out from where it is, then Broke.
  void Release();
  void Exit() { Release(); }
  /// Leaves the manager, drops the click listeners, and goes to the pool (or is destroyed).
  void Broke();
  void SetInteractable(bool active);
  bool Compare(const std::string& frameName) const { return _frameName == frameName; }
  const std::string& FrameName() const { return _frameName; }
  heft::CanvasGroup* Group() const { return group_.get(); }
  /// True while a fade runs.
  bool Fading() const { return fade_.isActive(); }

 private:
  void fadeTo(float end, std::function<void()> then);
  std::string _frameName;
  heft::Ref<heft::CanvasGroup> group_;
  heft::TweenHandle fade_;
};

}  // namespace Tolva::UI
