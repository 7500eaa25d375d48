/*
 * Builds level copies from templates and puts a weapon into them. spawn does a full load: it
 * removes the old level and weapon, makes new ones, sets the weapon over a revive point and hands
 * it to the components that work with it. reloadLevel and reloadLevelrevive replace the level and
 * keep the weapon, while reloadSword does the reverse. These share livinglevel, playingsword and
 * nowLevel; revive points are looked up inside livinglevel, so the level has to be built first.
 * StartLoadLevel keeps its three copies apart, in livingLevels.
 */
#include "game/flow/level_manager.h"

#include "engine/assets/instantiate.h"
#include "engine/render/static_meshes.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/common/game_manager.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/follow_rig.h"
#include "engine/ui/ui_tweens.h"
#include "game/checkpoints/death_revival.h"
#include "game/checkpoints/revive_point.h"
#include "game/save/legacy/gamesave_manager.h"
#include "game/save/new_save.h"
#include "game/sword/cb_game_controller.h"
#include "game/sword/direction_hints.h"

namespace heft::game {

namespace {

// The first object named `name` in `root`'s tree (depth first, parents before children).
GameObject* findInTree(GameObject& root, std::string_view name) {
  // A destroyed object is passed over even when its name fits, but its children are still
  // searched.
  if (root.name() == name && !root.isDestroyed()) return &root;
  for (size_t i = 0; i < root.childCount(); ++i)
    if (GameObject* g = findInTree(*root.child(i), name)) return g;
  return nullptr;
}

Transform* markerOf(GameObject& weapon, std::string_view name) {
  GameObject* g = findInTree(weapon, name);
  if (!g) log::warning("levelManager: weapon " + weapon.name() + " has no " + std::string(name));
  return g ? g->transform() : nullptr;
}

// Level 2, point 1 gives "revive2_1"; the objects in the level templates must be named exactly so
// to be found.
std::string pointName(int level, int point) { return "revive" + std::to_string(level) + "_" + std::to_string(point); }

}  // namespace

void levelManager::start() {
  // A manager already set in the scene is kept; only an empty reference is filled from this
  // object.
  if (!gsm) gsm = Ref<gamesaveManager>(gameObject()->getComponent<gamesaveManager>());
}

int levelManager::checkedLevel(int level, const char* op) const {
  // A number in range whose template reference is empty counts as missing too. The fallback 0 is
  // returned unchecked, and buildLevel's own range test covers a scene with no templates at all.
  if (level >= 0 && level < levelCount() && !levelsPrefebs[size_t(level)].empty()) return level;
  log::error(std::string("levelManager.") + op + ": no level " + std::to_string(level) + "; level 0 instead");
  return 0;
}

GameObject* levelManager::buildLevel(int level) {
  // Out of range is a quiet nullptr, not an error: StartLoadLevel counts on it when it asks for
  // the level before the first or after the last.
  if (level < 0 || level >= levelCount()) return nullptr;
  GameObject* tpl = levelsPrefebs[size_t(level)].get(world());
  GameObject* built = tpl ? instantiate(*tpl) : nullptr;
  if (built) mergeStaticMeshes(world(), *built);  // the course's still boxes: a few draws
  return built;
}

GameObject* levelManager::revivePointObject(int level, int point) const {
  GameObject* lv = livinglevel.get();
  if (!lv) return nullptr;
  return findInTree(*lv, pointName(level, point));
}

GameObject* levelManager::createWeapon(const std::string& name) {
  Assets& assets = Assets::of(world());
  GameObject* tpl = name.empty() ? nullptr : assets.loadTemplate(name);
  // Recorded before the load and overwritten by the fallback below, so swordName_ ends as the name
  // of the template last tried.
  swordName_ = name;
  if (!tpl) {
    log::error("levelManager: no weapon template \"" + name + "\"; the first weapon instead");
    swordName_ = std::string(kSwordNames[0]);
    tpl = assets.loadTemplate(swordName_);
  }
  return tpl ? instantiate(*tpl) : nullptr;
}

void levelManager::light(GameObject& point) {
  if (auto* rp = point.getComponentInChildren<revivePoint>(true)) rp->fire();
}

// Each receiver is optional: a missing rig, steering, revival or arrow is passed over. With
// `followAndShadow` false the rig's target is not touched.
void levelManager::handOver(GameObject& weapon, bool followAndShadow) {
  Rigidbody* body = weapon.getComponent<Rigidbody>();
  if (followAndShadow)
    if (GameObject* rig = world().find("MultipurposeCameraRig"))
      if (auto* follow = rig->getComponent<FollowRig>()) follow->setTarget(weapon.transform());
  if (auto* steer = gameObject()->getComponent<CBGameController>()) {
    steer->rigid = Ref<Rigidbody>(body);
    // The markers are searched in the weapon itself: a scene-wide search would find another
    // object's "uph" as soon as two weapons (or a display copy) exist.
    steer->upHead = Ref<Transform>(markerOf(weapon, "uph"));
    steer->bottomHead = Ref<Transform>(markerOf(weapon, "downh"));
    steer->d1 = Ref<Transform>(markerOf(weapon, "1head"));
    steer->d2 = Ref<Transform>(markerOf(weapon, "2head"));
  }
  if (auto* rv = gameObject()->getComponent<revive>()) rv->sword = Ref<GameObject>(&weapon);
  // The hint arrow rides on the new weapon (the scene may have none).
  if (GameObject* a = world().find("arrow"))
    if (auto* hint = a->getComponent<arrow>()) hint->sword = Ref<GameObject>(&weapon);
}

void levelManager::spawn(int nowlv, int revivepoint, const std::string& sword, bool freeRotation) {
  if (livinglevel) world().destroy(livinglevel.get());
  if (playingsword) world().destroy(playingsword.get());
  nowlv = checkedLevel(nowlv, "startLoadLevel");
  livinglevel = Ref<GameObject>(buildLevel(nowlv));
  log::info(std::to_string(nowlv));
  GameObject* weapon = createWeapon(sword);
  playingsword = Ref<GameObject>(weapon);
  if (!weapon) {
    log::error("levelManager: no weapon could be made");
    return;
  }
  // The search needs livinglevel to be the copy just built. If point 0 is used instead,
  // `revivepoint` changes with it, so the log and nowRevivePoint name the point really used.
  GameObject* point = revivePointObject(nowlv, revivepoint);
  if (!point) {
    log::error("levelManager: level " + std::to_string(nowlv) + " has no " + pointName(nowlv, revivepoint) + "; point 0 instead");
    revivepoint = 0;
    point = revivePointObject(nowlv, 0);
  }
  log::info(pointName(nowlv, revivepoint));
  nowLevel = nowlv;
  nowRevivePoint = revivepoint;
  if (point) {
    // The offset is along the world's y axis: a point at (10, 2, 0) puts the weapon at (10, 5, 0).
    weapon->transform()->setPosition(point->transform()->position() + Vec3(0, 3, 0));
    light(*point);
  }
  handOver(*weapon, true);
  // Clears just the kFreezeRotation bits; the other constraints from the template stay.
  if (freeRotation)
    if (auto* rb = weapon->getComponent<Rigidbody>()) rb->setConstraints(rb->constraints() & ~uint32_t(kFreezeRotation));
}

void levelManager::startLoadLevel(int nowlv, int revivepoint, const std::string& sword) { spawn(nowlv, revivepoint, sword, false); }

void levelManager::startLoadNEXTLevel(int nowlv, int revivepoint, const std::string& sword) { spawn(nowlv, revivepoint, sword, true); }

void levelManager::reloadSword() {
  GameObject* old = playingsword.get();
  if (!old) {
    log::error("levelManager.reloadSword: there is no weapon to replace");
    return;
  }
  // The save's choice comes first. Without a save manager the weapon is made again under the name
  // of the last one created.
  const std::string name = gsm ? gsm->nowsword : swordName_;
  GameObject* weapon = createWeapon(name);
  // The old weapon is destroyed further down, once its replacement exists, so a failed load leaves
  // the player with the old one. It must also live long enough for its pose and velocity to be
  // read.
  if (!weapon) return;
  weapon->transform()->setPositionAndRotation(old->transform()->position(), old->transform()->rotation());
  Rigidbody* from = old->getComponent<Rigidbody>();
  if (Rigidbody* to = weapon->getComponent<Rigidbody>(); to && from) to->setVelocity(from->velocity());
  world().destroy(old);
  playingsword = Ref<GameObject>(weapon);
  handOver(*weapon, false);
}

// An unknown number is refused before anything changes, not turned into level 0 as in spawn, so
// the save is never given a level that is out of range.
void levelManager::reloadLevel(int nowlv) {
  if (nowlv < 0 || nowlv >= levelCount()) {
    log::error("levelManager.reloadLevel: no level " + std::to_string(nowlv) + "; nothing changed");
    return;
  }
  if (livinglevel) world().destroy(livinglevel.get());
  nowLevel = nowlv;
  if (gamesaveManager* g = gsm.get()) g->changeLevel(nowlv);
  livinglevel = Ref<GameObject>(buildLevel(nowlv));
  // Without a save manager the level starts at point 0.
  const int saved = gsm ? gsm->reviveOf(nowlv) : 0;
  GameObject* point = revivePointObject(nowlv, saved);
  if (!point) {
    log::error("levelManager.reloadLevel: level " + std::to_string(nowlv) + " has no " + pointName(nowlv, saved) + "; point 0 instead");
    point = revivePointObject(nowlv, 0);
  }
  if (!point) return;
  const Vec3 above = point->transform()->position() + Vec3(0, 5, 0);
  gameObject()->transform()->setPosition(above);
  if (GameObject* w = playingsword.get()) w->transform()->setPosition(above);  // the weapon keeps its velocity
  light(*point);
}

// Only the level copy is replaced: the weapon stays where it is and no revive point is lit here.
void levelManager::reloadLevelrevive() {
  if (livinglevel) world().destroy(livinglevel.get());
  livinglevel = Ref<GameObject>(buildLevel(checkedLevel(nowLevel, "reloadLevelrevive")));
}

void levelManager::StartLoadLevel(int nowlv) {
  nowlv = checkedLevel(nowlv, "StartLoadLevel");
  nowLevel = nowlv;
  log::info(std::to_string(nowlv));
  // The slots hold levels nowlv-1, nowlv and nowlv+1. For nowlv 0 that is -1, 0 and 1, so slot 0
  // stays empty; with five levels and nowlv 4 it is 3, 4 and 5, and slot 2 stays empty.
  for (Ref<GameObject>& copy : livingLevels) {
    if (copy) world().destroy(copy.get());  // no copies of earlier calls are left behind
    copy = nullptr;
  }
  // The last level has no next one, the first no previous one: those slots stay empty.
  for (int slot = 0; slot < 3; ++slot) livingLevels[size_t(slot)] = Ref<GameObject>(buildLevel(nowlv - 1 + slot));
}

void levelManager::goStartSence() {
  world().loadScene(0);
  // The launch scene times its logo in game time, so a scale left at 0 by a pause would hold it
  // there.
  world().time().timeScale = 1;
}

Routine levelManager::san(CanvasGroup& a) {
  Ref<CanvasGroup> g(&a);
  // Each row is a target alpha and the wait before the next row. A fade takes 0.5 s, so the first
  // row holds full brightness for another 0.5 s and the second moves on as soon as it is dark. The
  // whole run takes 3.9 s.
  const float steps[6][2] = {{0.85f, 1}, {0, 0.5f}, {0.85f, 0.8f}, {0, 0.5f}, {0.75f, 0.6f}, {0, 0.5f}};
  for (const auto& s : steps) {
    // The group can be destroyed during a wait, so the reference is tested again before each fade.
    if (!g) co_return;
    tween::fade(*g, s[0], 0.5f);
    co_await wait(s[1]);
  }
}

void levelManager::blinkLeft() {
  if (CanvasGroup* g = lb.get()) startRoutine(san(*g));
}

void loadNextLevel::start() {
  lm_ = managerRef<levelManager>(world());
}

// A level's trigger keeps the loader but moves nothing: the level flow is the save flow's.
void loadNextLevel::onTriggerEnter(Collider&) {}
void loadNextLevel::onTriggerStay(Collider&) {}

}  // namespace heft::game
