// Raw mode, and giving the terminal back exactly as it was found. The saved settings live in
// one static record because the signal handlers must be able to give the terminal back too.
#pragma once

namespace gormelax::raw_mode {

// Saves the terminal's settings and enters raw mode: no echo, no line editing, bytes as
// they come. Ctrl+C and Ctrl+\ arrive as bytes (3 and 28); Ctrl+Z still suspends. Throws
// std::runtime_error when the two descriptors are not a terminal.
void Take(int in_fd, int out_fd);
// Raw mode again after the terminal was given back for a while (a command, a suspend).
void Retake();
// Puts the saved settings back, resets the colours and shows the cursor; keys typed but
// not read are dropped, so that they do not spill into the shell. With `farewell` the cursor
// also goes to the start of the row below the picture, so that whatever the shell writes next
// does not land inside it. Async-signal-safe; does nothing while the terminal is not taken.
void GiveBack(bool farewell) noexcept;
// The terminal row (from 1) of the picture's last row that shows anything; 0 when that is
// none and the picture starts on the terminal's first row.
void SetLastRow(int row);
bool Taken() noexcept;

// Takes the terminal for its lifetime.
class Session {
 public:
  Session(int in_fd, int out_fd) { Take(in_fd, out_fd); }
  ~Session() { GiveBack(true); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

}  // namespace gormelax::raw_mode
