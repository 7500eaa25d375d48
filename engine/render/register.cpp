/*
 * Makes the render components' members reachable by name through the reflection system. One
 * function runs a TypeBuilder chain per type, pairing each string with a member pointer, an
 * accessor pair or a lambda. The builders are temporaries and nothing is stored here; what they
 * record is what typeInfoOf finds afterwards. The first call does the work, and later calls return
 * at the guard.
 */
#include "engine/render/register.h"

#include "engine/assets/reflect.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/follow_rig.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"

namespace heft {

void registerRenderTypes() {
  // Camera stands for the whole group: once it has type info, nothing below runs. Registering
  // Camera by another route first would leave the other types here unregistered, and a builder
  // placed above this line would run on every call.
  if (typeInfoOf<Camera>()) return;  // already registered

  // The strings are the names scene files use, and the compiler checks only the member pointers.
  // Renaming a C++ member needs just its pointer updated, while changing a string breaks data that
  // uses the old name.
  TypeBuilder<FollowRig>("FollowRig")
      .field("target", &FollowRig::target)
      .field("smoothTime", &FollowRig::smoothTime)
      .field("snapOnNewTarget", &FollowRig::snapOnNewTarget)
      .field("aimCamera", &FollowRig::aimCamera);
  TypeBuilder<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("clearMode", &Camera::clearMode)
      .field("clearColor", &Camera::clearColor)
      .field("depth", &Camera::depth)
      .field("cullingMask", &Camera::cullingMask)
      .field("viewport", &Camera::viewport);

  TypeBuilder<Light>("Light")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("shadows", &Light::shadows)
      .field("shadowStrength", &Light::shadowStrength)
      .field("shadowDistance", &Light::shadowDistance)
      .field("shadowSoftness", &Light::shadowSoftness)
      .field("shadowResolution", &Light::shadowResolution);

  TypeBuilder<Environment>("Environment")
      .field("skyTop", &Environment::skyTop)
      .field("skyHorizon", &Environment::skyHorizon)
      .field("ground", &Environment::ground)
      .field("ambientIntensity", &Environment::ambientIntensity)
      .field("fog", &Environment::fog)
      .field("fogColor", &Environment::fogColor)
      .field("fogStart", &Environment::fogStart)
      .field("fogEnd", &Environment::fogEnd);

  // The material goes through materialRef and setMaterialRef instead of a member pointer, so
  // assigning it by name runs the setter. The setMaterial lambda unpacks its argument with
  // std::get, so that argument must hold a string.
  TypeBuilder<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .property<MaterialRef>("material", &MeshRenderer::materialRef, &MeshRenderer::setMaterialRef)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("receiveShadows", &MeshRenderer::receiveShadows)
      .methodFn("setMaterial", 3, [](MeshRenderer& r, const MethodArg& a) { r.setMaterial(std::get<std::string>(a)); });

  TypeBuilder<SpriteRenderer>("SpriteRenderer")
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("size", &SpriteRenderer::size)
      .field("billboard", &SpriteRenderer::billboard);

  TypeBuilder<ParticleEmitter>("ParticleEmitter")
      .field("emitting", &ParticleEmitter::emitting)
      .field("rate", &ParticleEmitter::rate)
      .field("burst", &ParticleEmitter::burst)
      .field("lifetime", &ParticleEmitter::lifetime)
      .field("lifetimeJitter", &ParticleEmitter::lifetimeJitter)
      .field("speed", &ParticleEmitter::speed)
      .field("spread", &ParticleEmitter::spread)
      .field("gravity", &ParticleEmitter::gravity)
      .field("startSize", &ParticleEmitter::startSize)
      .field("endSize", &ParticleEmitter::endSize)
      .field("startColor", &ParticleEmitter::startColor)
      .field("endColor", &ParticleEmitter::endColor)
      .field("worldSpace", &ParticleEmitter::worldSpace)
      .field("maxParticles", &ParticleEmitter::maxParticles)
      .field("sprite", &ParticleEmitter::sprite)
      .field("additive", &ParticleEmitter::additive)
      .field("unscaledTime", &ParticleEmitter::unscaledTime)
      .method("play", &ParticleEmitter::play)
      .method("stop", &ParticleEmitter::stop)
      .method("emit", &ParticleEmitter::emit);

  // Halting is named stopPlaying here but stop on ParticleEmitter, so callers by name can't use
  // one for the other.
  TypeBuilder<Animator>("Animator")
      .field("states", &Animator::states)
      .field("defaultState", &Animator::defaultState)
      .field("speed", &Animator::speed)
      .field("unscaledTime", &Animator::unscaledTime)
      .method("play", &Animator::play)
      .method("stopPlaying", &Animator::stopPlaying);
}

}  // namespace heft
