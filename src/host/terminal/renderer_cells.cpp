// Drawing the cells of a frame: runs of glyphs, blanks erased where that is shorter, cursor
// moves and pen changes, all on an Attempt so that several ways can be compared.
#include <algorithm>

#include "console/cp437.h"
#include "host/terminal/renderer.h"

namespace gormelax {
namespace {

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

void Renderer::DrawRow(Attempt& t, int row, std::string& out) const {
  for (int c = 0; c < kColumns;) {
    if (!Pending(t, row, c)) {
      ++c;
    } else if (wanted_[row][c].code == ' ') {
      c = DrawBlankRun(t, row, c, out);
    } else {
      DrawCell(t, row, c, out);
      // Only ASCII: tmux, whatever TERM says, repeats nothing else.
      const bool ascii = wanted_[row][c].code >= 0x20 && wanted_[row][c].code < 0x7F;
      const int more = traits_.repeat && ascii ? RepeatRun(t, row, c) : 0;
      if (more > 0 && CountCost(more) < static_cast<std::size_t>(more)) {
        Repeat(t, row, c + 1, more, out);
        c += more;
      }
      ++c;
    }
  }
}

// How many cells after `column` want the very look it now shows and must change.
int Renderer::RepeatRun(const Attempt& t, int row, int column) const {
  const Look& look = t.shown[row][column];
  int n = 0;
  while (column + n + 1 < kColumns && Pending(t, row, column + n + 1) &&
         Same(wanted_[row][column + n + 1], look)) {
    ++n;
  }
  return n;
}

// The length of a CSI sequence with a count, the count 1 left out.
std::size_t Renderer::CountCost(int count) {
  return count == 1 ? 3 : 3 + std::to_string(count).size();
}

// The glyph just drawn before `column`, `count` more times, as writing them would.
void Renderer::Repeat(Attempt& t, int row, int column, int count, std::string& out) const {
  out += count == 1 ? "\x1b[b" : "\x1b[" + std::to_string(count) + "b";
  const Look look = t.shown[row][column - 1];
  std::fill(t.shown[row].begin() + column, t.shown[row].begin() + column + count, look);
  if (left_ + column + count - 1 == columns_) {
    t.cursor.column_known = false;
  } else {
    t.cursor.column += count;
  }
}

void Renderer::DrawCell(Attempt& t, int row, int column, std::string& out) const {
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

// Blanks from `column` on in one background: written as spaces, or erased where that and
// the move after it come out shorter. Returns the column after the blanks that had to change.
int Renderer::DrawBlankRun(Attempt& t, int row, int column, std::string& out) const {
  const int bg = wanted_[row][column].bg;
  int end = column, last_change = column;
  while (end < kColumns && wanted_[row][end].code == ' ' && wanted_[row][end].bg == bg) {
    if (Pending(t, row, end)) last_change = end;
    ++end;
  }
  const int length = last_change - column + 1;
  // Set the foreground of the glyph that follows now, in the same SGR.
  const int next = NextChange(t, row, last_change + 1);
  int fg = kAnyColour;
  if (next >= 0 && next / kColumns == row) {
    const Look& after = wanted_[row][next % kColumns];
    if (after.code != ' ' && after.bg == bg) fg = after.fg;
  }
  MoveTo(t, row, column, out);
  SetPen(t, fg, bg, out);

  const Look blank{' ', static_cast<std::int8_t>(t.pen.fg), static_cast<std::int8_t>(bg)};
  switch (ChooseErase(t, row, column, end, length, next)) {
    case Erase::kNone:
      for (int c = column; c <= last_change; ++c) DrawCell(t, row, c, out);
      break;
    case Erase::kRepeat:
      DrawCell(t, row, column, out);
      Repeat(t, row, column + 1, length - 1, out);
      break;
    case Erase::kCharacters:
      out += length == 1 ? "\x1b[X" : "\x1b[" + std::to_string(length) + "X";
      std::fill(t.shown[row].begin() + column, t.shown[row].begin() + column + length, blank);
      break;
    case Erase::kLine:
      out += "\x1b[K";
      std::fill(t.shown[row].begin() + column, t.shown[row].end(), blank);
      break;
    case Erase::kBelow:
      out += "\x1b[J";
      std::fill(t.shown[row].begin() + column, t.shown[row].end(), blank);
      for (int r = row + 1; r < kRows; ++r) t.shown[r].fill(blank);
      break;
  }
  return last_change + 1;
}

// Erasing fills with the pen's background only where the terminal does so (bce), and EL and
// ED reach the terminal's edges, so they serve only where the grid reaches them too.
Renderer::Erase Renderer::ChooseErase(const Attempt& t, int row, int column, int end, int length,
                                      int next) const {
  const auto cost_from = [&](int from_column) -> std::size_t {
    if (next < 0) return 0;
    TerminalCursor c = t.cursor;
    c.column = left_ + from_column;
    c.column_known = left_ + from_column <= columns_;
    return MoveCost(c, next / kColumns, next % kColumns);
  };
  Erase how = Erase::kNone;
  std::size_t best = static_cast<std::size_t>(length) + cost_from(column + length);
  const auto consider = [&](std::size_t cost, Erase erase) {
    if (cost < best) {
      best = cost;
      how = erase;
    }
  };
  // Spaces repeated are spaces written: any terminal shows them in the pen's background.
  if (traits_.repeat && length > 1) {
    consider(1 + CountCost(length - 1) + cost_from(column + length), Erase::kRepeat);
  }
  if (!traits_.background_erase) return how;
  if (traits_.erase_characters) consider(CountCost(length) + cost_from(column), Erase::kCharacters);
  const bool to_edge = end == kColumns && left_ + kColumns - 1 == columns_;
  if (to_edge && traits_.erase_line) consider(3 + cost_from(column), Erase::kLine);
  const bool to_bottom = to_edge && left_ == 1 && top_ + kRows - 1 == rows_;
  if (to_bottom && traits_.erase_below && next / kColumns > row &&
      BlankFrom(row + 1, wanted_[row][column].bg)) {
    consider(3, Erase::kBelow);
  }
  return how;
}

bool Renderer::BlankFrom(int row, int bg) const {
  for (int r = row; r < kRows; ++r) {
    for (const Look& look : wanted_[r]) {
      if (look.code != ' ' || look.bg != bg) return false;
    }
  }
  return true;
}

// The next cell from (row, column) on that must change, as row * 80 + column; -1 if none.
int Renderer::NextChange(const Attempt& t, int row, int column) const {
  for (int r = row; r < kRows; ++r) {
    if (!changed_[r]) continue;
    for (int c = (r == row ? column : 0); c < kColumns; ++c) {
      if (Pending(t, r, c)) return r * kColumns + c;
    }
  }
  return -1;
}

std::size_t Renderer::MoveCost(const TerminalCursor& from, int row, int column) const {
  return CheapestMove(from, top_ + row, left_ + column, traits_.moves).size();
}

void Renderer::MoveTo(Attempt& t, int row, int column, std::string& out) const {
  const int to_row = top_ + row, to_column = left_ + column;
  TerminalCursor& at = t.cursor;
  if (at.row_known && at.column_known && at.row == to_row && at.column == to_column) return;
  const std::string move = CheapestMove(at, to_row, to_column, traits_.moves);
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

void Renderer::SetPen(Attempt& t, int fg, int bg, std::string& out) const {
  const bool fg_change = fg != kAnyColour && fg != t.pen.fg;
  const bool bg_change = bg != t.pen.bg;
  if (!fg_change && !bg_change) return;
  if (traits_.colours == ColourMode::kNone) {
    t.pen = {fg == kAnyColour ? t.pen.fg : fg, bg};
    return;
  }
  out += "\x1b[";
  if (fg_change) AppendForeground(out, traits_.colours, fg, t.pen.fg);
  if (fg_change && bg_change) out += ';';
  if (bg_change) AppendBackground(out, traits_.colours, bg);
  out += 'm';
  if (fg_change) t.pen.fg = fg;
  t.pen.bg = bg;
}

}  // namespace gormelax
