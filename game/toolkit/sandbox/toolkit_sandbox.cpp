/*
 * Shows the toolkit's features in one scene and reports on them in a status text. start runs the
 * one-off demos, then starts two looping routines: one cycles objects through the pool, the other
 * moves the ring and the edge dots. The parts leave their results in separate lines and counters,
 * which update joins into the text. An unset reference skips the part that needs it.
 */
#include "game/toolkit/sandbox/toolkit_sandbox.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/core/transform.h"
#include "game/toolkit/effects/effects.h"
#include "game/toolkit/helpers/helpers.h"
#include "game/toolkit/ui/alert_dialog_manager.h"
#include "game/toolkit/ui/popup_frame_manager.h"

namespace Tolva {

void toolkitSandbox::start() {
  openPopups();
  alerts();
  if (animation) animation->Play("spin");
  flicker();
  if (pulse) RendererExtension::FlickerKeep(*pulse, 0.6f, {0.2f, 1.f});
  startRoutine(cyclePool());
  startRoutine(hop());
}

void toolkitSandbox::openPopups() {
  using UI::PopupFrameManager;
  using UI::PopupFrameSetting;
  PopupFrameManager::Create(world(), "welcome", PopupFrameSetting("Toolkit", "Popups, alerts, frame animation, pools and effects.", "OK", [] {}));
  PopupFrameManager::Create(world(), PopupFrameSetting("", "A popup without a title and two buttons.", {"Left", "Right"}, [] {}, [] {}));
  popupLine_ = "popups open: " + std::to_string(PopupFrameManager::Instance(world())->Count());
}

void toolkitSandbox::alerts() {
  const char* texts[] = {"First alert", "Second alert", "Third alert", "Fourth alert"};
  for (const char* t : texts)
    if (!UI::AlertDialogManager::Create(world(), t)) ++refusedAlerts;
  alertLine_ = "alerts refused: " + std::to_string(refusedAlerts);
}

void toolkitSandbox::flicker() {
  if (!flickerSprite) return;
  RendererExtension::Flicker(*flickerSprite, 2, 0.25f, heft::Color(1, 0.2f, 0.2f, 0.35f), [this] { ++flickersDone; });
}

heft::Routine toolkitSandbox::cyclePool() {
  // Items go into the pool (hidden) one by one, then come back out, over and over.
  while (pool && poolItems) {
    for (size_t i = 0; i < poolItems->childCount(); ++i) {
      heft::GameObject* item = poolItems->child(i);
      // Hidden only if the pool took it: when the pool is full the item stays visible and the
      // routine moves on.
      if (pool->PushObject(item)) item->setActive(false);
      poolLine_ = "pool " + pool->ToString();
      co_await heft::waitRealtime(0.4f);
    }
    // Items return in reverse: pushed as a, b, c, they reappear as c, b, a. The null from an empty
    // pool ends the draining and filling starts again.
    while (auto* item = pool->PopObject<heft::GameObject>()) {
      item->setActive(true);
      poolLine_ = "pool " + pool->ToString();
      co_await heft::waitRealtime(0.4f);
    }
  }
}

heft::Routine toolkitSandbox::hop() {
  using Helpers::RandomHelper;
  using Helpers::TwoDHelper;
  while (hopper) {
    // Away from the flicker sprite in the middle; nothing while there is no screen (headless).
    const heft::Vec3 centre = flickerSprite ? flickerSprite->transform()->position() : heft::Vec3(0);
    // Without a position the ring stays put, and `hops` and `hopLine_` keep their values until the
    // next round.
    if (auto p = RandomHelper::RandomPosition2DInScreenAwayFromTarget(world(), hopMargin, {centre.x, centre.y}, 1.6f, 50)) {
      hopper->setPosition({p->x, p->y, hopper->position().z});
      ++hops;
      hopLine_ = "ring on screen: " + std::string(TwoDHelper::InScreen(world(), hopper->position()) ? "yes" : "no");
    }
    for (size_t i = 0; edgeDots && i < edgeDots->childCount(); ++i) {
      auto s = RandomHelper::RandomPosition2DInScreenEdge(world(), {60, 60}, 0, 0, 0, 0);
      // An empty `s` leads to an empty `w`, so that dot stays where it is and the loop goes on to
      // the next.
      auto w = s ? TwoDHelper::ScreenToWorld2D(world(), *s) : std::nullopt;
      if (w) edgeDots->child(i)->transform()->setPosition({w->x, w->y, 0});
    }
    // A zero or negative setting falls back to 0.8 seconds, which keeps a pause between rounds.
    co_await heft::waitRealtime(hopSeconds > 0 ? hopSeconds : 0.8f);
  }
}

void toolkitSandbox::update() {
  if (!status) return;
  std::string s = popupLine_ + "\n" + alertLine_ + "\n" + poolLine_ + "\nflickers done: " + std::to_string(flickersDone);
  if (animation) s += "\nframe: " + std::to_string(animation->ShownFrame());
  if (!hopLine_.empty()) s += "\n" + hopLine_;
  // Assigned only on a change, so frames with nothing new leave the text component untouched.
  if (status->text != s) status->text = s;
}

}  // namespace Tolva
