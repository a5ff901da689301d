/*
 * Turns PC colour numbers into SGR parameters for the colour mode in use, appended without the
 * leading escape, the final m or a trailing separator, all of which are left to the caller.
 */
#include "host/terminal/terminal_traits.h"

#include "console/palette.h"

namespace gormelax {
namespace {

void AppendRgb(std::string& out, const char* prefix, int colour) {
  const std::uint32_t rgb = kPcRgb[colour & 15];
  out += prefix;
  // A palette value of 0xAA5500 would come out as 170;85;0.
  out += std::to_string(rgb >> 16) + ";" + std::to_string((rgb >> 8) & 0xFF) + ";" +
         std::to_string(rgb & 0xFF);
}

bool Bright(int colour) {
  return colour >= 8;
}

}  // namespace

void AppendForeground(std::string& out, ColourMode mode, int colour, int before) {
  switch (mode) {
    case ColourMode::kNone:
      break;
    case ColourMode::kTrueColour:
      AppendRgb(out, "38;2;", colour);
      break;
    case ColourMode::kAnsi16:
      out += std::to_string((Bright(colour) ? 90 : 30) + AnsiOfPcColour(colour & 7));
      break;
    case ColourMode::kAnsi8:
      // Bold changes only when brightness does: 7 to 12 adds "1;", 12 to 7 adds "22;", 9 to 12
      // adds nothing, and kDefaultColour, being -1, counts as dark.
      if (Bright(colour) != Bright(before)) out += Bright(colour) ? "1;" : "22;";
      out += std::to_string(30 + AnsiOfPcColour(colour & 7));
      break;
  }
}

// The PC's backgrounds are the eight dark colours, which every colour terminal has.
void AppendBackground(std::string& out, ColourMode mode, int colour) {
  if (mode == ColourMode::kTrueColour) {
    AppendRgb(out, "48;2;", colour);
  } else if (mode != ColourMode::kNone) {
    out += std::to_string(40 + AnsiOfPcColour(colour & 7));
  }
}

}  // namespace gormelax
