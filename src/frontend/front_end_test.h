// What the front end's tests look for on the grid: boxes, their shadows and their texts.
#pragma once

#include <string>

#include "frontend/box_parts.h"
#include "testing/game_test.h"

namespace gormelax {

// A text expected at a place, in an attribute.
struct Expected {
  const char* what;
  int row, column;
  std::string text;
  int attribute;
};

class FrontEndTest : public GameTest {
 protected:
  void ExpectText(const Expected& e) {
    EXPECT_EQ(TextAt(e.row, e.column, Cells(e.text)), e.text) << e.what;
    for (int c = e.column; c < e.column + Cells(e.text); ++c) {
      EXPECT_EQ(AttrAt(e.row, c), e.attribute) << e.what << " at column " << c;
    }
  }

  // A double-lined box of box strings at column 20, its frame in one attribute.
  void ExpectDoubleBox(int top, int bottom, int attribute, int divider = 0) {
    ExpectText({"box top", top, 20, " ╔" + Repeat("═", 36) + "╗ ", attribute});
    for (int row = top + 1; row < bottom; ++row) {
      if (row == divider) {
        ExpectText({"divider", row, 20, " ╟" + Repeat("─", 36) + "╢ ", attribute});
        continue;
      }
      ExpectText({"box side", row, 20, " ║", attribute});
      ExpectText({"box side", row, 58, "║ ", attribute});
    }
    ExpectText({"box bottom", bottom, 20, " ╚" + Repeat("═", 36) + "╝ ", attribute});
  }

  // Two columns down the right from the box's second row, one row under it two columns in.
  void ExpectShadow(int top, int bottom) {
    const int shadow = Attr(state.Colours.C8, state.Colours.C0);
    for (int row = top + 1; row <= bottom; ++row) {
      ExpectText({"shadow side", row, 60, "▒▒", shadow});
    }
    ExpectText({"shadow bottom", bottom + 1, 22, Repeat("▒", 40), shadow});
  }

  // Something of the screen underneath, to see what a box covers and what it leaves.
  void FillScreen(char fill) {
    console.SetTextWindow(1, 25);
    console.SetColour(7, 0);
    for (int row = 1; row <= 25; ++row) {
      console.Locate(row, 1, 0);
      console.PrintText(std::string(80, fill));
    }
  }

  // The cells of a rectangle that no longer hold the fill.
  int ChangedCells(int top, int left, int bottom, int right, char fill) const {
    int changed = 0;
    for (int row = top; row <= bottom; ++row) {
      for (int c = left; c <= right; ++c) changed += CharAt(row, c) != fill;
    }
    return changed;
  }
};

}  // namespace gormelax
