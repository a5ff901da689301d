// The console's RunCommand on a real shell in a real pseudo-terminal.
#include "host/command/pseudo_terminal_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "console/console.h"
#include "console/cp437.h"
#include "console/errors.h"
#include "host/headless/headless_host.h"
#include "host/testing/real_clock_host.h"

namespace gormelax {
namespace {
namespace fs = std::filesystem;

// Runs the console against a real shell: SetUp points on_command at RunInPseudoTerminal, so a
// RunCommand in a test goes through io_, with a pipe in place of the keyboard. Bytes typed before
// RunCommand wait in the pipe until the command runs.
class CommandInPseudoTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(keys_), 0);
    // The process id keeps test processes running side by side out of each other's directories.
    root_ = fs::temp_directory_path() / ("gormelax-command-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "helpers");
    fs::create_directories(root_ / "gamedata");
    io_.input_fd = keys_[0];
    io_.present = [this](const Grid& g, const CursorState& c) { host_.Present(g, c); };
    io_.helpers = root_ / "helpers";
    io_.data = root_ / "gamedata";
    // The handler captures the fixture and reads io_ at each call, so a test may still change the
    // shell or the keys after SetUp.
    host_.on_command = [this](const std::string& command, Grid& grid, CursorState& cursor) {
      return RunInPseudoTerminal(command, grid, cursor, io_);
    };
  }
  void TearDown() override {
    ::close(keys_[0]);
    // A test that closed the write end itself left -1 here; a second close could hit a descriptor
    // reused since.
    if (keys_[1] >= 0) ::close(keys_[1]);
    fs::remove_all(root_);
  }

  void Type(std::string_view keys) {
    ASSERT_EQ(::write(keys_[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Row and column count from 1, as in Locate, and the grid from 0. The range must fit in the row,
  // as column + length is not checked.
  std::string TextAt(int row, int column, int length) const {
    std::string cp437;
    for (int c = column; c < column + length; ++c)
      cp437 += static_cast<char>(console_.grid()[row - 1][c - 1].character);
    return Cp437ToUtf8(cp437);
  }
  std::uint8_t AttrAt(int row, int column) const {
    return console_.grid()[row - 1][column - 1].attribute;
  }
  bool ScreenHas(std::string_view text) const {
    for (int r = 1; r <= kRows; ++r) {
      if (TextAt(r, 1, kColumns).find(text) != std::string::npos) return true;
    }
    return false;
  }

  testing::RealClockHost host_;
  Console console_{host_};
  CommandIo io_;
  int keys_[2] = {-1, -1};
  fs::path root_;
};

TEST_F(CommandInPseudoTerminalTest, ColouredTextLandsAtThePrintPosition) {
  console_.SetColour(14, 1);
  console_.Locate(1, 1);
  console_.PrintText("KEEP");
  console_.Locate(5, 10);
  // HOT fills columns 10 to 12 and COLD 13 to 16, so the next print falls on column 17. The 0 in
  // the second sequence drops bold and red before blue goes behind.
  console_.RunCommand("printf '\\033[1;31mHOT\\033[0;44mCOLD\\033[0m'");
  EXPECT_EQ(TextAt(5, 10, 7), "HOTCOLD");
  EXPECT_EQ(AttrAt(5, 10), 0x0C) << "light red on black";
  EXPECT_EQ(AttrAt(5, 13), 0x17) << "grey on blue";
  EXPECT_EQ(TextAt(1, 1, 4), "KEEP") << "what the command left alone stays";
  EXPECT_EQ(AttrAt(1, 1), 0x1E);
  console_.PrintText("!");
  EXPECT_EQ(TextAt(5, 17, 1), "!");
  EXPECT_EQ(AttrAt(5, 17), 0x1E) << "the game's colours are back";
  EXPECT_FALSE(console_.state().cursor_visible);
}

TEST_F(CommandInPseudoTerminalTest, MissingProgramShowsTheShellsMessageAndTheGameGoesOn) {
  console_.Locate(22, 1);
  console_.RunCommand("NOSUCHPLAYER -q METALSYN.MOD");
  EXPECT_NE(TextAt(22, 1, 80).find("NOSUCHPLAYER: not found"), std::string::npos)
      << TextAt(22, 1, 80);
  EXPECT_EQ(console_.state().row, 23);
  EXPECT_EQ(console_.state().column, 1);
}

TEST_F(CommandInPseudoTerminalTest, PrintPositionFollowsTheCommandsCursor) {
  struct Case {
    const char* name;
    int row, column;
    const char* command;
    int want_row, want_column;
  };
  // Three letters from column 10 leave column 13. A cursor left on row 25 comes back as row 24,
  // column 1.
  const Case cases[] = {
      {"after a line feed", 5, 10, "printf 'ab\\n'", 6, 1},
      {"after text", 5, 10, "printf 'abc'", 5, 13},
      {"moved by the command", 5, 10, "printf '\\033[20;30H'", 20, 30},
      {"below the window an end of line follows", 3, 1, "printf '\\033[25;5H'", 24, 1},
  };
  for (const Case& c : cases) {
    console_.Locate(c.row, c.column);
    console_.RunCommand(c.command);
    EXPECT_EQ(console_.state().row, c.want_row) << c.name;
    EXPECT_EQ(console_.state().column, c.want_column) << c.name;
  }
}

TEST_F(CommandInPseudoTerminalTest, KeysTypedMeanwhileGoToTheCommand) {
  // Enter is a carriage return here; the terminal's input mode turns it into the line feed that
  // ends read.
  Type("y\r");
  console_.Locate(5, 1);
  console_.RunCommand("read -r answer; echo got:$answer");
  EXPECT_TRUE(ScreenHas("got:y"));
}

// Where the host hands over its keys one by one, the command takes what it reads and the rest
// stays in the game's buffer, as on a PC.
TEST_F(CommandInPseudoTerminalTest, KeysTheCommandDoesNotReadStayInTheGamesBuffer) {
  struct Case {
    const char* name;
    const char* command;
    KeyBuffer keys, want_left;
    const char* shows;
  };
  const Case cases[] = {
      {"a line read: what follows the line",
       "read -r x; echo got:$x",
       {"k", "\r", "z", "y"},
       {"z", "y"},
       "got:k"},
      {"one key read raw: the next",
       "stty raw -echo; dd bs=1 count=1 2>/dev/null; stty sane",
       {"x", "2"},
       {"2"},
       "x"},
      {"an arrow after the key: whole",
       "stty raw -echo; dd bs=1 count=1 2>/dev/null; stty sane",
       {"x", keys::kLeft},
       {keys::kLeft},
       "x"},
  };
  for (const Case& c : cases) {
    // A fresh copy per case, because the command takes keys out of it and what remains is
    // compared. io_ points at this local, so the pointer is good only within the pass.
    KeyBuffer keys = c.keys;
    io_.keys = &keys;
    io_.take_keys = [](bool, bool) { return CommandIo::Taken{}; };
    // Two cases look for the same x, so the text of the one before has to go.
    console_.ClearScreen();
    console_.Locate(1, 1);
    console_.RunCommand(c.command);
    EXPECT_EQ(keys, c.want_left) << c.name;
    EXPECT_TRUE(ScreenHas(c.shows)) << c.name;
  }
}

// With the only write end closed, read meets the end of input and returns 1, which echo shows as
// done:1.
TEST_F(CommandInPseudoTerminalTest, EndOfOurInputIsTheEndOfTheCommandsInput) {
  ::close(keys_[1]);
  keys_[1] = -1;
  console_.Locate(1, 1);
  console_.RunCommand("read -r answer; echo done:$?");
  EXPECT_TRUE(ScreenHas("done:1"));
}

TEST_F(CommandInPseudoTerminalTest, CtrlCInterruptsTheCommandNotTheGame) {
  // Byte 3 is Ctrl+C, which the terminal turns into an interrupt for the command. If only sleep
  // ended, the shell would go on to echo and the test would fail.
  Type("\x03");
  console_.RunCommand("sleep 5; echo late");
  EXPECT_FALSE(ScreenHas("late"));
}

TEST_F(CommandInPseudoTerminalTest, HelpersComeFirstOnPathAndDataIsTheWorkingDirectory) {
  const fs::path mp = root_ / "helpers" / "MP";
  std::ofstream(mp) << "#!/bin/sh\necho \"helper $1 $2 in ${PWD##*/}\"\n";
  fs::permissions(mp, fs::perms::owner_all);
  console_.Locate(1, 1);
  console_.RunCommand("MP -q METALSYN.MOD");
  EXPECT_EQ(TextAt(1, 1, 34), "helper -q METALSYN.MOD in gamedata");
}

TEST_F(CommandInPseudoTerminalTest, NoInterpreterIsIllegalFunctionCall) {
  io_.shell = (root_ / "no-such-shell").string();
  try {
    console_.RunCommand("MP -q METALSYN.MOD");
    FAIL() << "the command ran";
  } catch (const ConsoleError& e) {
    EXPECT_STREQ(e.what(), kIllegalFunctionCall);
  }
}

}  // namespace
}  // namespace gormelax
