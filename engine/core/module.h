#pragma once
// Module: an engine subsystem (physics, renderer, interface, tweens, audio) that the world calls
// at its fixed points of the frame. Modules are owned by the world and found with World::module<T>.

namespace heft {

class World;

class Module {
 public:
  virtual ~Module() = default;
  /// Frame step 1 (engine/core/world.h numbers the steps): gather input.
  virtual void beginFrame(World&) {}
  /// Frame step 3, once per physics step, after every fixedUpdate: step and send contact events.
  virtual void physicsStep(World&, float /*dt*/) {}
  /// Frame step 6, after routines: advance tweens.
  virtual void afterRoutines(World&) {}
  /// Frame step 8: draw.
  virtual void render(World&) {}
  /// Frame step 10, after destruction and any scene switch: the last thing in the frame.
  virtual void endFrame(World&) {}
  /// Called when a scene is about to be unloaded (its objects are still there).
  virtual void sceneUnloading(World&) {}
};

}  // namespace heft
