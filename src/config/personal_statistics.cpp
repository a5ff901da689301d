// The Personal Statistics screen: the firing delay, the lives and the cannon's shape. It is
// never cleared while it runs, so a shorter value leaves the tail of a longer one standing.
#include "config/setting_line.h"
#include "frontend/game.h"

namespace gormelax {
namespace {

constexpr DrawStep kHeadings[] = {
    {&ColourTable::C11, &ColourTable::C0, 1, 29, " System Configuration "},
    {&ColourTable::C11, &ColourTable::C0, 2, 29, "    Personal Stats    "},
};

// In the items' colours.
constexpr DrawStep kFooter[] = {
    {nullptr, nullptr, 7, 30, " X) RETURN TO MAIN MENU "},
    {nullptr, nullptr, 18, 20, kAnswerBlanks, nullptr, 21},
};

}  // namespace

Screen Game::PersonalStatisticsScreen() {
  console.SetColour(state.Colours.C11, state.Colours.C0);
  console.ClearScreen();
  Draw(kHeadings);
  for (;;) {
    console.SetColour(state.Colours.C15, state.Colours.C0);
    PrintSetting(console, 4, 30, " 1) Firing Delay = ", state.FiringDelay, "  ");
    PrintSetting(console, 5, 30, " 2) Lives = ", state.Lives, "  ");
    console.Locate(6, 30, 0);
    console.PrintText(" 3) Cannon (7 characters) = ");
    console.PrintText(state.CannonShape);
    console.PrintLine("  ");
    Draw(kFooter);
    console.Locate(18, 20, 0);
    const std::string choice = console.InputLine("   Choice: ");
    if (choice != "3") {
      console.Locate(19, 20, 0);
      const float value = console.InputNumber("   New Value: ");
      if (choice == "1") {
        state.FiringDelay = value;
        continue;
      }
      if (choice == "2") {
        state.Lives = value;
        continue;
      }
      if (choice == "X" || choice == "x") return Screen::kSystemConfiguration;
      // Any other choice drops the value and asks for a cannon.
    }
    // The length is advice only: the round draws whatever it gets.
    console.Locate(19, 20, 0);
    console.PrintLine(" String should be 7 characters.");
    console.Locate(20, 20, 0);
    state.CannonShape = " " + console.InputLine("") + " ";
  }
}

}  // namespace gormelax
