// The page's reading of the title's command, and its lines on the grid, as the terminal shows
// a shell's: plain C++, so it runs with the desktop's tests.
#include "host/web/page_command.h"

#include <gtest/gtest.h>

#include <string>

namespace gormelax {
namespace {

TEST(PageCommand, ReadsWhatTheCommandLineNames) {
  // An empty program or file stands for a field that ReadPageCommand leaves unset: only a play
  // carries a file, and a blank line not even a program.
  struct Case {
    const char* name;
    const char* line;
    PageCommand::Kind kind;
    const char* program;
    const char* file;
    bool quiet;
  };
  const Case cases[] = {
      {"the title's command", "MP -q METALSYN.MOD", PageCommand::kPlay, "MP", "METALSYN.MOD", true},
      {"without -q", "MP  METALSYN.MOD ", PageCommand::kPlay, "MP", "METALSYN.MOD", false},
      {"another player", "NOSUCHPLAYER -q METALSYN.MOD", PageCommand::kNotFound, "NOSUCHPLAYER", "",
       false},
      {"names are exact", "mp -q METALSYN.MOD", PageCommand::kNotFound, "mp", "", false},
      {"blank", "   ", PageCommand::kNothing, "", "", false},
      {"no file", "MP -q", PageCommand::kUsage, "MP", "", false},
      {"an option it lacks", "MP -x METALSYN.MOD", PageCommand::kUsage, "MP", "", false},
      {"two files", "MP A.MOD B.MOD", PageCommand::kUsage, "MP", "", false},
  };
  for (const Case& c : cases) {
    const PageCommand got = ReadPageCommand(c.line);
    EXPECT_EQ(got.kind, c.kind) << c.name;
    EXPECT_EQ(got.program, c.program) << c.name;
    EXPECT_EQ(got.file, c.file) << c.name;
    EXPECT_EQ(got.quiet, c.quiet) << c.name;
  }
}

// Reads length cells, with row and column counted from 1 as the cursor counts them. A cell still
// zero from Grid{} comes back as a NUL, not a space, so blanks made by scrolling can be told
// apart.
std::string TextAt(const Grid& grid, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c)
    text += static_cast<char>(grid[row - 1][c - 1].character);
  return text;
}

TEST(PageCommand, MissingProgramsLineLandsAsTheShellsDoes) {
  Grid grid{};
  // The whole grid starts as '#' so that an untouched cell shows: the message fills 35 columns,
  // and column 36 must keep its mark.
  for (auto& row : grid) row.fill({'#', 0x1E});
  CursorState cursor{22, 1, false};
  WriteCommandLine(NotFoundLine("NOSUCHPLAYER"), grid, cursor);
  EXPECT_EQ(TextAt(grid, 22, 1, 35), "/bin/sh: 1: NOSUCHPLAYER: not found");
  EXPECT_EQ(grid[21][0].attribute, 0x07) << "plain light grey on black";
  EXPECT_EQ(TextAt(grid, 22, 36, 1), "#") << "the rest of the row stays the game's";
  EXPECT_EQ(cursor.row, 23);
  EXPECT_EQ(cursor.column, 1);
}

TEST(PageCommand, ALineOnTheRowAboveTheLastScrollsNothing) {
  Grid grid{};
  grid[0][0] = {'T', 0x1E};
  // The line's closing NewLine raises row 24 to 25, which is not beyond the last row, so
  // ScrollRows is not called.
  CursorState cursor{24, 1, false};
  WriteCommandLine("MP: cannot play METALSYN.MOD", grid, cursor);
  EXPECT_EQ(TextAt(grid, 24, 1, 28), "MP: cannot play METALSYN.MOD");
  EXPECT_EQ(TextAt(grid, 1, 1, 1), "T") << "nothing scrolled";
  EXPECT_EQ(cursor.row, 25);
  EXPECT_EQ(cursor.column, 1);
}

TEST(PageCommand, LinesWrapAtTheEdgeAndScrollBelowTheLastRow) {
  Grid grid{};
  grid[0][0] = {'T', 0x1E};
  grid[2][0] = {'K', 0x1E};
  // Columns 75 to 80 take ABCDEF, then G finds column 81 and scrolls once before GHIJ goes on row
  // 25. The end of the line scrolls again, which leaves ABCDEF on row 23, GHIJ on 24 and the K of
  // row 3 on row 1.
  CursorState cursor{25, 75, false};
  WriteCommandLine("ABCDEFGHIJ", grid, cursor);
  EXPECT_EQ(TextAt(grid, 23, 75, 6), "ABCDEF") << "scrolled up twice";
  EXPECT_EQ(TextAt(grid, 24, 1, 5), "GHIJ ");
  EXPECT_EQ(TextAt(grid, 25, 1, 80), std::string(80, ' '));
  EXPECT_EQ(TextAt(grid, 1, 1, 1), "K") << "the top row went off the screen";
  EXPECT_EQ(cursor.row, 25);
  EXPECT_EQ(cursor.column, 1);
}

}  // namespace
}  // namespace gormelax
