/*
 * Turns script requests into pointer events and captures, and passes the platform's wishes on to
 * the renderer. A tap spans two frames: tap() presses, endFrame() arms the release, and the next
 * beginFrame() lifts. A screenshot is split as well: the request arms the capture and endFrame()
 * writes the file. Steering has a pointer of its own per side, held down until the caller lifts
 * it.
 */
#include "app/app_bridge.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/render/render_module.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"

namespace heft::app {

bool AppBridge::tap(World& world, GameObject& target, std::string& why) {
  if (!target.activeInHierarchy()) {
    why = "it is not shown";
    return false;
  }
  auto* rect = target.getComponent<RectTransform>();
  if (!rect) {
    why = "it is not an interface object";
    return false;
  }
  // An object shown or moved earlier in this frame may have no rectangle yet, or an old one, so
  // layout runs before it is read.
  UiModule::of(world).layoutNow();
  if (!rect->laidOut()) {
    why = "it is not laid out (no canvas above it)";
    return false;
  }
  Vec2 centre = rect->windowRect().center();
  world.input().pointerDown(kScriptPointer, centre);
  tapAt_ = centre;
  tapThisFrame_ = true;
  return true;
}

bool AppBridge::steer(World& world, const std::string& side, bool down, std::string& why) {
  const int k = side == "right" ? 1 : 0;
  // Lifting needs no lookup: it uses the point stored at the press, so it works even when the
  // control has been hidden or destroyed since.
  if (!down) {
    world.input().pointerUp(kSteerPointer[k], steerAt_[k]);
    return true;
  }
  GameObject* control = nullptr;
  const std::string name = side + "Control";
  // The first match is kept; objects of that name without a RectTransform are passed over.
  world.forEachObject([&](GameObject& g) {
    if (!control && g.name() == name && g.getComponent<RectTransform>()) control = &g;
  });
  if (!control) {
    why = "there is no " + name;
    return false;
  }
  if (!control->activeInHierarchy()) {
    why = name + " is not shown";
    return false;
  }
  UiModule::of(world).layoutNow();
  steerAt_[k] = control->getComponent<RectTransform>()->windowRect().center();
  world.input().pointerDown(kSteerPointer[k], steerAt_[k]);
  return true;
}

bool AppBridge::screenshot(World& world, const std::string& file, std::string& why) {
  RenderModule* r = world.module<RenderModule>();
  if (!r || r->headless()) {
    why = "this run draws nothing (headless)";
    return false;
  }
  r->captureNextFrame();
  // A non-empty name marks a pending screenshot. A second request before endFrame() replaces it,
  // so one file is written.
  screenshotFile_ = file;
  return true;
}

void AppBridge::beginFrame(World& world) {
  // A tap made earlier in this same frame has set only tapThisFrame_, so it is not lifted here
  // before it has lasted a frame.
  if (releasePending_) {
    world.input().pointerUp(kScriptPointer, tapAt_);
    releasePending_ = false;
  }
  if (RenderModule* r = world.module<RenderModule>()) {
    if (Platform* p = world.module<Platform>()) {
      // A target of zero or less leaves the renderer's own rate alone.
      if (p->targetFrameRate() > 0 && p->targetFrameRate() != r->frameRateTarget()) r->setFrameRateTarget(p->targetFrameRate());
      // The renderer keeps the screen awake by default; only a change of the wish is passed on.
      int wish = p->screenSleepAllowed() ? 1 : 0;
      if (sleepWish_ < 0) sleepWish_ = wish;
      else if (wish != sleepWish_) {
        sleepWish_ = wish;
        r->setScreenKeptAwake(!p->screenSleepAllowed());
      }
    }
  }
}

void AppBridge::endFrame(World& world) {
  if (tapThisFrame_) {
    // The finger lifts in the next frame, over the same point, so the tap is a click.
    tapThisFrame_ = false;
    releasePending_ = true;
  }
  if (!screenshotFile_.empty()) {
    RenderModule* r = world.module<RenderModule>();
    std::string error;
    if (r && !writePng(r->lastCapture(), screenshotFile_, error)) log::error("screenshot " + screenshotFile_ + ": " + error);
    // Cleared even when writing failed, so a bad path is logged once and not tried again every
    // frame.
    screenshotFile_.clear();
  }
}

}  // namespace heft::app
