#pragma once
// Copies of objects and templates: the same objects, components and registered field values, with
// references inside the copy pointing into the copy and references outside left alone. A copy
// keeps the original's name. Components of types never registered cannot be copied (logged).
// The copy's components get awake/onEnable after the whole copy exists, in tree order.

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace heft {

/// Copies `original` (a live object or a template) under `parent` (or as a root of the active
/// scene), keeping its local position, rotation and scale.
GameObject* instantiate(GameObject& original, GameObject* parent = nullptr);
/// Same, then places the copy's root at a world position and rotation.
GameObject* instantiate(GameObject& original, const Vec3& position, const Quat& rotation, GameObject* parent = nullptr);

}  // namespace heft
