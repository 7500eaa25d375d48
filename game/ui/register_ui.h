#pragma once

namespace heft::game {
/// Registers the screen and interface components (uiControl, ...).
void registerGameUiTypes();
}  // namespace heft::game
