/*
 * Drives a Console over a HeadlessHost to check which arguments SetColour, Locate and
 * SetTextWindow accept, how fractions round, and what a call leaves behind. The table test goes
 * through Outcome, which turns a thrown ConsoleError into its text, so that accepted and refused
 * calls compare in one column. The other tests make their calls directly and then read the
 * console's state or grid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "console/console.h"
#include "console/errors.h"
#include "host/headless/headless_host.h"

namespace gormelax {
namespace {

// What a call does: nothing wrong, or the error it stops the program with.
std::string Outcome(const std::function<void(Console&)>& call) {
  // A new host and console for each call, so a row that sets the window cannot change what the
  // next row may do.
  HeadlessHost host;
  Console console(host);
  try {
    call(console);
  } catch (const ConsoleError& e) {
    return e.what();
  }
  return "ok";
}

TEST(ConsoleArguments, RangesAndRounding) {
  struct Case {
    const char* name;
    std::function<void(Console&)> call;
    std::string want;
  };
  // Conversion comes before the range check, which decides the error. 32767.5 goes to the even
  // 32768, one past the largest 16-bit integer, and overflows; -32768.5 goes to the even -32768,
  // which still fits and is then refused as a column.
  const Case cases[] = {
      {"foreground 32", [](Console& c) { c.SetColour(32); }, kIllegalFunctionCall},
      {"foreground -1", [](Console& c) { c.SetColour(-1); }, kIllegalFunctionCall},
      {"background 16", [](Console& c) { c.SetColour(7, 16); }, kIllegalFunctionCall},
      {"border 16", [](Console& c) { c.SetColour(7, 0, 16); }, kIllegalFunctionCall},
      {"foreground 31 background 15 border 15", [](Console& c) { c.SetColour(31, 15, 15); }, "ok"},
      {"foreground 31.5 rounds to 32", [](Console& c) { c.SetColour(31.5f); },
       kIllegalFunctionCall},
      {"foreground 30.5 rounds to 30", [](Console& c) { c.SetColour(30.5f); }, "ok"},
      {"foreground 40000 overflows", [](Console& c) { c.SetColour(40000); }, kOverflow},
      {"row 32767.5 overflows before the range", [](Console& c) { c.Locate(32767.5f, 1); },
       kOverflow},
      {"column -32768.5 rounds to -32768", [](Console& c) { c.Locate(1, -32768.5f); },
       kIllegalFunctionCall},
      {"row 0", [](Console& c) { c.Locate(0, 5); }, kIllegalFunctionCall},
      {"column 81", [](Console& c) { c.Locate(1, 81); }, kIllegalFunctionCall},
      {"column 0", [](Console& c) { c.Locate(1, 0); }, kIllegalFunctionCall},
      {"row 25 before the window is set", [](Console& c) { c.Locate(25, 1); }, "ok"},
      {"row 25 in a full window",
       [](Console& c) {
         c.SetTextWindow(1, 25);
         c.Locate(25, 1);
       },
       "ok"},
      {"row outside a small window",
       [](Console& c) {
         c.SetTextWindow(3, 10);
         c.Locate(2, 1);
       },
       kIllegalFunctionCall},
      {"cursor flag 2", [](Console& c) { c.Locate(1, 1, 2); }, kIllegalFunctionCall},
      {"window 0 to 10", [](Console& c) { c.SetTextWindow(0, 10); }, kIllegalFunctionCall},
      {"window upside down", [](Console& c) { c.SetTextWindow(5, 4); }, kIllegalFunctionCall},
      {"window to row 26", [](Console& c) { c.SetTextWindow(1, 26); }, kIllegalFunctionCall},
      {"a NaN overflows", [](Console& c) { c.SetColour(std::nanf("")); }, kOverflow},
  };
  for (const auto& c : cases) EXPECT_EQ(Outcome(c.call), c.want) << c.name;
}

TEST(ConsoleArguments, HalvesGoToTheEvenNeighbour) {
  HeadlessHost host;
  Console console(host);
  // 2.5 and 3.5 together tell rounding to even from rounding up, which would give 3 and 4; 4.49
  // and 4.51 show that only exact halves are treated so.
  const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {4.49f, 4}, {4.51f, 5}, {1.5f, 2}};
  for (auto [row, want] : cases) {
    console.Locate(row, 1);
    EXPECT_EQ(console.state().row, want) << row;
  }
}

TEST(ConsoleArguments, AFailedCallChangesNothing) {
  HeadlessHost host;
  Console console(host);
  console.SetColour(14, 1);
  console.Locate(5, 5);
  // Foreground 3 is valid and only background 99 is not, so storing each value as it is checked
  // would show here. The attribute kept is 16 x 1 + 14 = 30.
  EXPECT_THROW(console.SetColour(3, 99), ConsoleError);
  EXPECT_EQ(console.state().attribute, 30);
  EXPECT_THROW(console.Locate(6, 99), ConsoleError);
  EXPECT_EQ(console.state().row, 5);
}

TEST(ConsoleArguments, BlinkStartsAtForeground16) {
  struct Case {
    int foreground;
    int want_attribute;
  };
  // The attribute is 128 from foreground 16 up, plus 16 x 4, plus the foreground modulo 16: 64 +
  // 15 = 0x4F, 128 + 64 + 0 = 0xC0, 128 + 64 + 15 = 0xCF.
  const Case cases[] = {{15, 0x4F}, {16, 0xC0}, {31, 0xCF}};
  for (const Case& c : cases) {
    HeadlessHost host;
    Console console(host);
    console.SetColour(c.foreground, 4);
    EXPECT_EQ(console.state().attribute, c.want_attribute) << "foreground " << c.foreground;
  }
}

TEST(HideKeyLine, ChangesNothingOnTheScreen) {
  HeadlessHost host;
  Console console(host);
  console.Locate(25, 1);
  console.PrintText("row 25");
  console.HideKeyLine();
  EXPECT_EQ(TextOf(console.grid(), 25, 1, 6), "row 25");
  console.Locate(25, 1);  // still free for the game
}

TEST(ConsoleArguments, OmittedColoursKeepTheirValues) {
  HeadlessHost host;
  Console console(host);
  console.SetColour(14, 1);
  // Background 1 stays from the call before, giving 16 x 1 + 2; the next call keeps foreground 2
  // and gives 16 x 4 + 2.
  console.SetColour(2);
  EXPECT_EQ(console.state().attribute, 0x12);
  console.SetColour(std::nullopt, 4);
  EXPECT_EQ(console.state().attribute, 0x42);
}

}  // namespace
}  // namespace gormelax
