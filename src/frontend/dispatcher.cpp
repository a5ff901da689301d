/*
 * Runs the screens in a loop and draws those kept as lists of steps. A screen function returns to
 * the loop before the next one is entered, and a BackToGameMenu thrown from below unwinds to the
 * same loop. Any other exception leaves Run.
 */
#include "console/cp437.h"
#include "frontend/game.h"

namespace gormelax {

void Game::Run(Screen first) {
  Screen next = first;
  for (;;) {
    try {
      next = RunScreen(next);
    } catch (const BackToGameMenu&) {
      next = Screen::kGameMenu;
    }
  }
}

Screen Game::RunScreen(Screen screen) {
  switch (screen) {
    case Screen::kStartUp:
      return StartUp();
    case Screen::kTitle:
      return TitleScreen();
    case Screen::kGameMenu:
      return GameMenu();
    case Screen::kInstructions:
      return InstructionsScreen();
    case Screen::kRound:
      // PlayRound is [[noreturn]], so control cannot fall into the next case; a round is left by
      // an exception.
      PlayRound();
    case Screen::kSystemConfiguration:
      return SystemConfigurationMenu();
    case Screen::kEnemyStatistics:
      return EnemyStatisticsScreen();
    case Screen::kPersonalStatistics:
      return PersonalStatisticsScreen();
    case Screen::kColorDefinition:
      return ColorDefinitionScreen();
  }
  return Screen::kGameMenu;
}

void Game::Draw(std::span<const DrawStep> steps) {
  const ColourTable& colours = state.Colours;
  for (const DrawStep& step : steps) {
    if (step.foreground && step.background) {
      console.SetColour(colours.*step.foreground, colours.*step.background);
    } else if (step.foreground) {
      console.SetColour(colours.*step.foreground);
    } else if (step.background) {
      console.SetColour(std::nullopt, colours.*step.background);
    }
    const std::string text = step.drawing ? state.*step.drawing : Cp437(step.text ? step.text : "");
    // With last_row left at 0 the step prints once; row 8 with last_row 14 prints seven rows.
    for (int row = step.row; row <= std::max(step.row, step.last_row); ++row) {
      console.Locate(row, step.column, 0);
      console.PrintLine(text);
    }
  }
}

}  // namespace gormelax
