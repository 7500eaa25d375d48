/*
 * Shows the tutorial hints over play once and takes them away again. playStarted checks the
 * conditions, records the preference and brings the hints up, then hands over to a routine that
 * waits for one of the endings and undoes what was shown.
 */
#include "game/ui/first_play_tutorial.h"

#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "game/save/new_save_manager.h"
#include "game/sword/sword_manager.h"
#include "game/ui/overlays.h"

namespace heft::game {

void firstPlayTutorial::playStarted() {
  SettingsStore& prefs = SettingsStore::of(world());
  newSaveManager* store = nsm.get();
  if (showing_ || !spui || !store || prefs.getInt(kSeenKey, 0) != 0) return;
  // A new save: at level 0, which it has not passed yet.
  if (store->nowsave.nowlevel != 0 || store->getRevivePoint(1, 0)) return;
  // Stored before the hints appear, so they count as seen even if play is cut short.
  prefs.setInt(kSeenKey, 1);
  showing_ = true;
  spui->teachOverPlay();
  if (GameObject* g = goal.get()) g->setActive(true);
  startRoutine(showThenHide());
}

Routine firstPlayTutorial::showThenHide() {
  const double until = world().time().time + showSeconds;
  GameObject* firstCampfire = world().find("revive0_1");
  const Vec3 campfire = firstCampfire ? firstCampfire->transform()->position() : Vec3(0);
  co_await waitUntil([this, until, firstCampfire, campfire] {
    swordManager* presenter = sm.get();
    GameObject* w = presenter ? presenter->playingsword.get() : nullptr;
    if (!presenter || !presenter->playing || world().time().time >= until) return true;
    // With no weapon or campfire to measure, the wait ends by time or by play stopping.
    if (!w || !firstCampfire) return false;
    const Vec3 d = w->transform()->position() - campfire;
    // Compares squared ground distance, so 4 means 2 units and height is ignored: offsets of 1.2
    // and 1.5 give 3.69, which is near enough.
    return d.x * d.x + d.z * d.z < 4.f;
  });
  showing_ = false;
  if (specialUI* s = spui.get()) s->teachout();
  if (GameObject* g = goal.get()) g->setActive(false);
}

}  // namespace heft::game
