// The terminal host on a pseudo-terminal of the test's own: keys typed into it, what it draws
// read back through libvterm, resizes and hang-ups done to it.
#include "host/terminal/terminal_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "console/console.h"
#include "host/headless/headless_host.h"
#include "host/terminal/emulated_terminal.h"

namespace gormelax {
namespace {

using namespace std::chrono_literals;

class TerminalHostTest : public ::testing::Test {
 protected:
  TerminalHostTest() {
    winsize size{25, 80, 0, 0};
    EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    tcgetattr(slave_, &before_);
    reader_ = std::thread([this] { Read(); });
  }
  ~TerminalHostTest() override {
    host_.reset();
    stop_ = true;
    reader_.join();
    close(slave_);
    if (master_ >= 0) close(master_);
  }

  TerminalHost& Start(int rows = 25, int columns = 80, bool log_stderr = false) {
    Resize(rows, columns, false);
    TerminalHost::Options options;
    options.in_fd = options.out_fd = slave_;
    options.log_stderr = log_stderr;
    options.traits = TerminalTraits{};
    host_.emplace(options);
    return *host_;
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void Resize(int rows, int columns, bool signal = true) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
    if (signal) kill(getpid(), SIGWINCH);  // the kernel signals only the terminal's own session
  }
  // What the host has written so far.
  std::string Output() {
    std::this_thread::sleep_for(50ms);  // let the reader catch up
    std::lock_guard lock(mutex_);
    return output_;
  }
  // The output as a terminal of this size shows it.
  std::unique_ptr<EmulatedTerminal> Screen(int rows = 25, int columns = 80) {
    auto screen = std::make_unique<EmulatedTerminal>(rows, columns);
    screen->Feed(Output());
    return screen;
  }
  // Polls until a key comes, for at most a second.
  std::string NextKey() {
    KeyBuffer keys;
    for (auto end = std::chrono::steady_clock::now() + 1s;
         keys.empty() && std::chrono::steady_clock::now() < end;) {
      host_->PollKeys(keys);
    }
    return keys.empty() ? "(none)" : keys.front();
  }
  termios Settings() const {
    termios t;
    tcgetattr(slave_, &t);
    return t;
  }
  std::string SlaveName() const { return ttyname(slave_); }
  int SlaveFd() const { return slave_; }
  void HangUp() {
    close(master_);
    master_ = -1;
  }

  termios before_{};
  std::optional<TerminalHost> host_;

 private:
  void Read() {
    char buffer[4096];
    while (!stop_ && master_ >= 0) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) continue;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      std::lock_guard lock(mutex_);
      output_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  int master_ = -1, slave_ = -1;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string output_;
};

Grid Picture() {
  Grid grid;
  for (auto& row : grid) row.fill({0xB1, 0x1E});  // ▒ yellow on blue
  grid[0][0] = {'A', 0x1E};
  grid[24][79] = {'Z', 0x1E};
  return grid;
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

std::int64_t ElapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               since)
      .count();
}

TEST_F(TerminalHostTest, RawWhileRunningGivenBackExactlyAfterwards) {
  Start();
  const termios during = Settings();
  EXPECT_EQ(during.c_lflag & (ECHO | ICANON), 0u);
  EXPECT_EQ(during.c_cc[VINTR], _POSIX_VDISABLE) << "Ctrl+C comes as a byte";
  EXPECT_NE(during.c_lflag & ISIG, 0u) << "Ctrl+Z still suspends";
  host_->Present(Picture(), {});
  host_.reset();
  EXPECT_TRUE(SameSettings(Settings(), before_));
}

// The ends no destructor sees: a child takes the terminal and dies. No thread of the fixture
// runs here, as fork(2) wants.
TEST(TerminalHostEnds, FatalSignalsAndCrashesGiveTheTerminalBack) {
  const struct {
    const char* name;
    void (*die)();
  } cases[] = {
      {"abort", [] { std::abort(); }},
      {"uncaught exception", [] { std::terminate(); }},
      {"SIGSEGV sent", [] { raise(SIGSEGV); }},
      {"a real fault",
       [] {
         volatile std::uintptr_t nowhere = 16;  // hidden from the compiler's bounds checks
         *reinterpret_cast<volatile int*>(nowhere) = 1;
       }},
      {"SIGTERM", [] { raise(SIGTERM); }},
  };
  for (const auto& c : cases) {
    int master = -1, slave = -1;
    winsize size{25, 80, 0, 0};
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    termios before;
    tcgetattr(slave, &before);
    const pid_t child = fork();
    if (child == 0) {
      TerminalHost::Options options;
      options.in_fd = options.out_fd = slave;
      options.log_stderr = false;
      TerminalHost host(options);
      host.Present(Picture(), {});
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDERR_FILENO);  // the sanitizers' reports of the crash are expected
      c.die();
      _exit(0);
    }
    int status = 0;
    char drain[4096];
    while (waitpid(child, &status, WNOHANG) == 0) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 10) > 0) (void)!read(master, drain, sizeof drain);
    }
    EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) != 0) << c.name << ": it died";
    termios after;
    tcgetattr(slave, &after);
    EXPECT_TRUE(SameSettings(after, before)) << c.name;
    close(slave);
    close(master);
  }
}

TEST_F(TerminalHostTest, CentredInALargerTerminalAndLeavesTheCursorBelow) {
  Start(31, 100);
  host_->Present(Picture(), {});
  host_.reset();
  const auto screen = Screen(31, 100);
  EXPECT_EQ(screen->At(4, 11).glyph, U'A') << "rows 4-28, columns 11-90";
  EXPECT_EQ(screen->At(28, 90).glyph, U'Z');
  EXPECT_EQ(screen->At(3, 11).bg, EmulatedTerminal::kDefault) << "blank around the picture";
  EXPECT_EQ(screen->At(4, 10).bg, EmulatedTerminal::kDefault);
  EXPECT_EQ(screen->CursorRow(), 29);
  EXPECT_EQ(screen->CursorColumn(), 1);
  EXPECT_TRUE(screen->CursorVisible());
}

// The cursor waits on the row under the last glyph for the shell, so the picture scrolls only
// when that is the terminal's last row.
TEST_F(TerminalHostTest, TheShellsPromptGoesUnderTheLastGlyph) {
  const struct {
    const char* name;
    int last_glyph_row;  // 0 for none
    int cursor_row;
    char32_t top_left;  // the 'A' of the picture's first row, unless it scrolled away
    int z_row;
  } cases[] = {
      {"glyph on row 25: scrolled once", 25, 25, U' ', 24},
      {"glyph on row 12", 12, 13, U'A', 12},
      {"glyphs on row 1 only", 1, 2, U'A', 1},
      {"only blanks, coloured or not", 0, 1, U' ', 0},
  };
  for (const auto& c : cases) {
    host_.reset();
    Start();
    const std::size_t from = Output().size();
    Grid grid;
    for (auto& row : grid) row.fill({' ', 0x1E});
    if (c.last_glyph_row > 0) {
      grid[0][0] = {'A', 0x07};
      grid[c.last_glyph_row - 1][40] = {'Z', 0x8E};  // blinking, and it counts
    }
    host_->Present(grid, {});
    host_.reset();
    EmulatedTerminal screen(25, 80);
    screen.Feed(Output().substr(from));
    EXPECT_EQ(screen.CursorRow(), c.cursor_row) << c.name;
    EXPECT_EQ(screen.CursorColumn(), 1) << c.name;
    EXPECT_EQ(screen.At(1, 1).glyph, c.top_left) << c.name;
    if (c.z_row > 0) {
      EXPECT_EQ(screen.At(c.z_row, 41).glyph, U'Z') << c.name;
    }
  }
}

// A blinking "SHIELD OFF" caught in its dark half is in the picture left behind.
TEST_F(TerminalHostTest, ThePictureLeftBehindShowsItsBlinkingCells) {
  Start();
  Grid grid;
  for (int c = 0; c < 10; ++c)
    grid[21][60 + c] = {static_cast<std::uint8_t>("SHIELD OFF"[c]), 0x8C};
  // Presented in a dark half: the program's clock is the same monotonic clock.
  const auto dark = [] {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const std::int64_t now_us = std::int64_t{ts.tv_sec} * 1000000 + ts.tv_nsec / 1000;
    return now_us / TerminalHost::kBlinkHalfPeriodUs % 2 == 1;
  };
  for (bool shown_dark = false; !shown_dark;) {
    while (!dark()) std::this_thread::sleep_for(5ms);
    host_->Present(grid, {});
    shown_dark = Screen()->At(22, 61).glyph == U' ';
  }
  host_.reset();
  const auto screen = Screen();
  EXPECT_EQ(screen->At(22, 61).glyph, U'S');
  EXPECT_EQ(screen->At(22, 70).glyph, U'F');
  EXPECT_EQ(screen->At(22, 61).fg, 12);
}

TEST_F(TerminalHostTest, KeysTypedButNotReadAreDroppedAtTheEnd) {
  Start();
  host_->Present(Picture(), {});
  Type("echo spilled\r");
  pollfd waiting{SlaveFd(), POLLIN, 0};
  ASSERT_EQ(poll(&waiting, 1, 5000), 1) << "the keys wait, unread";
  host_.reset();
  EXPECT_EQ(poll(&waiting, 1, 0), 0) << "nothing left for the shell";
}

TEST_F(TerminalHostTest, KeysArriveDecoded) {
  Start();
  Type("q");
  EXPECT_EQ(NextKey(), "q");
  Type("\x1b[1;5D");  // sequences cut between reads are the decoder's own tests
  EXPECT_EQ(NextKey(), keys::kCtrlLeft);
  Type("\x1b");
  EXPECT_EQ(NextKey(), keys::kEscape) << "a lone Escape, after its timeout";
  Type("\xc3\xa9");
  EXPECT_EQ(NextKey(), "\x82");
}

TEST_F(TerminalHostTest, CtrlCCutsASleepShort) {
  Start();
  host_->Present(Picture(), {});
  std::thread typist([this] {
    std::this_thread::sleep_for(100ms);
    Type("\x03");
  });
  const std::int64_t start = host_->NowUs();
  host_->SleepUntilUs(start + 20000000);
  typist.join();
  EXPECT_LT(host_->NowUs() - start, 10000000);
  EXPECT_TRUE(host_->TakeBreak());
  EXPECT_FALSE(host_->TakeBreak()) << "reported once";
}

// The round's wait at the end of a beat: a key ends it, a plain sleep lets the key wait.
TEST_F(TerminalHostTest, AKeyCutsOnlyTheSleepThatWakesOnKeys) {
  Start();
  host_->Present(Picture(), {});
  Type("6");
  std::int64_t start = host_->NowUs();
  host_->SleepUntilKeyOrUs(start + 20000000);
  EXPECT_LT(host_->NowUs() - start, 10000000);
  EXPECT_EQ(NextKey(), "6") << "the key waits for the poll";

  Type("4");
  start = host_->NowUs();
  host_->SleepUntilUs(start + 300000);
  EXPECT_GE(host_->NowUs() - start, 300000);
  EXPECT_EQ(NextKey(), "4");
}

TEST_F(TerminalHostTest, BlinkTogglesDuringASleep) {
  Start();
  Grid grid;
  grid[4][9] = {'B', 0x8E};
  host_->Present(grid, {});
  host_->SleepUntilUs(host_->NowUs() + 2000000);
  EmulatedTerminal screen(25, 80);
  int toggles = 0;
  char32_t shown = U' ';
  for (char byte : Output()) {
    screen.Feed(std::string_view(&byte, 1));
    if (screen.At(5, 10).glyph != shown) {
      shown = screen.At(5, 10).glyph;
      ++toggles;
    }
  }
  EXPECT_GE(toggles, 3) << "shown, hidden, shown again within 2 s";
}

TEST_F(TerminalHostTest, TooSmallSaysSoAndTheGameWaitsWithItsClockStill) {
  const struct {
    const char* name;
    bool from_the_start;
    const char* notice;
  } cases[] = {
      {"shrunk while running", false, "GORMELAX needs a terminal of 80 x 25; this one is 60 x 20."},
      {"too small from the start", true,
       "GORMELAX needs a terminal of 80 x 25; this one is 80 x 24."},
  };
  for (const auto& c : cases) {
    if (c.from_the_start) {
      host_.reset();
      Start(24, 80);
    } else {
      Start();
      host_->Present(Picture(), {});
      Resize(20, 60);
      std::this_thread::sleep_for(20ms);
    }
    // A key typed before the host looks: waiting for room, it reads and drops it first.
    Type("c");
    int unread = 0;
    while (unread == 0) ioctl(SlaveFd(), FIONREAD, &unread);
    std::thread enlarge([this] {
      std::this_thread::sleep_for(600ms);
      Resize(25, 80);
    });
    const auto real_start = std::chrono::steady_clock::now();
    const std::int64_t start = host_->NowUs();
    host_->Present(Picture(), {});
    enlarge.join();
    const std::int64_t waited_ms = ElapsedMs(real_start);
    EXPECT_GE(waited_ms, 550) << c.name << ": waited for room";
    EXPECT_LT((host_->NowUs() - start) / 1000, waited_ms - 400)
        << c.name << ": the game's time stood still";
    EXPECT_NE(Output().find(c.notice), std::string::npos) << c.name;
    const auto screen = Screen();
    EXPECT_EQ(screen->At(1, 1).glyph, U'A') << c.name << ": everything repainted";
    EXPECT_EQ(screen->At(1, 2).glyph, U'▒') << c.name;
    EXPECT_EQ(screen->At(25, 80).glyph, U'Z') << c.name;
    KeyBuffer keys;
    for (int i = 0; i < 3; ++i) host_->PollKeys(keys);
    EXPECT_TRUE(keys.empty()) << c.name << ": the key typed blind was dropped";
  }
}

TEST_F(TerminalHostTest, ContinuedAfterASuspendRepaintsEverything) {
  Start();
  host_->Present(Picture(), {});
  const std::size_t before = Output().size();
  kill(getpid(), SIGCONT);
  std::this_thread::sleep_for(20ms);
  host_->Present(Picture(), {});
  EXPECT_NE(Output().find("\x1b[2J", before), std::string::npos);
  EXPECT_EQ(Screen()->At(25, 80).glyph, U'Z');
}

TEST_F(TerminalHostTest, IdlePollsWaitAndAKeyStillComesAtOnce) {
  Start();
  KeyBuffer keys;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 40; ++i) {
    host_->Present(Picture(), {});
    host_->PollKeys(keys);
  }
  EXPECT_GE(ElapsedMs(start), (40 - kIdlePollsBeforeWait) * 2) << "no spinning";
  Type("x");
  EXPECT_EQ(NextKey(), "x");
}

// A console's key loop that draws nothing between its polls: the host sleeps until the key,
// or wakes for the blink alone.
TEST_F(TerminalHostTest, AKeyLoopThatOnlyPollsSleepsUntilTheKey) {
  const struct {
    const char* name;
    float foreground;  // 16-31 blink
  } cases[] = {{"nothing blinks", 14}, {"a cell blinks", 30}};
  for (const auto& c : cases) {
    host_.reset();
    Start();
    Console console(*host_);
    console.SetColour(c.foreground, 1);
    console.PrintText("WAITING");
    std::thread typist([this] {
      std::this_thread::sleep_for(600ms);
      Type("x");
    });
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t waits_before = host_->waits();
    std::string key;
    while (key.empty()) key = console.PollKey();
    const std::int64_t waits = host_->waits() - waits_before;
    const std::int64_t elapsed_ms = ElapsedMs(start);
    typist.join();
    EXPECT_EQ(key, "x") << c.name;
    // The blink changes phase every 457 ms; the key wakes it once more.
    const std::int64_t phase_changes = c.foreground >= 16 ? elapsed_ms / 457 + 1 : 0;
    EXPECT_LE(waits, phase_changes + 2) << c.name << " in " << elapsed_ms << " ms";
    EXPECT_GE(elapsed_ms, 550) << c.name;
  }
}

// A round's beats: what the game draws between two waits, polls between, goes out in one
// write, and a blink that changes phase within a beat is drawn with it, not woken for.
TEST_F(TerminalHostTest, WhatIsDrawnBetweenTwoWaitsGoesOutInOneWrite) {
  Start();
  Console console(*host_);
  console.SetColour(30, 1);
  console.Locate(1, 1);
  console.PrintText("SHIELD OFF");
  console.SetColour(14, 1);
  constexpr int kBeats = 60;  // a second and more: two of the blink's phase changes at least
  std::int64_t deadline = host_->NowUs() + 19000;
  console.WaitUntilUs(deadline);
  const std::int64_t waits_before = host_->waits(), writes_before = host_->writes();
  for (int beat = 0; beat < kBeats; ++beat) {
    (void)console.PollKey();
    console.Locate(20, 1 + beat % 70);
    console.PrintText(" ##### ");
    (void)console.PollKey();
    console.Locate(5, 1 + beat % 70);
    console.PrintText(std::to_string(beat));
    deadline += 19000;
    console.WaitUntilUs(deadline);
  }
  const std::int64_t waits = host_->waits() - waits_before;
  const std::int64_t writes = host_->writes() - writes_before;
  EXPECT_EQ(writes, kBeats);
  EXPECT_LE(waits, kBeats + 2) << "one wake-up a beat";
  const auto screen = Screen();
  EXPECT_EQ(screen->At(5, 1 + (kBeats - 1) % 70 + 1).glyph, U'9') << "the last beat is out";
}

TEST_F(TerminalHostTest, AHangUpEndsTheProgram) {
  Start();
  host_->Present(Picture(), {});
  HangUp();
  KeyBuffer keys;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(
      {
        while (ElapsedMs(start) < 5000) {
          host_->Present(Picture(), {});
          host_->PollKeys(keys);
        }
      },
      TerminalLost);
}

TEST_F(TerminalHostTest, StderrGoesToTheLogNotTheScreen) {
  char dir[] = "/tmp/gormelax-log-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const char* old_state = std::getenv("XDG_STATE_HOME");
  const std::string saved = old_state ? old_state : "";
  setenv("XDG_STATE_HOME", dir, 1);
  Start(25, 80, true);
  const std::string path = host_->stderr_path();
  EXPECT_EQ(path, std::string(dir) + "/gormelax/stderr.log");
  host_->Present(Picture(), {});
  std::fputs("a library's noise\n", stderr);
  std::fflush(stderr);
  host_.reset();
  old_state ? setenv("XDG_STATE_HOME", saved.c_str(), 1) : unsetenv("XDG_STATE_HOME");

  std::stringstream log;
  log << std::ifstream(path).rdbuf();
  EXPECT_EQ(log.str(), "a library's noise\n");
  EXPECT_EQ(Output().find("noise"), std::string::npos);
  unlink(path.c_str());
  rmdir((std::string(dir) + "/gormelax").c_str());
  rmdir(dir);
}

TEST_F(TerminalHostTest, ACommandRunsInTheGridAndReadsTheKeysTypedAhead) {
  Start();
  Grid grid = Picture();
  host_->Present(grid, {});
  CursorState cursor{3, 5, true};
  KeyBuffer typed_ahead{"k", "\r"};
  EXPECT_EQ(host_->RunCommand("read -r x; printf 'got %s' \"$x\"", grid, cursor, typed_ahead),
            CommandStatus::kRan);
  EXPECT_TRUE(typed_ahead.empty());
  std::string row4;
  for (int c = 0; c < 5; ++c) row4 += static_cast<char>(grid[3][c].character);
  EXPECT_EQ(row4, "got k") << "the output lands in the grid after the echoed answer";
  EXPECT_EQ(cursor.row, 4);
  EXPECT_EQ(cursor.column, 6);
  EXPECT_EQ(Settings().c_lflag & ECHO, 0u) << "our terminal stayed raw";
  const auto screen = Screen();
  EXPECT_EQ(screen->At(4, 1).glyph, U'g') << "the command's output was shown";
  EXPECT_EQ(screen->At(25, 80).glyph, U'Z') << "the rest of the picture stays";
}

// The keys the game holds and those the terminal has sent since share the one buffer of 15:
// thirteen held, then "n", Enter, "zz", Enter sent; the "zz" line is lost, so the command's
// second line is the one typed while it runs.
TEST_F(TerminalHostTest, KeysTypedAheadOfACommandAreFifteenAtMost) {
  Start();
  Grid grid = Picture();
  host_->Present(grid, {});
  Type("n\rzz\r");
  pollfd sent{SlaveFd(), POLLIN, 0};
  ASSERT_EQ(poll(&sent, 1, 5000), 1);
  host_->SleepUntilUs(host_->NowUs() + 50000);  // read meanwhile, not yet taken
  int unread = -1;
  ioctl(SlaveFd(), FIONREAD, &unread);
  ASSERT_EQ(unread, 0);
  KeyBuffer typed_ahead{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"};
  Type("w\r");  // comes after the command has started
  CursorState cursor{3, 1, true};
  ASSERT_EQ(host_->RunCommand("read -r x; read -r y; printf '[%s/%s]' \"$x\" \"$y\"", grid, cursor,
                              typed_ahead),
            CommandStatus::kRan);
  std::string shown;
  for (const auto& row : grid) {
    for (const Cell& cell : row) shown += static_cast<char>(cell.character);
  }
  EXPECT_NE(shown.find("[abcdefghijklmn/w]"), std::string::npos);
}

// Two quiet seconds after the last tone the host's waits let go of the sound card, so that no
// audio thread runs at an idle menu. SDL's dummy driver stands in for a card.
TEST_F(TerminalHostTest, LetsGoOfTheSoundCardTwoSecondsAfterTheLastTone) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  TerminalHost& host = Start();
  host.QueueNote({0, host.NowUs(), 2000000});
  EXPECT_FALSE(host.sound_card_held()) << "a rest takes no card";
  const std::int64_t start = host.NowUs();
  host.QueueNote({100, start, 110000});
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(host.sound_card_held());
  host.SleepUntilUs(start + 110000 + Speaker::kIdleCloseUs);
  KeyBuffer keys;
  host.PollKeys(keys);
  EXPECT_FALSE(host.sound_card_held());
}

}  // namespace
}  // namespace gormelax
