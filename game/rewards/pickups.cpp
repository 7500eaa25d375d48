#include "game/rewards/pickups.h"

#include "engine/assets/instantiate.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/ui/audio_music.h"

namespace heft::game {

namespace {
// Contacts that follow in the same step go to a removed object no more, so a weapon of several
// colliders takes a pick-up once.
// A weapon flying between restart points (not in play) takes nothing on its way.
bool isWeapon(const Collider& other, const WeaponPresenter& presenter) {
  return other.gameObject() && other.gameObject()->layer() == kWeaponLayer && presenter.inPlay();
}

void leaveEffect(const TemplateRef& effect, GameObject& where) {
  if (GameObject* tpl = effect.empty() ? nullptr : effect.get(where.world()))
    instantiate(*tpl, where.transform()->position(), Quat(1, 0, 0, 0));
}
}  // namespace

void coin::start() {
  if (presenter_.found()) return;
  presenter_.find(world());
  store_ = managerRef<newSaveManager>(world());
  sound_ = managerRef<AudioMusicM>(world());
}

void coin::onTriggerEnter(Collider& other) {
  start();  // touched before its first frame: finds its managers now (once)
  if (!isWeapon(other, presenter_)) return;
  // Inside the physics step: the coin is counted now and written with the frame's other pick-ups.
  if (newSaveManager* store = store_.get()) store->addCoinAtFrameEnd(1);
  if (AudioMusicM* sound = sound_.get()) sound->coinPickup();
  leaveEffect(coinpar, *gameObject());
  world().destroy(gameObject());
}

void star::start() {
  presenter_.find(world());
  nsm = managerRef<newSaveManager>(world());
  if (nsm && nsm->ifstar(level, index)) haveGetIt = true;
}

void star::onTriggerEnter(Collider& other) {
  presenter_.find(world());
  if (!isWeapon(other, presenter_)) return;
  if (!nsm) start();  // touched before its first frame
  // Inside the physics step: the star is recorded now and written with the frame's other pick-ups.
  if (!haveGetIt && nsm) nsm->getstarAtFrameEnd(level, index);
  leaveEffect(starpar, *gameObject());
  world().destroy(gameObject());
}

void removeAfter::start() {
  if (realTime) startRoutine(removeLater());
  else invoke("removeNow", seconds);
}

Routine removeAfter::removeLater() {
  co_await waitRealtime(seconds);
  removeNow();
}

void removeAfter::removeNow() { world().destroy(gameObject()); }

}  // namespace heft::game
