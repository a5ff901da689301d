// The real MP in a pseudo-terminal, run as the title screen runs it: through the shell, from
// the game's data directory, with its helper directory first on PATH.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "console/console.h"
#include "host/audio/recorded_sound.h"
#include "host/command/pseudo_terminal_command.h"
#include "host/testing/real_clock_host.h"

namespace gormelax {
namespace {
namespace fs = std::filesystem;

// One step of what the player does while the command runs: once `when` holds, type `keys`.
struct Step {
  std::function<bool(const Grid&)> when;
  std::string keys;
};

// Sound goes to a file through SDL's disk driver, so a test can time its keys by the music written
// and measure it afterwards. WithKeys feeds the command through a pipe, writing keys from the
// present callback; Run wraps it for tests that need just the text left on the screen.
class MpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from writing to one file.
    audio_ = fs::temp_directory_path() / ("gormelax-mp-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", audio_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    fs::remove(audio_);
  }

  // Runs `run` with game directories of the build and an input that types the steps' keys.
  void WithKeys(std::vector<Step> steps, const std::function<void(const CommandIo&)>& run) {
    int keys[2];
    ASSERT_EQ(::pipe(keys), 0);
    CommandIo io;
    io.input_fd = keys[0];
    io.helpers = fs::path(GORMELAX_BINARY_DIR) / "helpers";
    io.data = fs::path(GORMELAX_BINARY_DIR) / "data";
    std::size_t next = 0;
    io.present = [&](const Grid& grid, const CursorState&) {
      // Steps go strictly in order, at most one for each present: the second condition is not even
      // called until the first step's keys are written. Keys whose turn never comes are not an
      // error.
      if (next < steps.size() && steps[next].when(grid)) {
        EXPECT_EQ(::write(keys[1], steps[next].keys.data(), steps[next].keys.size()),
                  static_cast<ssize_t>(steps[next].keys.size()));
        ++next;
      }
    };
    run(io);
    ::close(keys[0]);
    ::close(keys[1]);
  }

  // Runs the command on a blank screen, and returns the screen's rows as text.
  std::vector<std::string> Run(const std::string& command, std::vector<Step> steps = {}) {
    Grid grid{};
    WithKeys(std::move(steps), [&](const CommandIo& io) {
      CursorState cursor{1, 1, true};
      EXPECT_EQ(RunInPseudoTerminal(command, grid, cursor, io), CommandStatus::kRan);
    });
    std::vector<std::string> rows;
    for (const auto& row : grid) {
      std::string text;
      for (const Cell& c : row) text += static_cast<char>(c.character);
      // On a row of spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so the row
      // becomes an empty string.
      rows.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    return rows;
  }

  // Root mean square of the samples: 3000 and -3000 give 3000, where a plain mean would give 0. No
  // samples count as silence.
  double AudioLoudness() const {
    const std::vector<std::int16_t> samples = testing::ReadSamples(audio_);
    double sum = 0;
    for (std::int16_t v : samples) sum += static_cast<double>(v) * v;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
  }

  // A frame is two 16-bit samples, 4 bytes, so 1.0 second at 44100 Hz is 176400 bytes. Going by
  // the file's size ties the key to sound really written, however slowly the device starts.
  Step WhenMusicHasPlayed(double seconds, std::string keys) {
    const auto bytes = static_cast<std::uintmax_t>(seconds * 44100 * 4);
    return {[this, bytes](const Grid&) {
              std::error_code e;
              return fs::exists(audio_, e) && fs::file_size(audio_, e) >= bytes;
            },
            std::move(keys)};
  }
  static Step WhenScreenShows(std::string text, std::string keys) {
    return {[text](const Grid& grid) {
              for (const auto& row : grid) {
                std::string s;
                for (const Cell& c : row) s += static_cast<char>(c.character);
                if (s.find(text) != std::string::npos) return true;
              }
              return false;
            },
            std::move(keys)};
  }
  // Counts from the first time the condition is called, not from the step's making; after an
  // earlier step, that is once its keys are written. The start is behind a shared_ptr because the
  // lambda is const and std::function copies it: the copies must share one start.
  static Step AfterMs(int ms, std::string keys) {
    auto start = std::make_shared<std::chrono::steady_clock::time_point>();
    return {[start, ms](const Grid&) {
              const auto now = std::chrono::steady_clock::now();
              if (*start == std::chrono::steady_clock::time_point()) *start = now;
              return now - *start >= std::chrono::milliseconds(ms);
            },
            std::move(keys)};
  }

  fs::path audio_;
};

TEST_F(MpTest, QuietPlaysTheTitleMusicUntilAKeyAndPrintsNothing) {
  const auto rows = Run("MP -q METALSYN.MOD; echo status=$?", {WhenMusicHasPlayed(1.0, "x")});
  // An echoed x would come before status=0 too, so this also checks that the key is not shown.
  EXPECT_EQ(rows[0], "status=0") << "MP printed something first";
  EXPECT_GT(AudioLoudness(), 1000.0) << "the music is silent";
}

// The title screen's way: the console hands the screen to the command, the music plays under
// the picture until the player's key, and the picture is still there afterwards.
TEST_F(MpTest, TitlePictureStaysUpWithTheMusicUntilAKey) {
  testing::RealClockHost host;
  Console console(host);
  console.SetColour(15, 0);
  console.Locate(22, 26);
  console.PrintText("    Press Any Key To Begin    ");
  WithKeys({WhenMusicHasPlayed(1.0, " ")}, [&](const CommandIo& io) {
    host.on_command = [&](const std::string& command, Grid& grid, CursorState& cursor) {
      return RunInPseudoTerminal(command, grid, cursor, io);
    };
    console.RunCommand("MP -q METALSYN.MOD");
  });
  std::string row;
  for (const Cell& c : console.grid()[21]) row += static_cast<char>(c.character);
  // Locate counts from 1, so column 26 of row 22 is index 25 of grid row 21; index 29 is the P of
  // Press, after four spaces.
  EXPECT_EQ(row.substr(25, 30), "    Press Any Key To Begin    ");
  EXPECT_EQ(console.grid()[21][29].attribute, 0x0F);
  EXPECT_GT(AudioLoudness(), 1000.0);
}

// If MP did not take the first key itself, the shell's read would get it as well.
TEST_F(MpTest, WithoutAnAudioDeviceItStillWaitsForTheKey) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // The r waits for status= because MP discards pending terminal input as it leaves; typed sooner,
  // it could be lost. Row 1 is the terminal's echo of r, and a k left behind would make the last
  // row rest=kr.
  const auto rows = Run("MP -q METALSYN.MOD; echo status=$?; read -r rest; echo rest=$rest",
                        {AfterMs(300, "k"), WhenScreenShows("status=", "r\r")});
  EXPECT_EQ(rows[0], "status=0");
  EXPECT_EQ(rows[2], "rest=r");
}

TEST_F(MpTest, FilesItCannotPlayAreAOneLineErrorAndStatus1) {
  std::ofstream(fs::path(GORMELAX_BINARY_DIR) / "data" / "notes.txt") << "not music\n";
  struct Case {
    const char* name;
    const char* command;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"missing, quiet: the error, then the wait for the key",
       "MP -q NOSUCH.MOD; echo status=$?; read -r rest; echo rest=$rest",
       {"MP: cannot play NOSUCH.MOD: No such file or directory", "status=1", "r", "rest=r"}},
      {"missing: no wait",
       "MP NOSUCH.MOD; echo status=$?",
       {"MP: cannot play NOSUCH.MOD: No such file or directory", "status=1"}},
      {"not a module",
       "MP notes.txt; echo status=$?",
       {"MP: cannot play notes.txt: not a module MP can play", "status=1"}},
      {"no file named", "MP -q; echo status=$?", {"usage: MP [-q] FILE", "status=2"}},
  };
  for (const Case& c : cases) {
    // Cases that do not wait can finish before 300 ms, and then the keys stay untyped.
    const auto rows = Run(c.command, {AfterMs(300, "k"), WhenScreenShows("status=", "r\r")});
    for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(rows[i], c.want[i]) << c.name;
  }
  fs::remove(fs::path(GORMELAX_BINARY_DIR) / "data" / "notes.txt");
}

TEST_F(MpTest, EndsWhenItsInputEnds) {
  // No steps are needed: poll reports /dev/null readable at once and read gives 0 bytes, which
  // ends the wait as a key would.
  const auto rows = Run("MP -q METALSYN.MOD < /dev/null; echo status=$?");
  EXPECT_EQ(rows[0], "status=0");
}

TEST_F(MpTest, WithoutQuietItSaysWhatItPlays) {
  const auto rows = Run("MP METALSYN.MOD; echo status=$?", {WhenMusicHasPlayed(0.2, "x")});
  EXPECT_EQ(rows[0], "Playing METALSYN.MOD (GORMELAX METALSYN). Press any key to stop.");
  EXPECT_EQ(rows[1], "status=0");
}

}  // namespace
}  // namespace gormelax
