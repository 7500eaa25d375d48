#pragma once
// Culture-independent parsing of texts into numbers, booleans, vectors and toolkit enums: '.' is
// always the decimal point, surrounding spaces are allowed, anything else left over fails.

#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace Tolva::Helpers {

bool TryParse(std::string_view text, int& out);
bool TryParse(std::string_view text, float& out);
bool TryParse(std::string_view text, double& out);
/// "true"/"false" in any case, or 1/0.
bool TryParse(std::string_view text, bool& out);
bool TryParse(std::string_view text, std::string& out);
/// "x,y" or "x;y" (also with brackets: "(1.5, 2)").
bool TryParse(std::string_view text, heft::Vec2& out);
bool TryParse(std::string_view text, heft::Vec3& out);

/// Shortest text that reads back as the same float, with '.' as the decimal point.
std::string FormatFloat(double value);

}  // namespace Tolva::Helpers
