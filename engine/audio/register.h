#pragma once

namespace heft {
/// Registers AudioSource with its scene fields and methods.
void registerAudioTypes();
}  // namespace heft
