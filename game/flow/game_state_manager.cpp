#include "game/flow/game_state_manager.h"

#include "engine/assets/instantiate.h"
#include "engine/render/static_meshes.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/localization.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "game/ads/ad_manager.h"
#include "game/camera/camera_manager.h"
#include "game/checkpoints/death_revival.h"
#include "game/checkpoints/revive_point.h"
#include "game/save/new_save_manager.h"
#include "game/shop/forge.h"
#include "game/sword/sword_manager.h"
#include "game/ui/audio_music.h"
#include "game/ui/overlays.h"
#include "game/ui/ui_control.h"

namespace heft::game {

int& gameStateManager::againCounter() {
  static int n = 0;
  return n;
}

void gameStateManager::awake() {
  // The language follows the device: any Chinese variant gives Chinese, everything else English.
  std::string device = Platform::of(world()).deviceLanguage();
  Localization::of(world()).setCurrentLanguage(device.find("Chinese") != std::string::npos ? "Chinese" : "English");
}

void gameStateManager::start() { opengame(); }

void gameStateManager::update() {
  if (input().keyDown(Key::Escape)) handleBackKey();
  if (input().focusLost()) pauseOnFocusLoss();
}

void gameStateManager::pauseOnFocusLoss() {
  // Only a run in progress with its controls on screen: not the menus, a frozen game (dead,
  // already paused), an open campfire offer or a passed level.
  if (!sm || !sm->playing || levelPassed_ || world().time().timeScale == 0 || !uicon || !uicon->showing(uicon->playui))
    return;
  log::info("focus lost: paused");
  toset1();
}

int gameStateManager::buildableLevel(int level) const {
  const int count = int(levelPrefeb.size());
  if (count == 0) return -1;
  if (level >= 0 && level < count && !levelPrefeb[size_t(level)].empty()) return level;
  int last = count - 1;
  while (last >= 0 && levelPrefeb[size_t(last)].empty()) --last;
  log::warning("level " + std::to_string(level) + " has no template; building level " + std::to_string(last) +
               " instead (what is saved for level " + std::to_string(level) + " is kept)");
  return last;
}

void gameStateManager::buildLevel(int level) {
  int which = buildableLevel(level);
  // A level this version has no template for (a later version's save): another is played, and
  // what the save holds for the missing level stays as it is.
  if (which >= 0 && which != level && nsm && nsm->nowsave.nowlevel == level) nsm->playInsteadOfCurrent(which);
  GameObject* tpl = which >= 0 ? levelPrefeb[size_t(which)].get(world()) : nullptr;
  playingLevel = Ref<GameObject>(tpl ? instantiate(*tpl) : nullptr);
  if (playingLevel) mergeStaticMeshes(world(), *playingLevel.get());  // the course's still boxes: a few draws
  builtLevel_ = playingLevel ? which : -1;
  levelPassed_ = false;
}

void gameStateManager::opengame() {
  if (amm) amm->playbgm1();
  world().time().timeScale = 1;
  if (uicon) uicon->startin();
  loadSence();
  if (sm) {
    sm->makeNewSwordToSave();
    sm->noplaying();
  }
  if (cm) {
    cm->lookSword();
    cm->noplaying();
    // The scene opens on the menu view: no glide from where the rig was laid out.
    cm->settleNow();
  }
}

void gameStateManager::loadSence() {
  if (playingLevel) world().destroy(playingLevel.get());
  if (!nsm) return;
  buildLevel(nsm->nowsave.nowlevel);
  std::string name = "revive" + std::to_string(nsm->nowsave.nowlevel) + "_" + std::to_string(nsm->nowsave.nowrevivePoint);
  // The revive point is shown lit: its revivePoint component (on it or the first descendant with
  // one) is fired.
  if (GameObject* point = world().find(name)) {
    revivePoint* rp = nullptr;
    point->forEachInTree([&](GameObject& g) {
      if (!rp) rp = g.getComponent<revivePoint>();
    });
    if (rp) rp->fire();
  }
}

void gameStateManager::playGame() {
  if (amm) amm->playbgm2();
  if (uicon) uicon->playuiin();
  if (spui) spui->teachout();
  if (sm) sm->toplaying();
  if (cm) cm->toplaying();
  if (sm) sm->realPlay();
}

void gameStateManager::toTeach() {
  if (spui) spui->teachin();
  if (cm) cm->playgameTeach();
  if (uicon) uicon->playin();
}

void gameStateManager::tryAgain() {
  world().time().timeScale = 1;
  // A retry goes straight back into play. A campfire offer that was up at the death (or that the
  // finish closed) had hidden the steering pads and turned the camera to the purchase view: the
  // retry leaves it as "Not now" does, or the pads would stay hidden with nothing to bring them back.
  if (uicon && !uicon->showing(uicon->playui)) buyreviveout();
  else if (uicon) uicon->closeOffers();
  if (playingLevel) world().destroy(playingLevel.get());
  if (nsm) buildLevel(nsm->nowsave.nowlevel);
  if (sm) sm->tryagain();
  if (cm) cm->lookSword();
  int n = ++againCounter();
  if (n % 3 == 0) {
    log::info("restart " + std::to_string(n) + ": an interstitial is asked for");
    if (ADmanager* a = ads.get()) a->ShowIntersAd();
  }
}

void gameStateManager::tryagainpass() {
  // Replays the level just passed; with level 0 current there is none before it, so 0 stays.
  if (nsm) nsm->changeLevel(std::max(0, nsm->nowsave.nowlevel - 1));
  tryAgain();
}

void gameStateManager::reloadLevel(int level) {
  if (uicon) uicon->closeOffers();
  if (nsm) nsm->changeLevel(level);
  if (playingLevel) world().destroy(playingLevel.get());
  buildLevel(level);
  if (sm) sm->moveudre();
  if (cm) {
    cm->lookSword();
    cm->moveLittleClose();
  }
}

void gameStateManager::reloadLevelrevive() {
  if (playingLevel) world().destroy(playingLevel.get());
  playingLevel = nullptr;
  startRoutine(waitRevivestart());
}

Routine gameStateManager::waitRevivestart() {
  co_await wait(0.04f);
  if (nsm) buildLevel(nsm->nowsave.nowlevel);
}

void gameStateManager::reloadsword() {
  if (sm) {
    sm->reloadsword();
    playingSword = sm->playingsword;
  }
}

void gameStateManager::setPowerSword(int index) {
  if (letsIntensify* p = powerbu.get()) p->setPowerSword(index);
}

void gameStateManager::topower() {
  if (cm) {
    cm->lookSword();
    cm->moveClose();
  }
  if (uicon) uicon->powerin();
  if (cm) cm->startRoutine(cm->toPowerUp());
  if (sm) sm->startRoutine(sm->toPowerUp());
  if (forgePar) forgePar->setActive(true);
  // The weapon in use flies to the forge: the upgrade control must sell levels of that one, not of
  // the weapon the forge was last opened for from the weapon list.
  if (nsm) setPowerSword(nsm->nowsave.nowsword);
}

void gameStateManager::powerNowSword() {
  if (cm) cm->moveClose();
  if (sm) sm->powerNowSword();
  if (cm) cm->startRoutine(cm->toPowerUp());
  if (forgePar) forgePar->setActive(true);
  if (uicon) uicon->powerin();
  if (nsm) setPowerSword(nsm->nowsave.nowsword);
}

void gameStateManager::powerIntSword(int index) {
  if (cm) cm->moveClose();
  if (sm) sm->powerIntSword(index);
  if (cm) cm->startRoutine(cm->toPowerUp());
  if (forgePar) forgePar->setActive(true);
  if (uicon) uicon->powerin();
  setPowerSword(index);
}

void gameStateManager::toStartInterface() {
  if (amm) amm->playbgm1();
  world().time().timeScale = 1;
  // Home during a revival ends it first: the weapon stops gliding along the history and is live
  // again before it flies back to the menu.
  if (auto* r = gameObject()->getComponent<revive>(); r && r->reviving) r->reviveYou();
  if (uicon) {
    uicon->closeOffers();
    uicon->startin();
    uicon->menuInterfaceIn();
  }
  // After a pass the save names the next level: the menu shows that one, with the weapon over its
  // restart point, rather than the finished copy with the weapon at its flag.
  if (nsm && (levelPassed_ || buildableLevel(nsm->nowsave.nowlevel) != builtLevel_)) loadSence();
  if (cm) cm->startRoutine(cm->toStart());
  if (sm) sm->toStartt();
  if (forgePar) forgePar->setActive(false);
  if (sm) sm->noplaying();
  if (cm) {
    cm->lookSword();
    cm->noplaying();
  }
}

void gameStateManager::toskin() {
  if (uicon) uicon->skinin();
  if (cm) {
    cm->moveClose();
    cm->lookRevive();
  }
}

void gameStateManager::tolevel() {
  if (uicon) uicon->levelin();
  if (cm) {
    cm->moveClose();
    cm->lookRevive();
  }
}

void gameStateManager::toset1() {
  world().time().timeScale = 0;
  if (spui) spui->set1in();
  if (cm) cm->toset();
}

void gameStateManager::toabout() {
  if (cm) {
    cm->outset();
    cm->toabout();
  }
}

void gameStateManager::buyrevivein() {
  if (uicon) {
    uicon->playuiout();
    uicon->buyrein();
  }
  if (cm) cm->buyrein();
}

void gameStateManager::buyreviveout() {
  if (uicon) {
    uicon->playuiin();
    uicon->buyreout();
  }
  if (cm) cm->buyreout();
}

bool gameStateManager::closing(const GameObject& control) const {
  const uiControl* ui = uicon.get();
  if (!ui) return false;
  for (GameObject* g = control.parent(); g && g != uiCanvas.get(); g = g->parent())
    if (!ui->showing(Ref<GameObject>(g))) return true;
  return false;
}

void gameStateManager::handleBackKey() {
  if (!uiCanvas) uiCanvas = Ref<GameObject>(world().find("game/uiCanvas"));
  GameObject* canvas = uiCanvas.get();
  if (!canvas) return;
  bool isMainMenu = true, otherUIPanelExist = false;
  // A finger presses the control on top: of the visible back and home controls, the one drawn
  // last (the canvas draws in tree order). About over the settings closes About only, and the
  // settings' Back waits for the next press. Controls of a panel on its way out are skipped.
  Button* topmost = nullptr;
  canvas->forEachInTree([&](GameObject& g) {
    if (&g == canvas) return;
    if (g.name().find("BACK") == std::string::npos && g.name().find("back") == std::string::npos) return;
    if (auto* b = g.getComponent<Button>(); b && g.parent() && g.parent()->activeInHierarchy() && !closing(g)) topmost = b;
  });
  for (const char* path : {"playuiold/buyRevivePoint/box/HOME (2)", "playuiold/passLevel/box/HOME", "playuiold/dead/box/HOME"}) {
    GameObject* home = canvas->find(path);
    if (home && home != canvas && home->activeInHierarchy() && !closing(*home))
      if (auto* b = home->getComponent<Button>(); b && (!topmost || drawnAfter(*home, *topmost->gameObject()))) topmost = b;
  }
  if (topmost) {
    topmost->fireClick();
    isMainMenu = false;
    otherUIPanelExist = true;
  }
  GameObject* play = nullptr;
  canvas->forEachInTree([&](GameObject& g) {
    if (!play && &g != canvas && g.name() == "play") play = &g;
  });
  isMainMenu = isMainMenu && play && play->activeInHierarchy();
  log::debug(std::string("otherUIPanelExist=") + (otherUIPanelExist ? "True" : "False") +
            " isMainMenu=" + (isMainMenu ? "True" : "False"));
  if (!otherUIPanelExist && !isMainMenu) {
    if (GameObject* teach = canvas->findChild("teach")) teach->setActive(false);
    if (GameObject* home = canvas->find("setting2/box/home"); home && home != canvas)
      if (auto* b = home->getComponent<Button>()) b->fireClick();
  }
  if (isMainMenu) DoubleClickQuit();
}

bool gameStateManager::drawnAfter(const GameObject& a, const GameObject& b) {
  // Paths from the root, compared at the first place they part: the later sibling is drawn later,
  // and a descendant after its ancestor.
  auto chain = [](const GameObject& g) {
    std::vector<const GameObject*> up;
    for (const GameObject* p = &g; p; p = p->parent()) up.push_back(p);
    return std::vector<const GameObject*>(up.rbegin(), up.rend());
  };
  const auto ca = chain(a), cb = chain(b);
  size_t i = 0;
  while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
  if (i == ca.size() || i == cb.size()) return ca.size() > cb.size();
  if (i == 0) return false;
  const GameObject* parent = ca[i - 1];
  for (size_t k = 0; k < parent->childCount(); ++k) {
    const GameObject* c = parent->child(k);
    if (c == ca[i]) return false;
    if (c == cb[i]) return true;
  }
  return false;
}

void gameStateManager::DoubleClickQuit() {
  if (onOneClick) {
    Platform::of(world()).quit();
    return;
  }
  onOneClick = true;
  stopRoutine(resetOneClick_);
  resetOneClick_ = startRoutine(resetOneClickLater());
  bool chinese = Localization::of(world()).currentLanguage().find("Chinese") != std::string::npos;
  MakeToast(world(), chinese ? "再按一次返回键退出程序" : "Click again to Exit");
}

void gameStateManager::ResetOneClick() { onOneClick = false; }

Routine gameStateManager::resetOneClickLater() {
  co_await waitRealtime(2.f);
  ResetOneClick();
}

void gameStateManager::MakeToast(World& world, const std::string& info) { Platform::of(world).toast(info); }

}  // namespace heft::game
