// The notice of a terminal too small for the game, as a terminal of that size shows it.
#include "host/terminal/terminal_size.h"

#include <gtest/gtest.h>

#include "host/terminal/emulated_terminal.h"

namespace gormelax {
namespace {

// The terminal's rows from the top, as text without trailing blanks; "" ends them.
std::vector<std::string> Rows(const TerminalSize& size, const TooSmallNotice& notice) {
  EmulatedTerminal screen(size.rows, size.columns);
  screen.Feed(notice.bytes);
  std::vector<std::string> rows;
  for (int row = 1; row <= size.rows; ++row) {
    std::string text;
    for (int column = 1; column <= size.columns; ++column) {
      AppendUtf8(text, screen.At(row, column).glyph);
    }
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text goes
    // and the loop ends.
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) break;
    rows.push_back(text);
  }
  return rows;
}

// The sizes sit on the edges: 58 is the exact length of the long sentence, and 40 and 39 columns
// lie on either side of the switch to the short one. TerminalSize takes rows first while the text
// gives columns first, so {20, 58} reads "58 x 20".
TEST(TooSmallNotice, FitsEveryWidthAndAlwaysGivesBothSizes) {
  const struct {
    const char* name;
    TerminalSize size;
    std::vector<std::string> want;
  } cases[] = {
      {"80 x 24 on one row",
       {24, 80},
       {"GORMELAX needs a terminal of 80 x 25; this one is 80 x 24."}},
      {"exactly the width",
       {20, 58},
       {"GORMELAX needs a terminal of 80 x 25; this one is 58 x 20."}},
      {"wrapped at 40, the sizes whole",
       {20, 40},
       {"GORMELAX needs a terminal of 80 x 25;", "this one is 40 x 20."}},
      {"shorter below 40", {20, 39}, {"Needs 80x25, has 39x20."}},
      {"shorter where the rows are too few", {1, 50}, {"Needs 80x25, has 50x1."}},
      {"short and wrapped", {20, 12}, {"Needs 80x25,", "has 12x20."}},
      {"words cut when nothing else fits",
       {20, 4},
       {"Need", "s", "80x2", "5,", "has", "4x20", "."}},
  };
  for (const auto& c : cases) {
    const TooSmallNotice notice = TooSmallNoticeFor(c.size);
    EXPECT_EQ(Rows(c.size, notice), c.want) << c.name;
    // Rows stops at the first blank row, so the count is checked apart from the text.
    EXPECT_EQ(notice.rows, static_cast<int>(c.want.size())) << c.name;
  }
}

TEST(TooSmallNotice, TextsBelowAreWrappedAndTheLastOnesKept) {
  // The leading blanks vanish because WrapWords skips them. The second text has 31 characters, so
  // it fits in 80 columns but breaks at 30.
  const std::vector<std::string> report = {"      Moniter Type: *Break*",
                                           "Hit any key to return to system"};
  EXPECT_EQ(Rows({24, 80}, TooSmallNoticeFor({24, 80}, report)),
            (std::vector<std::string>{"GORMELAX needs a terminal of 80 x 25; this one is 80 x 24.",
                                      "Moniter Type: *Break*", "Hit any key to return to system"}));
  // The notice takes one of the 3 rows and the report wraps to three lines, so only the last two
  // stay.
  EXPECT_EQ(
      Rows({3, 30}, TooSmallNoticeFor({3, 30}, report)),
      (std::vector<std::string>{"Needs 80x25, has 30x3.", "Hit any key to return to", "system"}))
      << "the notice stays and the report's end is kept";
}

}  // namespace
}  // namespace gormelax
