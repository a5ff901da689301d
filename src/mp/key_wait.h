// MP's ending: a key pressed on its terminal, or its input coming to an end.
#pragma once

namespace gormelax::mp {

// Waits on the descriptor (standard input). On a terminal it reads the key without echo and
// throws away whatever else the key sent (the rest of an arrow's escape sequence), and gives
// the terminal back as it was. Returns 0, or the signal (SIGTERM, SIGHUP, SIGINT) that ended
// the wait.
int WaitForKeyOrEnd(int fd);

}  // namespace gormelax::mp
