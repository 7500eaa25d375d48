#pragma once
// AlertDialogManager: short messages that drop in from above the top edge, overshoot by
// `_shakeDistance` and settle, stack up to `_limited` (3) with `_spacing` between them, and leave
// by themselves after `_closeDuration`. A canvas kept across scene loads, drawn just below the
// toast layer. Moves and fades run on real time, so alerts also work while the game is frozen.

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "game/toolkit/pool/base_pool.h"
#include "game/toolkit/singleton/component_singleton.h"
#include "game/toolkit/ui/alert_dialog.h"

namespace Tolva::UI {

class AlertDialogManager : public Common::Singleton::DDOLSingleton<AlertDialogManager> {
 public:
  static constexpr const char* kFullName = "Tolva.UI.AlertDialogManager";
  static constexpr const char* AlertDialogPoolName = "AlertDialogPool";

  heft::TemplateRef DialogTemplate{"toolkit/alert_dialog"};
  bool _autoClose = true;
  int _limited = 3;
  float _firstSpacing = 10;
  float _spacing = 10;
  float _closeDuration = 1.5f;
  heft::Color _backgroundColor{0, 0, 0, 1};
  heft::Color _fontColor{1, 1, 1, 1};
  float _animDuration = 0.2f;
  float _animShakeDuration = 0.15f;
  float _shakeDistance = 25;

  void OnAwake() override;
  /// A new alert, or nullptr when every slot is taken.
  static AlertDialog* Create(heft::World& w, const std::string& content);
  AlertDialog* CreateDialog(const std::string& content);
  /// First free slot, or -1.
  int GetIdleAlertDialogIndex() const;
  /// The resting place of slot i.
  heft::Vec2 RestingPosition(const AlertDialog& d, int index) const;
  /// Back to the pool; the slot is free again.
  void HideAlertDialogByIndex(int index);
  int Count() const;
  Common::Pool::BasePool* Pool();

 private:
  heft::Routine showRoutine(int index);
  heft::Routine hideRoutine(int index, float delay);
  heft::Routine move(heft::Ref<AlertDialog> d, heft::Vec2 from, heft::Vec2 to, float a0, float a1, float duration);
  std::vector<heft::Ref<AlertDialog>> _alertDialogs;
  heft::Ref<Common::Pool::BasePool> _pool;
};

}  // namespace Tolva::UI
