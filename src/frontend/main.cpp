// GORMELAX: takes the terminal (or opens a window), plays, gives it back.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "console/console.h"
#include "console/errors.h"
#include "frontend/program.h"
#include "host/terminal/terminal_host.h"
#include "host/window/window_host.h"

namespace {

bool HasOption(int argc, char** argv, const char* option) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], option) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::unique_ptr<gormelax::Host> host;
    if (HasOption(argc, argv, "--window")) {
      host = std::make_unique<gormelax::WindowHost>(
          gormelax::WindowHost::Options{.square_pixels = HasOption(argc, argv, "--square-pixels"),
                                        .mute = HasOption(argc, argv, "--mute")});
    } else {
      host = std::make_unique<gormelax::TerminalHost>();
    }
    gormelax::Console console(*host);
    gormelax::Game game(console);
    return gormelax::RunProgram(game);
  } catch (const gormelax::ProgramEnd& end) {
    return end.exit_code();  // the window closed while an error report waited
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gormelax: %s\n", e.what());
    return 1;
  }
}
