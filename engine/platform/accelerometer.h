#pragma once
// The device's accelerometer through SDL's sensor API, in units of standard gravity (a phone lying
// flat on its back reads about (0, 0, -1)). A device without one reads (0, 0, 0).

#include "engine/core/math.h"

namespace heft {

/// Whether an accelerometer was found (opened on first use; SDL's sensor subsystem is started then).
bool hasAccelerometer();
/// The current reading in g, or (0, 0, 0) when the device has no accelerometer.
Vec3 readAccelerometer();

}  // namespace heft
