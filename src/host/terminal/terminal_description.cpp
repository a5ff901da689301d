// Every sequence the renderer sends has its ANSI form; a capability counts only where the
// description gives exactly that form, so a terminal gets nothing it did not ask for.
#include "host/terminal/terminal_description.h"

// Without its macros, term.h names nothing but its functions.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

#include <string_view>

namespace gormelax {
namespace {

const char* Capability(const char* name) {
  char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// Padding ($<5>) is for terminals on slow lines; the game's terminal has none.
std::string WithoutPadding(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      const std::size_t end = text.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The capability, given the parameters, comes out as `want`.
template <typename... Args>
bool Gives(const char* name, std::string_view want, Args... args) {
  const char* value = Capability(name);
  if (value == nullptr) return false;
  const char* out = sizeof...(args) == 0 ? value : tiparm(value, args...);
  return out != nullptr && WithoutPadding(out) == want;
}

bool Contains(const char* name, std::string_view part) {
  const char* value = Capability(name);
  return value != nullptr && std::string_view(value).find(part) != std::string_view::npos;
}

ColourMode Colours(const char* colorterm) {
  const int colours = tigetnum("colors");
  const bool eight = colours >= 8 && Gives("setaf", "\x1b[31m", 1) && Gives("setab", "\x1b[41m", 1);
  if (!eight) return ColourMode::kNone;
  const std::string_view ct = colorterm ? colorterm : "";
  if (ct == "truecolor" || ct == "24bit") return ColourMode::kTrueColour;
  if (colours >= 16 && Gives("setaf", "\x1b[91m", 9)) return ColourMode::kAnsi16;
  // The bright half goes as bold, which the Linux console shows bright.
  return ColourMode::kAnsi8;
}

CursorMoves Moves() {
  CursorMoves can;
  can.column_absolute = Gives("hpa", "\x1b[12G", 11);
  can.row_absolute = Gives("vpa", "\x1b[12d", 11);
  can.right = Gives("cuf", "\x1b[3C", 3);
  can.left = Gives("cub", "\x1b[3D", 3);
  can.up = Gives("cuu", "\x1b[3A", 3);
  can.down = Gives("cud", "\x1b[3B", 3);
  can.backspace = Gives("cub1", "\b");
  can.line_feed = Gives("cud1", "\n");
  can.line_start = Gives("cr", "\r");
  can.reverse_index = Gives("ri", "\x1bM");
  return can;
}

// tmux names itself tmux or screen; GNU screen, also screen, erases in the default colours.
bool InTmux(std::string_view term, const char* tmux) {
  return tmux != nullptr && *tmux != '\0' &&
         (term.substr(0, 4) == "tmux" || term.substr(0, 6) == "screen");
}

TerminalTraits Traits(const char* term, const char* colorterm, const char* tmux) {
  TerminalTraits traits;
  traits.colours = Colours(colorterm);
  // Where nothing has a colour, erasing cannot get one wrong.
  traits.background_erase =
      tigetflag("bce") > 0 || InTmux(term, tmux) || traits.colours == ColourMode::kNone;
  traits.erase_characters = Gives("ech", "\x1b[3X", 3);
  traits.erase_line = Gives("el", "\x1b[K");
  traits.erase_below = Gives("ed", "\x1b[J");
  traits.erase_all = Contains("clear", "\x1b[2J");
  traits.repeat = Gives("rep", "x\x1b[2b", 'x', 3);
  traits.hide_cursor = Contains("civis", "\x1b[?25l") && Contains("cnorm", "\x1b[?25h");
  traits.moves = Moves();
  return traits;
}

const char* const kWhatToDo = "; set TERM to the terminal's type, such as xterm-256color";

}  // namespace

TerminalTraits DescribeTerminal(const char* term, const char* colorterm, const char* tmux, int fd) {
  if (term == nullptr || *term == '\0') {
    throw TerminalUnsupported(std::string("TERM is not set") + kWhatToDo);
  }
  int found = 0;
  // With somewhere to put its error, setupterm prints nothing.
  if (setupterm(term, fd, &found) != OK || found != 1) {
    throw TerminalUnsupported("TERM=" + std::string(term) + " has no terminfo description" +
                              kWhatToDo);
  }
  // Home and the screen's clearing are drawn from CUP and ED.
  const bool usable = Gives("cup", "\x1b[12;34H", 11, 33) && Gives("ed", "\x1b[J");
  const TerminalTraits traits = usable ? Traits(term, colorterm, tmux) : TerminalTraits{};
  del_curterm(cur_term);
  if (!usable) {
    throw TerminalUnsupported("TERM=" + std::string(term) + " cannot move its cursor" + kWhatToDo);
  }
  return traits;
}

}  // namespace gormelax
