// GORMELAX: reads its command line, takes the terminal (or opens its window), plays, and
// gives the terminal back.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "console/console.h"
#include "console/errors.h"
#include "frontend/command_line.h"
#include "frontend/program.h"
#include "host/terminal/terminal_host.h"
#include "host/window/window_host.h"

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Help and version go to standard output, which may be a closed pipe or a full disk.
int Print(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "gormelax: cannot write: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

int PlayInTerminal(const gormelax::CommandLine& line) {
  gormelax::TerminalHost::Options options;
  options.mute = line.mute;
  gormelax::TerminalHost host(options);
  gormelax::Console console(host);
  gormelax::Game game(console);
  return gormelax::RunProgram(game);
}

// The window's constructor throws, saying why, when no window can be opened.
int PlayInWindow(const gormelax::CommandLine& line) {
  gormelax::WindowHost host({.square_pixels = line.square_pixels,
                             .integer_scale = line.integer_scale,
                             .mute = line.mute});
  gormelax::Console console(host);
  gormelax::Game game(console);
  try {
    return gormelax::RunProgram(game);
  } catch (const gormelax::ProgramEnd& end) {
    return end.exit_code();  // the window closed while an error report waited
  }
}

}  // namespace

int main(int argc, char** argv) {
  using Action = gormelax::CommandLine::Action;
  const gormelax::CommandLine line = gormelax::ParseCommandLine({argv + 1, argv + argc});
  switch (line.action) {
    case Action::kHelp:
      return Print(gormelax::UsageText());
    case Action::kVersion:
      return Print(gormelax::VersionText());
    case Action::kRefuse:
      std::fprintf(stderr, "%s\n", line.refusal.c_str());
      return 2;
    case Action::kPlay:
      break;
  }
  // Every sound of the game and of its music player goes through SDL: its silent driver
  // keeps the title's player quiet, and the speaker is never opened.
  if (line.mute) ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const bool has_terminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
  const bool has_display = Set("DISPLAY") || Set("WAYLAND_DISPLAY");
  try {
    if (gormelax::ChooseHost(line, has_terminal, has_display) == gormelax::HostKind::kWindow) {
      return PlayInWindow(line);
    }
    return PlayInTerminal(line);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gormelax: %s\n", e.what());
    return 1;
  }
}
