#pragma once
// Registers the renderer's components (Camera, Light, Environment, MeshRenderer, SpriteRenderer,
// ParticleEmitter, Animator) with their scene-file fields and methods. Safe to call more than once.

namespace heft {
void registerRenderTypes();
}  // namespace heft
