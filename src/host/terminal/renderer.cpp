#include "host/terminal/renderer.h"

#include <algorithm>
#include <cstring>

namespace gormelax {
namespace {

static_assert(sizeof(Grid) == kRows * kColumns * sizeof(Cell), "a grid is one block of cells");
// A frame that changes fewer rows than this is not worth drawing in other ways too.
constexpr int kRowsWorthOtherWays = 12;

}  // namespace

void Renderer::SetTerminalSize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  top_ = 1 + std::max(0, (rows - kRows) / 2);
  left_ = 1 + std::max(0, (columns - kColumns) / 2);
  drawn_ = false;
}

void Renderer::Clear(std::string& out) {
  out += traits_.erase_all ? "\x1b[0m\x1b[H\x1b[2J" : "\x1b[0m\x1b[H\x1b[J";
  const bool mono = traits_.colours == ColourMode::kNone;
  for (auto& row : terminal_.shown) row.fill(mono ? kMonoBlank : Look{});
  terminal_.pen = mono ? Pen{kMonoBlank.fg, kMonoBlank.bg} : Pen{};
  terminal_.cursor = {1, 1, true, true};
  cursor_shown_ = -1;
  drawn_ = false;
}

void Renderer::Want(const Grid& grid, bool blink_visible) {
  // Without colours every cell is drawn in the terminal's own.
  const bool mono = traits_.colours == ColourMode::kNone;
  for (int r = 0; r < kRows; ++r) {
    if (!changed_[r]) continue;
    blinking_cells_ -= blinking_in_row_[r];
    blinking_in_row_[r] = 0;
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = grid[r][c];
      Look& want = wanted_[r][c];
      const bool blinks = Blinks(cell.attribute);
      blinking_in_row_[r] += blinks ? 1 : 0;
      const bool blank =
          cell.character == 0 || cell.character == 0xFF || (blinks && !blink_visible);
      want.code = blank ? ' ' : cell.character;
      want.fg = static_cast<std::int8_t>(mono ? kMonoBlank.fg : Foreground(cell.attribute));
      want.bg = static_cast<std::int8_t>(mono ? kMonoBlank.bg : Background(cell.attribute));
    }
    blinking_cells_ += blinking_in_row_[r];
  }
}

// Marks the rows that differ from the last frame; the others already show what they should.
int Renderer::MarkChangedRows(const Grid& grid, bool blink_changed) {
  int count = 0;
  for (int r = 0; r < kRows; ++r) {
    changed_[r] = !drawn_ || (blink_changed && blinking_in_row_[r] > 0) ||
                  std::memcmp(&grid[r], &last_grid_[r], sizeof grid[r]) != 0;
    count += changed_[r] ? 1 : 0;
  }
  return count;
}

void Renderer::Render(const Grid& grid, const CursorState& cursor, bool blink_visible,
                      std::string& out) {
  const bool blink_changed = blink_visible != last_blink_visible_ && blinking_cells_ > 0;
  // The common case, a poll with nothing new: one memcmp of the grid.
  if (drawn_ && !blink_changed && cursor == last_cursor_ &&
      std::memcmp(&grid, &last_grid_, sizeof grid) == 0) {
    return;
  }
  const int changed_rows = MarkChangedRows(grid, blink_changed);
  Want(grid, blink_visible);
  // Play changes a few rows at a time and is drawn the one way, on the spot. Only a new
  // screen is worth drawing in other ways too, to send the shortest.
  std::string frame;
  if (changed_rows < kRowsWorthOtherWays) {
    frame = Try(false, false, terminal_);
  } else {
    changed_.fill(true);  // a cleared screen needs every row
    Attempt best = terminal_;
    frame = Try(false, false, best);
    const bool can_clear = traits_.background_erase && traits_.colours != ColourMode::kNone &&
                           rows_ == kRows && columns_ == kColumns;
    for (int way = 1; way < (can_clear ? 4 : 2); ++way) {
      Attempt other = terminal_;
      std::string bytes = Try(way >= 2, way % 2 == 1, other);
      if (bytes.size() < frame.size()) {
        frame.swap(bytes);
        best = other;
      }
    }
    terminal_ = best;
  }
  terminal_.pass = Pass{};
  out += frame;
  PlaceCursor(cursor, out);
  drawn_ = true;
  last_grid_ = grid;
  last_cursor_ = cursor;
  last_blink_visible_ = blink_visible;
}

// One way of drawing the frame: in reading order or in passes by colour, on the terminal
// as it is or cleared first in the commonest background of the blanks.
std::string Renderer::Try(bool clear_first, bool by_colour, Attempt& t) const {
  std::string out;
  if (clear_first) {
    int count[8] = {};
    for (const auto& row : wanted_) {
      for (const Look& look : row) count[look.bg] += look.code == ' ' ? 1 : 0;
    }
    const int bg = static_cast<int>(std::max_element(count, count + 8) - count);
    SetPen(t, kAnyColour, bg, out);
    if (traits_.erase_all) {
      out += "\x1b[2J";
    } else {
      out += "\x1b[H\x1b[J";
      t.cursor = {1, 1, true, true};
    }
    const Look blank{' ', static_cast<std::int8_t>(t.pen.fg), static_cast<std::int8_t>(bg)};
    for (auto& row : t.shown) row.fill(blank);
  }
  if (!by_colour) {
    Draw(t, out);
    return out;
  }
  for (const Pass& pass : PassesByColour(t)) {
    t.pass = pass;
    Draw(t, out);
  }
  return out;
}

// One pass for each pen among the glyphs that change, in the order they first appear. Blanks
// go with the first pass in their background, or first of all in a pass of their own.
std::vector<Renderer::Pass> Renderer::PassesByColour(const Attempt& t) const {
  std::vector<Pass> passes;
  bool blanks[8] = {};
  for (int r = 0; r < kRows; ++r) {
    if (!changed_[r]) continue;
    for (int c = 0; c < kColumns; ++c) {
      const Look& want = wanted_[r][c];
      if (Same(want, t.shown[r][c])) continue;
      if (want.code == ' ') {
        blanks[want.bg] = true;
      } else if (std::none_of(passes.begin(), passes.end(),
                              [&](const Pass& p) { return p.fg == want.fg && p.bg == want.bg; })) {
        passes.push_back({false, want.fg, want.bg, false});
      }
    }
  }
  for (int bg = 0; bg < 8; ++bg) {
    if (!blanks[bg]) continue;
    const auto it =
        std::find_if(passes.begin(), passes.end(), [&](const Pass& p) { return p.bg == bg; });
    if (it != passes.end()) {
      it->blanks = true;
    } else {
      passes.insert(passes.begin(), {false, kAnyColour, bg, true});
    }
  }
  return passes;
}

void Renderer::Draw(Attempt& t, std::string& out) const {
  for (int r = 0; r < kRows; ++r) {
    if (changed_[r]) DrawRow(t, r, out);
  }
}

// A terminal that cannot hide its cursor leaves it where the drawing ended.
void Renderer::PlaceCursor(const CursorState& cursor, std::string& out) {
  if (cursor.visible) {
    MoveTo(terminal_, std::clamp(cursor.row, 1, kRows) - 1,
           std::clamp(cursor.column, 1, kColumns) - 1, out);
    if (cursor_shown_ != 1 && traits_.hide_cursor) out += "\x1b[?25h";
    cursor_shown_ = 1;
  } else if (cursor_shown_ != 0 && traits_.hide_cursor) {
    out += "\x1b[?25l";
    cursor_shown_ = 0;
  }
}

}  // namespace gormelax
