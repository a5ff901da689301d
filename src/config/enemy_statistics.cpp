// The Enemy Statistics screen: the droppings' chance and speed and the levels at which the
// droppings and the blockade begin. Nothing is held to a range.
#include "config/setting_line.h"
#include "frontend/game.h"

namespace gormelax {
namespace {

struct EnemySetting {
  const char* choice;
  int row;
  const char* label;
  float GameState::*field;
  const char* line_end;
};

constexpr EnemySetting kEnemySettings[] = {
    {"1", 4, " 1) % Slug Droppings = ", &GameState::SlugDroppingPercent, "  "},
    {"2", 5, " 2) Dropping's Speed = ", &GameState::DroppingSpeed, "  "},
    {"3", 6, " 3) Level Droppings Initiated = ", &GameState::LevelDroppingsInitiated, "   "},
    {"4", 7, " 4) Level Blockade Initiated = ", &GameState::LevelBlockadeInitiated, "  "},
};

constexpr DrawStep kHeadings[] = {
    {&ColourTable::C11, &ColourTable::C0, 1, 29, " System Configuration "},
    {&ColourTable::C11, &ColourTable::C0, 2, 29, "   Enemy Statistics   "},
};

// In the items' colours.
constexpr DrawStep kFooter[] = {
    {nullptr, nullptr, 8, 30, " X) Return To Main Menu "},
    {nullptr, nullptr, 18, 20, kAnswerBlanks, nullptr, 19},
};

}  // namespace

// Clears and redraws itself after every answer.
Screen Game::EnemyStatisticsScreen() {
  for (;;) {
    console.SetColour(state.Colours.C11, state.Colours.C0);
    console.ClearScreen();
    Draw(kHeadings);
    console.SetColour(state.Colours.C15, state.Colours.C0);
    for (const EnemySetting& s : kEnemySettings) {
      PrintSetting(console, s.row, 30, s.label, state.*s.field, s.line_end);
    }
    Draw(kFooter);
    console.Locate(18, 20, 0);
    const std::string choice = console.InputLine(" Variable To Alter: ");
    // Asked whatever the choice, "X" included.
    console.Locate(19, 20, 0);
    const float value = console.InputNumber(" To: ");
    if (choice == "X" || choice == "x") return Screen::kSystemConfiguration;
    for (const EnemySetting& s : kEnemySettings) {
      if (choice == s.choice) state.*s.field = value;
    }
  }
}

}  // namespace gormelax
