/*
 * Finds roots by a linear scan in list order.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"

namespace heft {

Scene::Scene(World& world, std::string name, int buildIndex, bool live)
    : world_(world), name_(std::move(name)), buildIndex_(buildIndex), live_(live) {}

// Defined here because destroying roots_ needs the complete GameObject type, which the header only
// forward-declares.
Scene::~Scene() = default;

GameObject* Scene::findRoot(std::string_view n) const {
  for (const auto& r : roots_)
    if (!r->isDestroyed() && r->name() == n) return r.get();
  return nullptr;
}

}  // namespace heft
