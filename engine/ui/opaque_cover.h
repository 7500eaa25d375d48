#pragma once
// The screen pixels an interface draw list paints with full opacity: what is behind them never
// shows, so the 3D frame need not be drawn there.

#include <vector>

#include "engine/ui/ui_module.h"

namespace heft {

/// Whole-pixel rectangles (x, y from the window's bottom left, as the interface places things)
/// that the items paint fully opaque: unrotated plain-colour rectangles and rounded boxes (their
/// straight middle band) with alpha 1, cut to their masks and the window, one pixel in from every
/// edge. Pieces smaller than `minSide` pixels either way are left out. Appends to `out`.
void opaqueCover(const std::vector<UiModule::DrawItem>& items, int width, int height, std::vector<Rect>& out,
                 float minSide = 32);

}  // namespace heft
