/*
 * These tests drive a console over a headless host through the points where it gives up the
 * screen: an external command, the end of the program, and the error and break reports. A command
 * handler stands in for the real command and can inspect or change the grid and cursor. Keys are
 * scheduled on the host's virtual clock, so the tests can tell which key ended a wait by reading
 * the time afterwards.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/errors.h"
#include "host/headless/headless_host.h"

namespace gormelax {
namespace {

class CommandTest : public ::testing::Test {
 protected:
  // Trailing blanks are cut. On a blank row the search gives npos, and adding 1 wraps it to 0, so
  // the result is empty.
  std::string RowText(int row) {
    std::string s;
    for (const Cell& c : console.grid()[row - 1]) s.push_back(static_cast<char>(c.character));
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  HeadlessHost host;
  Console console{host};
};

TEST_F(CommandTest, TheCommandGetsTheScreenAndLeavesItsCursor) {
  bool cursor_was_shown = false;
  host.command_handler = [&](const std::string& command, Grid& grid, CursorState& cursor) {
    cursor_was_shown = cursor.visible;
    EXPECT_EQ(command, "MP -q METALSYN.MOD");
    // The cursor counts from 1 and the grid from 0, so Locate(3, 5) lands in grid[2][4].
    grid[cursor.row - 1][cursor.column - 1].character = '!';
    cursor = {7, 12, true};
    return CommandStatus::kRan;
  };
  console.Tone(100, 2);
  console.SetColour(14, 1);
  console.Locate(3, 5);
  console.RunCommand("MP -q METALSYN.MOD");
  EXPECT_TRUE(cursor_was_shown);
  EXPECT_EQ(host.silences().size(), 1u);  // the sound stops for the command
  EXPECT_EQ(console.grid()[2][4].character, '!');
  EXPECT_EQ(console.state().row, 7);
  EXPECT_EQ(console.state().column, 12);
  EXPECT_FALSE(console.state().cursor_visible);
  // Foreground 14 on background 1 is 14 + 16 x 1 = 30; the command does not disturb the colours.
  EXPECT_EQ(console.state().attribute, 30);
}

TEST_F(CommandTest, ACursorLeftBelowTheWindowEndsTheLine) {
  host.command_handler = [](const std::string&, Grid&, CursorState& cursor) {
    cursor = {25, 40, true};
    return CommandStatus::kRan;
  };
  console.RunCommand("x");
  EXPECT_EQ(console.state().row, 24);
  EXPECT_EQ(console.state().column, 1);
}

// The command reads the one keyboard buffer, which holds 15 keys then as at any other time.
TEST_F(CommandTest, KeysTypedAheadOfTheCommandAreFifteenAtMost) {
  for (int i = 0; i < 20; ++i) host.TypeAt(1000 + i, std::string(1, static_cast<char>('a' + i)));
  console.BusyDelay(100);    // 10 ms: the twenty keys have come
  console.RunCommand("MP");  // takes one key, as the music player does
  std::string left;
  for (std::string key = console.PollKey(); !key.empty(); key = console.PollKey()) left += key;
  // Of the twenty keys, a to o fit and p to t are dropped. The command takes a, which leaves
  // fourteen.
  EXPECT_EQ(left, "bcdefghijklmno");
}

TEST_F(CommandTest, Failures) {
  host.command_handler = [](const std::string&, Grid&, CursorState&) {
    return CommandStatus::kRan;
  };
  EXPECT_NO_THROW(console.RunCommand(std::string(124, 'a')));
  try {
    console.RunCommand(std::string(125, 'a'));
    FAIL() << "a 125-character command ran";
  } catch (const ConsoleError& e) {
    EXPECT_STREQ(e.what(), kIllegalFunctionCall);
  }
  host.command_handler = [](const std::string&, Grid&, CursorState&) {
    return CommandStatus::kCannotStart;
  };
  EXPECT_THROW(console.RunCommand("x"), ConsoleError);
  host.command_handler = [](const std::string&, Grid&, CursorState&) {
    return CommandStatus::kOutOfMemory;
  };
  try {
    console.RunCommand("x");
    FAIL();
  } catch (const ConsoleError& e) {
    EXPECT_STREQ(e.what(), kOutOfMemory);
  }
}

TEST_F(CommandTest, EndProgramLeavesThePictureAndShowsTheCursor) {
  console.Locate(5, 5);
  console.PrintText("last picture");
  console.Tone(100, 2);
  try {
    console.EndProgram();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_code(), 0);
  }
  // EndProgram presents before it throws, so the host already shows the text when the exception
  // arrives.
  EXPECT_EQ(host.TextAt(5, 5, 12), "last picture");
  EXPECT_TRUE(host.cursor().visible);
  EXPECT_EQ(host.silences().size(), 1u);
}

TEST_F(CommandTest, TheErrorReportWaitsForAKey) {
  console.Locate(10, 30);
  console.PrintText("abc");
  // Two seconds is well past the half-second pause of the report, after which waiting keys are
  // thrown away.
  host.TypeAt(2000000, "x");
  try {
    // Foregrounds run from 0 to 31, so 32 is the smallest whole number that raises the error.
    console.SetColour(32);
  } catch (const ConsoleError& e) {
    console.ReportError(e, e.place());
  }
  EXPECT_EQ(RowText(10), std::string(29, ' ') + "abc");
  EXPECT_EQ(RowText(11).substr(0, 44), "Illegal function call in module GORMELAX at ");
  EXPECT_EQ(RowText(11).substr(44, 8), "address ");
  // The text before the address takes 44 + 8 = 52 characters and the address 9. Its colon follows
  // four digits, at index 56.
  EXPECT_EQ(RowText(11).size(), 61u);  // ends in the address, XXXX:XXXX
  EXPECT_EQ(RowText(11)[56], ':');
  EXPECT_EQ(RowText(12), "");
  EXPECT_EQ(RowText(13), "Hit any key to return to system");
  // Four line ends lead from row 10 to 14: before the message, two after it, and one after the
  // key.
  EXPECT_EQ(console.state().row, 14);
  EXPECT_GE(host.NowUs(), 2000000);  // it waited for the key
  EXPECT_TRUE(host.cursor().visible);
}

TEST_F(CommandTest, KeysTypedBeforeTheReportDoNotEndIt) {
  // This key is discarded when the pause ends, so only the one at three seconds can finish the
  // report.
  host.Type({"early"});
  host.TypeAt(3000000, "late");
  console.ReportError(ConsoleError(kOverflow, 1), 1);
  EXPECT_GE(host.NowUs(), 3000000);
}

TEST_F(CommandTest, TheBreakReport) {
  console.Locate(4, 10);
  host.TypeAt(1000000, " ");
  console.ReportBreak();
  // Unlike an error message, the break text starts at the cursor, here column 10, without ending
  // the line first.
  EXPECT_EQ(RowText(4), std::string(9, ' ') + "*Break*");
  EXPECT_EQ(RowText(5), "Hit any key to return to system");
}

}  // namespace
}  // namespace gormelax
