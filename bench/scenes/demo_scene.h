#pragma once
// The renderer's demo scene, built by code (assets/scenes/demo.json holds the same scene for the
// scene loader): a grass field with a few lit, shadowed primitives, a spinning coin, a sprite, a
// campfire with particles, and a marker on layer 13 that the world camera does not draw.

namespace heft {

class World;

/// Names of the demo's objects that tests look at.
namespace demo {
inline constexpr const char* kCamera = "Main Camera";
inline constexpr const char* kSun = "Sun";
inline constexpr const char* kGround = "Ground";
inline constexpr const char* kTower = "Tower";           // the tall box whose shadow falls on the ground
inline constexpr const char* kHiddenMarker = "Hidden";   // on layer 13, masked out of the camera
inline constexpr int kHiddenLayer = 13;
}  // namespace demo

/// Builds the demo scene in the world's active scene (registers the render types first).
void buildRenderDemo(World& world);

}  // namespace heft
