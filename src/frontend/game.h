// The game: every operation of the front end, the round and the configuration screens works
// on the one GameState and draws through the one Console.
#pragma once

#include <span>

#include "console/console.h"
#include "frontend/draw_steps.h"
#include "state/game_state.h"

namespace gormelax {

// The screens, each entered at its start. A screen function returns the one that comes next,
// so the stack never grows however long the game runs.
enum class Screen {
  kStartUp,
  kTitle,
  kGameMenu,
  kInstructions,
  kRound,
  kSystemConfiguration,
  kEnemyStatistics,
  kPersonalStatistics,
  kColorDefinition,
};

// Thrown by the quit box's "2"; the dispatcher catches it and enters the game menu, so
// nothing of the abandoned round runs afterwards.
struct BackToGameMenu {};

class Game {
 public:
  explicit Game(Console& console) : console(console) {}

  // The dispatcher: runs screens from `first` until the program ends (ProgramEnd, a console
  // error or the break key, all thrown out of here).
  [[noreturn]] void Run(Screen first = Screen::kStartUp);
  Screen RunScreen(Screen screen);

  // Front end.
  Screen StartUp();
  Screen TitleScreen();
  Screen GameMenu();
  Screen InstructionsScreen();
  void QuitBox();  // called only by PollControls; returns only on "3"
  void PauseBox();

  // The round.
  [[noreturn]] void PlayRound();
  void DrawPlayfield();
  void PollControls();
  void FireShot();
  void BlockedShot();
  void StepSlug();
  void SpawnSlug();
  void TryDropping();
  void PollShieldKey();
  void RedrawBlockade();
  void ShieldFlash();
  void UpdateStatus();
  void GameOver();

  // Configuration.
  Screen SystemConfigurationMenu();
  Screen EnemyStatisticsScreen();
  Screen PersonalStatisticsScreen();
  Screen ColorDefinitionScreen();

  // Draws a list of steps in order.
  void Draw(std::span<const DrawStep> steps);

  Console& console;
  GameState state;
};

}  // namespace gormelax
