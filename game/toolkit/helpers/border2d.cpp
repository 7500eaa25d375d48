/*
 * Formats the four bounds as one line of labelled text, minimum corner first, using FormatFloat
 * for each number.
 */
#include "game/toolkit/helpers/border2d.h"

#include "game/toolkit/helpers/parse.h"

namespace Tolva::Defines {

std::string Border2D::ToString() const {
  using Helpers::FormatFloat;
  return "MinX=" + FormatFloat(_minX) + ", MinY=" + FormatFloat(_minY) + ", MaxX=" + FormatFloat(_maxX) +
         ", MaxY=" + FormatFloat(_maxY);
}

}  // namespace Tolva::Defines
