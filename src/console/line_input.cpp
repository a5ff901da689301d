// InputLine and InputNumber: the prompt, the line editor on the screen, the conversion, and
// "Redo from start" until the answer converts.
#include <algorithm>

#include "console/console.h"
#include "console/errors.h"
#include "console/input_conversion.h"
#include "console/line_editor.h"

namespace gormelax {
namespace {

int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Where the line being typed stands. Its characters follow one another row after row, so the
// cell of character i is a fixed offset from the first; a scroll moves the first up a row.
struct LinePlace {
  int row, column;  // of the first character; column 81 stands for the next row's column 1
  int top, bottom;  // the rows the line is shown in and scrolls within
  int painted = 0;  // characters shown so far, blanked again when the line gets shorter

  int Offset(int i) const { return (row - 1) * kColumns + (column - 1) + i; }
  static int RowOf(int offset) { return FloorDiv(offset, kColumns) + 1; }
  static int ColumnOf(int offset) { return offset - FloorDiv(offset, kColumns) * kColumns + 1; }
};

// Paints the line, scrolling first so that the cursor (and the line's end, where the cursor
// allows) is on the screen, and puts the print position on the cursor for the host to show.
void ShowLine(Grid& grid, ConsoleState& state, LinePlace& place, const LineEditor& editor) {
  const std::string& text = editor.text();
  const int size = static_cast<int>(text.size());
  const int cursor = static_cast<int>(editor.cursor());
  for (;;) {
    const int cursor_row = LinePlace::RowOf(place.Offset(cursor));
    const int end_row = LinePlace::RowOf(place.Offset(std::max(cursor, size - 1)));
    if (cursor_row <= place.bottom && (end_row <= place.bottom || cursor_row <= place.top)) break;
    ScrollRows(grid, place.top, place.bottom, state.attribute);
    --place.row;
  }
  for (int i = 0; i < std::max(size, place.painted); ++i) {
    const int offset = place.Offset(i), row = LinePlace::RowOf(offset);
    if (row < place.top || row > place.bottom) continue;
    const auto character = static_cast<std::uint8_t>(i < size ? text[i] : ' ');
    grid[row - 1][LinePlace::ColumnOf(offset) - 1] = {character, state.attribute};
  }
  place.painted = size;
  state.row = std::clamp(LinePlace::RowOf(place.Offset(cursor)), place.top, place.bottom);
  state.column = LinePlace::ColumnOf(place.Offset(cursor));
}

// The print position just after the last character typed, a pending wrap when that is in
// column 80, as if the line had been printed.
void MoveAfterLine(ConsoleState& state, const LinePlace& place, const LineEditor& editor) {
  const int size = static_cast<int>(editor.text().size());
  if (size == 0) {
    state.row = std::max(place.row, place.top);
    state.column = place.column;
    return;
  }
  const int last = place.Offset(size - 1);
  state.row = std::max(LinePlace::RowOf(last), place.top);
  state.column = LinePlace::ColumnOf(last) + 1;
}

}  // namespace

std::string Console::ReadEditedLine() {
  LineEditor editor(state_.column);
  LinePlace place{state_.row, state_.column, state_.window_top,
                  std::max(state_.window_bottom, state_.row)};
  const bool cursor_was_visible = state_.cursor_visible;
  state_.cursor_visible = true;
  try {
    ShowLine(grid_, state_, place, editor);
    for (;;) {
      const LineEditor::Outcome outcome = editor.Press(WaitForKey());
      if (outcome == LineEditor::Outcome::kEnter) break;
      if (outcome == LineEditor::Outcome::kBeep) BeepUnlessBeeping();
      ShowLine(grid_, state_, place, editor);
    }
  } catch (const BreakPressed&) {
    // "*Break*" follows what was typed.
    MoveAfterLine(state_, place, editor);
    state_.cursor_visible = cursor_was_visible;
    throw;
  }
  MoveAfterLine(state_, place, editor);
  state_.cursor_visible = cursor_was_visible;
  EndLine();
  return editor.text();
}

// The answer's row, an empty row ("Overflow" below it when that was the trouble), then
// "Redo from start", and the prompt again on the row after.
void Console::RedoFromStart(bool overflow) {
  if (overflow) {
    EndLine();
    WriteText(kOverflow, false);
  }
  EndLine();
  WriteText("Redo from start", false);
  EndLine();
}

std::string Console::InputLine(std::string_view prompt) {
  for (;;) {
    WriteText(prompt, false);
    if (std::optional<std::string> field = ConvertTextField(ReadEditedLine())) return *field;
    RedoFromStart(false);
  }
}

float Console::InputNumber(std::string_view prompt) {
  for (;;) {
    WriteText(prompt, false);
    const NumberField field = ConvertNumberField(ReadEditedLine());
    if (field.outcome == NumberField::kNumber) return field.value;
    RedoFromStart(field.outcome == NumberField::kOverflow);
  }
}

}  // namespace gormelax
