/*
 * Binds the public fields and callable methods of the shop's five behaviours to text names, one
 * builder chain per class. The strings are a contract with whatever refers to members by name:
 * forge.cpp passes "getprice" and "showforce" to invokeRepeating, so renaming either must be done
 * in both places. Private members have no entry, because the classes fill them at run time.
 */
#include "game/shop/register_shop.h"

#include "engine/assets/reflect.h"
#include "game/shop/forge.h"
#include "game/shop/weapon_list.h"
#include "game/save/new_save_manager.h"

namespace heft::game {

void registerShopTypes() {
  // refreshAffordability() has no entry, as the class calls it directly; setPowerSword needs one
  // because it is called by name when the forge opens.
  TypeBuilder<letsIntensify>("letsIntensify")
      .field("powerSword", &letsIntensify::powerSword)
      .field("price", &letsIntensify::price)
      .field("nsm", &letsIntensify::nsm)
      .field("text", &letsIntensify::text)
      .field("im", &letsIntensify::im)
      .field("bu", &letsIntensify::bu)
      .field("par", &letsIntensify::par)
      .field("w", &letsIntensify::w)
      .method("addIntensify", &letsIntensify::addIntensify)
      .method("getprice", &letsIntensify::getprice)
      .method("subIntensify", &letsIntensify::subIntensify)
      .method("setPowerSword", &letsIntensify::setPowerSword);
  TypeBuilder<showForce>("showForce")
      .field("text", &showForce::text)
      .field("w", &showForce::w)
      .field("nsm", &showForce::nsm)
      .field("ifshownowsword", &showForce::ifshownowsword)
      .field("swordindex", &showForce::swordindex)
      .field("powerMananger", &showForce::powerMananger)
      .method("showforce", &showForce::showforce);
  // button_ and textAlphaTarget_ stay out: start() looks up the first and showAffordability()
  // maintains the second.
  TypeBuilder<buybutton>("buybutton")
      .field("rawim", &buybutton::rawim)
      .field("lockim", &buybutton::lockim)
      .field("swordNumber", &buybutton::swordNumber)
      .field("price", &buybutton::price)
      .field("swordName", &buybutton::swordName)
      .field("w", &buybutton::w)
      .field("coin", &buybutton::coin)
      .field("kuang", &buybutton::kuang)
      .field("text", &buybutton::text)
      .field("nsm", &buybutton::nsm)
      .method("buyit", &buybutton::buyit);
  // The field "selectit" holds a picture path and the method "selectIt" picks the weapon; the
  // names differ only in the case of one letter.
  TypeBuilder<useButtom>("useButtom")
      .field("waittime", &useButtom::waittime)
      .field("swordNumber", &useButtom::swordNumber)
      .field("swordName", &useButtom::swordName)
      .field("im", &useButtom::im)
      .field("kuang", &useButtom::kuang)
      .field("selectit", &useButtom::selectit)
      .field("haveSelected", &useButtom::haveSelected)
      .field("nsm", &useButtom::nsm)
      .method("selectIt", &useButtom::selectIt);
  // No method is bound, since this control only follows the save record through its own polling.
  TypeBuilder<skinpowerbutton>("skinpowerbutton")
      .field("swordNumber", &skinpowerbutton::swordNumber)
      .field("par", &skinpowerbutton::par)
      .field("wait", &skinpowerbutton::wait)
      .field("nsm", &skinpowerbutton::nsm);
}

}  // namespace heft::game
