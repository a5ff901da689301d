// RunCommand for real: the command runs through /bin/sh -c in a pseudo-terminal of 80 x 25,
// its output drawn into the console's grid as it comes, the keys typed meanwhile passed on to
// it, until the shell ends. The cursor then is where the command left it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "console/host.h"

namespace gormelax {

struct CommandIo {
  // The terminal's input; what arrives there while the command runs goes to the command.
  // -1 for none.
  int input_fd = -1;
  // Shows the grid; called after each piece of output and at least every kPresentEveryMs,
  // so the host's blinking goes on while the command runs.
  std::function<void(const Grid&, const CursorState&)> present;
  // The game's helper programs, first on the child's PATH; empty leaves PATH alone.
  std::string helpers;
  // The child's working directory, where the music lives; empty or missing keeps ours.
  std::string data;
  std::string shell = "/bin/sh";
  // Bytes of keys typed before the command started; it reads them first.
  std::string typed_ahead;
  // Told the command's process group once it has started, and 0 once it has ended.
  std::function<void(pid_t)> group;

  // A host that reads its keys itself (the terminal) sets these three; without them the
  // bytes of input_fd go to the command as they come, and the grid is shown every
  // kPresentEveryMs.
  //
  // The game's keyboard buffer, the keys typed ahead in it. As on a PC, the command takes
  // keys from it one at a time as it reads them, and what it leaves stays for the game: the
  // next key goes to it only once it has read the one before.
  KeyBuffer* keys = nullptr;
  // Called at every wake-up: reads input_fd when it is readable and moves the keys typed into
  // `keys`, and sees to the host's own business (its signals, when wake_fd is readable).
  // input_fd is not looked at while `keys` is full.
  struct Taken {
    bool break_key = false;  // goes to the command at once, as Ctrl+C
    bool ended = false;      // the input has ended
  };
  std::function<Taken(bool input_readable, bool woken)> take_keys;
  // Readable when the host has something to see to; -1 for nothing.
  int wake_fd = -1;
  // How long the runner may sleep before it shows the grid again (the host's blink), in
  // microseconds; negative for as long as nothing comes.
  std::function<std::int64_t()> wait_us;
};

inline constexpr int kPresentEveryMs = 20;

CommandStatus RunInPseudoTerminal(const std::string& command, Grid& grid, CursorState& cursor,
                                  const CommandIo& io);

}  // namespace gormelax
