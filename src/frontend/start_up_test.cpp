/*
 * Runs the monitor-type prompt on a headless console and checks the cells it draws, the keys it
 * ignores, the scheme an accepted key copies into the state, and the defaults it restores. Two
 * tests never type an accepted key, so the prompt's endless loop ends with the host throwing
 * HeadlessStop, and screen and state are examined afterwards.
 */
#include <array>

#include "console/errors.h"
#include "frontend/front_end_test.h"

namespace gormelax {
namespace {

// Lets two tables be compared with one EXPECT_EQ; a slot left out of this list would go unchecked.
std::array<float, 17> Slots(const ColourTable& t) {
  return {t.C0, t.C1,  t.C2,  t.C3,  t.C4,  t.C5,  t.C6,  t.C7, t.C8,
          t.C9, t.C10, t.C11, t.C12, t.C13, t.C14, t.C15, t.C30};
}

class StartUpTest : public FrontEndTest {
 protected:
  // The whole screen: the single-lined box from row 4 to row 11 and its three texts, all in
  // the console's light grey on black.
  void ExpectPromptOnly() {
    // The interior starts at column 22, so text the prompt places at column 28 has offset 6 and
    // text at column 34 has offset 12. Each row adds up to 19 + 2 + 36 + 2 + 21 = 80 cells.
    const auto inside = [](int offset, const std::string& text) {
      return Repeat(" ", 19) + " │" + Repeat(" ", offset) + text +
             Repeat(" ", 36 - offset - Cells(text)) + "│ " + Repeat(" ", 21);
    };
    const std::string rows[25] = {
        "",
        "",
        "",
        Repeat(" ", 19) + " ┌" + Repeat("─", 36) + "┐ " + Repeat(" ", 21),
        inside(0, ""),
        inside(6, "Moniter Type: "),
        inside(0, ""),
        inside(12, "[C]olor"),
        inside(12, "[M]onochrome"),
        inside(0, ""),
        Repeat(" ", 19) + " └" + Repeat("─", 36) + "┘ " + Repeat(" ", 21),
    };
    for (int row = 1; row <= 25; ++row) {
      // An empty entry stands for 80 blanks, which also covers rows 12 to 25, absent from the list
      // above.
      const std::string& want = rows[row - 1].empty() ? Repeat(" ", 80) : rows[row - 1];
      EXPECT_EQ(RowText(row), want) << "row " << row;
      for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(AttrAt(row, column), 7) << "row " << row << " column " << column;
      }
    }
  }
};

TEST_F(StartUpTest, PromptWaitsInTheConsolesOwnColours) {
  host.StopAt(2'000'000);
  EXPECT_THROW(game.StartUp(), HeadlessStop);
  ExpectPromptOnly();
}

TEST_F(StartUpTest, OtherKeysChangeNothing) {
  host.Type({"x", "1", "Q", keys::kLeft, keys::kF1, keys::kEnter, " "});
  host.StopWhenScriptDone(100'000);
  EXPECT_THROW(game.StartUp(), HeadlessStop);
  ExpectPromptOnly();
  EXPECT_EQ(Slots(state.Colours), Slots(ColourTable{})) << "no slot is filled before the key";
  EXPECT_TRUE(host.notes().empty()) << "no key is answered";
}

TEST_F(StartUpTest, EachKeyAssignsOneWholeScheme) {
  struct Case {
    const char* name;
    std::initializer_list<std::string> keys;
    ColourTable want;
  };
  const Case cases[] = {
      {"c", {"c"}, kColourScheme},
      {"C", {"C"}, kColourScheme},
      {"m", {"m"}, kMonochromeScheme},
      {"M", {"M"}, kMonochromeScheme},
      {"other keys, then m", {"x", keys::kUp, "m"}, kMonochromeScheme},
      {"m then c: the first one counts", {"m", "c"}, kMonochromeScheme},
      {"c then M: the first one counts", {"c", "M"}, kColourScheme},
  };
  for (const Case& c : cases) {
    // A new host, console and game for each case, hiding the fixture's, so no key or colour
    // carries over.
    HeadlessHost host;
    Console console(host);
    Game game(console);
    host.Type(c.keys);
    EXPECT_EQ(game.StartUp(), Screen::kTitle) << c.name;
    EXPECT_EQ(Slots(game.state.Colours), Slots(c.want)) << c.name;
    // The prompt is cleared away, still in light grey on black.
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        // ASSERT rather than EXPECT: the first wrong cell ends the test instead of reporting up to
        // 2000 of them.
        ASSERT_EQ(console.grid()[row - 1][column - 1], Cell{})
            << c.name << " at " << row << "," << column;
      }
    }
  }
}

TEST_F(StartUpTest, EveryRunStartsFromTheDefaults) {
  // Each value differs from its default, so the test fails if StartUp stops replacing the whole
  // record.
  state.Points = 90;
  state.Lives = 0;
  state.CannonColumn = 70;
  state.BlockadeOn = 1;
  state.DoubleBoxTop = "?";
  state.CannonShape = "?";
  host.Type({"c"});
  game.StartUp();
  EXPECT_EQ(state.Points, 0);
  EXPECT_EQ(state.Lives, 10);
  EXPECT_EQ(state.CannonColumn, 15);
  EXPECT_EQ(state.BlockadeOn, 0);
  EXPECT_EQ(state.FiringDelay, 150);
  EXPECT_EQ(state.LevelBlockadeInitiated, 6);
  EXPECT_EQ(Cp437ToUtf8(state.DoubleBoxTop), " ╔" + Repeat("═", 36) + "╗ ");
  EXPECT_EQ(Cp437ToUtf8(state.CannonShape), " ╓┼▄█▄┼╖ ");
  EXPECT_EQ(state.LastKey, "c");
}

}  // namespace
}  // namespace gormelax
