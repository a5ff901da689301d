// GORMELAX: takes the terminal, plays, gives the terminal back.
#include <cstdio>
#include <exception>

#include "console/console.h"
#include "frontend/program.h"
#include "host/terminal/terminal_host.h"

int main() {
  try {
    gormelax::TerminalHost host;
    gormelax::Console console(host);
    gormelax::Game game(console);
    return gormelax::RunProgram(game);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gormelax: %s\n", e.what());
    return 1;
  }
}
