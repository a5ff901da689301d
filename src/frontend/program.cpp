#include "frontend/program.h"

#include "console/errors.h"

namespace gormelax {
namespace {

// A report the program ends by however it is left: the window closed while it waits for its
// key is still an end after an error or a break.
template <typename Report>
void EndingAnyway(Report report) {
  try {
    report();
  } catch (const ProgramEnd&) {
  }
}

}  // namespace

int RunProgram(Game& game, Screen first) {
  try {
    game.Run(first);
  } catch (const ProgramEnd& end) {
    return end.exit_code();
  } catch (const ConsoleError& error) {
    EndingAnyway([&] { game.console.ReportError(error, error.place()); });
    return 1;
  } catch (const BreakPressed&) {
    EndingAnyway([&] { game.console.ReportBreak(); });
    return 1;
  }
}

}  // namespace gormelax
