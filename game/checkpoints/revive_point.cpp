#include "game/checkpoints/revive_point.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/render/render_module.h"
#include "engine/tween/tweens.h"
#include "game/checkpoints/buy_revive_point.h"
#include "game/common/panels.h"
#include "game/common/game_manager.h"
#include "game/flow/game_state_manager.h"
#include "game/save/new_save_manager.h"
#include "game/sword/sword_manager.h"

namespace heft::game {

namespace {

constexpr float kGlowFadeSeconds = 1.5f;
constexpr float kMaterialCheckSeconds = 0.2f;

MaterialRef loadMaterial(World& world, const char* name) {
  return MaterialRef{name, RenderModule::of(world).materials().get(name)};
}

float horizontalDistance(const GameObject& a, const GameObject& b) {
  Vec3 d = a.transform()->position() - b.transform()->position();
  return std::hypot(d.x, d.z);
}

}  // namespace

// --- revivePoint ----------------------------------------------------------------------------------

void revivePoint::start() {
  trunk3 = loadMaterial(world(), "trunk3");
  matel = loadMaterial(world(), "matel");
  darktrunk3 = loadMaterial(world(), "darktrunk3");
  darkmatel = loadMaterial(world(), "darkmatel");
  nsm = managerRef<newSaveManager>(world());
  gsm_ = managerRef<gameStateManager>(world());
  presenter_.find(world());
  if (GameObject* parent = gameObject()->parent()) {
    auto renderer = [&](const char* name) {
      GameObject* part = parent->findChild(name);
      return Ref<MeshRenderer>(part ? part->getComponent<MeshRenderer>() : nullptr);
    };
    base_ = renderer("SF_Prop_Firepit_02");
    log1_ = renderer("SF_Prop_Firepit_02_1");
    log2_ = renderer("SF_Prop_Firepit_02_2");
  }
  nowlock = openInRecord();
  // An open point keeps the (lit) materials of its template.
  if (!nowlock) applyMaterials(darkmatel, darktrunk3);
  ifchangeMaterail();
  invokeRepeating("ifchangeMaterail", kMaterialCheckSeconds, kMaterialCheckSeconds);
}

bool revivePoint::openInRecord() const {
  return nsm && nsm->getRevivePoint(nsm->nowsave.nowlevel, reviveIndex);
}

void revivePoint::applyMaterials(const MaterialRef& base, const MaterialRef& logs) {
  if (base_ && base.material) base_->setSharedMaterial(base.material);
  for (MeshRenderer* log : {log1_.get(), log2_.get()})
    if (log && logs.material) log->setSharedMaterial(logs.material);
}

void revivePoint::ifchangeMaterail() {
  if (nowlock || !openInRecord()) return;
  applyMaterials(matel, trunk3);
  nowlock = true;
}

void revivePoint::onCollisionEnter(const Collision& collision) {
  if (collision.layer != kWeaponLayer || !nsm) return;
  if (!presenter_.inPlay()) return;  // a weapon flying over the level lights and buys nothing
  if (openInRecord()) {
    savehere();
    return;
  }
  log::debug("buyyy");
  if (gameStateManager* gsm = gsm_.get()) gsm->buyrevivein();
  GameObject* panel = world().find("buyRevivePoint");
  log::debug(panel ? panel->path() : std::string("buyRevivePoint: not found"));
  startRoutine(waitanfind());
}

Routine revivePoint::waitanfind() {
  co_await nextFrame();
  if (GameObject* panel = world().find("buyRevivePoint"))
    if (auto* buy = panel->getComponent<buyRevivePoint>()) buy->pointIndex = reviveIndex;
}

void revivePoint::savehere() {
  if (nsm) {
    newSave& record = nsm->nowsave;
    if (record.nowlevel >= 0 && size_t(record.nowlevel) < record.reviveInLevel.size())
      record.reviveInLevel[size_t(record.nowlevel)] = reviveIndex;
    nsm->changeRevive(reviveIndex);
  }
  fire();
}

void revivePoint::fire() {
  if (pp) pp->setActive(true);
  SpriteRenderer* glow = spr ? spr->getComponent<SpriteRenderer>() : nullptr;
  if (!glow) return;
  // Every touch restarts the fade from the glow's current opacity.
  glowFade_.kill();
  Ref<SpriteRenderer> target(glow);
  Color to = glow->color;
  to.a = 1;
  glowFade_ = tween::value<Color>(
      *this, [target] { return target ? target->color : Color{}; },
      [target](const Color& c) {
        if (target) target->color = c;
      },
      to, kGlowFadeSeconds);
}

// --- revivepointSign ------------------------------------------------------------------------------

void revivepointSign::start() {
  if (gsm && gsm->playingSword) playingsword = gsm->playingSword;
}

void revivepointSign::findLevelObjects() {
  re1 = Ref<GameObject>(world().find(names_[0]));
  re2 = Ref<GameObject>(world().find(names_[1]));
  re3 = Ref<GameObject>(world().find(names_[2]));
  end = Ref<GameObject>(world().find(names_[3]));
}

void revivepointSign::placePointMarkers() {
  disE = horizontalDistance(*re1, *end);
  dis1 = horizontalDistance(*re1, *re2);
  dis2 = horizontalDistance(*re1, *re3);
  if (ui2) log::debug("progress: p1 marker at " + std::to_string(ui2->anchoredPosition.x) + ", dis1 " + std::to_string(dis1) +
                     ", dis2 " + std::to_string(dis2));
  // Until the flag is known to lie away from the start there is no scale: no marker moves.
  if (disE <= 0) return;
  // The markers' 0.01 s moves end within the frame: they are set at once.
  if (ui2) ui2->anchoredPosition.x = dis1 * kBarLength / disE;
  if (ui3) ui3->anchoredPosition.x = dis2 * kBarLength / disE;
}

void revivepointSign::update() {
  if (!playingsword && sm && sm->playingsword) playingsword = sm->playingsword;
  if (!nsm) return;
  if (int level = nsm->nowsave.nowlevel; level != nowlv) {
    nowlv = level;
    const std::string prefix = "revive" + std::to_string(nowlv) + "_";
    names_[0] = prefix + "0";
    names_[1] = prefix + "1";
    names_[2] = prefix + "2";
    names_[3] = "FlagString" + std::to_string(nowlv);
    log::debug(names_[0]);
    findLevelObjects();
    if (allFound()) placePointMarkers();
  }
  if (!allFound()) {
    findLevelObjects();
    // The level's objects appeared after the level changed (the next level was built later):
    // the scale and the point markers are computed now.
    if (allFound()) placePointMarkers();
  }
  if (!playingsword) return;
  if (allFound()) disS = std::min(horizontalDistance(*re1, *playingsword), kBarLength);
  // A 0.01 s move ends within the frame it is played in: the weapon's marker is set at once
  // (no tween started every frame).
  if (disE > 0 && uiS) uiS->anchoredPosition.x = disS * kBarLength / disE;
}

}  // namespace heft::game
