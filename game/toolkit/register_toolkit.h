#pragma once
// Registers the toolkit's component types (fields and methods) for scene and template files.

namespace Tolva {

/// Call once at start-up, after the engine's types.
void registerToolkitTypes();

}  // namespace Tolva
