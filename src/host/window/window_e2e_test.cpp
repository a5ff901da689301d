// The real program with --window: without a display it says so in one line and leaves the
// terminal alone; under Xvfb (when installed) it opens its window and plays to a break.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/window/xvfb_server.h"

namespace gormelax {
namespace {

using namespace std::chrono_literals;

// gormelax with the arguments given, its terminal a pseudo-terminal, its stderr a pipe.
// The game's log of this copy of the tests alone: another copy may run beside it.
std::string StateHome() {
  const std::string dir =
      ::testing::TempDir() + "gormelax-window-e2e-" + std::to_string(::getpid());
  ::mkdir(dir.c_str(), 0700);
  return dir;
}

class Program {
 public:
  Program(std::vector<std::string> args, const std::string& display) {
    const std::string state = StateHome();
    int err[2];
    if (pipe(err) != 0) return;
    winsize size{25, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      dup2(err[1], STDERR_FILENO);
      ::unsetenv("WAYLAND_DISPLAY");
      ::unsetenv("SDL_VIDEODRIVER");
      ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
      ::setenv("XDG_STATE_HOME", state.c_str(), 1);
      // The GL driver a renderer loads keeps caches to the end; the game's own leaks are the
      // in-process tests' to find.
      ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      if (display.empty()) {
        ::unsetenv("DISPLAY");
      } else {
        ::setenv("DISPLAY", display.c_str(), 1);
      }
      std::vector<char*> argv;
      static std::string program = GORMELAX_BINARY_DIR "/gormelax";
      argv.push_back(program.data());
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(err[1]);
    err_ = err[0];
    tcgetattr(master_, &modes_before_);
  }
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (err_ >= 0) close(err_);
  }

  // Reads the terminal and stderr until the program ends or the time is up; its exit
  // status, -1 if it did not end.
  int Wait(std::chrono::seconds longest) {
    for (auto end = std::chrono::steady_clock::now() + longest;
         std::chrono::steady_clock::now() < end;) {
      Drain(50);
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        Drain(0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
    }
    return -1;
  }
  const std::string& terminal_output() const { return terminal_; }
  pid_t pid() const { return pid_; }
  const std::string& stderr_output() const { return stderr_; }
  bool TerminalModesKept() const {
    termios now{};
    tcgetattr(master_, &now);
    return std::memcmp(&now, &modes_before_, sizeof now) == 0;
  }

 private:
  void Drain(int timeout_ms) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) <= 0) return;
    char buffer[4096];
    if (fds[0].revents & POLLIN) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) terminal_.append(buffer, static_cast<std::size_t>(n));
    }
    if (fds[1].revents & POLLIN) {
      const ssize_t n = read(err_, buffer, sizeof buffer);
      if (n > 0) stderr_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int err_ = -1;
  termios modes_before_{};
  std::string terminal_, stderr_;
};

TEST(WindowEndToEnd, WithoutADisplayItSaysSoInOneLineAndLeavesTheTerminalAlone) {
  const struct {
    const char* name;
    std::string display;
    const char* says;
  } cases[] = {
      {"no DISPLAY", "",
       "gormelax: cannot open a window: no X11 or Wayland display (DISPLAY is not set)\n"},
      {"a DISPLAY nobody answers", ":9371",
       "gormelax: cannot open a window: no X11 or Wayland display"},
  };
  for (const auto& c : cases) {
    Program game({"--window"}, c.display);
    EXPECT_EQ(game.Wait(30s), 1) << c.name;
    EXPECT_EQ(game.stderr_output().rfind(c.says, 0), 0u) << c.name << ": " << game.stderr_output();
    EXPECT_EQ(std::count(game.stderr_output().begin(), game.stderr_output().end(), '\n'), 1)
        << c.name << ": " << game.stderr_output();
    EXPECT_EQ(game.terminal_output(), "") << c.name;
    EXPECT_TRUE(game.TerminalModesKept()) << c.name;
  }
}

// `xdotool ARGS` on the display; what it prints.
std::string Xdotool(const std::string& display, const std::string& args) {
  const std::string command = "DISPLAY=" + display + " timeout 60 xdotool " + args + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    pclose(p);
  }
  return out;
}

TEST(WindowEndToEnd, UnderXvfbTheWindowOpensAndTheBreakKeyEndsTheGame) {
  if (!testing::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
  testing::XvfbServer x;
  if (!x.ok()) GTEST_SKIP() << "Xvfb is not installed or did not start";
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* geometry;
  } cases[] = {
      {"4:3", {"--window"}, "Geometry: 720x540"},
      {"square pixels", {"--window", "--square-pixels"}, "Geometry: 1440x800"},
  };
  for (const auto& c : cases) {
    Program game(c.args, x.display());
    const std::string window = Xdotool(x.display(), "search --sync --name '^GORMELAX$'");
    ASSERT_FALSE(window.empty()) << c.name << ": no window called GORMELAX";
    const std::string id = window.substr(0, window.find('\n'));
    EXPECT_NE(Xdotool(x.display(), "getwindowgeometry " + id).find(c.geometry), std::string::npos)
        << c.name;
    // Ctrl+C breaks; the report then waits a moment before any key ends the program.
    Xdotool(x.display(), "key --window " + id + " ctrl+c");
    int status = -1;
    for (int tries = 0; tries < 150 && status < 0; ++tries) {
      Xdotool(x.display(), "key --window " + id + " x");
      status = game.Wait(1s);
    }
    EXPECT_EQ(status, 1) << c.name << ": " << game.stderr_output();
    EXPECT_EQ(game.terminal_output(), "") << c.name;
  }
}

std::string Read(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// Without a graphics card the window needs no OpenGL, which a processor would draw (tens of
// MiB of Mesa and LLVM); on a 30-bit display, which SDL has no window pixels for, it takes
// a renderer that works there rather than give up. Either way the log says how it draws.
TEST(WindowEndToEnd, TheWindowDrawsWithoutOpenGlAndOnA30BitDisplayWithWhatWorks) {
  if (!testing::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
  const struct {
    const char* name;
    const char* screen;
    const char* log;
    bool opengl_allowed;
  } cases[] = {
      {"24-bit", "1024x768x24", "gormelax: the window draws into its own pixels (x11,", false},
      {"30-bit", "1024x768x30", "gormelax: the window draws through SDL's ", true},
  };
  for (const auto& c : cases) {
    testing::XvfbServer x(c.screen);
    if (!x.ok()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    Program game({"--window"}, x.display());
    const std::string window = Xdotool(x.display(), "search --sync --name '^GORMELAX$'");
    ASSERT_FALSE(window.empty()) << c.name << ": no window called GORMELAX";
    const std::string id = window.substr(0, window.find('\n'));
    const std::string maps = Read("/proc/" + std::to_string(game.pid()) + "/maps");
    ASSERT_FALSE(maps.empty()) << c.name;
    if (!c.opengl_allowed) {
      for (const char* gl : {"libGL", "libEGL", "_dri.so", "libgallium", "libLLVM"}) {
        EXPECT_EQ(maps.find(gl), std::string::npos) << c.name << ": " << gl << " is loaded";
      }
    }
    const std::string log = Read(StateHome() + "/gormelax/stderr.log");
    EXPECT_NE(log.find(c.log), std::string::npos) << c.name << ": " << log;
    Xdotool(x.display(), "key --window " + id + " ctrl+c");
    int status = -1;
    for (int tries = 0; tries < 150 && status < 0; ++tries) {
      Xdotool(x.display(), "key --window " + id + " x");
      status = game.Wait(1s);
    }
    EXPECT_EQ(status, 1) << c.name << ": " << game.stderr_output();
  }
}

}  // namespace
}  // namespace gormelax
