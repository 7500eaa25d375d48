/*
 * Opens popup frames under unique names and keeps a list of those not yet gone. The static calls
 * find the world's manager and pass the work to it. CreatePopupFrame reuses a pooled frame or
 * copies the template, then sets it up and lists it. Closing only starts the frame's own fade; the
 * frame calls UnRegister from Broke when that ends, so a fading popup still counts and still holds
 * its name.
 */
#include "game/toolkit/ui/popup_frame_manager.h"

#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Tolva::UI {

void PopupFrameManager::OnAwake() {
  if (!gameObject()->getComponent<heft::Canvas>()) gameObject()->addComponent<heft::Canvas>()->sortOrder = 900;
  if (!gameObject()->getComponent<heft::RectTransform>()) gameObject()->addComponent<heft::RectTransform>()->stretchToParent();
  Pool();
}

Common::Pool::BasePool* PopupFrameManager::Pool() {
  if (!_pool) {
    auto* p = gameObject()->getComponent<Common::Pool::BasePool>();
    if (!p) p = gameObject()->addComponent<Common::Pool::BasePool>();
    // PopupFrame::Broke finds the pool through PoolManager under this name when it gives the frame
    // back.
    p->SetName(PopupFramePoolName);
    _pool = heft::Ref<Common::Pool::BasePool>(p);
  }
  return _pool.get();
}

PopupFrame* PopupFrameManager::Create(heft::World& w, const PopupFrameSetting& s) {
  auto* m = Instance(w);
  return m ? m->CreatePopupFrame(s) : nullptr;
}
PopupFrame* PopupFrameManager::Create(heft::World& w, const std::string& name, const PopupFrameSetting& s) {
  auto* m = Instance(w);
  return m ? m->CreatePopupFrame(name, s) : nullptr;
}
PopupFrame* PopupFrameManager::Get(heft::World& w, const std::string& name) {
  auto* m = Instance(w);
  return m ? m->GetPopupFrame(name) : nullptr;
}
void PopupFrameManager::Destroy(heft::World& w, const std::string& name, bool useAnim) {
  if (auto* m = Instance(w)) m->DestroyPopupFrame(name, useAnim);
}
void PopupFrameManager::Register(heft::World& w, PopupFrame* f) {
  if (auto* m = Instance(w)) m->RegisterFrame(f);
}
void PopupFrameManager::UnRegister(heft::World& w, PopupFrame* f) {
  if (auto* m = Instance(w)) m->UnRegisterFrame(f);
}

PopupFrame* PopupFrameManager::CreatePopupFrame(const PopupFrameSetting& setting) {
  // With "PopupFrame 0" and "PopupFrame 1" open and the first then gone, the count is 1; that name
  // is taken, so the new frame becomes "PopupFrame 2".
  int n = Count();
  while (GetPopupFrame("PopupFrame " + std::to_string(n))) ++n;
  return CreatePopupFrame("PopupFrame " + std::to_string(n), setting);
}

PopupFrame* PopupFrameManager::CreatePopupFrame(const std::string& frameName, const PopupFrameSetting& setting) {
  // Tested before the pool is asked, so a refused name costs no pooled frame.
  if (GetPopupFrame(frameName)) {
    heft::log::warning("PopupFrameManager: a frame named '" + frameName + "' is open already");
    return nullptr;
  }
  PopupFrame* frame = Pool()->PopObject<PopupFrame>();
  if (!frame) {
    heft::GameObject* tpl = FrameTemplate.empty() ? nullptr : FrameTemplate.get(world());
    if (!tpl) return nullptr;
    heft::GameObject* copy = heft::instantiate(*tpl, gameObject());
    if (auto* rt = copy->getComponent<heft::RectTransform>()) rt->stretchToParent();
    copy->transform()->setLocalScale(heft::Vec3(1));
    frame = copy->getComponent<PopupFrame>();
    if (!frame) {
      heft::log::warning("PopupFrameManager: the template " + FrameTemplate.name + " has no PopupFrame");
      world().destroy(copy);
      return nullptr;
    }
  }
  // Setup stores the name that GetPopupFrame compares, so the frame is listed only once it can be
  // found by it.
  frame->Setup(frameName, setting);
  RegisterFrame(frame);
  return frame;
}

PopupFrame* PopupFrameManager::GetPopupFrame(const std::string& frameName) const {
  for (const auto& f : _popupFrames)
    if (f && f->Compare(frameName)) return f.get();
  return nullptr;
}

void PopupFrameManager::DestroyPopupFrame(const std::string& frameName, bool) {
  // The frame leaves the list later, in Broke. A repeated call during the fade-out restarts the
  // fade from the present alpha, and an unknown name does nothing.
  if (PopupFrame* f = GetPopupFrame(frameName)) f->Release();
}

void PopupFrameManager::RegisterFrame(PopupFrame* frame) {
  if (!frame) return;
  // A frame already listed is not added again, so Count does not count it twice.
  for (const auto& f : _popupFrames)
    if (f.get() == frame) return;
  _popupFrames.emplace_back(frame);
}

void PopupFrameManager::UnRegisterFrame(PopupFrame* frame) {
  // Also drops entries whose frame was destroyed without unregistering; until then Count and
  // GetPopupFrame skip them.
  std::erase_if(_popupFrames, [frame](const heft::Ref<PopupFrame>& f) { return !f || f.get() == frame; });
}

int PopupFrameManager::Count() const {
  int n = 0;
  for (const auto& f : _popupFrames) n += f ? 1 : 0;
  return n;
}

}  // namespace Tolva::UI
