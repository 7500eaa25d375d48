/*
 * Lists a sprite with its world's render module while enabled, so that the quad pass finds it.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/world.h"
#include "engine/render/render_module.h"

namespace heft {

void SpriteRenderer::onEnable() { RenderModule::of(world()).sprites.add(this); }
void SpriteRenderer::onDisable() {
  if (auto* m = world().module<RenderModule>()) m->sprites.remove(this);
}

}  // namespace heft
