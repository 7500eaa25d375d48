#pragma once
// Registers the weapon's add-ons and the spinners (weapon_addons.h) with the component registry.

namespace heft::game {

/// Registers swordShadow, swordCollision, barycenter, rigidbodyRotate and tryRelativeTouque (once;
/// tools that load weapon templates without the whole game call it).
void registerWeaponAddonTypes();

}  // namespace heft::game
