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
#include "host/headless/headless_host.h"
#include "host/recording/playback.h"
#include "host/recording/recording_host.h"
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

int RunGame(gormelax::Game& game) {
  try {
    return gormelax::RunProgram(game);
  } catch (const gormelax::ProgramEnd& end) {
    return end.exit_code();  // the window closed while an error report waited
  }
}

// The game on a host; with `end`, its state when it ended, however it ended.
int RunGameOn(gormelax::Host& host, gormelax::GameState* end = nullptr) {
  gormelax::Console console(host);
  gormelax::Game game(console);
  try {
    const int status = RunGame(game);
    if (end) *end = game.state;
    return status;
  } catch (...) {
    if (end) *end = game.state;
    throw;
  }
}

// The window goes when the program ends: after a playback it stays, showing the last
// picture, until a key or its closing.
void HoldLastPicture(gormelax::Host& window) {
  try {
    for (gormelax::KeyBuffer keys; keys.empty() && !window.TakeBreak(); window.PollKeys(keys)) {
      window.SleepUntilKeyOrUs(window.NowUs() + 1000000);
    }
  } catch (const gormelax::ProgramEnd&) {
  }
}

// The game on a host as it is, written down as it is played (--record), or a recording
// played back (--replay). Returns the exit status.
int PlayOn(gormelax::Host& host, const gormelax::CommandLine& line, bool hold_last_picture) {
  namespace recording = gormelax::recording;
  if (!line.replay_path.empty()) {
    const recording::PlaybackResult result = recording::PlayRecording(
        line.replay_path, host, {.paced = true, .speed = line.replay_speed},
        [](gormelax::Host& on) { return RunGameOn(on); });
    if (result.end == recording::PlaybackResult::End::kFault) {
      throw std::runtime_error(result.message);  // shown once the host has let go
    }
    const bool played = result.end == recording::PlaybackResult::End::kPlayedToItsEnd;
    if (played && hold_last_picture) HoldLastPicture(host);
    return played ? 0 : 1;
  }
  if (!line.record_path.empty()) {
    recording::RecordingHost recorder(host, line.record_path, GORMELAX_VERSION);
    const int status = RunGameOn(recorder);
    recorder.Finish(status);
    if (!recorder.error().empty()) throw std::runtime_error(recorder.error());
    return status;
  }
  return RunGameOn(host);
}

// --replay FILE --check: the recording played on the headless host as fast as it goes, and
// where it ends printed. The game's own numbers come from its state.
int CheckRecording(const gormelax::CommandLine& line) {
  namespace recording = gormelax::recording;
  gormelax::HeadlessHost headless;
  gormelax::GameState end;
  const auto result =
      recording::PlayRecording(line.replay_path, headless, {.paced = false},
                               [&end](gormelax::Host& host) { return RunGameOn(host, &end); });
  if (result.end != recording::PlaybackResult::End::kPlayedToItsEnd) {
    std::fprintf(stderr, "gormelax: %s\n", result.message.c_str());
    return 1;
  }
  if (result.recorded_by != GORMELAX_VERSION) {
    std::fprintf(stderr, "gormelax: note: recorded by gormelax %s, played by %s\n",
                 result.recorded_by.c_str(), GORMELAX_VERSION);
  }
  if (result.cut_short) {
    std::fprintf(stderr, "gormelax: note: the recording stops before the game's end\n");
  }
  const std::string summary = recording::CheckSummary(end.Points, end.Level, end.Lives,
                                                      result.virtual_us, headless.grid()) +
                              "events " + std::to_string(result.events) + "\n";
  return Print(summary);
}

int PlayInTerminal(const gormelax::CommandLine& line) {
  gormelax::TerminalHost::Options options;
  options.mute = line.mute;
  gormelax::TerminalHost host(options);
  return PlayOn(host, line, false);
}

// The window's constructor throws, saying why, when no window can be opened.
int PlayInWindow(const gormelax::CommandLine& line) {
  gormelax::WindowHost host({.square_pixels = line.square_pixels,
                             .integer_scale = line.integer_scale,
                             .mute = line.mute});
  return PlayOn(host, line, true);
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
      std::fputs(line.refusal.c_str(), stderr);
      return 2;
    case Action::kPlay:
      break;
  }
  if (line.check) return CheckRecording(line);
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
