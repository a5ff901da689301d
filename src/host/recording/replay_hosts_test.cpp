// One recording played in the terminal (a pseudo-terminal of the test's own, read back
// through libvterm) and in the window (SDL's dummy video), beside the headless host: each
// shows the same last picture at the same recorded time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "console/console.h"
#include "frontend/game.h"
#include "frontend/program.h"
#include "host/headless/headless_host.h"
#include "host/recording/playback.h"
#include "host/recording/recording_host.h"
#include "host/terminal/emulated_terminal.h"
#include "host/terminal/terminal_host.h"
#include "host/window/window_host.h"
#include "host/window/window_test_support.h"

namespace gormelax::recording {
namespace {

std::string Golden(const std::string& name) {
  return std::string(GORMELAX_SOURCE_DIR) + "/src/host/recording/golden/" + name;
}

int RunGame(Host& host) {
  Console console(host);
  Game game(console);
  return RunProgram(game);
}

struct Headless {
  HeadlessHost host;
  PlaybackResult result;
  explicit Headless(const std::string& path)
      : result(PlayRecording(path, host, {.paced = false}, RunGame)) {}
};

// A pseudo-terminal whose output a thread gathers.
class Pty {
 public:
  Pty() {
    winsize size{25, 80, 0, 0};
    EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    reader_ = std::thread([this] {
      char buffer[4096];
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) continue;
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        std::lock_guard lock(mutex_);
        output_.append(buffer, static_cast<std::size_t>(n));
      }
    });
  }
  ~Pty() {
    stop_ = true;
    reader_.join();
    close(slave_);
    close(master_);
  }
  TerminalHost::Options Options() const {
    TerminalHost::Options options;
    options.in_fd = options.out_fd = slave_;
    options.log_stderr = false;
    options.mute = true;
    options.traits = TerminalTraits{};
    return options;
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the terminal shows once everything written has been read.
  std::unique_ptr<EmulatedTerminal> Screen() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto screen = std::make_unique<EmulatedTerminal>(25, 80);
    std::lock_guard lock(mutex_);
    screen->Feed(output_);
    return screen;
  }

 private:
  int master_ = -1, slave_ = -1;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string output_;
};

TEST(ReplayInTheTerminal, ShowsTheLastPictureTheHeadlessHostShows) {
  const std::string path = Golden("break.rec");
  const Headless headless(path);
  ASSERT_EQ(headless.result.end, PlaybackResult::End::kPlayedToItsEnd) << headless.result.message;
  Pty pty;
  PlaybackResult result;
  {
    TerminalHost host(pty.Options());
    // The player's keys do not reach the game; at 20 times the pace the 7 s take a moment.
    pty.Type("2q1");
    result = PlayRecording(path, host, {.paced = true, .speed = 20}, RunGame);
  }
  EXPECT_EQ(result.end, PlaybackResult::End::kPlayedToItsEnd) << result.message;
  EXPECT_EQ(result.virtual_us, headless.result.virtual_us);
  EXPECT_EQ(pty.Screen()->FirstDifference(headless.host.grid(), 1, 1), "");
}

TEST(RecordInTheTerminal, ReplaysOnTheHeadlessHostToThePictureTheTerminalShowed) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // for the title's music player
  const std::string path =
      ::testing::TempDir() + "gormelax-" + std::to_string(::getpid()) + "-terminal.rec";
  Pty pty;
  std::int64_t recorded_us = 0;
  int status = -1;
  {
    TerminalHost host(pty.Options());
    RecordingHost recorder(host, path, "test");
    // Keys as a player types them, whenever they come: each waits its turn in the buffer (or,
    // at the title, is the music player's), so the game goes the same way however late.
    std::thread player([&pty] {
      for (const char* key : {"c", "x", "2", "6", "6", " ", "4", " ", "q", "1"}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pty.Type(key);
      }
    });
    status = RunGame(recorder);
    recorder.Finish(status);
    recorded_us = recorder.recorded_now_us();
    player.join();
  }
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_EQ(status, 0);
  const Headless headless(path);
  EXPECT_EQ(headless.result.end, PlaybackResult::End::kPlayedToItsEnd) << headless.result.message;
  EXPECT_FALSE(headless.result.cut_short);
  EXPECT_EQ(headless.result.virtual_us, recorded_us);
  EXPECT_EQ(pty.Screen()->FirstDifference(headless.host.grid(), 1, 1), "");
  std::remove(path.c_str());
}

TEST(ReplayInTheTerminal, TheBreakKeyEndsThePlayback) {
  Pty pty;
  PlaybackResult result;
  {
    TerminalHost host(pty.Options());
    pty.Type("\x03");
    result = PlayRecording(Golden("long_round.rec"), host, {.paced = true}, RunGame);
  }
  EXPECT_EQ(result.end, PlaybackResult::End::kStopped) << result.message;
  EXPECT_LT(result.virtual_us, 10'000'000);
}

TEST(ReplayInTheWindow, ShowsTheLastPictureTheHeadlessHostShows) {
  for (const char* name : {"configuration", "long_round"}) {
    const std::string path = Golden(std::string(name) + ".rec");
    const Headless headless(path);
    WindowHost window(testing::TestWindow());
    const PlaybackResult result = PlayRecording(path, window, {.paced = true}, RunGame);
    EXPECT_EQ(result.end, PlaybackResult::End::kPlayedToItsEnd) << name << ": " << result.message;
    EXPECT_EQ(result.virtual_us, headless.result.virtual_us) << name;
    const WindowHost::Shot replayed = window.ReadBack();
    // The same window showing the headless host's last picture shows it pixel for pixel.
    window.Present(headless.host.grid(), headless.host.cursor());
    EXPECT_TRUE(replayed.rgb == window.ReadBack().rgb) << name;
    ::unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
}  // namespace gormelax::recording
