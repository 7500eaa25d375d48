/*
 * Forwards routines to the world's controller; when Instance returns null, Run drops the routine
 * and gives an empty handle, and StopAnim does nothing.
 */
#include "game/toolkit/effects/routine_controller.h"

namespace Tolva::Controllers {

heft::RoutineHandle RoutineController::Run(heft::World& world, heft::Routine routine) {
  RoutineController* c = Instance(world);
  return c ? c->startRoutine(std::move(routine)) : heft::RoutineHandle{};
}

void RoutineController::StopAnim(heft::World& world, heft::RoutineHandle handle) {
  if (RoutineController* c = Instance(world)) c->_StopAnim(handle);
}

}  // namespace Tolva::Controllers
