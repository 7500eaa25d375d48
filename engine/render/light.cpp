/*
 * Lists lights and environments in the world's render module only while they are enabled.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/render_module.h"

namespace heft {

void Light::onEnable() { RenderModule::of(world()).lights.add(this); }
void Light::onDisable() {
  if (auto* m = world().module<RenderModule>()) m->lights.remove(this);
}

// Appending keeps the list in enabling order, so the newest is last.
void Environment::onEnable() { RenderModule::of(world()).environments.push_back(this); }
void Environment::onDisable() {
  if (auto* m = world().module<RenderModule>()) std::erase(m->environments, this);
}

}  // namespace heft
