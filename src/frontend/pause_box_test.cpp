/*
 * Calls the pause box directly on a screen filled with x, so that each cell it draws or erases can
 * be counted. A scripted key closes the box; without one, the host's stop has to break its polling
 * loop.
 */
#include "frontend/front_end_test.h"

namespace gormelax {
namespace {

class PauseBoxTest : public FrontEndTest {
 protected:
  PauseBoxTest() { FillScreen('x'); }
};

TEST_F(PauseBoxTest, DrawsTheMessageAndWaits) {
  host.StopAt(1'000'000);
  EXPECT_THROW(game.PauseBox(), HeadlessStop) << "the box waits for a key";
  const ColourTable& c = state.Colours;
  const int box = Attr(c.C14, c.C4);
  ExpectDoubleBox(8, 15, box);
  ExpectShadow(8, 15);
  const Expected texts[] = {
      {"line 1", 10, 22, " Well, Commander, either the game", box},
      {"line 2", 11, 22, " is moving REEAAALLY slow, or else", box},
      {"line 3", 12, 22, " you've paused the game.", box},
      {"empty row", 13, 22, Repeat(" ", 36), box},
      {"prompt", 14, 22, "        Press Any Key To Continue ", Attr(c.C11, c.C4)},
  };
  for (const Expected& e : texts) ExpectText(e);
  // Box rows 8 to 15 by 40 columns, side shadow rows 9 to 15 by 2, and 40 columns of bottom
  // shadow: 320 + 14 + 40 = 374. The box's text must hold no x, or the count falls short.
  EXPECT_EQ(ChangedCells(1, 1, 25, 80, 'x'), 8 * 40 + 7 * 2 + 40);
}

TEST_F(PauseBoxTest, AnyKeyClosesItAndStaysInLastKey) {
  struct Case {
    const char* name;
    std::string key;
  };
  const Case cases[] = {
      {"space", " "},    {"6", "6"}, {"4", "4"}, {"8", "8"},      {"P", "P"},
      {"q", "q"},        {"Q", "Q"}, {"3", "3"}, {"Enter", "\r"}, {"left arrow", keys::kLeft},
      {"F1", keys::kF1},
  };
  for (const Case& c : cases) {
    HeadlessHost host;
    Console console(host);
    Game game(console);
    game.state.Colours = kColourScheme;
    // LastKey is not empty on entry, so the box must poll before it tests it, or it would close at
    // once.
    game.state.LastKey = "p";
    host.TypeAt(500'000, c.key);
    host.Type({"6"});  // a key after the closing one stays for the next poll
    game.PauseBox();
    EXPECT_EQ(game.state.LastKey, c.key) << c.name;
    EXPECT_EQ(console.PollKey(), "6") << c.name;
    EXPECT_TRUE(host.notes().empty()) << c.name;
  }
}

TEST_F(PauseBoxTest, ErasesRows8To16OfColumns20To63) {
  host.Type({" "});
  game.PauseBox();
  const int erased = Attr(state.Colours.C9, state.Colours.C0);
  for (int row = 8; row <= 16; ++row) ExpectText({"erased", row, 20, Repeat(" ", 44), erased});
  // 9 rows of 44 are 396 cells, more than the 374 drawn: the shadow's notches and columns 62 and
  // 63 are blanked too.
  EXPECT_EQ(ChangedCells(1, 1, 25, 80, 'x'), 9 * 44) << "nothing outside the rectangle";
  EXPECT_EQ(console.state().foreground, state.Colours.C9);
  EXPECT_EQ(console.state().background, state.Colours.C0);
}

}  // namespace
}  // namespace gormelax
