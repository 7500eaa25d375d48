#pragma once
// RectMask: clips everything below it (drawing and pointer hits) to its own rectangle, as a
// scroll list's viewport needs. Clipping is by the rectangle's bounds on screen.

#include "engine/core/component.h"

namespace heft {

class RectMask final : public Component {};

}  // namespace heft
