// The real program in a pseudo-terminal of 80 x 25, for the benchmarks that measure it as a
// player runs it: keys typed, what it draws read back through libvterm, and its CPU time and
// memory from /proc.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "host/terminal/emulated_terminal.h"

namespace gormelax::testing {

class GameInPty {
 public:
  using Clock = std::chrono::steady_clock;

  // audio_driver: SDL_AUDIODRIVER for the game, or null for SDL's own choice. run_under: a
  // program and its arguments that start the game (strace), or empty.
  explicit GameInPty(const std::string& binary, const char* audio_driver = nullptr,
                     const std::vector<std::string>& run_under = {}) {
    winsize size{25, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      unsetenv("COLORTERM");
      setenv("XDG_STATE_HOME", "/tmp", 1);
      if (audio_driver) {
        setenv("SDL_AUDIODRIVER", audio_driver, 1);
      } else {
        unsetenv("SDL_AUDIODRIVER");
      }
      if (run_under.empty()) {
        execl(binary.c_str(), "gormelax", static_cast<char*>(nullptr));
        _exit(127);
      }
      std::vector<std::string> words = run_under;
      words.push_back(binary);
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }
  ~GameInPty() {
    if (pid_ > 0) kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
    close(master_);
  }
  GameInPty(const GameInPty&) = delete;
  GameInPty& operator=(const GameInPty&) = delete;

  // Reads what the program writes for this long; returns the bytes read.
  std::size_t Pump(std::chrono::milliseconds span) {
    std::size_t total = 0;
    for (auto end = Clock::now() + span; Clock::now() < end;) {
      pollfd p{master_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (poll(&p, 1, static_cast<int>(std::max<long>(1, left.count()))) <= 0) continue;
      char buffer[8192];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      total += static_cast<std::size_t>(n);
      screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    return total;
  }
  void Type(const std::string& key) { (void)!write(master_, key.data(), key.size()); }

  // Reads until the text is on screen, for at most 20 s.
  bool WaitFor(const char* text) {
    for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
      Pump(std::chrono::milliseconds(50));
      if (Shows(text)) return true;
    }
    return false;
  }
  // Reads until the condition holds, for at most the span; whether it came to hold.
  template <typename Condition>
  bool PumpUntil(Condition done, std::chrono::milliseconds span) {
    for (auto end = Clock::now() + span; Clock::now() < end;) {
      if (done()) return true;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 5) <= 0) continue;
      char buffer[8192];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    return done();
  }
  char32_t GlyphAt(int row, int column) const { return screen_.At(row, column).glyph; }
  bool Shows(const char* text) const {
    for (int row = 1; row <= 25; ++row) {
      std::string line;
      for (int column = 1; column <= 80; ++column) AppendUtf8(line, screen_.At(row, column).glyph);
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // CPU time of all the program's threads so far, from the scheduler's own count.
  std::int64_t CpuNs() const {
    std::int64_t total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(Proc() + "/task", error)) {
      std::ifstream stat(task.path() / "schedstat");
      std::int64_t ns = 0;
      if (stat >> ns) total += ns;
    }
    return total;
  }
  // Times the program's threads went to sleep and were woken again, from the scheduler.
  std::int64_t WakeUps() const {
    std::int64_t total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(Proc() + "/task", error)) {
      std::ifstream status(task.path() / "status");
      for (std::string line; std::getline(status, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stoll(line.substr(24));
      }
    }
    return total;
  }
  // The program's write calls so far.
  std::int64_t WriteCalls() const {
    std::ifstream io(Proc() + "/io");
    for (std::string line; std::getline(io, line);) {
      if (line.rfind("syscw:", 0) == 0) return std::stoll(line.substr(6));
    }
    return -1;
  }
  // A number field of /proc/PID/status (VmHWM, Threads...), read while the program runs:
  // the title's music player is a program of its own and does not count.
  long Status(const std::string& field) const {
    std::ifstream status(Proc() + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
  }

  // Waits for the program to end, for at most 10 s; true once it has.
  bool Finish() {
    for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
      Pump(std::chrono::milliseconds(50));
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
    }
    return false;
  }

  std::string Proc() const { return "/proc/" + std::to_string(pid_); }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  EmulatedTerminal screen_{25, 80};
};

}  // namespace gormelax::testing
