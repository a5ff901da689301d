// The renderer keeps what the terminal shows and turns each presentation into the bytes
// that change only what differs: cursor moves chosen by cost, colour changes only where the
// colours change, blank runs erased where that is shorter. It writes nothing itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"
#include "host/terminal/cursor_moves.h"
#include "host/terminal/terminal_traits.h"

namespace gormelax {

class Renderer {
 public:
  explicit Renderer(TerminalTraits traits) : traits_(traits) {}

  // The terminal's size, at least 80 x 25; the grid stands in its middle. Call Clear after.
  void SetTerminalSize(int rows, int columns);
  // Appends the bytes that blank the whole terminal in its default colours; from then on
  // everything is drawn afresh.
  void Clear(std::string& out);
  // Appends what brings the terminal from what it shows to the grid and cursor. Blinking
  // cells show as blanks while blink_visible is false. Appends nothing when nothing changed.
  void Render(const Grid& grid, const CursorState& cursor, bool blink_visible, std::string& out);

  bool HasBlinkingCells() const { return blinking_cells_ > 0; }
  // Terminal rows and columns of the grid's top left cell, counted from 1.
  int top() const { return top_; }
  int left() const { return left_; }

 private:
  // What one cell looks like: a code page 437 code (blanks all as 32) and its colours.
  // A blank's foreground does not show, so it never causes a change.
  struct Look {
    std::uint8_t code = ' ';
    std::int8_t fg = kDefaultColour;
    std::int8_t bg = kDefaultColour;
  };
  struct Pen {
    int fg = kDefaultColour;
    int bg = kDefaultColour;
  };
  using Looks = std::array<std::array<Look, kColumns>, kRows>;
  // Everything a frame changes, so that two ways of drawing it can be tried.
  struct Terminal {
    Looks shown;
    Pen pen;
    TerminalCursor cursor;
  };

  static bool Same(const Look& a, const Look& b) {
    return a.code == b.code && a.bg == b.bg && (a.code == ' ' || a.fg == b.fg);
  }
  void Want(const Grid& grid, bool blink_visible);
  void Draw(Terminal& t, std::string& out) const;
  void DrawRow(Terminal& t, int row, std::string& out) const;
  int DrawBlankRun(Terminal& t, int row, int column, std::string& out) const;
  void DrawCell(Terminal& t, int row, int column, std::string& out) const;
  void MoveTo(Terminal& t, int row, int column, std::string& out) const;
  void SetPen(Terminal& t, int fg, int bg, std::string& out) const;
  int NextChange(const Terminal& t, int row, int column) const;
  std::size_t MoveCost(const TerminalCursor& from, int row, int column) const;
  void PlaceCursor(const CursorState& cursor, std::string& out);

  TerminalTraits traits_;
  int rows_ = kRows;
  int columns_ = kColumns;
  int top_ = 1;
  int left_ = 1;
  Terminal terminal_;
  Looks wanted_;
  int cursor_shown_ = -1;  // -1 unknown, else 0 or 1
  int blinking_cells_ = 0;
  // The last frame's input, to answer an unchanged presentation at once.
  bool drawn_ = false;
  Grid last_grid_{};
  CursorState last_cursor_{};
  bool last_blink_visible_ = true;
};

}  // namespace gormelax
