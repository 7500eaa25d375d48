#pragma once
// How a weapon handles, measured headless: dropped lying flat onto a floor, then flipped by holding
// the left control (a torque of 35 about its own z axis in every 0.02 s physics step, the same as
// the steering adds at upgrade level 1). The weapon tests check these figures; the gallery tool
// prints them as a table.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace heft::tools {

/// The left control held: adds 35 × the body's local z axis as a continuous-force torque in every
/// physics step while `holding` is true.
class HoldLeftControl : public Behaviour {
 public:
  static constexpr float kTorque = 35.f;
  bool holding = true;
  /// Physics steps during which the torque was added.
  int stepsHeld = 0;
  void fixedUpdate() override;
};

/// The step length the feel is measured with (the project's physics step).
constexpr float kFeelStep = 0.02f;

struct FeelReport {
  std::string name;
  bool loaded = false;          // the template exists and has a body
  float mass = 0;
  Vec3 inertia{0};              // principal moments
  Vec3 centerOfMass{0};         // in the weapon's own space
  float maxAngularVelocity = 0;
  float angularDrag = 0;

  // One step of the left control on the weapon floating still (no gravity, no contact): the
  // cosine between the spin it gains and its own z axis. 1: it turns about z as the player
  // expects; low: the body's mass layout turns the torque into a roll about its length.
  float leftPurity = 0;

  // Dropped lying flat from 0.4 units above the floor.
  bool settled = false;         // came to rest within 5 s
  float settleSeconds = 0;
  float restLowest = 0;         // lowest collider point above the floor top at rest (≈ 0: it lies on it)
  float restTiltDegrees = 0;    // angle of its length above the floor plane at rest
  float restFlatness = 0;       // local x · world up at rest (1: the flat side is up)

  // Holding the left control from that rest.
  float flipSeconds = -1;       // until the tips have swapped (its length turned past 150°); -1: never in 2 s
  float uprightSeconds = -1;    // until it first stands past upright (turned past 90°)
  float peakSpin = 0;           // highest angular speed while holding, rad/s

  // Holding until flipped, then letting go.
  bool settledAfterRelease = false;  // came to rest within 5 s of letting go
  bool landedFlipped = false;        // and lies the other way round
  float releaseSettleSeconds = 0;
  float hopHeight = 0;               // highest the centre of mass rose above its rest height
  float travel = 0;                  // how far it came to rest from where it started
};

/// Runs both experiments on a copy of the weapon template `name` in a fresh headless world. The
/// caller must have registered the physics and render types.
FeelReport measureWeaponFeel(std::string_view name);

}  // namespace heft::tools
