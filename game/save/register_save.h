#pragma once
// Registration of the save store's component type.

namespace heft::game {

/// Registers newSaveManager and its operations callable by name (safe to call more than once).
void registerSaveTypes();

}  // namespace heft::game
