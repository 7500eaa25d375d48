#pragma once
// ParticleEmitter: small camera-facing sprites for fire, sparkles and pick-up bursts. Particles
// leave from the object's position in a cone around its +y axis, move, fall, and fade from the
// start colour and size to the end ones over their lifetime.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace heft {

/// One live particle (world space, or the emitter's space when not simulating in world space).
struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
};

class ParticleEmitter : public Behaviour {
 public:
  /// Emits `rate` particles per second while emitting.
  bool emitting = true;
  float rate = 20;
  /// Particles emitted at once when the emitter is enabled or play() is called.
  int burst = 0;
  /// Seconds a particle lives (each one gets lifetime × (1 ± lifetimeJitter)).
  float lifetime = 1;
  float lifetimeJitter = 0.2f;
  /// Start speed along the cone, and the cone's half angle in degrees (0 = straight up).
  float speed = 2;
  float spread = 20;
  /// Downward acceleration (units/s²); negative floats up.
  float gravity = 0;
  /// Size and colour at birth and at death (sRGB, linear in between).
  float startSize = 0.3f;
  float endSize = 0.1f;
  Color startColor{1, 0.9f, 0.5f, 1};
  Color endColor{1, 0.4f, 0.1f, 0};
  /// Particles stay where they were born when the emitter moves (else they move with it).
  bool worldSpace = true;
  /// Most particles alive at once; further ones are not born.
  int maxParticles = 200;
  /// Picture of each particle (see SpriteRenderer::sprite); "glow" by default.
  std::string sprite = "glow";
  /// Adds light instead of blending (fire, sparkles).
  bool additive = true;
  /// Particles live on real time, so a burst still plays out while the game is frozen.
  bool unscaledTime = false;

  /// Starts emitting (and fires the burst).
  void play();
  /// Stops emitting; live particles finish their lives.
  void stop();
  /// Emits `count` particles now.
  void emit(int count);
  /// Removes every live particle.
  void clear() { particles_.clear(); }
  /// Live particles (for drawing and tests).
  const std::vector<Particle>& particles() const { return particles_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  int registryIndex_ = -1;

 private:
  float random01();
  std::vector<Particle> particles_;
  float pending_ = 0;     // fraction of a particle owed by the rate
  uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace heft
