// The Color Definition screen: the seventeen colour slots by name. A code the slot could not
// be drawn with is not stored, so no later screen stops the game over it; a slot that nothing
// draws takes any code.
#include <cmath>

#include "config/setting_line.h"
#include "frontend/game.h"

namespace gormelax {
namespace {

// Background codes run to 15, foreground codes (16-31 blinking) to 31. C2, C3 and C7 are
// listed and set like the others, but no screen draws with them.
enum DrawnAs { kNothing, kBackground, kForeground };
constexpr float kHighestBackground = 15, kHighestForeground = 31;

struct ColourSlot {
  const char* name;
  const char* label;
  float ColourTable::*slot;
  DrawnAs drawn_as;
};

constexpr ColourSlot kSlots[] = {
    {"C0", " C0  = ", &ColourTable::C0, kBackground},
    {"C1", " C1  = ", &ColourTable::C1, kBackground},
    {"C2", " C2  = ", &ColourTable::C2, kNothing},
    {"C3", " C3  = ", &ColourTable::C3, kNothing},
    {"C4", " C4  = ", &ColourTable::C4, kBackground},
    {"C5", " C5  = ", &ColourTable::C5, kBackground},
    {"C6", " C6  = ", &ColourTable::C6, kBackground},
    {"C7", " C7  = ", &ColourTable::C7, kNothing},
    {"C8", " C8  = ", &ColourTable::C8, kForeground},
    {"C9", " C9  = ", &ColourTable::C9, kForeground},
    {"C10", " C10 = ", &ColourTable::C10, kForeground},
    {"C11", " C11 = ", &ColourTable::C11, kForeground},
    {"C12", " C12 = ", &ColourTable::C12, kForeground},
    {"C13", " C13 = ", &ColourTable::C13, kForeground},
    {"C14", " C14 = ", &ColourTable::C14, kForeground},
    {"C15", " C15 = ", &ColourTable::C15, kForeground},
    {"C30", " C30 = ", &ColourTable::C30, kForeground},
};
constexpr int kFirstListRow = 4;

constexpr DrawStep kHeadings[] = {
    {&ColourTable::C11, &ColourTable::C0, 1, 29, " System Configuration "},
    {&ColourTable::C11, &ColourTable::C0, 2, 29, "   Color Definition   "},
};

// In the list's colours.
constexpr DrawStep kFooter[] = {
    {nullptr, nullptr, 21, 15, " X   = Main Menu"},
    {nullptr, nullptr, 8, 40, kAnswerBlanks, nullptr, 9},
};

// "C10" or "c10", exactly: no blanks, no leading zeros.
bool NamesSlot(const std::string& answer, const ColourSlot& slot) {
  return !answer.empty() && (answer[0] == 'C' || answer[0] == 'c') &&
         answer.substr(1) == slot.name + 1;
}

// As the console will round it: to the nearest whole number, a half to the even one.
bool CanBeDrawn(float code, const ColourSlot& slot) {
  if (slot.drawn_as == kNothing) return true;
  const float whole = std::nearbyint(code);
  return whole >= 0 &&
         whole <= (slot.drawn_as == kBackground ? kHighestBackground : kHighestForeground);
}

}  // namespace

// The screen is not cleared between answers: the list is printed over the old one.
Screen Game::ColorDefinitionScreen() {
  ColourTable& colours = state.Colours;
  console.SetColour(colours.C11, colours.C0);
  console.ClearScreen();
  Draw(kHeadings);
  for (;;) {
    console.SetColour(colours.C15, colours.C0);
    int row = kFirstListRow;
    for (const ColourSlot& s : kSlots)
      PrintSetting(console, row++, 15, s.label, colours.*s.slot, "  ");
    Draw(kFooter);
    console.Locate(8, 40, 0);
    const std::string name = console.InputLine(" Variable to change: ");
    // Asked whatever the name, "X" included.
    console.Locate(9, 40, 0);
    const float code = console.InputNumber(" New Color Code: ");
    if (name == "X" || name == "x") return Screen::kSystemConfiguration;
    for (const ColourSlot& s : kSlots) {
      if (NamesSlot(name, s) && CanBeDrawn(code, s)) colours.*s.slot = code;
    }
  }
}

}  // namespace gormelax
