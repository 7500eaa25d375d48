#pragma once
// RoutineController: a behaviour kept across scene loads that only runs routines, so an effect
// outlives the object that asked for it.

#include "engine/core/routine.h"
#include "game/toolkit/singleton/component_singleton.h"

namespace Tolva::Controllers {

class RoutineController : public Common::Singleton::DDOLSingleton<RoutineController> {
 public:
  static constexpr const char* kFullName = "Tolva.Controllers.RoutineController";
  /// Starts a routine on the world's controller (empty handle if there is none).
  static heft::RoutineHandle Run(heft::World& world, heft::Routine routine);
  /// Stops one routine started here.
  static void StopAnim(heft::World& world, heft::RoutineHandle handle);
  void _StopAnim(heft::RoutineHandle handle) { stopRoutine(handle); }
};

}  // namespace Tolva::Controllers
