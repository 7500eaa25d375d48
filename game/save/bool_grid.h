#pragma once
// A two-dimensional table of switches, stored row by row: [level, point] or [level, star].

#include <cstdint>
#include <vector>

namespace heft::game {

struct BoolGrid {
  int32_t rows = 0;
  int32_t cols = 0;
  /// rows × cols cells, 0 or 1, row-major (all of row 0 first).
  std::vector<uint8_t> cells;

  BoolGrid() = default;
  /// An all-false grid.
  BoolGrid(int32_t r, int32_t c) : rows(r), cols(c), cells(size_t(r) * size_t(c), 0) {}

  /// True when [row, col] lies inside the grid.
  bool contains(int32_t row, int32_t col) const { return row >= 0 && row < rows && col >= 0 && col < cols; }
  /// The cell; the caller keeps to contains().
  bool at(int32_t row, int32_t col) const { return cells[size_t(row) * size_t(cols) + size_t(col)] != 0; }
  void set(int32_t row, int32_t col, bool on) { cells[size_t(row) * size_t(cols) + size_t(col)] = on ? 1 : 0; }
  bool operator==(const BoolGrid&) const = default;
};

}  // namespace heft::game
