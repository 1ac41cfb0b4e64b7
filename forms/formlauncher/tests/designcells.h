// Where a user clicks a cell of the designer's design area: the cells come
// from fitting 80 columns to the view port, so their size is the screen's
// and the file kind's (a printer file's tools leave the port less room).
#pragma once

#include <string>

namespace designcells {

struct Cell {
  int width;
  int height;
};

// A screen the designer starts on and the cells the fit gives there.
struct Screen {
  long width;
  long height;
  Cell display;
  Cell printer;
};

// A usual screen: 22 rows of a display lie in sight.
inline constexpr Screen kUsual{1280, 1024, {9, 16}, {7, 24}};
// A wide screen: the first 15 rows of a display lie in sight.
inline constexpr Screen kWide{1920, 1200, {16, 29}, {15, 29}};

// The script line that clicks the middle of the cell at `row` and `col`
// (from 1) of the design area.
inline std::string clickCell(const Cell& cell, int row, int col) {
  return "click AT " + std::to_string((col - 1) * cell.width + cell.width / 2) + " " +
         std::to_string((row - 1) * cell.height + cell.height / 2) + " IN designarea\n";
}

// The script line that clicks the cell at `row` and `col` (from 1) two pixels
// above its bottom edge: on the ring inside a help area's edge when the area
// ends on that row, where a press takes the help area.
inline std::string clickCellBottomEdge(const Cell& cell, int row, int col) {
  return "click AT " + std::to_string((col - 1) * cell.width + cell.width / 2) + " " +
         std::to_string(row * cell.height - 2) + " IN designarea\n";
}

}  // namespace designcells
