#include "frontend/program.h"

#include "console/errors.h"

namespace gormelax {

int RunProgram(Game& game, Screen first) {
  try {
    game.Run(first);
  } catch (const ProgramEnd& end) {
    return end.exit_code();
  } catch (const ConsoleError& error) {
    game.console.ReportError(error, error.place());
    return 1;
  } catch (const BreakPressed&) {
    game.console.ReportBreak();
    return 1;
  }
}

}  // namespace gormelax
