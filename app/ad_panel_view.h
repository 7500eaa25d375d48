#pragma once
// AdPanelView: draws the local ad network's full-screen test video with the interface: a moving
// colour field (the "video"), the seconds left, and a close control in the corner. The network
// owns the logic and handles the presses; this only shows its state, and its full-screen image
// catches the pointer so the game below gets nothing while a video plays.

#include "engine/core/ref.h"
#include "engine/platform/ad_panel.h"

namespace heft {
class World;
class GameObject;
class Text;
class Image;
class RectTransform;
}  // namespace heft

namespace heft::app {

class AdPanelView final : public AdPanelPresenter {
 public:
  explicit AdPanelView(World& world) : world_(world) {}
  void panelShown(const AdPanel& panel) override;
  void panelChanged(const AdPanel& panel) override;
  void panelHidden() override;
  /// The panel's root while it shows (tests), else nullptr.
  GameObject* root() const { return root_.get(); }

 private:
  void build();
  World& world_;
  Ref<GameObject> root_;
  Ref<Text> countdown_;
  Ref<Text> title_;
  Ref<Image> video_;
};

}  // namespace heft::app
