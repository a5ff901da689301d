// A terminal emulator nobody here wrote (libvterm), for the tests and benchmarks: feed it
// what the renderer sends and read back what a player would see. Header only, so that only
// the programs that include it link libvterm.
#pragma once

#include <vterm.h>

#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/palette.h"
#include "console/screen.h"
#include "host/terminal/terminal_traits.h"

namespace gormelax {

class EmulatedTerminal {
 public:
  // A colour as the PC counts it, 0-15; or the terminal's default; or none of the sixteen.
  static constexpr int kDefault = -1, kForeign = -2;
  struct Seen {
    char32_t glyph;  // U+0020 for an empty cell
    int fg;
    int bg;
  };

  // A terminal of eight colours shows bold ones bright, as the Linux console does; one
  // without colours shows every cell in its own.
  EmulatedTerminal(int rows, int columns, ColourMode colours = ColourMode::kAnsi16)
      : rows_(rows), columns_(columns), colours_(colours), vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    if (colours == ColourMode::kAnsi8) vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &EmulatedTerminal::SetTermProp;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~EmulatedTerminal() { vterm_free(vt_); }
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

  void Feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // Row and column counted from 1.
  Seen At(int row, int column) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return {cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]), Colour(cell.fg),
            Colour(cell.bg)};
  }
  // The first cell that does not show the grid (standing at top, left) as a player would see
  // it, described; "" when every cell does. Around the grid the terminal must be blank in its
  // default colours. A blank's foreground does not show, so it is not compared.
  std::string FirstDifference(const Grid& grid, int top, int left,
                              bool blink_visible = true) const {
    for (int row = 1; row <= rows_; ++row) {
      for (int column = 1; column <= columns_; ++column) {
        const int r = row - top, c = column - left;
        Seen want{U' ', kDefault, kDefault};
        if (r >= 0 && r < kRows && c >= 0 && c < kColumns) {
          const Cell& cell = grid[r][c];
          const bool hidden = Blinks(cell.attribute) && !blink_visible;
          want = {hidden ? U' ' : Cp437ToUnicode(cell.character), Foreground(cell.attribute),
                  Background(cell.attribute)};
          if (colours_ == ColourMode::kNone) want.fg = want.bg = kDefault;
        }
        const Seen seen = At(row, column);
        if (seen.glyph != want.glyph || seen.bg != want.bg ||
            (want.glyph != U' ' && seen.fg != want.fg)) {
          return "row " + std::to_string(row) + " column " + std::to_string(column) + ": U+" +
                 std::to_string(seen.glyph) + " in " + std::to_string(seen.fg) + " on " +
                 std::to_string(seen.bg) + ", want U+" + std::to_string(want.glyph) + " in " +
                 std::to_string(want.fg) + " on " + std::to_string(want.bg);
        }
      }
    }
    return "";
  }
  int CursorRow() const { return Cursor().row + 1; }
  int CursorColumn() const { return Cursor().col + 1; }
  bool CursorVisible() const { return cursor_visible_; }

 private:
  VTermPos Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  static int Colour(VTermColor colour) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return kDefault;
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
      const int idx = colour.indexed.idx;
      return idx < 16 ? PcOfAnsiColour(idx) : kForeign;
    }
    const std::uint32_t rgb = (std::uint32_t{colour.rgb.red} << 16) |
                              (std::uint32_t{colour.rgb.green} << 8) | colour.rgb.blue;
    for (int pc = 0; pc < 16; ++pc) {
      if (kPcRgb[pc] == rgb) return pc;
    }
    return kForeign;
  }
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) {
      static_cast<EmulatedTerminal*>(user)->cursor_visible_ = value->boolean != 0;
    }
    return 1;
  }

  int rows_;
  int columns_;
  ColourMode colours_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
};

}  // namespace gormelax
