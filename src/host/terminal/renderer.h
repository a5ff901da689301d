// The renderer keeps what the terminal shows and turns each presentation into the bytes
// that change only what differs: cursor moves chosen by cost, colour changes only where the
// colours change, blank runs erased where that is shorter. It writes nothing itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
  // A foreground that does not matter: blanks take whatever the pen has.
  static constexpr int kAnyColour = -2;
  // What one cell looks like: a code page 437 code (blanks all as 32) and its colours.
  // A blank's foreground does not show, so it never causes a change.
  struct Look {
    std::uint8_t code = ' ';
    std::int8_t fg = kDefaultColour;
    std::int8_t bg = kDefaultColour;
  };
  // What every cell is drawn in where the terminal has no colours.
  static constexpr Look kMonoBlank{' ', 7, 0};
  struct Pen {
    int fg = kDefaultColour;
    int bg = kDefaultColour;
  };
  using Looks = std::array<std::array<Look, kColumns>, kRows>;
  // The cells one pass of drawing takes: all of them, or those of one pen, the blanks of a
  // background going with the first pass in that background.
  struct Pass {
    bool all = true;
    int fg = kAnyColour;
    int bg = kAnyColour;
    bool blanks = false;
    bool Takes(const Look& look) const {
      if (all) return true;
      return look.code == ' ' ? blanks && look.bg == bg : look.fg == fg && look.bg == bg;
    }
  };
  // One way of drawing a frame: what the terminal would then show, and the pass at work.
  // Several are tried and the shortest is sent.
  struct Attempt {
    Looks shown;
    Pen pen;
    TerminalCursor cursor;
    Pass pass;
  };

  static bool Same(const Look& a, const Look& b) {
    return a.code == b.code && a.bg == b.bg && (a.code == ' ' || a.fg == b.fg);
  }
  bool Pending(const Attempt& a, int row, int column) const {
    const Look& want = wanted_[row][column];
    return !Same(want, a.shown[row][column]) && a.pass.Takes(want);
  }
  int MarkChangedRows(const Grid& grid, bool blink_changed);
  void Want(const Grid& grid, bool blink_visible);
  std::string Try(bool clear_first, bool by_colour, Attempt& t) const;
  std::vector<Pass> PassesByColour(const Attempt& t) const;
  void Draw(Attempt& t, std::string& out) const;
  void DrawRow(Attempt& t, int row, std::string& out) const;
  int DrawBlankRun(Attempt& t, int row, int column, std::string& out) const;
  enum class Erase { kNone, kRepeat, kCharacters, kLine, kBelow };
  int RepeatRun(const Attempt& t, int row, int column) const;
  static std::size_t CountCost(int count);
  void Repeat(Attempt& t, int row, int column, int count, std::string& out) const;
  Erase ChooseErase(const Attempt& t, int row, int column, int end, int length, int next) const;
  bool BlankFrom(int row, int bg) const;
  void DrawCell(Attempt& t, int row, int column, std::string& out) const;
  void MoveTo(Attempt& t, int row, int column, std::string& out) const;
  void SetPen(Attempt& t, int fg, int bg, std::string& out) const;
  int NextChange(const Attempt& t, int row, int column) const;
  std::size_t MoveCost(const TerminalCursor& from, int row, int column) const;
  void PlaceCursor(const CursorState& cursor, std::string& out);

  TerminalTraits traits_;
  int rows_ = kRows;
  int columns_ = kColumns;
  int top_ = 1;
  int left_ = 1;
  Attempt terminal_;  // what the terminal shows
  Looks wanted_;
  int cursor_shown_ = -1;  // -1 unknown, else 0 or 1
  int blinking_cells_ = 0;
  std::array<int, kRows> blinking_in_row_{};
  // Rows that differ from the last frame: the only ones drawing looks at, since the others
  // show what they should already.
  std::array<bool, kRows> changed_{};
  // The last frame's input, to answer an unchanged presentation at once.
  bool drawn_ = false;
  Grid last_grid_{};
  CursorState last_cursor_{};
  bool last_blink_visible_ = true;
};

}  // namespace gormelax
