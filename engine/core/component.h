#pragma once
// Component and Behaviour: what scene objects are made of.
//
// Lifecycle, as the world calls it:
//  - awake      when the component is created on an active object; for an object created or
//               loaded inactive, when it is first activated. Once.
//  - onEnable   right after awake, and on each later change to active-and-enabled.
//  - onDisable  on each change away from active-and-enabled, and before onDestroy if enabled.
//  - start      once, before the first fixedUpdate/update; a component created during a frame
//               starts in the next frame.
//  - fixedUpdate every physics step; update and lateUpdate every frame; all three only while the
//               object is active in hierarchy and the behaviour enabled, and only if overridden.
//  - onDestroy  when the end of the frame removes a destroyed object or component.
// The frame order these run in is written once, at the top of engine/core/world.h.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"

namespace heft {

class GameObject;
class Transform;
class World;
class Input;
struct Collision;
class Collider;

/// Base of every component. Non-behaviour components (Transform, colliders, renderers) have no
/// per-frame callbacks of their own.
class Component : public Object {
 public:
  ~Component() override = default;

  /// The object this component is on (valid for the component's whole life).
  GameObject* gameObject() const { return owner_; }
  /// The object's transform.
  Transform* transform() const;
  /// The world the object lives in.
  World& world() const;
  /// The world's clock.
  const Time& time() const;
  /// The world's input of this frame.
  const Input& input() const;
  /// Registered type, or nullptr for types never registered.
  const TypeInfo* typeInfo() const { return type_; }
  /// True when the object is active in hierarchy and (for behaviours) the behaviour enabled.
  bool isActiveAndEnabled() const;
  /// For behaviours, the enabled switch; other components are always enabled.
  virtual bool enabled() const { return true; }
  /// True for Behaviour and its subclasses.
  virtual bool isBehaviour() const { return false; }

  // --- called by the engine (public so the engine can see which of them a type overrides) ----
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  friend class Behaviour;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool awoken_ = false;
  bool enabledDelivered_ = false;  // onEnable was called and onDisable not yet
};

/// Bits naming the per-frame callbacks a behaviour type overrides.
enum TickBits : uint8_t { kTickUpdate = 1, kTickLateUpdate = 2, kTickFixedUpdate = 4, kTickStart = 8 };

/// A component with an enabled switch, per-frame callbacks, routines, invokes and contact events.
class Behaviour : public Component {
 public:
  /// The enabled switch; turning it changes nothing while the object is inactive.
  bool enabled() const override { return enabled_; }
  void setEnabled(bool on);
  bool isBehaviour() const override { return true; }

  // --- routines -------------------------------------------------------------------------------
  /// Runs the routine at once up to its first wait, then from the world's routine pass. Returns a
  /// handle for stopRoutine (empty if the routine already finished or the object is inactive).
  RoutineHandle startRoutine(Routine routine);
  /// Stops one routine of this behaviour (no effect if it has ended).
  void stopRoutine(RoutineHandle h);
  /// Stops every routine this behaviour started.
  void stopAllRoutines();

  // --- methods called by name (scaled time) -------------------------------------------------
  /// Calls the registered method after `delay` seconds.
  void invoke(std::string_view method, float delay);
  /// Calls the registered method after `first` seconds, then every `every` seconds.
  void invokeRepeating(std::string_view method, float first, float every);
  /// Cancels every pending invoke of this behaviour, or those of one method.
  void cancelInvoke();
  void cancelInvoke(std::string_view method);
  /// True if an invoke of the method (or of any, with no name) is pending.
  bool isInvoking(std::string_view method = {}) const;

  // --- called by the engine ------------------------------------------------------------------
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void fixedUpdate() {}
  /// Contact callbacks (sent after the physics step; see engine/physics).
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}

  /// Which per-frame callbacks the concrete type overrides (set by the engine when it creates it).
  void setTickMask(uint8_t mask) { tickMask_ = mask; }
  uint8_t tickMask() const { return tickMask_; }

 private:
  friend class World;
  bool enabled_ = true;
  bool started_ = false;
  uint8_t tickMask_ = kTickUpdate | kTickLateUpdate | kTickFixedUpdate | kTickStart;
  int32_t listIndex_[3] = {-1, -1, -1};  // slots in the world's update, lateUpdate, fixedUpdate lists
  bool pendingStart_ = false;
};

/// The callbacks a type overrides, found at compile time: taking &T::update names the class that
/// declares it, so a type that does not override it gives Behaviour's.
template <class T>
constexpr uint8_t tickMaskOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) m |= kTickUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)()>) m |= kTickLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>) m |= kTickFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::start), void (Behaviour::*)()>) m |= kTickStart;
    return m;
  }
}

}  // namespace heft
