// The writing rules: the fit rule, the pending wrap at column 81, ends of line, scrolling and
// the control codes.
#include <algorithm>

#include "console/console.h"
#include "console/integer_argument.h"

namespace gormelax {
namespace {
constexpr std::uint8_t kBell = 7, kTab = 9, kLineFeed = 10, kHome = 11, kFormFeed = 12,
                       kReturn = 13, kRight = 28, kLeft = 29, kUp = 30, kDown = 31;
}  // namespace

void Console::PrintText(std::string_view text) {
  WriteText(text, true);
}

void Console::PrintLine(std::string_view text) {
  WriteText(text, true);
  EndLine();
}

// Rows count from 1 and the grid from 0. The blanks take the current attribute, so a cleared row
// shows the current background.
void Console::BlankRow(int row) {
  for (Cell& cell : grid_[row - 1]) cell = {' ', state_.attribute};
}

void Console::ClearWindow() {
  for (int r = state_.window_top; r <= state_.window_bottom; ++r) BlankRow(r);
  state_.row = state_.window_top;
  state_.column = 1;
}

void Console::ScrollWindow() {
  ScrollRows(grid_, state_.window_top, state_.window_bottom, state_.attribute);
}

// On the window's bottom row the text moves up and the cursor's row stays the same.
void Console::EndLine() {
  state_.column = 1;
  if (state_.row == state_.window_bottom) {
    ScrollWindow();
  } else if (state_.row > state_.window_bottom) {
    // Row 25 below a 1-24 window: the window scrolls, row 25 stays as it is.
    ScrollWindow();
    state_.row = state_.window_bottom;
  } else {
    ++state_.row;
  }
}

// Column 81 means that a wrap is pending. It is carried out only when another character arrives,
// so 80 characters and an end of line move down one row, not two.
void Console::PutCharacter(std::uint8_t code) {
  if (state_.column > kColumns) EndLine();
  grid_[state_.row - 1][state_.column - 1] = {code, state_.attribute};
  ++state_.column;
}

void Console::WriteText(std::string_view text, bool fit_rule) {
  const int n = static_cast<int>(text.size());
  // At column 78, three characters reach 80 and stay, while five move down whole. Control codes
  // count towards the length. An item longer than a row wraps in PutCharacter.
  if (fit_rule && state_.column != 1 && state_.column - 1 + n > kColumns) EndLine();
  for (char ch : text) {
    const auto code = static_cast<std::uint8_t>(ch);
    switch (code) {
      case kBell:
        Beep();
        break;
      case kTab:
        // Writes at least one blank, then stops at column 9, 17 and so on, or after column 80.
        do PutCharacter(' ');
        while (state_.column <= kColumns && (state_.column - 1) % 8 != 0);
        break;
      case kLineFeed:
      case kReturn:
        EndLine();
        break;
      case kHome:
        state_.row = state_.window_top;
        state_.column = 1;
        break;
      case kFormFeed:
        ClearWindow();
        break;
      case kRight:
        if (state_.column < kColumns) ++state_.column;
        break;
      case kLeft:
        // A pending wrap counts as column 80, so one step left lands on 79.
        if (state_.column > 1) state_.column = std::min(state_.column, kColumns) - 1;
        break;
      case kUp:
        if (state_.row > state_.window_top) --state_.row;
        break;
      case kDown:
        if (state_.row < state_.window_bottom) ++state_.row;
        break;
      default:
        PutCharacter(code);
    }
  }
}

}  // namespace gormelax
