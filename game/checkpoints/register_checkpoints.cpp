/*
 * Ties string names to the members of the checkpoint, revival and hazard behaviours for the
 * reflection layer. Each chain starts from a type name and adds the fields and methods that can be
 * reached by name; private state and references found at run time stay out. The strings do not
 * follow a C++ rename, so data that uses them relies on their spelling here.
 */
#include "game/checkpoints/register_checkpoints.h"

#include "engine/assets/reflect.h"
#include "game/checkpoints/buy_revive_point.h"
#include "game/checkpoints/death_revival.h"
#include "game/checkpoints/hazards.h"
#include "game/checkpoints/revive_point.h"
#include "game/flow/game_state_manager.h"
#include "game/save/new_save_manager.h"
#include "game/sword/cb_game_controller.h"
#include "game/sword/sword_manager.h"

namespace heft::game {

void registerCheckpointTypes() {
  // `savehere` is also called directly by buyRevivePoint::openPoint once a point has been opened.
  TypeBuilder<revivePoint>("revivePoint")
      .field("darkmatel", &revivePoint::darkmatel)
      .field("darktrunk3", &revivePoint::darktrunk3)
      .field("matel", &revivePoint::matel)
      .field("trunk3", &revivePoint::trunk3)
      .field("nowlock", &revivePoint::nowlock)
      .field("nsm", &revivePoint::nsm)
      .field("reviveIndex", &revivePoint::reviveIndex)
      .field("pp", &revivePoint::pp)
      .field("spr", &revivePoint::spr)
      .method("savehere", &revivePoint::savehere)
      .method("fire", &revivePoint::fire)
      .method("ifchangeMaterail", &revivePoint::ifchangeMaterail);
  // Only data is listed, so this entry offers no method to call by name.
  TypeBuilder<revivepointSign>("revivepointSign")
      .field("nsm", &revivepointSign::nsm)
      .field("sm", &revivepointSign::sm)
      .field("gsm", &revivepointSign::gsm)
      .field("re1", &revivepointSign::re1)
      .field("re2", &revivepointSign::re2)
      .field("re3", &revivepointSign::re3)
      .field("end", &revivepointSign::end)
      .field("ui3", &revivepointSign::ui3)
      .field("ui2", &revivepointSign::ui2)
      .field("uiS", &revivepointSign::uiS)
      .field("uiE", &revivepointSign::uiE)
      .field("nowlv", &revivepointSign::nowlv)
      .field("disE", &revivepointSign::disE)
      .field("dis1", &revivepointSign::dis1)
      .field("dis2", &revivepointSign::dis2)
      .field("disS", &revivepointSign::disS)
      .field("playingsword", &revivepointSign::playingsword);
  // `nsm` is looked up again in start, which replaces a value set through this entry. `getit` is
  // virtual, so a call through its member pointer reaches an override in a derived class.
  TypeBuilder<buyRevivePoint>("buyRevivePoint")
      .field("buyButton", &buyRevivePoint::buyButton)
      .field("buyImage", &buyRevivePoint::buyImage)
      .field("pointIndex", &buyRevivePoint::pointIndex)
      .field("price", &buyRevivePoint::price)
      .field("nsm", &buyRevivePoint::nsm)
      .method("buyhere", &buyRevivePoint::buyhere)
      .method("getit", &buyRevivePoint::getit)
      .method("comeonBuyRevive", &buyRevivePoint::comeonBuyRevive)
      .method("outBuyRevive", &buyRevivePoint::outBuyRevive);
  // `sm` is likewise replaced by the lookup in start.
  TypeBuilder<youdead>("youdead").field("sm", &youdead::sm);
  // `revivePoint` here is the list of positions, not the type registered above. It and
  // `reviverotation` need ten entries each, because the slider can pick any index from 0 to 9.
  // `slider` and `control` are not looked up by the class and have to be set from outside, while
  // its managers are found in start and are not listed. `startRevive` is virtual and dispatches to
  // an override.
  TypeBuilder<revive>("revive")
      .field("reviving", &revive::reviving)
      .field("revivePoint", &revive::revivePoint)
      .field("reviverotation", &revive::reviverotation)
      .field("slider", &revive::slider)
      .field("sword", &revive::sword)
      .field("deathBurst", &revive::deathBurst)
      .field("getingRevivePoint", &revive::getingRevivePoint)
      .field("control", &revive::control)
      .field("index", &revive::index)
      .field("lastindex", &revive::lastindex)
      .field("changingtime", &revive::changingtime)
      .field("targetPosition", &revive::targetPosition)
      .method("youdead", &revive::youdead)
      .method("startRevive", &revive::startRevive)
      .method("reviveYou", &revive::reviveYou)
      .method("changePoint", &revive::changePoint);
  // The countdown is the only setting; the flag that marks the removal as requested is private.
  TypeBuilder<waitDie>("waitDie").field("wtime", &waitDie::wtime);
  // Has no settings, so the type name alone is registered.
  TypeBuilder<attackWillDead>("attackWillDead");
  // The body to spin is found in start, which leaves only the rate and the axis to set.
  TypeBuilder<onenterrotate>("onenterrotate").field("force", &onenterrotate::force).field("direction", &onenterrotate::direction);
}

}  // namespace heft::game
