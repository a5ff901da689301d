/*
 * Turns the program's arguments into a CommandLine and picks the terminal or the window; acting on
 * the result is left to the caller. ParseCommandLine goes left to right and returns at the first
 * --help, --version or argument it refuses, leaving the rest unread. A refusal carries its
 * finished message, in which Shown has made control characters visible.
 */
#include "frontend/command_line.h"

#include <cstdio>

namespace gormelax {
namespace {

// The argument as typed, except that control characters are shown as \xNN, so that an
// argument cannot move the cursor or change the colours of the terminal it is shown on.
std::string Shown(const std::string& argument) {
  std::string shown = "'";
  for (const char c : argument) {
    // Where plain char is signed, the bytes of a UTF-8 letter are negative and would pass for
    // control characters below 0x20; as unsigned they are kept as typed.
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7f) {
      // Room for the backslash, the x, two hex digits and the closing zero; the code is at most
      // 0x7f, so two digits are enough.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", code);
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown + "'";
}

CommandLine Refused(const std::string& what, const std::string& argument) {
  // Starts from the defaults, so options read before the refused argument are not carried along.
  CommandLine line;
  line.action = CommandLine::Action::kRefuse;
  line.refusal = "gormelax: " + what + " " + Shown(argument) + "; see 'gormelax --help'";
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (const std::string& a : arguments) {
    if (a == "--help") {
      line.action = CommandLine::Action::kHelp;
      return line;
    } else if (a == "--version") {
      line.action = CommandLine::Action::kVersion;
      return line;
    } else if (a == "--window") {
      line.window = true;
    } else if (a == "--square-pixels") {
      // Sets window too, so ChooseHost picks the window even on a terminal.
      line.window = line.square_pixels = true;
    } else if (a == "--integer-scale") {
      line.window = line.integer_scale = true;
    } else if (a == "--mute") {
      line.mute = true;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" is too short for this branch and is refused below as an argument.
      return Refused("unknown option", a);
    } else {
      return Refused("unexpected argument", a);
    }
  }
  return line;
}

std::string UsageText() {
  return "Usage: gormelax [OPTION]...\n"
         "Shoot the slug before it crosses the field: a text-mode arcade game, played in\n"
         "the terminal it is started from, or in a window of its own.\n"
         "\n"
         "  --window         play in a window instead of the terminal\n"
         "  --square-pixels  play in the window with square pixels, not stretched to 4:3\n"
         "  --integer-scale  scale the window's picture by whole factors only\n"
         "  --mute           no sound at all: no beeps, no title music\n"
         "  --help           show this help and exit\n"
         "  --version        show the version and exit\n"
         "\n"
         "Started without a terminal but with a display, the game opens its window.\n"
         "The keys of every screen are in gormelax(6).\n";
}

std::string VersionText() {
  return "gormelax " GORMELAX_VERSION "\n";
}

HostKind ChooseHost(const CommandLine& line, bool has_terminal, bool has_display) {
  if (line.window || (!has_terminal && has_display)) return HostKind::kWindow;
  return HostKind::kTerminal;
}

}  // namespace gormelax
