/*
 * Passes registrations to the world's manager, if there is one, with a separate list for each kind
 * of update.
 */
#include "game/toolkit/update/update_manager.h"

namespace Tolva::Common::UpdateManager {

void UpdateManager::RegisterUpdatable(heft::World& world, IUpdatable* updatable) {
  // A null is turned away before Instance is called, so it never brings a manager into being.
  if (!updatable) return;
  if (UpdateManager* m = Instance(world)) m->AddUpdatable(updatable);
}
// May be called from inside UpdateMe: the entry is then blanked and erased after the pass.
void UpdateManager::UnRegisterUpdatable(heft::World& world, IUpdatable* updatable) {
  if (!updatable) return;
  if (UpdateManager* m = Instance(world)) m->RemoveUpdatable(updatable);
}
void UpdateManager::RegisterFixedUpdatable(heft::World& world, IFixedUpdatable* updatable) {
  if (!updatable) return;
  if (UpdateManager* m = Instance(world)) m->AddFixedUpdatable(updatable);
}
void UpdateManager::UnRegisterFixedUpdatable(heft::World& world, IFixedUpdatable* updatable) {
  if (!updatable) return;
  if (UpdateManager* m = Instance(world)) m->RemoveFixedUpdatable(updatable);
}
void UpdateManager::RegisterLateUpdatable(heft::World& world, ILateUpdatable* updatable) {
  if (!updatable) return;
  if (UpdateManager* m = Instance(world)) m->AddLateUpdatable(updatable);
}
// Leaves only the late list; an object registered for other updates stays in those.
void UpdateManager::UnRegisterLateUpdatable(heft::World& world, ILateUpdatable* updatable) {
  if (!updatable) return;
  if (UpdateManager* m = Instance(world)) m->RemoveLateUpdatable(updatable);
}

}  // namespace Tolva::Common::UpdateManager
