/*
 * Runs a command's output through a libvterm terminal the size of the grid and copies each changed
 * cell back. The constructor sets the terminal up and paints the grid into it with copying held
 * off by loading_; after that Write feeds bytes in, libvterm calls Damage for what changed, and
 * CopyCell turns those cells into PC characters and attributes. The callbacks get the mirror's
 * address and the grid is held by reference, so neither may move or go away while the mirror is in
 * use.
 */
#include "host/command/screen_mirror.h"

#include <algorithm>
#include <string>

#include "console/cp437.h"
#include "console/palette.h"
#include "host/command/pc_colours.h"

namespace gormelax {
namespace {

// A default colour also carries an ordinary value, so it has to be sorted out before the index
// test. Indexes below 16 go through PcOfAnsiColour; others, such as 208, become RGB and take the
// nearest PC colour.
int PcColourOf(const VTermScreen* screen, VTermColor colour, int plain) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return plain;
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
    return PcOfAnsiColour(colour.indexed.idx);
  }
  vterm_screen_convert_color_to_rgb(screen, &colour);
  return NearestPcColour(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

std::uint8_t Cp437Of(std::uint32_t code_point) {
  // 0 is a cell never written; -1 the right half of a wide character.
  if (code_point == 0 || code_point == 0xFFFFFFFFu) return ' ';
  return UnicodeToCp437(static_cast<char32_t>(code_point)).value_or('?');
}

// Starts with 0 so that blinking does not carry over from the cell before: 0x9E selects colours 14
// on 1 with blinking, and a following 0x1E the same without it.
void AppendSgr(std::string& out, std::uint8_t attribute) {
  out += "\x1b[0;38;5;" + std::to_string(AnsiOfPcColour(Foreground(attribute))) + ";48;5;" +
         std::to_string(AnsiOfPcColour(Background(attribute))) + (Blinks(attribute) ? ";5m" : "m");
}

}  // namespace

ScreenMirror::ScreenMirror(Grid& grid, const CursorState& cursor) : grid_(grid) {
  vt_ = vterm_new(kRows, kColumns);
  // Leaves ok() false. Write and cursor use the terminal without a check, so the caller has to ask
  // first.
  if (vt_ == nullptr) return;
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &ScreenMirror::Reply, this);
  VTermState* state = vterm_obtain_state(vt_);
  // "Bold red" is light red, as on most terminals and on the PC.
  vterm_state_set_bold_highbright(state, 1);
  screen_ = vterm_obtain_screen(vt_);
  // Moved cells (scrolling) come as damage too, since no moverect is given.
  static const VTermScreenCallbacks callbacks = {.damage = &ScreenMirror::Damage,
                                                 .moverect = nullptr,
                                                 .movecursor = nullptr,
                                                 .settermprop = &ScreenMirror::SetTermProp,
                                                 .bell = nullptr,
                                                 .resize = nullptr,
                                                 .sb_pushline = nullptr,
                                                 .sb_popline = nullptr};
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_CELL);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  Load(cursor);
}

ScreenMirror::~ScreenMirror() {
  if (vt_ != nullptr) vterm_free(vt_);
}

// Paints the grid into the terminal, so the command finds the screen as the game left it.
void ScreenMirror::Load(const CursorState& cursor) {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    out += "\x1b[" + std::to_string(r + 1) + ";1H";
    int attribute = -1;
    for (const Cell& cell : grid_[r]) {
      if (cell.attribute != attribute) AppendSgr(out, cell.attribute);
      attribute = cell.attribute;
      AppendUtf8(out, Cp437ToUnicode(cell.character));
    }
  }
  // Back to default colours, so that text the command leaves uncoloured reads as kPlainAttribute
  // and not as the last cell's.
  out += "\x1b[0m\x1b[" + std::to_string(cursor.row) + ";" + std::to_string(cursor.column) + "H";
  vterm_input_write(vt_, out.data(), out.size());
  vterm_screen_flush_damage(screen_);
  // Cleared only after the paint is flushed. Copying earlier would write the round trip into the
  // grid, turning bytes 0 and 255 into spaces.
  loading_ = false;
}

void ScreenMirror::Write(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void ScreenMirror::CopyCell(int row, int column) {
  VTermScreenCell cell;
  if (!vterm_screen_get_cell(screen_, {row, column}, &cell)) return;
  int foreground = PcColourOf(screen_, cell.fg, Foreground(kPlainAttribute));
  int background = PcColourOf(screen_, cell.bg, Background(kPlainAttribute));
  // Swapped before packing, so plain 7 on 0 gives 0x70.
  if (cell.attrs.reverse) std::swap(foreground, background);
  // Bit 7 means blinking, which leaves the background three bits: bright blue 9 becomes 9 & 7 = 1.
  grid_[row][column] = {Cp437Of(cell.chars[0]),
                        static_cast<std::uint8_t>((cell.attrs.blink ? 0x80 : 0) |
                                                  ((background & 7) << 4) | foreground)};
}

int ScreenMirror::Damage(VTermRect rect, void* self) {
  auto* mirror = static_cast<ScreenMirror*>(self);
  if (mirror->loading_) return 1;
  // The end row and column lie one past the last changed cell.
  for (int r = rect.start_row; r < rect.end_row; ++r) {
    for (int c = rect.start_col; c < rect.end_col; ++c) mirror->CopyCell(r, c);
  }
  return 1;
}

int ScreenMirror::SetTermProp(VTermProp prop, VTermValue* value, void* self) {
  if (prop == VTERM_PROP_CURSORVISIBLE)
    static_cast<ScreenMirror*>(self)->cursor_visible_ = value->boolean;
  return 1;
}

void ScreenMirror::Reply(const char* bytes, std::size_t length, void* self) {
  auto* mirror = static_cast<ScreenMirror*>(self);
  if (mirror->reply_) mirror->reply_(std::string_view(bytes, length));
}

CursorState ScreenMirror::cursor() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  // libvterm can report column -1 for a moment after a C1 control at the last column.
  return {std::clamp(pos.row + 1, 1, kRows), std::clamp(pos.col + 1, 1, kColumns), cursor_visible_};
}

}  // namespace gormelax
