#include "host/terminal/terminal_traits.h"

#include <string_view>

namespace gormelax {
namespace {

constexpr unsigned kRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendRgb(std::string& out, const char* prefix, int colour) {
  const unsigned rgb = kRgb[colour];
  out += prefix;
  out += std::to_string(rgb >> 16) + ";" + std::to_string((rgb >> 8) & 0xFF) + ";" +
         std::to_string(rgb & 0xFF);
}

}  // namespace

unsigned PcColourRgb(int colour) {
  return kRgb[colour & 15];
}
int AnsiIndex(int colour) {
  return kAnsi[colour & 7];
}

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
    out += std::to_string((colour >= 8 ? 90 : 30) + kAnsi[colour & 7]);
  }
}

void AppendBackground(std::string& out, ColourMode mode, int colour) {
  if (mode == ColourMode::kTrueColour) {
    AppendRgb(out, "48;2;", colour);
  } else {
    out += std::to_string(40 + kAnsi[colour & 7]);
  }
}

}  // namespace gormelax
