/*
 * Registers the small weapon add-on components by name, with the few fields that data may set.
 */
#include "game/sword/register_weapon_addons.h"

#include "engine/assets/reflect.h"
#include "game/sword/weapon_addons.h"

namespace heft::game {

void registerWeaponAddonTypes() {
  // Several callers may ask for these types; the flag makes later calls return before any name is
  // registered again.
  static bool done = false;
  if (done) return;
  done = true;
  TypeBuilder<swordShadow>("swordShadow").field("playingSword", &swordShadow::playingSword).field("waittime", &swordShadow::waittime);
  TypeBuilder<swordCollision>("swordCollision");
  TypeBuilder<barycenter>("barycenter").field("bc", &barycenter::bc);
  TypeBuilder<rigidbodyRotate>("rigidbodyRotate").field("force", &rigidbodyRotate::force).field("direction", &rigidbodyRotate::direction);
  TypeBuilder<tryRelativeTouque>("tryRelativeTouque");
}

}  // namespace heft::game
