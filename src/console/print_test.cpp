/*
 * Drives a Console on a headless host and checks the grid, the cursor and the attributes after
 * printing. The tests place the cursor with Locate, print, and then read back cells and state.
 * Rows and columns are counted from 1 as in the console's own calls, and the helpers subtract 1 to
 * index the grid. Tests that run a table of cases build a new console for each case, so no text,
 * window or colour carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "host/headless/headless_host.h"

namespace gormelax {
namespace {

class PrintTest : public ::testing::Test {
 protected:
  // Fills every row with its own letter so scrolling shows which rows moved.
  void FillRows() {
    // Row 1 gets A and row 25 gets Y. Each text exactly fills its row and leaves the wrap pending,
    // so nothing scrolls, even on row 25, before the next Locate moves the cursor.
    for (int r = 1; r <= 25; ++r) {
      console.Locate(r, 1, 0);
      console.PrintText(std::string(80, static_cast<char>('A' + r - 1)));
    }
  }
  char At(int row, int column) const {
    return static_cast<char>(console.grid()[row - 1][column - 1].character);
  }
  std::string Text(int row, int column, int length) const {
    std::string s;
    for (int c = column; c < column + length; ++c) s.push_back(At(row, c));
    return s;
  }
  std::pair<int, int> Position() const { return {console.state().row, console.state().column}; }

  // Must stay above console: members are constructed in order of declaration, and console is built
  // from host.
  HeadlessHost host;
  Console console{host};
};

// One print and its expected result. The wanted column may be 81, which is a wrap still pending
// after column 80.
struct PlacementCase {
  const char* name;
  bool full_window;  // window 1-25 instead of the start's 1-24
  int row, column;
  std::string text;
  bool end_line;
  int want_row, want_column;
  int text_row, text_column;  // where the text's first character lands
};

// The 100 characters start at column 1, so the fit rule leaves them alone: 80 fill row 3, 20 go on
// row 4, and the cursor ends at column 21.
TEST_F(PrintTest, FitRuleWrapAndEndsOfLine) {
  const PlacementCase cases[] = {
      {"5 chars at column 78 move down", false, 10, 78, "ABCDE", false, 11, 6, 11, 1},
      {"3 chars at column 78 fit exactly", false, 10, 78, "ABC", false, 10, 81, 10, 78},
      {"80 chars at (23,1) end on (24,1)", false, 23, 1, std::string(80, 'X'), true, 24, 1, 23, 1},
      {"end of line after column 80 moves one row", false, 5, 71, "0123456789", true, 6, 1, 5, 71},
      {"empty text at a pending wrap stays", false, 5, 81 - 1, "", false, 5, 80, 5, 80},
      {"100 chars wrap inside the item", false, 3, 1, std::string(100, 'W'), false, 4, 21, 3, 1},
      {"line end on row 24 of a full window", true, 24, 1, "x", true, 25, 1, 24, 1},
  };
  for (const auto& c : cases) {
    HeadlessHost h;
    Console con(h);
    if (c.full_window) con.SetTextWindow(1, 25);
    con.Locate(c.row, c.column, 0);
    if (c.end_line) {
      con.PrintLine(c.text);
    } else {
      con.PrintText(c.text);
    }
    EXPECT_EQ(con.state().row, c.want_row) << c.name;
    EXPECT_EQ(con.state().column, c.want_column) << c.name;
    // An empty text leaves no first character to look for.
    if (!c.text.empty()) {
      EXPECT_EQ(con.grid()[c.text_row - 1][c.text_column - 1].character,
                static_cast<std::uint8_t>(c.text[0]))
          << c.name;
    }
  }
}

// The 80 characters leave the wrap pending, and the end of line then scrolls just once: the z row
// moves to 24, row 25 is blank and the A row is gone. A wrap made at column 80 would have scrolled
// twice.
TEST_F(PrintTest, PrintLineOnRow25OfAFullWindowScrollsTheWholeScreen) {
  FillRows();
  console.SetTextWindow(1, 25);
  FillRows();
  console.Locate(25, 1, 0);
  console.PrintLine(std::string(80, 'z'));
  EXPECT_EQ(Position(), std::make_pair(25, 1));
  EXPECT_EQ(At(1, 1), 'B');
  EXPECT_EQ(At(24, 1), 'z');
  EXPECT_EQ(Text(25, 1, 80), std::string(80, ' '));
}

// Row 24 is the window's bottom, so the text just printed moves up to row 23 and the cursor stays
// on row 24.
TEST_F(PrintTest, EndOfLineOnRow24OfTheStartWindowLeavesRow25) {
  FillRows();
  console.Locate(24, 1, 0);
  console.PrintLine("end");
  EXPECT_EQ(Position(), std::make_pair(24, 1));
  EXPECT_EQ(At(1, 1), 'B');
  EXPECT_EQ(At(23, 1), 'e');
  EXPECT_EQ(Text(24, 1, 3), "   ");
  EXPECT_EQ(At(25, 1), 'Y');
}

// The cursor goes to row 24, not back to row 25. Row 24's X moves to row 23, which shows that the
// scroll stopped at the window's bottom.
TEST_F(PrintTest, EndOfLineOnRow25BelowTheWindowScrollsRows1To24) {
  FillRows();
  console.Locate(25, 1, 0);
  console.PrintLine("low");
  EXPECT_EQ(Position(), std::make_pair(24, 1));
  EXPECT_EQ(At(1, 1), 'B');  // rows 1-24 moved up
  EXPECT_EQ(At(23, 1), 'X');
  EXPECT_EQ(At(24, 1), ' ');          // the window's new bottom row is blank
  EXPECT_EQ(Text(25, 1, 4), "lowY");  // row 25 keeps what was printed on it
}

// Trace of 28 and 29: after ab the cursor is at column 3, two steps right make it 5, c is written
// there, two steps left make it 4, and d lands just before c. Skipped cells keep their blanks.
// With 30 and 31, b goes to row 9 and c to row 11, so row 10 shows a alone.
TEST_F(PrintTest, ControlCodesActInsteadOfBeingWritten) {
  struct Case {
    const char* name;
    std::string text;
    int want_row, want_column;
    std::string want_row10;  // columns 1-12 of row 10
  };
  // Some literals are split after an escape because a hexadecimal escape takes in every hex digit
  // that follows: \x1c and a following c would be read as one code.
  const Case cases[] = {
      {"tab to column 9", "ab\tc", 10, 10, "ab      c   "},
      {"tab from column 9 to 17", "12345678\tx", 10, 18, "12345678    "},
      {"line feed ends the line", "ab\ncd", 11, 3, "ab          "},
      {"carriage return ends the line", "ab\rcd", 11, 3, "ab          "},
      {"11 goes to the window's top", "ab\x0b", 1, 1, "ab          "},
      {"28 and 29 move right and left",
       "ab\x1c\x1c"
       "c\x1d\x1d"
       "d",
       10, 5, "ab dc       "},
      {"29 at a pending wrap goes back from column 80", std::string(80, 'a') + "\x1d" + "x", 10, 80,
       std::string(12, 'a')},
      {"30 and 31 move up and down",
       "a\x1e"
       "b\x1f\x1f"
       "c",
       11, 4, "a           "},
      {"7 beeps and writes nothing",
       "a\x07"
       "b",
       10, 3, "ab          "},
      {"other low codes are glyphs", std::string("\x01\x08\x1b\x0e", 4), 10, 5,
       std::string("\x01\x08\x1b\x0e", 4) + "        "},
  };
  for (const auto& c : cases) {
    HeadlessHost h;
    Console con(h);
    con.Locate(10, 1, 0);
    con.PrintText(c.text);
    EXPECT_EQ(con.state().row, c.want_row) << c.name;
    EXPECT_EQ(con.state().column, c.want_column) << c.name;
    std::string row10;
    for (int col = 1; col <= 12; ++col)
      row10.push_back(static_cast<char>(con.grid()[9][col - 1].character));
    EXPECT_EQ(row10, c.want_row10) << c.name;
  }
}

// Colour 2 on 1 gives 0x12, the background in the high four bits. Row 25 lies below the window and
// keeps its Y.
TEST_F(PrintTest, FormFeedBlanksTheWindowOnly) {
  FillRows();
  console.SetColour(2, 1);
  console.Locate(7, 7, 0);
  console.PrintText("\x0c");
  EXPECT_EQ(Position(), std::make_pair(1, 1));
  EXPECT_EQ(Text(24, 1, 80), std::string(80, ' '));
  EXPECT_EQ(console.grid()[0][0].attribute, 0x12);
  EXPECT_EQ(At(25, 1), 'Y');
}

// Exactly one note must reach the host, and its frequency must be above zero so that it is not a
// rest.
TEST_F(PrintTest, BellSoundsTheSpeaker) {
  console.PrintText("\x07");
  ASSERT_EQ(host.notes().size(), 1u);
  EXPECT_GT(host.notes()[0].frequency_hz, 0);
}

// Foregrounds from 16 up set the blink bit 0x80 and keep the lower four bits as the colour: 18 is
// blinking 2. The background keeps three bits, so 9 becomes 1 and the attribute is 0x17.
TEST_F(PrintTest, AttributesFollowTheColoursAtWritingTime) {
  struct Case {
    const char* name;
    int foreground, background;
    int want;
  };
  const Case cases[] = {
      {"yellow on blue", 14, 1, 30},
      {"blinking green on red", 18, 4, 0x80 | 0x40 | 2},
      {"background 9 shows as blue", 7, 9, 0x17},
      {"blinking yellow on black", 30, 0, 0x8E},
  };
  for (const auto& c : cases) {
    HeadlessHost h;
    Console con(h);
    con.SetColour(c.foreground, c.background);
    con.Locate(1, 1, 0);
    con.PrintText("x");
    EXPECT_EQ(con.grid()[0][0].attribute, c.want) << c.name;
    EXPECT_EQ(con.state().attribute, c.want) << c.name;
  }
}

// Attribute 30 is 0x1E, yellow on blue. The check covers row 25 as well, which lies outside the
// starting window, so clearing the screen reaches further than a form feed does.
TEST_F(PrintTest, ClearScreenTakesTheCurrentAttributeAndLaterColoursDoNotRepaint) {
  FillRows();
  console.SetColour(14, 1);
  console.ClearScreen();
  console.SetColour(7, 0);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // ASSERT stops at the first wrong cell, where EXPECT could report 2000 of them.
      ASSERT_EQ(console.grid()[r - 1][c - 1], (Cell{' ', 30})) << r << "," << c;
    }
  }
  EXPECT_EQ(Position(), std::make_pair(1, 1));
}

// White on red is 0x4F. The x has moved to row 24, so the cell read here is one that the scroll
// blanked.
TEST_F(PrintTest, ScrollingBlanksTheNewRowInTheCurrentAttribute) {
  console.SetTextWindow(1, 25);
  console.SetColour(15, 4);
  console.Locate(25, 1, 0);
  console.PrintLine("x");
  EXPECT_EQ(console.grid()[24][0], (Cell{' ', 0x4F}));
}

// The second half shows that the new bottom is in force: an end of line on row 12 scrolls rows
// 3-12 and the cursor stays on row 12.
TEST_F(PrintTest, SetTextWindowMovesToItsTop) {
  console.Locate(20, 20, 0);
  console.SetTextWindow(3, 12);
  EXPECT_EQ(Position(), std::make_pair(3, 1));
  console.Locate(12, 1, 0);
  console.PrintLine("bottom");
  EXPECT_EQ(Position(), std::make_pair(12, 1));
}

// With its sign position and trailing blank, 123456 takes eight cells. From column 75 it would end
// at 82, so the whole item moves to row 4 and leaves the cursor at column 9.
TEST_F(PrintTest, NumbersObeyTheFitRuleAsOneItem) {
  console.Locate(3, 75, 0);
  console.PrintNumber(123456, false);
  EXPECT_EQ(Position(), std::make_pair(4, 9));
  EXPECT_EQ(Text(4, 1, 8), " 123456 ");
  console.Locate(5, 1, 0);
  console.PrintNumber(-1, true);
  EXPECT_EQ(Text(5, 1, 3), "-1 ");
  EXPECT_EQ(Position(), std::make_pair(6, 1));
}

// A number erases only as many cells as it writes. 12345 fills columns 2-6, and 12 with its blanks
// covers columns 1-4, so the 4 and 5 remain. A caller that wants them gone has to blank them
// itself.
TEST_F(PrintTest, AShorterNumberLeavesTheOldTailStanding) {
  console.Locate(2, 1, 0);
  console.PrintNumber(12345, false);
  console.Locate(2, 1, 0);
  console.PrintNumber(1234, false);  // one digit shorter: the trailing blank covers it
  EXPECT_EQ(Text(2, 1, 7), " 1234  ");
  console.Locate(3, 1, 0);
  console.PrintNumber(12345, false);
  console.Locate(3, 1, 0);
  console.PrintNumber(12, false);
  EXPECT_EQ(Text(3, 1, 7), " 12 45 ");
}

}  // namespace
}  // namespace gormelax
