#pragma once
// What every weapon template keeps to, so that the presenter, the steering, the ground shadow and
// the direction arrow can use any of them: a rigid body with at least one collider on the root,
// every object on layer 10, the five marker children ordered along the weapon's local y, and the
// add-ons on the root: the collision sound (swordCollision) and the centre of mass (barycenter)
// at the empty child "massCenter".

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/layers.h"

namespace heft {
class GameObject;
}

namespace heft::game {


/// The marker children, from the +y tip down: "1head" (tip), "uph", "center" (the middle, followed
/// by the ground shadow), "downh", "2head" (the other tip).
constexpr std::array<std::string_view, 5> kWeaponMarkersTopDown = {"1head", "uph", "center", "downh", "2head"};

/// The empty direct child whose place `barycenter` makes the body's centre of mass.
constexpr std::string_view kMassCenterMarker = "massCenter";

/// Everything in the weapon's object tree that breaks the contract, one readable line each
/// (empty when the weapon keeps it). Marker names must not be used by any other object inside.
std::vector<std::string> weaponContractProblems(const GameObject& root);

}  // namespace heft::game
