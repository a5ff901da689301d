// HideKeyLine, SetTextWindow, ClearScreen, Locate and SetColour: each checks every argument
// before it changes anything, and never clamps.
#include "console/console.h"
#include "console/integer_argument.h"

namespace gormelax {

// The key legend is off from the start and nothing here turns it on, so the game's call at
// start-up has nothing to hide.
void Console::HideKeyLine() {}

void Console::SetTextWindow(float top, float bottom) {
  const int t = ToInteger(top, Place::kSetTextWindow);
  const int b = ToInteger(bottom, Place::kSetTextWindow);
  RequireRange(t, 1, kRows, Place::kSetTextWindow);
  RequireRange(b, t, kRows, Place::kSetTextWindow);
  state_.window_top = t;
  state_.window_bottom = b;
  state_.row = t;
  state_.column = 1;
}

// Row 25 too, whether or not it lies in the window.
void Console::ClearScreen() {
  ClearWindow();
  BlankRow(25);
}

void Console::Locate(float row, float column, std::optional<float> cursor) {
  const int r = ToInteger(row, Place::kLocate);
  const int c = ToInteger(column, Place::kLocate);
  const int flag = cursor ? ToInteger(*cursor, Place::kLocate) : 0;
  // Row 25 is free below any window, since the key legend never takes it.
  const bool row_ok = (r >= state_.window_top && r <= state_.window_bottom) || r == 25;
  if (!row_ok) IllegalFunctionCall(Place::kLocate);
  RequireRange(c, 1, kColumns, Place::kLocate);
  RequireRange(flag, 0, 1, Place::kLocate);
  state_.row = r;
  state_.column = c;
  if (cursor) state_.cursor_visible = flag == 1;
}

void Console::SetColour(std::optional<float> foreground, std::optional<float> background,
                        std::optional<float> border) {
  int fg = state_.foreground, bg = state_.background, bd = state_.border;
  if (foreground) fg = ToInteger(*foreground, Place::kSetColour);
  if (background) bg = ToInteger(*background, Place::kSetColour);
  if (border) bd = ToInteger(*border, Place::kSetColour);
  RequireRange(fg, 0, 31, Place::kSetColour);
  RequireRange(bg, 0, 15, Place::kSetColour);
  RequireRange(bd, 0, 15, Place::kSetColour);
  state_.foreground = fg;
  state_.background = bg;
  state_.border = bd;
  state_.attribute = static_cast<std::uint8_t>((fg >= 16 ? 128 : 0) + 16 * (bg % 8) + fg % 16);
}

}  // namespace gormelax
