#include "host/terminal/terminal_traits.h"

#include <string_view>

#include "console/palette.h"

namespace gormelax {
namespace {

void AppendRgb(std::string& out, const char* prefix, int colour) {
  const std::uint32_t rgb = kPcRgb[colour & 15];
  out += prefix;
  out += std::to_string(rgb >> 16) + ";" + std::to_string((rgb >> 8) & 0xFF) + ";" +
         std::to_string(rgb & 0xFF);
}

}  // namespace

TerminalTraits TraitsFromEnvironment(const char* colorterm, const char* term, const char* tmux) {
  TerminalTraits traits;
  const std::string_view ct = colorterm ? colorterm : "";
  if (ct == "truecolor" || ct == "24bit") traits.colours = ColourMode::kTrueColour;
  const std::string_view t = term ? term : "";
  // tmux also calls itself screen, but erases in the background colour.
  if (t.substr(0, 6) == "screen" && (tmux == nullptr || *tmux == '\0')) {
    traits.background_erase = false;
  }
  return traits;
}

void AppendForeground(std::string& out, ColourMode mode, int colour) {
  if (mode == ColourMode::kTrueColour) {
    AppendRgb(out, "38;2;", colour);
  } else {
    out += std::to_string((colour >= 8 ? 90 : 30) + AnsiOfPcColour(colour & 7));
  }
}

void AppendBackground(std::string& out, ColourMode mode, int colour) {
  if (mode == ColourMode::kTrueColour) {
    AppendRgb(out, "48;2;", colour);
  } else {
    out += std::to_string(40 + AnsiOfPcColour(colour & 7));
  }
}

}  // namespace gormelax
