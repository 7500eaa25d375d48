#pragma once

namespace heft::game {
/// Registers the camera director.
void registerCameraTypes();
}  // namespace heft::game
