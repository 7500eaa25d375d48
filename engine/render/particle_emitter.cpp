/*
 * Simulates particles on the CPU: update() ages and moves the live ones, then emits those owed by
 * the rate, and emit() is the single place where they are born, also for bursts. awake() has to
 * run first, as it limits the particle count and seeds the random numbers.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_module.h"

namespace heft {

float ParticleEmitter::random01() {
  // xorshift32: cheap, and the same sequence for the same object every run.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // 24 bits fit a float exactly, so the result stays below 1; all 32 could round up to it.
  return float(seed_ >> 8) / float(1u << 24);
}

void ParticleEmitter::awake() {
  maxParticles = std::clamp(maxParticles, 0, 100000);
  particles_.reserve(size_t(maxParticles));
  seed_ ^= handle().index * 2654435761u;
  // xorshift never leaves zero, so a zero seed would yield nothing but zeros.
  if (seed_ == 0) seed_ = 1;
}

void ParticleEmitter::onEnable() {
  RenderModule::of(world()).emitters.add(this);
  if (emitting && burst > 0) emit(burst);
}

void ParticleEmitter::onDisable() {
  if (auto* m = world().module<RenderModule>()) m->emitters.remove(this);
}

void ParticleEmitter::play() {
  emitting = true;
  if (burst > 0) emit(burst);
}

void ParticleEmitter::stop() {
  emitting = false;
  pending_ = 0;
}

void ParticleEmitter::emit(int count) {
  const float spreadRad = glm::radians(std::clamp(spread, 0.f, 180.f));
  const Transform* t = transform();
  const Vec3 origin = worldSpace ? t->position() : Vec3(0);
  const Quat rot = worldSpace ? t->rotation() : Quat(1, 0, 0, 0);
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    // Uniform over the cone's cap: cos(angle) uniform between cos(spread) and 1.
    const float cosA = 1 - random01() * (1 - std::cos(spreadRad));
    const float sinA = std::sqrt(std::max(0.f, 1 - cosA * cosA));
    const float phi = random01() * 6.2831853f;
    const Vec3 dir(sinA * std::cos(phi), cosA, sinA * std::sin(phi));
    Particle p;
    p.position = origin;
    p.velocity = rot * dir * speed;
    p.lifetime = std::max(0.01f, lifetime * (1 + lifetimeJitter * (random01() * 2 - 1)));
    particles_.push_back(p);
  }
}

void ParticleEmitter::update() {
  const float dt = unscaledTime ? time().unscaledDeltaTime : time().deltaTime;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so it is updated in this same pass; order
      // isn't kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (emitting && rate > 0) {
    pending_ += rate * dt;
    // At 20 per second, a frame of 1/60 s adds 1/3, so about every third frame emits one.
    const int n = int(pending_);
    pending_ -= float(n);
    emit(n);
  }
}

}  // namespace heft
