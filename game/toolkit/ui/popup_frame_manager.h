#pragma once
// PopupFrameManager: a canvas kept across scene loads that makes popup frames from its template
// (or takes them from its pool, "PopupFramePool") and knows the open ones by name. Names are
// unique: a name already open is refused.

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "game/toolkit/pool/base_pool.h"
#include "game/toolkit/singleton/component_singleton.h"
#include "game/toolkit/ui/popup_frame.h"

namespace Tolva::UI {

class PopupFrameManager : public Common::Singleton::DDOLSingleton<PopupFrameManager> {
 public:
  static constexpr const char* kFullName = "Tolva.UI.PopupFrameManager";
  static constexpr const char* PopupFramePoolName = "PopupFramePool";
  /// The frame's template.
  heft::TemplateRef FrameTemplate{"toolkit/popup_frame"};

  /// Adds the canvas, rectangle and pool it needs.
  void OnAwake() override;

  static PopupFrame* Create(heft::World& w, const PopupFrameSetting& setting);
  static PopupFrame* Create(heft::World& w, const std::string& frameName, const PopupFrameSetting& setting);
  static PopupFrame* Get(heft::World& w, const std::string& frameName);
  static void Destroy(heft::World& w, const std::string& frameName, bool useAnim = true);
  static void Register(heft::World& w, PopupFrame* frame);
  static void UnRegister(heft::World& w, PopupFrame* frame);

  /// "PopupFrame N", N the number of open frames (the next free number if that one is taken).
  PopupFrame* CreatePopupFrame(const PopupFrameSetting& setting);
  PopupFrame* CreatePopupFrame(const std::string& frameName, const PopupFrameSetting& setting);
  PopupFrame* GetPopupFrame(const std::string& frameName) const;
  /// Releases (fades out) the first open frame with the name.
  void DestroyPopupFrame(const std::string& frameName, bool useAnim = true);
  void RegisterFrame(PopupFrame* frame);
  void UnRegisterFrame(PopupFrame* frame);
  int Count() const;
  Common::Pool::BasePool* Pool();

 private:
  std::vector<heft::Ref<PopupFrame>> _popupFrames;
  heft::Ref<Common::Pool::BasePool> _pool;
};

}  // namespace Tolva::UI
