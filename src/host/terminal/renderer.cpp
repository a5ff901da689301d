#include "host/terminal/renderer.h"

#include <algorithm>
#include <cstring>

#include "console/cp437.h"

namespace gormelax {
namespace {

// A foreground that does not matter: blanks take whatever the pen has.
constexpr int kAnyColour = -2;
static_assert(sizeof(Grid) == kRows * kColumns * sizeof(Cell), "a grid is one block of cells");
// Below this a frame is not worth trying with a cleared screen first.
constexpr std::size_t kClearWorthTrying = 1000;

// The UTF-8 bytes of each code's glyph; control codes have their graphic glyphs, so no byte
// of a cell can ever act on the terminal.
struct Glyph {
  char bytes[4];
  std::uint8_t length;
};
const std::array<Glyph, 256>& Glyphs() {
  static const std::array<Glyph, 256> table = [] {
    std::array<Glyph, 256> t{};
    for (int code = 0; code < 256; ++code) {
      std::string utf8;
      AppendUtf8(utf8, Cp437ToUnicode(static_cast<std::uint8_t>(code)));
      std::copy(utf8.begin(), utf8.end(), t[code].bytes);
      t[code].length = static_cast<std::uint8_t>(utf8.size());
    }
    return t;
  }();
  return table;
}

void AppendGlyph(std::string& out, std::uint8_t code) {
  const Glyph& g = Glyphs()[code];
  out.append(g.bytes, g.length);
}

}  // namespace

void Renderer::SetTerminalSize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  top_ = 1 + std::max(0, (rows - kRows) / 2);
  left_ = 1 + std::max(0, (columns - kColumns) / 2);
  drawn_ = false;
}

void Renderer::Clear(std::string& out) {
  out += "\x1b[0m\x1b[H\x1b[2J";
  for (auto& row : terminal_.shown) row.fill(Look{});
  terminal_.pen = Pen{};
  terminal_.cursor = {1, 1, true, true};
  cursor_shown_ = -1;
  drawn_ = false;
}

void Renderer::Want(const Grid& grid, bool blink_visible) {
  blinking_cells_ = 0;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = grid[r][c];
      Look& want = wanted_[r][c];
      const bool blinks = Blinks(cell.attribute);
      blinking_cells_ += blinks ? 1 : 0;
      const bool blank =
          cell.character == 0 || cell.character == 0xFF || (blinks && !blink_visible);
      want.code = blank ? ' ' : cell.character;
      want.fg = static_cast<std::int8_t>(Foreground(cell.attribute));
      want.bg = static_cast<std::int8_t>(Background(cell.attribute));
    }
  }
}

void Renderer::Render(const Grid& grid, const CursorState& cursor, bool blink_visible,
                      std::string& out) {
  const bool blink_changed = blink_visible != last_blink_visible_ && blinking_cells_ > 0;
  // The common case, a poll with nothing new: one memcmp of the grid.
  if (drawn_ && !blink_changed && cursor == last_cursor_ &&
      std::memcmp(&grid, &last_grid_, sizeof grid) == 0) {
    return;
  }
  Want(grid, blink_visible);
  Terminal plain = terminal_;
  std::string frame;
  Draw(plain, frame);
  if (frame.size() > kClearWorthTrying && traits_.background_erase && rows_ == kRows &&
      columns_ == kColumns) {
    // A new screen: clearing it in its commonest background first may be shorter.
    int count[8] = {};
    for (const auto& row : wanted_) {
      for (const Look& look : row) count[look.bg] += look.code == ' ' ? 1 : 0;
    }
    const int bg = static_cast<int>(std::max_element(count, count + 8) - count);
    Terminal cleared = terminal_;
    std::string alternative;
    SetPen(cleared, kAnyColour, bg, alternative);
    alternative += "\x1b[2J";
    for (auto& row : cleared.shown)
      row.fill(Look{' ', static_cast<std::int8_t>(cleared.pen.fg), static_cast<std::int8_t>(bg)});
    Draw(cleared, alternative);
    if (alternative.size() < frame.size()) {
      frame.swap(alternative);
      plain = cleared;
    }
  }
  terminal_ = plain;
  out += frame;
  PlaceCursor(cursor, out);
  drawn_ = true;
  last_grid_ = grid;
  last_cursor_ = cursor;
  last_blink_visible_ = blink_visible;
}

void Renderer::Draw(Terminal& t, std::string& out) const {
  for (int r = 0; r < kRows; ++r) DrawRow(t, r, out);
}

void Renderer::DrawRow(Terminal& t, int row, std::string& out) const {
  for (int c = 0; c < kColumns;) {
    if (Same(wanted_[row][c], t.shown[row][c])) {
      ++c;
    } else if (wanted_[row][c].code == ' ') {
      c = DrawBlankRun(t, row, c, out);
    } else {
      DrawCell(t, row, c, out);
      ++c;
    }
  }
}

void Renderer::DrawCell(Terminal& t, int row, int column, std::string& out) const {
  const Look& want = wanted_[row][column];
  MoveTo(t, row, column, out);
  SetPen(t, want.code == ' ' ? kAnyColour : want.fg, want.bg, out);
  AppendGlyph(out, want.code);
  t.shown[row][column] = {want.code, static_cast<std::int8_t>(t.pen.fg), want.bg};
  // After the last column the terminal holds a pending wrap.
  if (left_ + column == columns_) {
    t.cursor.column_known = false;
  } else {
    ++t.cursor.column;
  }
}

// Blanks from `column` on in one background: written as spaces, or erased (ECH, or EL up to
// the terminal's edge) where that and the move after it come out shorter. Returns the column
// after the blanks that had to change.
int Renderer::DrawBlankRun(Terminal& t, int row, int column, std::string& out) const {
  const int bg = wanted_[row][column].bg;
  int end = column, last_change = column;
  while (end < kColumns && wanted_[row][end].code == ' ' && wanted_[row][end].bg == bg) {
    if (!Same(wanted_[row][end], t.shown[row][end])) last_change = end;
    ++end;
  }
  const int length = last_change - column + 1;
  // Set the foreground of the glyph that follows now, in the same SGR.
  const int next = NextChange(t, row, last_change + 1);
  int fg = kAnyColour;
  if (next >= 0 && next / kColumns == row && wanted_[row][next % kColumns].bg == bg) {
    fg = wanted_[row][next % kColumns].fg;
  }
  MoveTo(t, row, column, out);
  SetPen(t, fg, bg, out);

  const auto cost_from = [&](int from_column) -> std::size_t {
    if (next < 0) return 0;
    TerminalCursor c = t.cursor;
    c.column = left_ + from_column;
    c.column_known = left_ + from_column <= columns_;
    return MoveCost(c, next / kColumns, next % kColumns);
  };
  const std::string ech = length == 1 ? "\x1b[X" : "\x1b[" + std::to_string(length) + "X";
  const bool to_edge = end == kColumns && left_ + kColumns - 1 == columns_;
  std::size_t best = static_cast<std::size_t>(length) + cost_from(column + length);
  enum { kSpaces, kEraseCharacters, kEraseLine } how = kSpaces;
  if (traits_.background_erase) {
    if (ech.size() + cost_from(column) < best) {
      best = ech.size() + cost_from(column);
      how = kEraseCharacters;
    }
    if (to_edge && 3 + cost_from(column) < best) how = kEraseLine;
  }
  const Look blank{' ', static_cast<std::int8_t>(t.pen.fg), static_cast<std::int8_t>(bg)};
  if (how == kSpaces) {
    for (int c = column; c <= last_change; ++c) DrawCell(t, row, c, out);
  } else if (how == kEraseCharacters) {
    out += ech;
    std::fill(t.shown[row].begin() + column, t.shown[row].begin() + column + length, blank);
  } else {
    out += "\x1b[K";
    std::fill(t.shown[row].begin() + column, t.shown[row].end(), blank);
  }
  return last_change + 1;
}

// The next cell from (row, column) on that must change, as row * 80 + column; -1 if none.
int Renderer::NextChange(const Terminal& t, int row, int column) const {
  for (int r = row; r < kRows; ++r) {
    for (int c = (r == row ? column : 0); c < kColumns; ++c) {
      if (!Same(wanted_[r][c], t.shown[r][c])) return r * kColumns + c;
    }
  }
  return -1;
}

std::size_t Renderer::MoveCost(const TerminalCursor& from, int row, int column) const {
  return CheapestMove(from, top_ + row, left_ + column).size();
}

void Renderer::MoveTo(Terminal& t, int row, int column, std::string& out) const {
  const int to_row = top_ + row, to_column = left_ + column;
  TerminalCursor& at = t.cursor;
  if (at.row_known && at.column_known && at.row == to_row && at.column == to_column) return;
  const std::string move = CheapestMove(at, to_row, to_column);
  // Going right over a few cells, writing them again may be shorter than moving, as long
  // as they need no colour change.
  if (at.row_known && at.column_known && at.row == to_row && at.column < to_column &&
      at.column >= left_) {
    std::string rewrite;
    bool fits = true;
    for (int c = at.column - left_; c < column && fits && rewrite.size() < move.size(); ++c) {
      const Look& look = t.shown[row][c];
      fits = look.bg == t.pen.bg && (look.code == ' ' || look.fg == t.pen.fg);
      AppendGlyph(rewrite, look.code);
    }
    if (fits && rewrite.size() < move.size()) {
      out += rewrite;
      at.column = to_column;
      return;
    }
  }
  out += move;
  at = {to_row, to_column, true, true};
}

void Renderer::SetPen(Terminal& t, int fg, int bg, std::string& out) const {
  const bool fg_change = fg != kAnyColour && fg != t.pen.fg;
  const bool bg_change = bg != t.pen.bg;
  if (!fg_change && !bg_change) return;
  out += "\x1b[";
  if (fg_change) AppendForeground(out, traits_.colours, fg);
  if (fg_change && bg_change) out += ';';
  if (bg_change) AppendBackground(out, traits_.colours, bg);
  out += 'm';
  if (fg_change) t.pen.fg = fg;
  t.pen.bg = bg;
}

void Renderer::PlaceCursor(const CursorState& cursor, std::string& out) {
  if (cursor.visible) {
    MoveTo(terminal_, std::clamp(cursor.row, 1, kRows) - 1,
           std::clamp(cursor.column, 1, kColumns) - 1, out);
    if (cursor_shown_ != 1) out += "\x1b[?25h";
    cursor_shown_ = 1;
  } else if (cursor_shown_ != 0) {
    out += "\x1b[?25l";
    cursor_shown_ = 0;
  }
}

}  // namespace gormelax
