#pragma once

namespace heft {
/// Registers the platform's components (LocalizedText, LocalizedSprite) with their scene fields.
void registerPlatformTypes();
}  // namespace heft
