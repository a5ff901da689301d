// MP [-q] FILE: the game's music player. Plays a tracker module round and round until a key is
// pressed on its terminal or its input ends, then exits 0. -q prints nothing but errors. A file
// it cannot play is a one-line error and exit status 1; with -q only after the key, so a
// screen that says "Press Any Key" still waits for it.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/audio/audio_device.h"
#include "host/audio/quiet_stderr.h"
#include "mp/key_wait.h"
#include "mp/module_player.h"

namespace {

// Plenty of buffer: music needs no haste, only no gaps.
constexpr gormelax::AudioFormat kMusicFormat{44100, 2, 2048, false};

int Play(const std::string& file, bool quiet, int error_fd) {
  gormelax::mp::ModulePlayer player;
  const std::string why = player.Load(file);
  if (!why.empty()) {
    ::dprintf(error_fd, "MP: cannot play %s: %s\n", file.c_str(), why.c_str());
    if (quiet) gormelax::mp::WaitForKeyOrEnd(STDIN_FILENO);
    return 1;
  }
  int signal = 0;
  {
    gormelax::AudioDevice device(
        kMusicFormat, [&](std::int16_t* samples, int frames) { player.Render(samples, frames); });
    if (device.active() && player.Start(device.rate_hz())) device.Start();
    if (!quiet) {
      std::printf("Playing %s (%s)%s. Press any key to stop.\n", file.c_str(),
                  player.title().c_str(), device.active() ? "" : " with no sound device");
      std::fflush(stdout);
    }
    signal = gormelax::mp::WaitForKeyOrEnd(STDIN_FILENO);
  }
  if (signal != 0) {
    // Terminal and sound are given back; now end as that signal ends a program.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // SDL and ALSA talk on standard error; our own messages keep the original.
  gormelax::QuietStderr quiet_libraries(gormelax::QuietStderr::When::kAlways);
  const int error_fd = quiet_libraries.original_fd();
  const std::string q = argc > 1 ? argv[1] : "";
  const bool quiet = q == "-q";
  const int file_at = quiet ? 2 : 1;
  if (argc != file_at + 1 || argv[file_at][0] == '-') {
    ::dprintf(error_fd, "usage: MP [-q] FILE\n");
    return 2;
  }
  return Play(argv[file_at], quiet, error_fd);
}
