#include "frontend/program.h"

#include "console/errors.h"
#include "frontend/game.h"

namespace gormelax {

int RunProgram(Console& console) {
  Game game(console);
  try {
    game.Run();
  } catch (const ProgramEnd& end) {
    return end.exit_code();
  } catch (const ConsoleError& error) {
    console.ReportError(error, error.place());
    return 1;
  } catch (const BreakPressed&) {
    console.ReportBreak();
    return 1;
  }
}

}  // namespace gormelax
